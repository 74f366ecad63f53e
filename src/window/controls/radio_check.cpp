/*
 * When unchecking leaves the button checked, the hidden radio button just before it takes the
 * check instead.
 */
#include "window/controls/radio_check.h"

void SetRadioChecked(wxRadioButton& button, bool checked) {
    button.SetValue(checked);
    if (checked || !button.GetValue()) return;
    wxWindow* previous = button.GetPrevSibling();
    auto* companion = dynamic_cast<wxRadioButton*>(previous);
    if (companion && !companion->IsShown()) companion->SetValue(true);
}
