// The window's setting boxes: the check boxes and the buzzer choice whose
// change goes to the pager at once. One table describes each of them: the
// value it stands for, how the pager reads and sets that value, the ".pag"
// line that keeps it, which models show it and how connecting and losing the
// pager treat it. The read-back, the direct settings, both transfers, the file
// writer and reader, detection and the link's enable and disable all work
// from this table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "config/config_record.h"

// What every box shows (SettingBoxes), and what a loaded file changes
// (SettingBoxChanges: a box it does not set keeps its state).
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
    Field<bool> groupCallsAsTableCalls{};  // WxCheckBoxGRTS
    Field<bool> autoUpdate{};          // WxCheckBoxAutoUpdate
};

template <typename T>
using AsShown = T;

using SettingBoxes = SettingBoxesOf<AsShown>;
using SettingBoxChanges = SettingBoxesOf<std::optional>;

// The pager value a box stands for. The first three are bytes of the record
// that the box mirrors bit by bit; the remote-erase mode is composed of three
// boxes; the battery display and "Sammelrufe = Tischrufe" have no mirror;
// "auto Update" is the tool's own.
enum class PagerValue : uint8_t {
    SignalBits,
    ConfigBits,
    ThreeChannel,
    RemoteEraseMode,
    BatteryDisplay,
    GroupCallsAsTableCalls,
    AutoUpdate,
};

// Which firmware a box speaks for. The buzzer is a check box on version-only
// firmware and a choice on model firmware; both stand for the same bits.
enum class SpeaksFor : uint8_t { AllFirmware, VersionOnlyFirmware, ModelFirmware };

// What one event does to a control.
enum class Act : uint8_t { Keep, Enable, Disable, Show, Hide, DisableAndHide, EnableAndShow };

// The link's events and what each does to a control that needs the pager.
struct LinkActs {
    Act construction;     // the window is built, before the first attempt to open
    Act startWithout;     // that attempt found no pager
    Act connect;          // the connect timer opened a pager
    Act queryDone;        // the post-connect query ended, whatever it brought
    Act threeChannel;     // detection found a three-channel model
    Act disconnect;       // the link was lost
    Act bootloader;       // the pager left for its bootloader
};

// The model profiles' columns: FirmwareIndex 0, 1, 2..19, 20..29, 30 and up.
constexpr std::size_t kProfileColumns = 5;
std::size_t profileColumn(uint8_t firmwareIndex);

struct SettingBoxRow {
    const char* control;  // the control's name, as created
    // Its field in the two forms of the boxes; a choice uses the int ones.
    bool SettingBoxes::*box;
    std::optional<bool> SettingBoxChanges::*boxChange;
    int SettingBoxes::*choice;
    std::optional<int> SettingBoxChanges::*choiceChange;

    PagerValue value;
    // The bit of the value the box shows; for the buzzer choice the bits its
    // items set.
    uint8_t bit;
    SpeaksFor speaksFor;

    // The ".pag" line that keeps it (nullptr: none). With a file bit the line
    // carries the box itself; without, the box is saved through its mirror.
    const char* fileKey;
    uint8_t fileBit;

    // What detection does to it, per profile column.
    std::array<Act, kProfileColumns> byProfile;
    LinkActs link;
};

constexpr std::size_t kSettingBoxCount = 14;
extern const std::array<SettingBoxRow, kSettingBoxCount> kSettingBoxes;

bool speaksFor(const SettingBoxRow& row, uint8_t firmwareIndex);
bool isChoice(const SettingBoxRow& row);

// The boxes after the changes.
SettingBoxes withChanges(SettingBoxes boxes, const SettingBoxChanges& changes);

// The shown value of a row's box: 0/1 for a check box, the selection of a
// choice.
int shownValue(const SettingBoxes& boxes, const SettingBoxRow& row);
void setShown(SettingBoxes& boxes, const SettingBoxRow& row, int shown);
void setChange(SettingBoxChanges& changes, const SettingBoxRow& row, int shown);
std::optional<int> changeOf(const SettingBoxChanges& changes, const SettingBoxRow& row);

// The bits a buzzer choice item sets when the whole window is written:
// anything but "Summer leise" and "Summer aus" (no selection too) is loud.
uint8_t buzzerChoiceBits(int selection);

// The rows' bits of one value after the window's boxes: the boxes that speak
// for this firmware set or clear their bits, the other bits stay.
uint8_t valueFromBoxes(PagerValue value, uint8_t previous, uint8_t firmwareIndex, const SettingBoxes& boxes);

// The boxes that show a value read from a pager or a file (not the
// remote-erase mode, below).
void showValue(PagerValue value, uint8_t bits, uint8_t firmwareIndex, SettingBoxChanges& changes);

// The remote-erase boxes for a mode 0..3 without its flag: 1..3 turn remote
// erase on and show the sub-boxes with the mode's bits; 0 turns it off and
// hides them, their ticks kept.
void showRemoteEraseMode(unsigned mode, SettingBoxChanges& changes);

// The record byte a box mirrors; nullptr for a value without one.
uint8_t* mirrorOf(ConfigRecord& config, PagerValue value);

// Remote-erase mode 0..7: the sub-boxes count only while remote erase is on;
// the flag read last from a pager or file adds 4.
int remoteEraseMode(const SettingBoxes& boxes, int remoteEraseFlag4);

// A ".pag" line that carries boxes: the sum of their file bits when written;
// when read, each box takes its bit of the line's value and its mirror bit
// follows.
unsigned fileLineValue(const char* fileKey, const SettingBoxes& boxes);
void applyFileLine(const char* fileKey, unsigned lineValue, SettingBoxChanges& changes, ConfigRecord& config);
