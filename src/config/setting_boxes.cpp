#include "config/setting_boxes.h"

#include "config/config_record.h"

namespace {

template <typename T>
void take(T& value, const std::optional<T>& change) {
    if (change) value = *change;
}

}  // namespace

SettingBoxes withChanges(SettingBoxes boxes, const SettingBoxChanges& changes) {
    take(boxes.batteryDisplay, changes.batteryDisplay);
    take(boxes.buzzerBox, changes.buzzerBox);
    take(boxes.buzzerChoice, changes.buzzerChoice);
    take(boxes.vibration, changes.vibration);
    take(boxes.leds, changes.leds);
    take(boxes.remoteErase, changes.remoteErase);
    take(boxes.remoteEraseReceive, changes.remoteEraseReceive);
    take(boxes.remoteEraseSend, changes.remoteEraseSend);
    take(boxes.remoteEraseSubBoxesShown, changes.remoteEraseSubBoxesShown);
    take(boxes.chargingReception, changes.chargingReception);
    take(boxes.stayOn, changes.stayOn);
    take(boxes.groupMode, changes.groupMode);
    take(boxes.threeChannel, changes.threeChannel);
    return boxes;
}

int remoteEraseMode(const SettingBoxes& boxes, int remoteEraseFlag4) {
    return composeRemoteEraseMode(boxes.remoteErase, boxes.remoteEraseReceive, boxes.remoteEraseSend,
                                  remoteEraseFlag4);
}
