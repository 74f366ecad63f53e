// The window's setting boxes: the check boxes and the buzzer choice that a
// ".pag" file and the "PC -> Pager" transfer take from the window, and that
// loading a file sets. One record in two forms: what every box shows, and what
// a file changes (a box it does not set keeps its state).
#pragma once

#include <optional>

template <template <typename> class Field>
struct SettingBoxesOf {
    Field<bool> batteryDisplay{};      // WxCheckBoxBatteriespannung
    Field<bool> buzzerBox{};           // WxCheckBoxSummer, the buzzer of version-only firmware
    Field<int> buzzerChoice{};         // WxChoiceSummer: 0 loud, 1 quiet, 2 off, -1 none
    Field<bool> vibration{};           // WxCheckBoxVibrationsmotor
    Field<bool> leds{};                // WxCheckBoxLEDS
    Field<bool> remoteErase{};         // WxCheckBoxFernloeschung
    Field<bool> remoteEraseReceive{};  // WxCheckBoxFLSenden (label "empfangen"), mode bit 0
    Field<bool> remoteEraseSend{};     // WxCheckBoxFLEmpfangen (label "aussenden"), mode bit 1
    Field<bool> remoteEraseSubBoxesShown{};
    Field<bool> chargingReception{};   // WxCheckBoxLadeEmpfang
    Field<bool> stayOn{};              // WxCheckBoxAnbleiben
    Field<bool> groupMode{};           // WxCheckBoxGruppenmodus
    Field<bool> threeChannel{};        // WxCheckBoxDK
};

template <typename T>
using AsShown = T;

using SettingBoxes = SettingBoxesOf<AsShown>;
using SettingBoxChanges = SettingBoxesOf<std::optional>;

// The boxes after the changes.
SettingBoxes withChanges(SettingBoxes boxes, const SettingBoxChanges& changes);

// Remote-erase mode 0..7: the sub-boxes count only while remote erase is on;
// the flag read last from a pager or file adds 4.
int remoteEraseMode(const SettingBoxes& boxes, int remoteEraseFlag4);
