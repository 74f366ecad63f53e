// The direct settings: each change of a setting box or the buzzer choice goes
// to the pager at once; and the bootloader command, which gives up the link.
#include "protocol/direct_values.h"
#include "protocol/protocol.h"
#include "window/TelvanorFrm.h"

namespace {

// Remote erase with neither direction is remote erase off, so the group
// closes; turned on, it starts with both. Hidden sub-boxes keep their ticks
// for the next time they show.
int remoteEraseModeAfterClick(TelvanorFrm& frame, const SettingBoxRow& clicked) {
    wxCheckBox& main = *frame.WxCheckBoxFernloeschung;
    wxCheckBox& receive = *frame.WxCheckBoxFLSenden;  // "empfangen"
    wxCheckBox& send = *frame.WxCheckBoxFLEmpfangen;  // "aussenden"
    bool on = main.GetValue();
    if (clicked.bit == 0) {
        if (on) {
            receive.SetValue(true);
            send.SetValue(true);
        }
        receive.Show(on);
        send.Show(on);
    } else {
        on = receive.GetValue() || send.GetValue();
        if (!on) {
            receive.Hide();
            send.Hide();
            main.SetValue(false);
        }
    }
    return composeRemoteEraseMode(on, receive.GetValue(), send.GetValue(), frame.Config.RemoteEraseFlag4);
}

}  // namespace

void TelvanorFrm::ChangeSetting(wxCommandEvent& event, const wxWindow* control) {
    if (RefusedDuringTransfer(event)) return;
    const std::size_t box = SettingBoxOf(control);
    wxCHECK_RET(box < kSettingBoxCount, "a setting box's handler for a control without a row");
    const SettingBoxRow& row = kSettingBoxes[box];
    const int value =
        row.value == PagerValue::RemoteEraseMode ? remoteEraseModeAfterClick(*this, row) : SettingBoxValue(box);
    // The mirror is already stored; a failure leaves window and record as the
    // user made them, so nothing is undone here.
    if (const auto setting = direct::directCommand(row, value, Config)) {
        if (!SendCommand(setting->command) || !protocol::replyContains(Link.ReplyText, setting->replyWord))
            ReportTransferError();
    }
}

void TelvanorFrm::WxCheckBoxBatteriespannungClick(wxCommandEvent& event) { ChangeSetting(event, WxCheckBoxBatteriespannung); }
void TelvanorFrm::WxCheckBoxSummerClick(wxCommandEvent& event) { ChangeSetting(event, WxCheckBoxSummer); }
void TelvanorFrm::WxCheckBoxVibrationsmotorClick(wxCommandEvent& event) { ChangeSetting(event, WxCheckBoxVibrationsmotor); }
void TelvanorFrm::WxCheckBoxLEDSClick(wxCommandEvent& event) { ChangeSetting(event, WxCheckBoxLEDS); }
void TelvanorFrm::WxCheckBoxLadeEmpfangClick(wxCommandEvent& event) { ChangeSetting(event, WxCheckBoxLadeEmpfang); }
void TelvanorFrm::WxCheckBoxAnbleibenClick(wxCommandEvent& event) { ChangeSetting(event, WxCheckBoxAnbleiben); }
void TelvanorFrm::WxCheckBoxGruppenmodusClick(wxCommandEvent& event) { ChangeSetting(event, WxCheckBoxGruppenmodus); }
void TelvanorFrm::WxChoiceSummerSelected(wxCommandEvent& event) { ChangeSetting(event, WxChoiceSummer); }
void TelvanorFrm::WxCheckBoxFernloeschungClick(wxCommandEvent& event) { ChangeSetting(event, WxCheckBoxFernloeschung); }
void TelvanorFrm::WxCheckBoxFLSendenClick(wxCommandEvent& event) { ChangeSetting(event, WxCheckBoxFLSenden); }
void TelvanorFrm::WxCheckBoxFLEmpfangenClick(wxCommandEvent& event) { ChangeSetting(event, WxCheckBoxFLEmpfangen); }
void TelvanorFrm::WxCheckBoxGRTSClick(wxCommandEvent& event) { ChangeSetting(event, WxCheckBoxGRTS); }
void TelvanorFrm::WxCheckBoxDKClick(wxCommandEvent& event) { ChangeSetting(event, WxCheckBoxDK); }
void TelvanorFrm::WxCheckBoxAutoUpdateClick(wxCommandEvent& event) { ChangeSetting(event, WxCheckBoxAutoUpdate); }

void TelvanorFrm::WxButtonBootloaderClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    // Any reply counts: the pager is about to leave its firmware.
    if (!SendCommand(protocol::kBootloader)) {
        ReportTransferError();
        return;
    }
    ClosePagerDevice();
    ApplyLinkActs(&LinkActs::bootloader);
    ShowConnectionState(0);
    // The bootloader owns the device now: no connect timer, so the tool does
    // not grab it again until an exchange fails.
}
