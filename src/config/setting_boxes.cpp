#include "config/setting_boxes.h"

#include <cstring>

namespace {

constexpr Act K = Act::Keep;
constexpr Act On = Act::Enable;
constexpr Act Off = Act::Disable;
constexpr Act Show = Act::Show;
constexpr Act Hide = Act::Hide;
constexpr Act OnShown = Act::EnableAndShow;
constexpr Act OffHidden = Act::DisableAndHide;

// A box that needs the pager: disabled without one, enabled by a connect.
constexpr LinkActs kPagerBox{K, Off, On, K, K, Off, Off};
// Shown only with a pager and then as its state says.
constexpr LinkActs kShownWithPager{K, Hide, K, K, K, Hide, K};
constexpr LinkActs kLocal{K, K, K, K, K, K, K};
constexpr std::array<Act, kProfileColumns> kAnyProfile{K, K, K, K, K};

using B = SettingBoxes;
using C = SettingBoxChanges;

}  // namespace

// Profile columns: FirmwareIndex 0, 1, 2..19, 20..29, 30 and up.
// Link columns: construction, start without pager, connect, query done,
// three-channel model found, disconnect, bootloader.
const std::array<SettingBoxRow, kSettingBoxCount> kSettingBoxes{{
    {"WxCheckBoxBatteriespannung", &B::batteryDisplay, &C::batteryDisplay, nullptr, nullptr,
     PagerValue::BatteryDisplay, 1, SpeaksFor::AllFirmware, "Batterie:", 1, kAnyProfile, kPagerBox},
    {"WxCheckBoxSummer", &B::buzzerBox, &C::buzzerBox, nullptr, nullptr,
     PagerValue::SignalBits, 0x02, SpeaksFor::VersionOnlyFirmware, "Summer:", 2, {Show, Show, Show, Hide, Hide},
     kPagerBox},
    {"WxChoiceSummer", nullptr, nullptr, &B::buzzerChoice, &C::buzzerChoice,
     PagerValue::SignalBits, 0x0A, SpeaksFor::ModelFirmware, "Summer:", 0, {Hide, Hide, Hide, Show, Hide},
     kShownWithPager},
    {"WxCheckBoxVibrationsmotor", &B::vibration, &C::vibration, nullptr, nullptr,
     PagerValue::SignalBits, 0x01, SpeaksFor::AllFirmware, "Summer:", 0,
     {OffHidden, OnShown, OnShown, OnShown, OnShown}, kPagerBox},
    {"WxCheckBoxLEDS", &B::leds, &C::leds, nullptr, nullptr,
     PagerValue::SignalBits, 0x04, SpeaksFor::AllFirmware, "Summer:", 0,
     {OffHidden, OnShown, OnShown, OnShown, OffHidden}, kPagerBox},
    {"WxCheckBoxFernloeschung", &B::remoteErase, &C::remoteErase, nullptr, nullptr,
     PagerValue::RemoteEraseMode, 0, SpeaksFor::AllFirmware, "FModus:", 0, kAnyProfile, kPagerBox},
    {"WxCheckBoxFLSenden", &B::remoteEraseReceive, &C::remoteEraseReceive, nullptr, nullptr,
     PagerValue::RemoteEraseMode, 1, SpeaksFor::AllFirmware, "FModus:", 0, kAnyProfile, kShownWithPager},
    {"WxCheckBoxFLEmpfangen", &B::remoteEraseSend, &C::remoteEraseSend, nullptr, nullptr,
     PagerValue::RemoteEraseMode, 2, SpeaksFor::AllFirmware, "FModus:", 0, kAnyProfile, kShownWithPager},
    {"WxCheckBoxLadeEmpfang", &B::chargingReception, &C::chargingReception, nullptr, nullptr,
     PagerValue::ConfigBits, 0x01, SpeaksFor::AllFirmware, "LEmpfang:", 1,
     {OffHidden, OnShown, OnShown, OnShown, OnShown}, kPagerBox},
    // Models before the second version-only firmware leave it as it was.
    {"WxCheckBoxAnbleiben", &B::stayOn, &C::stayOn, nullptr, nullptr,
     PagerValue::ConfigBits, 0x02, SpeaksFor::AllFirmware, "LEmpfang:", 2, {K, K, OnShown, OnShown, OnShown},
     {K, K, K, K, K, Off, Off}},
    // No model shows it; a file and both transfers still carry it.
    {"WxCheckBoxGruppenmodus", &B::groupMode, &C::groupMode, nullptr, nullptr,
     PagerValue::ConfigBits, 0x04, SpeaksFor::AllFirmware, "Konfig:", 4,
     {OffHidden, OffHidden, OffHidden, OffHidden, OffHidden}, {K, Off, K, K, K, Off, K}},
    {"WxCheckBoxDK", &B::threeChannel, &C::threeChannel, nullptr, nullptr,
     PagerValue::ThreeChannel, 0x01, SpeaksFor::AllFirmware, "Dreikanal:", 1, kAnyProfile,
     {Hide, Hide, K, K, Show, Hide, K}},
    // Neither read back nor kept: its click is its only use, with or without a
    // pager.
    {"WxCheckBoxGRTS", &B::groupCallsAsTableCalls, &C::groupCallsAsTableCalls, nullptr, nullptr,
     PagerValue::GroupCallsAsTableCalls, 1, SpeaksFor::AllFirmware, nullptr, 0, kAnyProfile, kLocal},
    {"WxCheckBoxAutoUpdate", &B::autoUpdate, &C::autoUpdate, nullptr, nullptr,
     PagerValue::AutoUpdate, 1, SpeaksFor::AllFirmware, nullptr, 0, kAnyProfile, kLocal},
}};

std::size_t profileColumn(uint8_t firmwareIndex) {
    if (firmwareIndex == 0) return 0;
    if (firmwareIndex == 1) return 1;
    if (firmwareIndex <= 19) return 2;
    if (firmwareIndex <= 29) return 3;
    return 4;
}

bool speaksFor(const SettingBoxRow& row, uint8_t firmwareIndex) {
    switch (row.speaksFor) {
    case SpeaksFor::AllFirmware: return true;
    case SpeaksFor::VersionOnlyFirmware: return isVersionOnlyFirmware(firmwareIndex);
    case SpeaksFor::ModelFirmware: return isModelFirmware(firmwareIndex);
    }
    return false;
}

bool isChoice(const SettingBoxRow& row) { return row.choice != nullptr; }

int shownValue(const SettingBoxes& boxes, const SettingBoxRow& row) {
    return isChoice(row) ? boxes.*row.choice : (boxes.*row.box ? 1 : 0);
}

void setShown(SettingBoxes& boxes, const SettingBoxRow& row, int shown) {
    if (isChoice(row))
        boxes.*row.choice = shown;
    else
        boxes.*row.box = shown != 0;
}

void setChange(SettingBoxChanges& changes, const SettingBoxRow& row, int shown) {
    if (isChoice(row))
        changes.*row.choiceChange = shown;
    else
        changes.*row.boxChange = shown != 0;
}

std::optional<int> changeOf(const SettingBoxChanges& changes, const SettingBoxRow& row) {
    if (isChoice(row)) return changes.*row.choiceChange;
    if (const std::optional<bool>& change = changes.*row.boxChange) return *change ? 1 : 0;
    return std::nullopt;
}

SettingBoxes withChanges(SettingBoxes boxes, const SettingBoxChanges& changes) {
    for (const SettingBoxRow& row : kSettingBoxes)
        if (const std::optional<int> change = changeOf(changes, row)) setShown(boxes, row, *change);
    if (changes.remoteEraseSubBoxesShown) boxes.remoteEraseSubBoxesShown = *changes.remoteEraseSubBoxesShown;
    return boxes;
}

uint8_t buzzerChoiceBits(int selection) {
    if (selection == 1) return 0x08;
    if (selection == 2) return 0;
    return 0x02;
}

uint8_t valueFromBoxes(PagerValue value, uint8_t previous, uint8_t firmwareIndex, const SettingBoxes& boxes) {
    unsigned bits = previous;
    for (const SettingBoxRow& row : kSettingBoxes) {
        if (row.value != value || !speaksFor(row, firmwareIndex)) continue;
        bits &= ~unsigned(row.bit);
        if (isChoice(row))
            bits |= buzzerChoiceBits(boxes.*row.choice);
        else if (boxes.*row.box)
            bits |= row.bit;
    }
    return uint8_t(bits);
}

void showValue(PagerValue value, uint8_t bits, uint8_t firmwareIndex, SettingBoxChanges& changes) {
    for (const SettingBoxRow& row : kSettingBoxes) {
        if (row.value != value || !speaksFor(row, firmwareIndex)) continue;
        setChange(changes, row, isChoice(row) ? buzzerChoiceFor(bits) : (bits & row.bit) != 0);
    }
}

void showRemoteEraseMode(unsigned mode, SettingBoxChanges& changes) {
    const bool on = mode >= 1 && mode <= 3;
    changes.remoteErase = on;
    changes.remoteEraseSubBoxesShown = on;
    if (!on) return;
    changes.remoteEraseReceive = (mode & 1u) != 0;
    changes.remoteEraseSend = (mode & 2u) != 0;
}

int remoteEraseMode(const SettingBoxes& boxes, int remoteEraseFlag4) {
    return composeRemoteEraseMode(boxes.remoteErase, boxes.remoteEraseReceive, boxes.remoteEraseSend,
                                  remoteEraseFlag4);
}

uint8_t* mirrorOf(ConfigRecord& config, PagerValue value) {
    switch (value) {
    case PagerValue::SignalBits: return &config.SignalBits;
    case PagerValue::ConfigBits: return &config.ConfigBits;
    case PagerValue::ThreeChannel: return &config.ThreeChannel;
    default: return nullptr;
    }
}

namespace {

bool carriedBy(const SettingBoxRow& row, const char* fileKey) {
    return row.fileKey && row.fileBit != 0 && std::strcmp(row.fileKey, fileKey) == 0;
}

}  // namespace

unsigned fileLineValue(const char* fileKey, const SettingBoxes& boxes) {
    unsigned value = 0;
    for (const SettingBoxRow& row : kSettingBoxes)
        if (carriedBy(row, fileKey) && shownValue(boxes, row)) value += row.fileBit;
    return value;
}

void applyFileLine(const char* fileKey, unsigned lineValue, SettingBoxChanges& changes, ConfigRecord& config) {
    for (const SettingBoxRow& row : kSettingBoxes) {
        if (!carriedBy(row, fileKey)) continue;
        const bool on = (lineValue & row.fileBit) != 0;
        setChange(changes, row, on);
        if (uint8_t* mirror = mirrorOf(config, row.value))
            *mirror = on ? uint8_t(*mirror | row.bit) : uint8_t(*mirror & ~row.bit);
    }
}
