// The typing limit of a text field: what the user types or pastes stops at
// the limit, while a text that the program puts into the field is shown and
// read back whole, however long.
//
// (wxGTK's SetMaxLength also refuses or cuts text set by the program.)
#pragma once

#include <wx/textctrl.h>
#include <wx/validate.h>

class TypingLimit : public wxValidator {
public:
    explicit TypingLimit(unsigned long maxLength = 0) : MaxLength(maxLength) {}

    wxObject* Clone() const override { return new TypingLimit(*this); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }

    unsigned long maxLength() const { return MaxLength; }

private:
    void OnChar(wxKeyEvent& event);
    void OnPaste(wxClipboardTextEvent& event);
    // Characters the user may still add in place of the selection.
    long room() const;

    unsigned long MaxLength;  // 0: no limit

    wxDECLARE_EVENT_TABLE();
};

// Sets the field's typing limit; 0 lifts it.
void SetTypingLimit(wxTextCtrl& field, unsigned long maxLength);

// The field's typing limit; 0 when it has none.
unsigned long TypingLimitOf(wxTextCtrl& field);
