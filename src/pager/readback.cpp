// Reading the pager's direct settings back into the record and the window.
// Values are set from code, which raises no click event: nothing is sent back.
#include <string_view>

#include "mainwindow/TelvanorFrm.h"
#include "mainwindow/log_view.h"
#include "pager/protocol.h"

namespace {

// Applies a decoded remote-erase mode to the main box and its two sub-boxes. On shows both
// sub-boxes with their values, Off clears the main box and hides them, and Unchanged leaves all
// three as they are.
void showRemoteEraseMode(const protocol::RemoteEraseDecoded& mode, wxCheckBox* main, wxCheckBox* receive,
                         wxCheckBox* send) {
    using Action = protocol::RemoteEraseDecoded::Action;
    switch (mode.action) {
    case Action::Off:
        main->SetValue(false);
        send->Hide();
        receive->Hide();
        break;
    case Action::On:
        main->SetValue(true);
        receive->SetValue(mode.receiveBox);
        receive->Show();
        send->SetValue(mode.sendBox);
        send->Show();
        break;
    case Action::Unchanged:
        break;
    }
}

}  // namespace

// Reads each direct setting in turn. A failed item is noted and the later items are still tried,
// with one transfer error reported at the end. Does nothing while auto update is off.
void TelvanorFrm::ReadDirectSettings() {
    if (!Config.AutoUpdate) return;
    AppendToLog(*WxRichTextRX, wxT("Pager Parameter\r\n"));

    bool failed = false;
    // This is a reference, so after each send it shows the newest reply.
    const std::string& reply = Link.ReplyText;
    // One item: the list command answered with its key text in the reply.
    auto read = [&](const char* command, std::string_view key) {
        Link.CommandText = command;
        // An item counts only when the send works and the reply holds its key text.
        const bool ok = SendCommand(Link.CommandText) && protocol::replyContains(reply, key);
        if (!ok) failed = true;
        return ok;
    };

    if (read(protocol::kListRemoteEraseMode, "Fernloeschung")) {
        const protocol::RemoteEraseDecoded mode = protocol::decodeRemoteEraseMode(protocol::valueDigit(reply));
        Config.RemoteEraseFlag4 = mode.flag4;
        // "empfangen" is bit 0 (WxCheckBoxFLSenden), "aussenden" bit 1.
        showRemoteEraseMode(mode, WxCheckBoxFernloeschung, WxCheckBoxFLSenden, WxCheckBoxFLEmpfangen);
    }
    if (read(protocol::kListRemoteEraseText, "Text_Fernloeschung"))
        Config.RemoteEraseText = protocol::textValue(reply, kMaxRemoteEraseTextLength);

    // The three-channel value and both prefixes are read only on three-channel models.
    if (isThreeChannelModel(Config.FirmwareIndex)) {
        if (read(protocol::kListThreeChannel, "Dreikanal")) {
            Config.ThreeChannel = protocol::valueDigit(reply) & 1;
            WxCheckBoxDK->SetValue(Config.ThreeChannel == 1);
        }
        if (read(protocol::kListPrefixLeft, "Text_Prefix1"))
            Config.PrefixLeft = protocol::textValue(reply, kMaxPrefixLength);
        if (read(protocol::kListPrefixRight, "Text_Prefix2"))
            Config.PrefixRight = protocol::textValue(reply, kMaxPrefixLength);
    }

    if (read(protocol::kListPagerName, "Adresstext"))
        Config.PagerName = protocol::textValue(reply, kMaxPagerNameLength);
    // The battery display is only shown in its box; Config keeps no copy of it.
    if (read(protocol::kListBatteryDisplay, "Debug"))
        WxCheckBoxBatteriespannung->SetValue((protocol::valueDigit(reply) & 1) != 0);

    if (read(protocol::kListSignalBits, "E_Vibration")) {
        // A value that signalBitsValueValid rejects counts as a failure and leaves
        // Config.SignalBits and the boxes unchanged.
        if (protocol::signalBitsValueValid(reply)) {
            const uint8_t bits = protocol::numberValue(reply);
            Config.SignalBits = bits;
            // Version-only firmware shows mask 2 in one box. Other firmware maps mask 2 to item 0,
            // else mask 8 to item 1, else item 2, so 0x0A selects item 0.
            if (isVersionOnlyFirmware(Config.FirmwareIndex)) {
                WxCheckBoxSummer->SetValue((bits & 2) != 0);
            } else {
                // Loud is tested before quiet.
                WxChoiceSummer->SetSelection((bits & 2) ? 0 : (bits & 8) ? 1 : 2);
            }
            WxCheckBoxVibrationsmotor->SetValue((bits & 1) != 0);
            WxCheckBoxLEDS->SetValue((bits & 4) != 0);
        } else {
            failed = true;
        }
    }

    if (read(protocol::kListConfigBits, "Konfiguration")) {
        const int digit = protocol::valueDigit(reply);
        WxCheckBoxLadeEmpfang->SetValue((digit & 1) != 0);
        WxCheckBoxAnbleiben->SetValue((digit & 2) != 0);
        WxCheckBoxGruppenmodus->SetValue((digit & 4) != 0);
        // Bits above the low three keep their stored values; for example, 0x18 with digit 5
        // becomes 0x1D.
        Config.ConfigBits = static_cast<uint8_t>((Config.ConfigBits & ~7) | (digit & 7));
    }

    if (failed) ReportTransferError();
    // Runs even after failures, so the texts read so far still reach their fields.
    RecordsToControls();
}
