// A choice that can put back the selection it had before the user's last
// change, for a change that is refused.
#pragma once

#include <wx/choice.h>

class RestorableChoice : public wxChoice {
public:
    RestorableChoice(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     const wxArrayString& choices, const wxString& name);

    // A selection set by the program is the one a refused change returns to.
    void SetSelection(int n) override;
    // Shows the selection from before the user's last change again.
    void PutBack();

private:
    // Runs before the window's handler of the same change.
    void OnUserChange(wxCommandEvent& event);

    int settled_ = wxNOT_FOUND;
    int beforeChange_ = wxNOT_FOUND;

    wxDECLARE_EVENT_TABLE();
};
