#include "mainwindow/typing_limit.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

wxBEGIN_EVENT_TABLE(TypingLimit, wxValidator)
    EVT_CHAR(TypingLimit::OnChar)
    EVT_TEXT_PASTE(wxID_ANY, TypingLimit::OnPaste)
wxEND_EVENT_TABLE()

long TypingLimit::room() const {
    const auto* field = static_cast<const wxTextCtrl*>(GetWindow());
    long from = 0;
    long to = 0;
    field->GetSelection(&from, &to);
    const long kept = long(field->GetValue().length()) - (to - from);
    return long(MaxLength) - kept;
}

void TypingLimit::OnChar(wxKeyEvent& event) {
    const wxChar key = event.GetUnicodeKey();
    const bool printable = key != WXK_NONE && key >= WXK_SPACE && key != WXK_DELETE;
    const bool shortcut = event.ControlDown() || event.AltDown();
    if (MaxLength && printable && !shortcut && room() < 1) return;  // swallowed
    event.Skip();
}

void TypingLimit::OnPaste(wxClipboardTextEvent& event) {
    if (!MaxLength) {
        event.Skip();
        return;
    }
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) text = data.GetText();
        wxTheClipboard->Close();
    }
    const long room = this->room();
    if (long(text.length()) <= room) {
        event.Skip();
        return;
    }
    if (room > 0) static_cast<wxTextCtrl*>(GetWindow())->WriteText(text.Left(std::size_t(room)));
}

void SetTypingLimit(wxTextCtrl& field, unsigned long maxLength) { field.SetValidator(TypingLimit(maxLength)); }

unsigned long TypingLimitOf(wxTextCtrl& field) {
    const auto* limit = dynamic_cast<const TypingLimit*>(field.GetValidator());
    return limit ? limit->maxLength() : 0;
}
