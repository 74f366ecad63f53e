// Model and firmware detection: the version query and the model profile.
#include <initializer_list>

#include "mainwindow/TelvanorFrm.h"
#include "pager/firmware.h"
#include "pager/protocol.h"

namespace {

// Enabled state and visibility move together, so a feature the model lacks can be neither seen nor
// clicked.
void showEnabled(wxWindow* control, bool on) {
    control->Enable(on);
    control->Show(on);
}

}  // namespace

void TelvanorFrm::DetectFirmware() {
    // Reset first, so a failed version query falls back to the profile of index 0.
    Config.FirmwareIndex = 0;
    if (SendCommand(protocol::kVersionQuery)) Config.FirmwareIndex = firmware::detectFirmwareIndex(Link.ReplyText);

    const firmware::ModelProfile profile = firmware::profileFor(Config.FirmwareIndex);
    Config.RecordCount = profile.recordCount;
    Config.TextLength = profile.textLength;
    WxGaugeDaten->SetRange(profile.gaugeRange);

    // The group is only ever shown here, never hidden, so a model without it keeps whatever state
    // the group had before.
    if (profile.threeChannelGroupShown) {
        for (wxWindow* control : std::initializer_list<wxWindow*>{WxPanelDK, WxCheckBoxDK, WxStaticTextDK,
                                                                  WxStaticTextDKL, WxStaticTextDKR, WxEditPre1,
                                                                  WxEditPre2})
            control->Show();
    }
    showEnabled(WxCheckBoxLEDS, profile.leds);
    showEnabled(WxCheckBoxLadeEmpfang, profile.chargingReception);
    showEnabled(WxCheckBoxVibrationsmotor, profile.vibration);
    // Unchanged leaves the stay-on box exactly as it was.
    if (profile.stayOn != firmware::Visibility::Unchanged)
        showEnabled(WxCheckBoxAnbleiben, profile.stayOn == firmware::Visibility::Shown);
    // Group mode is hidden and disabled for every model.
    showEnabled(WxCheckBoxGruppenmodus, false);
    WxCheckBoxSummer->Show(profile.buzzerCheckBoxShown);
    WxChoiceSummer->Show(profile.buzzerChoiceShown);
    WxRadioButton33B48->Show(profile.upperPagesShown);
    WxRadioButton49B64->Show(profile.upperPagesShown);
    // The prefix fields are enabled here but never disabled, so a false flag keeps their earlier
    // state.
    if (profile.prefixesEnabled) {
        WxEditPre1->Enable();
        WxEditPre2->Enable();
    }
}
