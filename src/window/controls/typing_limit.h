// The typing limit of a text field: whatever way the user puts text in
// (typing with any layout or input method, pasting, middle-click paste,
// dropping), the field takes no more than the limit; what does not fit is
// cut off. Typing over a selection or in overwrite mode may fill the room of
// what it replaces, so a text over the limit (only the program can put one
// there) never shortens without taking the new characters, and a drag within
// the field moves its text. Nor does the field take what the record cannot
// hold: it takes a text in composed form, up to its first line end, without
// control characters and characters that have no Windows-1252 byte (see
// cp1252::enteredText), so that what it shows is what is stored and sent. A
// text that the program puts into the field through ShowProgramText is shown
// and read back whole, however long. An edit of which the field takes nothing
// (a paste, drop or overwrite of refused characters only) leaves the field's
// text, selection and caret as they were.
#pragma once

#include <functional>

#include <wx/string.h>
#include <wx/textctrl.h>

// Sets the field's typing limit; 0 lifts it. A text already in the field
// stays as it is.
void SetTypingLimit(wxTextCtrl& field, unsigned long maxLength);

// The field's typing limit; 0 when it has none.
unsigned long TypingLimitOf(wxTextCtrl& field);

// Puts the program's own value into the field, whole whatever the limit, and
// raises no text event (as ChangeValue).
void ShowProgramText(wxTextCtrl& field, const wxString& text);

// While `locked` holds, the field takes no input from the user at all: nothing
// typed, pasted, dropped or committed comes in, and nothing is deleted or cut.
// The user hears the error bell, as at a full field. The program's own texts
// still come in.
void SetInputLock(wxTextCtrl& field, std::function<bool()> locked);

// Hands the user's input that waits for the window now to the controls (the
// locks above see it while they still hold), and runs nothing else: no timer,
// no other event source.
void TakeWaitingInput();
