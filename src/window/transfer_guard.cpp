// Refusing a click while a transfer owns the link, and putting the clicked
// control back as it was before the click.
#include "window/TelvanorFrm.h"
#include "window/controls/restorable_choice.h"

namespace {

// The toolkit has applied the click before its handler runs.
void putBack(TelvanorFrm& frame, wxWindow* control) {
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
        box->SetValue(!box->GetValue());
    } else if (auto* choice = dynamic_cast<RestorableChoice*>(control)) {
        choice->PutBack();
    } else if (dynamic_cast<wxRadioButton*>(control)) {
        // Only the page buttons take clicks: the page shown keeps its button.
        wxRadioButton* const pages[] = {frame.WxRadioButton1B16, frame.WxRadioButton17B32,
                                        frame.WxRadioButton33B48, frame.WxRadioButton49B64};
        pages[PageBase(frame.Config.PageFlags) / 16]->SetValue(true);
    } else if (dynamic_cast<wxChoice*>(control)) {
        wxFAIL_MSG("a choice whose changes can be refused must be a RestorableChoice");
    }
    // A button shows no state.
}

}  // namespace

bool TelvanorFrm::RefusedDuringTransfer(wxCommandEvent& event) {
    if (!TransferOwnsLink()) return false;
    wxWindow* control = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!control) control = FindWindow(event.GetId());
    if (control) putBack(*this, control);
    return true;
}
