/*
 * Turns one setting that the pager reported into box changes and applies them: the remote erase
 * mode becomes the two sub-box ticks, while other values are spread over their boxes according to
 * the firmware index.
 */
#include "window/settings/settings_display.h"

#include "protocol/protocol.h"
#include "window/TelvanorFrm.h"

void applySettingRead(TelvanorFrm& frame, transfer::Setting read, const std::string& reply) {
    const std::optional<PagerValue> value = transfer::boxValueOf(read);
    if (!value) return;  // the texts reach their fields with RecordsToControls
    SettingBoxChanges changes;
    if (*value == PagerValue::RemoteEraseMode) {
        const auto mode = protocol::decodeRemoteEraseMode(protocol::valueDigit(reply));
        using Action = protocol::RemoteEraseDecoded::Action;
        if (mode.action == Action::Unchanged) return;
        // The receive tick becomes bit 1 and the send tick bit 2, so a pager that only sends gives
        // 2.
        setRemoteEraseBoxes((mode.receiveBox ? 1u : 0u) | (mode.sendBox ? 2u : 0u), changes);
    } else {
        setBoxesFromValue(*value, transfer::readValue(read, reply, frame.Config), frame.Config.FirmwareIndex, changes);
    }
    frame.ApplySettingBoxChanges(changes);
}
