/*
 * Shows one setting the pager reported in the frame's controls. Remote-erase mode and battery
 * display are decoded straight from the reply. Configuration bits, three-channel and signal bits
 * are read from frame.Config, so the caller must store the reply there first. The text settings
 * change nothing here; RecordsToControls brings them in later.
 */
#include "pager/settings_display.h"

#include "mainwindow/TelvanorFrm.h"
#include "pager/protocol.h"

void showSettingRead(TelvanorFrm& frame, transfer::Setting read, const std::string& reply) {
    const ConfigRecord& config = frame.Config;
    switch (read) {
    case transfer::Setting::RemoteEraseMode: {
        // "empfangen" is bit 0 (WxCheckBoxFLSenden), "aussenden" bit 1.
        const auto mode = protocol::decodeRemoteEraseMode(protocol::valueDigit(reply));
        using Action = protocol::RemoteEraseDecoded::Action;
        // An Unchanged mode touches neither the main box nor the two sub-boxes.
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
    case transfer::Setting::ConfigBits:
        // Only masks 1, 2 and 4 of the stored byte are shown.
        frame.WxCheckBoxLadeEmpfang->SetValue(config.ConfigBits & 1);
        frame.WxCheckBoxAnbleiben->SetValue(config.ConfigBits & 2);
        frame.WxCheckBoxGruppenmodus->SetValue(config.ConfigBits & 4);
        break;
    case transfer::Setting::ThreeChannel:
        frame.WxCheckBoxDK->SetValue(config.ThreeChannel & 1);
        break;
    case transfer::Setting::BatteryDisplay:
        // Taken from bit 0 of the reply digit, not from the record.
        frame.WxCheckBoxBatteriespannung->SetValue(protocol::valueDigit(reply) & 1);
        break;
    case transfer::Setting::SignalBits:
        // Model firmware gets the three-way buzzer choice from buzzerChoiceFor; other firmware
        // shows mask 2 in the single buzzer check box.
        if (isModelFirmware(config.FirmwareIndex)) {
            frame.WxChoiceSummer->SetSelection(buzzerChoiceFor(config.SignalBits));
        } else {
            frame.WxCheckBoxSummer->SetValue(config.SignalBits & 2);
        }
        frame.WxCheckBoxVibrationsmotor->SetValue(config.SignalBits & 1);
        frame.WxCheckBoxLEDS->SetValue(config.SignalBits & 4);
        break;
    case transfer::Setting::RemoteEraseText:
    case transfer::Setting::PrefixLeft:
    case transfer::Setting::PrefixRight:
    case transfer::Setting::PagerName:
        // The texts reach their fields with RecordsToControls.
        break;
    }
}
