// Reading the pager's direct settings back into the record and the window.
// Values are set from code, which raises no click event: nothing is sent back.
#include "protocol/transfer_values.h"
#include "window/TelvanorFrm.h"
#include "window/controls/log_view.h"
#include "window/settings/settings_display.h"

void TelvanorFrm::ReadDirectSettings() {
    if (!Config.AutoUpdate) return;
    // The read-back changes the four texts and the setting boxes only: the
    // rows and group calls the user typed since the last copy into the record
    // must survive the RecordsToControls at its end.
    ControlsToRecords();
    AppendLogText(*WxRichTextRX, wxT("Pager Parameter\r\n"));

    // A failed item changes nothing and the next one is asked all the same;
    // after a lost link every further exchange fails at once.
    bool failed = false;
    for (transfer::Setting read : transfer::readBackReads(Config.FirmwareIndex)) {
        if (SendCommand(transfer::readCommand(read)) && transfer::readReplyValid(read, Link.ReplyText)) {
            transfer::applySettingRead(read, Link.ReplyText, Config);
            applySettingRead(*this, read, Link.ReplyText);
        } else {
            failed = true;
        }
    }

    // Shown before the box: a connect or a learn report inside it copies the
    // window into the record first.
    RecordsToControls();
    if (failed) ReportTransferError();
}
