/*
 * Keeps two selections: settled_, the one shown now, and beforeChange_, the one before the user's
 * last change. A selection set by the program sets both, so PutBack right after it changes
 * nothing.
 */
#include "window/controls/restorable_choice.h"

wxBEGIN_EVENT_TABLE(RestorableChoice, wxChoice)
    EVT_CHOICE(wxID_ANY, RestorableChoice::OnUserChange)
wxEND_EVENT_TABLE()

RestorableChoice::RestorableChoice(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   const wxArrayString& choices, const wxString& name)
    : wxChoice(parent, id, pos, size, choices, 0, wxDefaultValidator, name) {
    settled_ = beforeChange_ = wxChoice::GetSelection();
}

void RestorableChoice::SetSelection(int n) {
    wxChoice::SetSelection(n);
    settled_ = beforeChange_ = wxChoice::GetSelection();
}

void RestorableChoice::PutBack() { SetSelection(beforeChange_); }

void RestorableChoice::OnUserChange(wxCommandEvent& event) {
    // The toolkit changes the selection itself before it reports the change.
    beforeChange_ = settled_;
    // After the user changes from 1 to 2 and then to 5, beforeChange_ is 2 and settled_ is 5, so
    // PutBack shows 2.
    settled_ = wxChoice::GetSelection();
    event.Skip();
}
