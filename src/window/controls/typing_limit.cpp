// Where the native limit of a text field holds only what the user enters (as
// the Windows edit control's does), it is the typing limit itself.
#include "window/controls/typing_limit.h"

#include <utility>

#include <wx/clntdata.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

namespace {

struct LimitData : wxClientData {
    explicit LimitData(unsigned long maxLength) : MaxLength(maxLength) {}
    unsigned long MaxLength;
};

}  // namespace

void SetTypingLimit(wxTextCtrl& field, unsigned long maxLength) {
    field.SetMaxLength(maxLength);
    field.SetClientObject(new LimitData(maxLength));
}

unsigned long TypingLimitOf(wxTextCtrl& field) {
    const auto* data = dynamic_cast<const LimitData*>(field.GetClientObject());
    return data ? data->MaxLength : 0;
}

void ShowProgramText(wxTextCtrl& field, const wxString& text) { field.ChangeValue(text); }

// The native control's ways in that change its text: characters (typed or
// from an input method), Backspace and Delete, paste and cut.
void SetInputLock(wxTextCtrl& field, std::function<bool()> locked) {
    auto refuse = [locked = std::move(locked)](wxEvent& event) {
        if (!locked()) {
            event.Skip();
            return;
        }
        wxBell();
    };
    field.Bind(wxEVT_CHAR, [refuse](wxKeyEvent& key) {
        const int code = key.GetKeyCode();
        if (key.GetUnicodeKey() != WXK_NONE || code == WXK_BACK || code == WXK_DELETE) {
            refuse(key);
        } else {
            key.Skip();
        }
    });
    field.Bind(wxEVT_TEXT_PASTE, refuse);
    field.Bind(wxEVT_TEXT_CUT, refuse);
}

void TakeWaitingInput() {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_USER_INPUT);
}
