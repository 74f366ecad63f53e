// "PC -> Pager": writes the configuration shown in the window to the pager.
#include <algorithm>

#include <wx/msgdlg.h>

#include "protocol/protocol.h"
#include "protocol/transfer_values.h"
#include "window/TelvanorFrm.h"
#include "window/transfer/transfer_session.h"

namespace {

// An empty word list always holds.
bool replyHolds(const std::string& reply, const std::vector<std::string_view>& words) {
    return std::all_of(words.begin(), words.end(),
                       [&](std::string_view word) { return protocol::replyContains(reply, word); });
}

}  // namespace

// Copies the window into the record, then writes the records, the group calls and the settings in
// that order. A failed record stops the transfer at once, while every group call is still sent. A
// failed setting stops the rest, unless that setting reports its refusal by itself.
void TelvanorFrm::WxButtonPcPagerClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    const unsigned recordCount = std::min<unsigned>(Config.RecordCount, kTableTransmitterCount);
    const uint8_t firmwareIndex = Config.FirmwareIndex;
    TransferSession session(*this, recordCount + kGroupCallCount);
    ControlsToRecords();
    bool failed = false;

    for (unsigned n = 0; n < recordCount && !failed; ++n) {
        session.letEventsRun();
        // The gauge moves before the send, so an attempt that fails has already been counted.
        session.step();
        const std::string command = transfer::recordWriteCommand(n, Config.TableTransmitterRecords[n]);
        failed = !session.send(command) || !protocol::answersCommand(command, Link.ReplyText);
    }

    if (!failed) {
        // All sixteen are sent, whatever the one before brought.
        for (unsigned k = 0; k < kGroupCallCount; ++k) {
            session.letEventsRun();
            session.step();
            const std::string command = transfer::groupCallWriteCommand(k, Config.GroupCallRecords[k]);
            if (!session.send(command) || !protocol::answersCommand(command, Link.ReplyText)) {
                failed = true;
            }
        }
    }

    if (!failed) {
        // Read once, so every settings write works from the same box values.
        const SettingBoxes boxes = SettingBoxValues();
        for (transfer::Setting write : transfer::settingsWrites(firmwareIndex)) {
            session.letEventsRun();
            const transfer::SettingCommand setting = transfer::settingWrite(write, boxes, Config);
            const bool replied = session.send(setting.command);
            // The further report comes only after a reply, so it is dropped only when one arrived.
            if (replied && setting.followedByReport) session.dropFurtherReport();
            if (replied && replyHolds(Link.ReplyText, setting.replyWords)) continue;
            // Such a setting reports its error at once, and the remaining settings are still
            // written.
            if (setting.refusalReportedAtOnce) {
                ReportTransferError();
                continue;
            }
            failed = true;
            break;
        }
    }

    // A window closed during the transfer shows neither box; the session's destructor then
    // destroys it.
    if (!ClosePending()) {
        if (failed) {
            ReportTransferError();
        } else {
            wxMessageDialog box(this,
                                wxGetTranslation(wxString::FromUTF8(
                                    "Die Daten wurden erfolgreich übertragen.")),
                                wxGetTranslation(wxString::FromUTF8("Erfolg")), wxOK);
            box.ShowModal();
        }
    }
    WxGaugeDaten->SetValue(0);
}
