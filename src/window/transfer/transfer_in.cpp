// "Pager -> PC": reads the whole configuration of the pager into the record
// and the window.
#include <algorithm>

#include "protocol/protocol.h"
#include "protocol/transfer_values.h"
#include "window/TelvanorFrm.h"
#include "window/controls/log_view.h"
#include "window/controls/text_convert.h"
#include "window/settings/settings_display.h"
#include "window/transfer/transfer_session.h"

void TelvanorFrm::WxButtonPagerPcClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    const unsigned recordCount = std::min<unsigned>(Config.RecordCount, kTableTransmitterCount);
    const std::size_t textLength = Config.TextLength;
    const uint8_t firmwareIndex = Config.FirmwareIndex;
    TransferSession session(*this, recordCount + kGroupCallCount);
    // What the pager does not give keeps the window's edits.
    ControlsToRecords();
    bool failed = false;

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
        for (transfer::Setting read : transfer::settingsReads(firmwareIndex)) {
            session.letEventsRun();
            if (!session.send(transfer::readCommand(read)) ||
                !transfer::readReplyValid(read, Link.ReplyText)) {
                failed = true;
                break;
            }
            transfer::applySettingRead(read, Link.ReplyText, Config);
            applySettingRead(*this, read, Link.ReplyText);
            if (read == transfer::Setting::SignalBits) {
                AppendLogText(*WxRichTextRX,
                              ToWx(std::string("v:") + transfer::signalBitsEcho(Link.ReplyText)));
            }
        }
    }

    // Shown before the box: what was read must be on screen before anything
    // can copy the window into the record again.
    RecordsToControls();
    if (failed) ReportTransferError();
    WxGaugeDaten->SetValue(0);
}
