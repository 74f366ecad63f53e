// The direct settings: each change of a setting box or the buzzer choice goes
// to the pager at once; and the bootloader command, which gives up the link.
#include <string>
#include <string_view>

#include "mainwindow/TelvanorFrm.h"
#include "pager/direct_values.h"
#include "pager/protocol.h"

namespace {

// Reply words marking acceptance: the config-bit settings expect the second, every other direct
// setting the first.
constexpr std::string_view kAccepted = "uebernommen";
constexpr std::string_view kConfigAccepted = "Konfiguration";

// The mirror is already stored; a failure leaves window and record as the
// user made them, so nothing is undone here.
void sendSetting(TelvanorFrm& frame, const std::string& command, std::string_view replyWord) {
    // A failed exchange and a reply that replyContains rejects count alike as one transfer error.
    if (!frame.SendCommand(command) || !protocol::replyContains(frame.Link.ReplyText, replyWord))
        frame.ReportTransferError();
}

}  // namespace

// Battery display is sent from the box alone; nothing in Config keeps it.
void TelvanorFrm::WxCheckBoxBatteriespannungClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    sendSetting(*this, protocol::formatBatteryDisplay(WxCheckBoxBatteriespannung->GetValue()),
                kAccepted);
}

void TelvanorFrm::WxCheckBoxSummerClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    // Only the buzzer-loud bit changes, and all signal bits are sent, so the vibration and LED
    // settings go along unchanged.
    Config.SignalBits = direct::withBits(Config.SignalBits, direct::kBuzzerLoud,
                                         WxCheckBoxSummer->GetValue());
    sendSetting(*this, protocol::formatSignalBits(Config.SignalBits), kAccepted);
}

void TelvanorFrm::WxCheckBoxVibrationsmotorClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    // Same pattern as the buzzer box, touching only the vibration bit.
    Config.SignalBits = direct::withBits(Config.SignalBits, direct::kVibration,
                                         WxCheckBoxVibrationsmotor->GetValue());
    sendSetting(*this, protocol::formatSignalBits(Config.SignalBits), kAccepted);
}

void TelvanorFrm::WxCheckBoxLEDSClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    // Same pattern, touching only the LED bit.
    Config.SignalBits =
        direct::withBits(Config.SignalBits, direct::kLeds, WxCheckBoxLEDS->GetValue());
    sendSetting(*this, protocol::formatSignalBits(Config.SignalBits), kAccepted);
}

void TelvanorFrm::WxCheckBoxLadeEmpfangClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    // The config bits share one command, so each of the three config boxes resends all of them
    // with its own bit changed.
    Config.ConfigBits = direct::withBits(Config.ConfigBits, direct::kReceiveWhileCharging,
                                         WxCheckBoxLadeEmpfang->GetValue());
    sendSetting(*this, protocol::formatConfigBits(Config.ConfigBits), kConfigAccepted);
}

void TelvanorFrm::WxCheckBoxAnbleibenClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    Config.ConfigBits = direct::withBits(Config.ConfigBits, direct::kStayOnAfterCharging,
                                         WxCheckBoxAnbleiben->GetValue());
    sendSetting(*this, protocol::formatConfigBits(Config.ConfigBits), kConfigAccepted);
}

void TelvanorFrm::WxCheckBoxGruppenmodusClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    Config.ConfigBits = direct::withBits(Config.ConfigBits, direct::kGroupMode,
                                         WxCheckBoxGruppenmodus->GetValue());
    sendSetting(*this, protocol::formatConfigBits(Config.ConfigBits), kConfigAccepted);
}

void TelvanorFrm::WxChoiceSummerSelected(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    // The choice index replaces the buzzer part of the signal bits, while the buzzer check box
    // sets a single bit.
    Config.SignalBits =
        direct::signalBitsForBuzzerChoice(Config.SignalBits, WxChoiceSummer->GetSelection());
    sendSetting(*this, protocol::formatSignalBits(Config.SignalBits), kAccepted);
}

void TelvanorFrm::WxCheckBoxFernloeschungClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    bool on = WxCheckBoxFernloeschung->GetValue();
    // Turning remote erase on ticks both sub-boxes first, so the mode sent has both directions;
    // turning it off sends on as false, whatever the ticks are.
    if (on) {
        WxCheckBoxFLSenden->SetValue(true);
        WxCheckBoxFLEmpfangen->SetValue(true);
    }
    // Hidden sub-boxes keep their ticks for the next time they show.
    WxCheckBoxFLSenden->Show(on);
    WxCheckBoxFLEmpfangen->Show(on);
    // RemoteEraseFlag4 is passed through from Config unchanged.
    int mode = composeRemoteEraseMode(on, WxCheckBoxFLSenden->GetValue(),
                                                WxCheckBoxFLEmpfangen->GetValue(),
                                                Config.RemoteEraseFlag4);
    sendSetting(*this, protocol::formatRemoteEraseMode(mode), kAccepted);
}

namespace {

// Both sub-boxes share this: remote erase with neither direction is remote
// erase off, so the group closes.
void remoteEraseSubBoxClicked(TelvanorFrm& frame) {
    // composeRemoteEraseMode takes receive before send, in the same order as the main box's
    // handler passes these two boxes.
    bool receive = frame.WxCheckBoxFLSenden->GetValue();   // "empfangen"
    bool send = frame.WxCheckBoxFLEmpfangen->GetValue();   // "aussenden"
    bool on = receive || send;
    // Unticking the last direction hides both sub-boxes and unticks the main box; SetValue sends
    // no click event, so the main handler does not run again.
    if (!on) {
        frame.WxCheckBoxFLSenden->Hide();
        frame.WxCheckBoxFLEmpfangen->Hide();
        frame.WxCheckBoxFernloeschung->SetValue(false);
    }
    int mode = composeRemoteEraseMode(on, receive, send, frame.Config.RemoteEraseFlag4);
    sendSetting(frame, protocol::formatRemoteEraseMode(mode), kAccepted);
}

}  // namespace

// Both sub-boxes run the same code, since the mode depends on the two together.
void TelvanorFrm::WxCheckBoxFLSendenClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    remoteEraseSubBoxClicked(*this);
}

void TelvanorFrm::WxCheckBoxFLEmpfangenClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    remoteEraseSubBoxClicked(*this);
}

void TelvanorFrm::WxCheckBoxGRTSClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    // Sent from the box alone, without a copy in Config.
    sendSetting(*this, protocol::formatGroupCallsAsTableCalls(WxCheckBoxGRTS->GetValue()),
                kAccepted);
}

void TelvanorFrm::WxCheckBoxDKClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    // Stored as 1 or 0 before sending.
    Config.ThreeChannel = WxCheckBoxDK->GetValue() ? 1 : 0;
    sendSetting(*this, protocol::formatThreeChannelDirect(Config.ThreeChannel), kAccepted);
}

void TelvanorFrm::WxCheckBoxAutoUpdateClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    // Only stored in Config; nothing goes to the pager.
    Config.AutoUpdate = WxCheckBoxAutoUpdate->GetValue() ? 1 : 0;
}

void TelvanorFrm::WxButtonBootloaderClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    // Any reply counts: the pager is about to leave its firmware.
    if (!SendCommand(protocol::kBootloader)) {
        ReportTransferError();
        return;
    }
    // The handle is closed only after the command went out, and nulling it marks the link as gone.
    if (Link.PagerDevice) {
        hid_close(Link.PagerDevice);
        Link.PagerDevice = nullptr;
    }
    // A fixed list disabled directly rather than through the link acts; the gauge is then enabled,
    // as it is on every loss of the link.
    wxWindow* const pagerControls[] = {
        WxCheckBoxBatteriespannung, WxCheckBoxFernloeschung, WxCheckBoxVibrationsmotor,
        WxCheckBoxLEDS,             WxCheckBoxLadeEmpfang,   WxCheckBoxAnbleiben,
        WxCheckBoxSummer,           WxEditFernloeschtext,    WxEditPagername,
        WxButtonOeffnen,            WxButtonSpeichern,       WxButtonPagerPc,
        WxButtonPcPager};
    for (wxWindow* control : pagerControls) control->Disable();
    WxGaugeDaten->Enable();
    ShowConnectionState(0);
    // The bootloader owns the device now: no connect timer, so the tool does
    // not grab it again until an exchange fails.
}
