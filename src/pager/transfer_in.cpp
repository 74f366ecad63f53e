// "Pager -> PC": reads the whole configuration of the pager into the record
// and the window.
#include <algorithm>

#include "mainwindow/TelvanorFrm.h"
#include "mainwindow/log_view.h"
#include "mainwindow/text_convert.h"
#include "pager/protocol.h"
#include "pager/transfer_session.h"
#include "pager/transfer_values.h"

namespace {

// Shows a setting that a valid reply brought; the record holds it already.
// Setting a control's value raises no event, so nothing is sent back.
void showSettingRead(TelvanorFrm& frame, transfer::SettingRead read, const std::string& reply) {
    const ConfigRecord& config = frame.Config;
    switch (read) {
    case transfer::SettingRead::RemoteEraseMode: {
        // The mode comes from the reply digit, and Unchanged leaves all three boxes as they are.
        const auto mode = protocol::decodeRemoteEraseMode(protocol::valueDigit(reply));
        using Action = protocol::RemoteEraseDecoded::Action;
        if (mode.action == Action::On) {
            frame.WxCheckBoxFernloeschung->SetValue(true);
            frame.WxCheckBoxFLSenden->SetValue(mode.receiveBox);
            frame.WxCheckBoxFLSenden->Show();
            frame.WxCheckBoxFLEmpfangen->SetValue(mode.sendBox);
            frame.WxCheckBoxFLEmpfangen->Show();
        } else if (mode.action == Action::Off) {
            frame.WxCheckBoxFernloeschung->SetValue(false);
            frame.WxCheckBoxFLSenden->Hide();
            frame.WxCheckBoxFLEmpfangen->Hide();
        }
        break;
    }
    case transfer::SettingRead::ConfigBits:
        frame.WxCheckBoxLadeEmpfang->SetValue(config.ConfigBits & 1);
        frame.WxCheckBoxAnbleiben->SetValue(config.ConfigBits & 2);
        frame.WxCheckBoxGruppenmodus->SetValue(config.ConfigBits & 4);
        break;
    case transfer::SettingRead::ThreeChannel:
        frame.WxCheckBoxDK->SetValue(config.ThreeChannel & 1);
        break;
    case transfer::SettingRead::BatteryDisplay:
        frame.WxCheckBoxBatteriespannung->SetValue(protocol::valueDigit(reply) & 1);
        break;
    case transfer::SettingRead::SignalBits:
        // Model firmware shows the buzzer as the choice; other firmware shows it as one check box
        // on mask 2.
        if (isModelFirmware(config.FirmwareIndex)) {
            frame.WxChoiceSummer->SetSelection(transfer::buzzerSelection(config.SignalBits));
        } else {
            frame.WxCheckBoxSummer->SetValue(config.SignalBits & 2);
        }
        frame.WxCheckBoxVibrationsmotor->SetValue(config.SignalBits & 1);
        frame.WxCheckBoxLEDS->SetValue(config.SignalBits & 4);
        // Only the signal-bits reply also logs "v:" followed by the character that signalBitsEcho
        // takes from the reply.
        AppendToLog(*frame.WxRichTextRX, ToWx(std::string("v:") + transfer::signalBitsEcho(reply)));
        break;
    case transfer::SettingRead::RemoteEraseText:
    case transfer::SettingRead::PrefixLeft:
    case transfer::SettingRead::PrefixRight:
    case transfer::SettingRead::PagerName:
        // The texts reach their fields with the records at the end.
        break;
    }
}

}  // namespace

// Reads every table-transmitter record, then every group call, then the firmware's setting list. A
// click while a transfer runs is ignored.
void TelvanorFrm::WxButtonPagerPcClick(wxCommandEvent& /*event*/) {
    if (TransferRunning) return;
    // Records beyond kTableTransmitterCount are never requested, whatever RecordCount says.
    const unsigned recordCount = std::min<unsigned>(Config.RecordCount, kTableTransmitterCount);
    // Text length and firmware index are taken before any reply is stored, so the whole run uses
    // the values the record held at the click.
    const std::size_t textLength = Config.TextLength;
    const uint8_t firmwareIndex = Config.FirmwareIndex;
    // Sized for one step per record and per group call; the settings reads call no step.
    TransferSession session(*this, recordCount + kGroupCallCount);
    bool failed = false;

    // The first failed send or unusable record reply ends this loop and skips both later phases.
    for (unsigned n = 0; n < recordCount && !failed; ++n) {
        session.letEventsRun();
        if (!session.send(protocol::formatRecordRead(n))) {
            failed = true;
            break;
        }
        session.step();
        failed = !transfer::applyRecordReply(Config.TableTransmitterRecords[n], Link.ReplyText,
                                             textLength);
    }

    // Group calls start only after all records came through.
    if (!failed) {
        // Every group call is tried, whatever the one before brought.
        for (unsigned k = 0; k < kGroupCallCount; ++k) {
            session.letEventsRun();
            if (!session.send(protocol::formatGroupCallRead(k))) {
                failed = true;
                continue;
            }
            session.step();
            if (!transfer::applyGroupCallReply(Config.GroupCallRecords[k], Link.ReplyText,
                                               textLength)) {
                failed = true;
            }
        }
    }

    if (!failed) {
        // Settings stop at the first failed send or invalid reply. Each valid reply is stored in
        // Config before it is shown, because showSettingRead reads most values back from Config.
        for (transfer::SettingRead read : transfer::settingsReads(firmwareIndex)) {
            session.letEventsRun();
            if (!session.send(transfer::readCommand(read)) ||
                !transfer::readReplyValid(read, Link.ReplyText)) {
                failed = true;
                break;
            }
            transfer::applySettingRead(read, Link.ReplyText, Config);
            showSettingRead(*this, read, Link.ReplyText);
        }
    }

    // No error is reported once the window was closed during the transfer.
    if (failed && !session.windowClosed()) ReportTransferError();
    // Records reach the controls even after a failure, holding whatever was read so far; the gauge
    // is then reset.
    RecordsToControls();
    WxGaugeDaten->SetValue(0);
}
