// Where the native limit of a text field holds only what the user enters (as
// the Windows edit control's does), it is the typing limit itself.
#include "mainwindow/typing_limit.h"

#include <wx/clntdata.h>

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
