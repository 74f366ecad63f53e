/*
 * Moves setting values between the window's boxes, the record's mirror bytes, the pager's composed
 * values and the ".pag" lines, all driven by the two tables defined here. Each box row reaches its
 * field in both SettingBoxes and SettingBoxChanges through member pointers, so one row serves the
 * window state and a read's partial result alike. A file line is written as the sum of the file
 * bits of the boxes it carries and read back through applyFileLine, which also sets or clears each
 * box's mirror bit in the record. valueFromBoxes and setBoxesFromValue convert between a pager
 * value's bits and the boxes that speak for the current firmware.
 */
#include "config/setting_boxes.h"

#include <cstring>

#include "config/decimal_text.h"

namespace {

// Short names for the acts, so each row's profile reads on a few lines.
constexpr Act Show = Act::Show;
constexpr Act Hide = Act::Hide;
constexpr Act Off = Act::Disable;
constexpr Act OnShown = Act::EnableAndShow;
constexpr Act OffHidden = Act::DisableAndHide;

using B = SettingBoxes;
using C = SettingBoxChanges;

}  // namespace

// A row's file bit is its share of its line's sum: "Summer:" carries only the buzzer box (2),
// "LEmpfang:" carries charging reception (1) and stay on (2). Rows with file bit 0 are left to
// their line's own read and write.
const std::array<SettingBoxRow, kSettingBoxCount> kSettingBoxes{{
    {.control = "WxCheckBoxBatteriespannung",
     .field = {&B::batteryDisplay, &C::batteryDisplay},
     .value = PagerValue::BatteryDisplay,
     .bit = 1,
     .file = {"Batterie:", 1},
     .link = kNeedsPager},
    {.control = "WxCheckBoxSummer",
     .field = {&B::buzzerBox, &C::buzzerBox},
     .value = PagerValue::SignalBits,
     .bit = 0x02,
     .speaksFor = SpeaksFor::VersionOnlyFirmware,
     .file = {"Summer:", 2},
     .byProfile = {.index0 = Show, .index1 = Show, .index2to19 = Show, .index20to29 = Hide, .index30up = Hide},
     .link = kNeedsPager},
    {.control = "WxChoiceSummer",
     .field = {&B::buzzerChoice, &C::buzzerChoice},
     .choice = true,
     .value = PagerValue::SignalBits,
     .bit = 0x0A,
     .speaksFor = SpeaksFor::ModelFirmware,
     .file = {"Summer:", 0},
     .byProfile = {.index0 = Hide, .index1 = Hide, .index2to19 = Hide, .index20to29 = Show, .index30up = Hide},
     .link = kShownWithPager},
    {.control = "WxCheckBoxVibrationsmotor",
     .field = {&B::vibration, &C::vibration},
     .value = PagerValue::SignalBits,
     .bit = 0x01,
     .file = {"Summer:", 0},
     .byProfile = {.index0 = OffHidden,
                   .index1 = OnShown,
                   .index2to19 = OnShown,
                   .index20to29 = OnShown,
                   .index30up = OnShown},
     .link = kNeedsPager},
    {.control = "WxCheckBoxLEDS",
     .field = {&B::leds, &C::leds},
     .value = PagerValue::SignalBits,
     .bit = 0x04,
     .file = {"Summer:", 0},
     .byProfile = {.index0 = OffHidden,
                   .index1 = OnShown,
                   .index2to19 = OnShown,
                   .index20to29 = OnShown,
                   .index30up = OffHidden},
     .link = kNeedsPager},
    {.control = "WxCheckBoxFernloeschung",
     .field = {&B::remoteErase, &C::remoteErase},
     .value = PagerValue::RemoteEraseMode,
     .bit = 0,
     .file = {"FModus:", 0},
     .link = kNeedsPager},
    {.control = "WxCheckBoxFLSenden",
     .field = {&B::remoteEraseReceive, &C::remoteEraseReceive},
     .value = PagerValue::RemoteEraseMode,
     .bit = 1,
     .file = {"FModus:", 0},
     .link = kShownWithPager},
    {.control = "WxCheckBoxFLEmpfangen",
     .field = {&B::remoteEraseSend, &C::remoteEraseSend},
     .value = PagerValue::RemoteEraseMode,
     .bit = 2,
     .file = {"FModus:", 0},
     .link = kShownWithPager},
    {.control = "WxCheckBoxLadeEmpfang",
     .field = {&B::chargingReception, &C::chargingReception},
     .value = PagerValue::ConfigBits,
     .bit = 0x01,
     .file = {"LEmpfang:", 1},
     .byProfile = {.index0 = OffHidden,
                   .index1 = OnShown,
                   .index2to19 = OnShown,
                   .index20to29 = OnShown,
                   .index30up = OnShown},
     .link = kNeedsPager},
    // Models before the second version-only firmware leave it as it was, and
    // a connect leaves it to detection.
    {.control = "WxCheckBoxAnbleiben",
     .field = {&B::stayOn, &C::stayOn},
     .value = PagerValue::ConfigBits,
     .bit = 0x02,
     .file = {"LEmpfang:", 2},
     .byProfile = {.index2to19 = OnShown, .index20to29 = OnShown, .index30up = OnShown},
     .link = {.disconnect = Off, .bootloader = Off}},
    // No model shows it; a file and both transfers still carry it.
    {.control = "WxCheckBoxGruppenmodus",
     .field = {&B::groupMode, &C::groupMode},
     .value = PagerValue::ConfigBits,
     .bit = 0x04,
     .file = {"Konfig:", 4},
     .byProfile = {.index0 = OffHidden,
                   .index1 = OffHidden,
                   .index2to19 = OffHidden,
                   .index20to29 = OffHidden,
                   .index30up = OffHidden},
     .link = {.startWithout = Off, .disconnect = Off}},
    {.control = "WxCheckBoxDK",
     .field = {&B::threeChannel, &C::threeChannel},
     .value = PagerValue::ThreeChannel,
     .bit = 0x01,
     .file = {"Dreikanal:", 1},
     .link = {.construction = Hide, .startWithout = Hide, .threeChannel = Show, .disconnect = Hide}},
    // Neither read back nor kept: its click is its only use, with or without a
    // pager.
    {.control = "WxCheckBoxGRTS",
     .field = {&B::groupCallsAsTableCalls, &C::groupCallsAsTableCalls},
     .value = PagerValue::GroupCallsAsTableCalls,
     .bit = 1},
    {.control = "WxCheckBoxAutoUpdate",
     .field = {&B::autoUpdate, &C::autoUpdate},
     .value = PagerValue::AutoUpdate,
     .bit = 1},
}};

namespace {

// The value's first character; a NUL for an empty value.
char firstOf(std::string_view value) {
    // Every read compares this character, so an empty value matches no digit and counts as 0.
    return value.empty() ? '\0' : value[0];
}

// Ignores the record: with charging reception and stay on both ticked, "LEmpfang:" writes 1 + 2 =
// 3.
unsigned sumOfBoxes(const SettingLine& line, const ConfigRecord&, const SettingBoxes& boxes) {
    return fileLineValue(line.key, boxes);
}

}  // namespace

// Each line's reading rule is its own, and kept as older files were read.
const std::array<SettingLine, kSettingLineCount> kSettingLines{{
    {.key = "Dreikanal:",
     .writtenFor = isThreeChannelModel,
     .write = sumOfBoxes,
     .read = [](const SettingLine& line, std::string_view value, ConfigRecord& config, SettingBoxChanges& changes) {
         // Only the first character counts: "1" and "10" both turn three-channel on, and "2" turns
         // it off.
         applyFileLine(line.key, firstOf(value) == '1' ? 1u : 0u, changes, config);
     }},
    {.key = "FModus:",
     .write = [](const SettingLine&, const ConfigRecord& config,
                 const SettingBoxes& boxes) { return unsigned(remoteEraseMode(boxes, config.RemoteEraseFlag4)); },
     // One digit; its bit 2 is the flag, the rest the boxes.
     .read = [](const SettingLine&, std::string_view value, ConfigRecord& config, SettingBoxChanges& changes) {
         const char first = firstOf(value);
         // A non-digit counts as mode 0. For "6", 6 & 4 sets the flag and 6 & ~4 = 2 ticks only
         // the send box; for "9", the flag stays clear and 9 is outside 1..3, so remote erase goes
         // off.
         const unsigned mode = first >= '0' && first <= '9' ? unsigned(first - '0') : 0u;
         config.RemoteEraseFlag4 = (mode & 4u) ? 1 : 0;
         setRemoteEraseBoxes(mode & ~4u, changes);
     }},
    // The oldest firmware's line carries its buzzer box alone; the others the
    // whole signal byte.
    {.key = "Summer:",
     .write = [](const SettingLine& line, const ConfigRecord& config, const SettingBoxes& boxes) {
         // On the oldest firmware the line is 2 or 0 from the buzzer box alone; on any other it is
         // the whole SignalBits byte as a number.
         return config.FirmwareIndex == 0 ? fileLineValue(line.key, boxes) : unsigned(config.SignalBits);
     },
     .read = [](const SettingLine& line, std::string_view value, ConfigRecord& config, SettingBoxChanges& changes) {
         // Only the buzzer box is carried by "Summer:", so here it alone takes the file's "2".
         if (config.FirmwareIndex == 0) applyFileLine(line.key, firstOf(value) == '2' ? 2u : 0u, changes, config);
         // SignalBits keeps only the low four bits of what decimalValue returns, so 18 gives 2;
         // this also replaces the mirror bit set just above.
         config.SignalBits = uint8_t(decimalValue(value) & 0x0Fu);
         // Under other firmware the boxes that speak for it take their bits from the byte: the
         // buzzer choice on model firmware, vibration and LEDs on every firmware.
         if (config.FirmwareIndex != 0)
             setBoxesFromValue(PagerValue::SignalBits, config.SignalBits, config.FirmwareIndex, changes);
     }},
    {.key = "Batterie:",
     .write = sumOfBoxes,
     .read = [](const SettingLine& line, std::string_view value, ConfigRecord& config, SettingBoxChanges& changes) {
         // Same rule as "Dreikanal:": a first character '1' ticks the battery display, anything
         // else clears it.
         applyFileLine(line.key, firstOf(value) == '1' ? 1u : 0u, changes, config);
     }},
    // The oldest firmware has neither box.
    {.key = "LEmpfang:",
     .readFor = [](uint8_t firmwareIndex) { return firmwareIndex != 0; },
     .write = sumOfBoxes,
     .read = [](const SettingLine& line, std::string_view value, ConfigRecord& config, SettingBoxChanges& changes) {
         const char first = firstOf(value);
         // "3" ticks both boxes and sets ConfigBits 0x01 and 0x02; any first character outside
         // '1'..'3' clears both.
         applyFileLine(line.key, first >= '1' && first <= '3' ? unsigned(first - '0') : 0u, changes, config);
     }},
    // "4" and every character after it up to 0x7F are group mode on.
    {.key = "Konfig:",
     .write = sumOfBoxes,
     .read = [](const SettingLine& line, std::string_view value, ConfigRecord& config, SettingBoxChanges& changes) {
         const unsigned char first = static_cast<unsigned char>(firstOf(value));
         // Any first character below '4' or above 0x7F, the NUL of an empty value included, turns
         // group mode off.
         applyFileLine(line.key, first >= 0x34 && first <= 0x7F ? 4u : 0u, changes, config);
     }},
}};

bool writtenFor(const SettingLine& line, uint8_t firmwareIndex) {
    return !line.writtenFor || line.writtenFor(firmwareIndex);
}

bool readFor(const SettingLine& line, uint8_t firmwareIndex) {
    return !line.readFor || line.readFor(firmwareIndex);
}

// Checked in rising order, so index 25 falls through to index20to29 and anything from 30 up takes
// index30up.
Act profileAct(const ProfileActs& acts, uint8_t firmwareIndex) {
    if (firmwareIndex == 0) return acts.index0;
    if (firmwareIndex == 1) return acts.index1;
    if (firmwareIndex <= 19) return acts.index2to19;
    if (firmwareIndex <= 29) return acts.index20to29;
    return acts.index30up;
}

bool speaksFor(const SettingBoxRow& row, uint8_t firmwareIndex) {
    switch (row.speaksFor) {
    case SpeaksFor::AllFirmware: return true;
    case SpeaksFor::VersionOnlyFirmware: return isVersionOnlyFirmware(firmwareIndex);
    case SpeaksFor::ModelFirmware: return isModelFirmware(firmwareIndex);
    }
    // Reached only for a SpeaksFor value outside the enumerators.
    return false;
}

bool isChoice(const SettingBoxRow& row) { return row.choice; }

// A check box reads as 0 or 1 whatever it holds; a choice keeps its selection, -1 for none
// included.
int boxValue(const SettingBoxes& boxes, const SettingBoxRow& row) {
    const int value = boxes.*row.field.value;
    return isChoice(row) ? value : (value != 0 ? 1 : 0);
}

void setBoxValue(SettingBoxes& boxes, const SettingBoxRow& row, int value) {
    boxes.*row.field.value = isChoice(row) ? value : (value != 0 ? 1 : 0);
}

void setChange(SettingBoxChanges& changes, const SettingBoxRow& row, int value) {
    changes.*row.field.change = isChoice(row) ? value : (value != 0 ? 1 : 0);
}

// An unset change stays unset; a set one is normalised the same way as boxValue.
std::optional<int> changeOf(const SettingBoxChanges& changes, const SettingBoxRow& row) {
    const std::optional<int>& change = changes.*row.field.change;
    if (!change || isChoice(row)) return change;
    return *change != 0 ? 1 : 0;
}

// The sub-box visibility has no row in the table, so it is carried over on its own.
SettingBoxes withChanges(SettingBoxes boxes, const SettingBoxChanges& changes) {
    for (const SettingBoxRow& row : kSettingBoxes)
        if (const std::optional<int> change = changeOf(changes, row)) setBoxValue(boxes, row, *change);
    if (changes.remoteEraseSubBoxesShown) boxes.remoteEraseSubBoxesShown = *changes.remoteEraseSubBoxesShown;
    return boxes;
}

uint8_t buzzerChoiceBits(int selection) {
    // Both results lie within the choice row's 0x0A mask, which valueFromBoxes clears first, so
    // loud and quiet never stack.
    if (selection == 1) return 0x08;
    if (selection == 2) return 0;
    return 0x02;
}

// Example on version-only firmware with previous 0x0F: the buzzer box (0x02) ticked, vibration
// (0x01) unticked and LEDs (0x04) ticked give 0x0E. Bit 0x08 stays, because no row that speaks for
// that firmware owns it.
uint8_t valueFromBoxes(PagerValue value, uint8_t previous, uint8_t firmwareIndex, const SettingBoxes& boxes) {
    unsigned bits = previous;
    for (const SettingBoxRow& row : kSettingBoxes) {
        if (row.value != value || !speaksFor(row, firmwareIndex)) continue;
        bits &= ~unsigned(row.bit);
        if (isChoice(row))
            bits |= buzzerChoiceBits(boxes.*row.field.value);
        else if (boxes.*row.field.value)
            bits |= row.bit;
    }
    return uint8_t(bits);
}

// A check box takes whether its bit is set in bits; the choice takes buzzerChoiceFor(bits). Rows
// for other firmware get no change and keep their box.
void setBoxesFromValue(PagerValue value, uint8_t bits, uint8_t firmwareIndex, SettingBoxChanges& changes) {
    for (const SettingBoxRow& row : kSettingBoxes) {
        if (row.value != value || !speaksFor(row, firmwareIndex)) continue;
        setChange(changes, row, isChoice(row) ? buzzerChoiceFor(bits) : (bits & row.bit) != 0);
    }
}

void setRemoteEraseBoxes(unsigned mode, SettingBoxChanges& changes) {
    // Mode 3 ticks both sub-boxes; a mode above 3 counts as off, like 0.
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

// Remote-erase mode, battery display and the tool's own values have no record byte, so
// applyFileLine leaves the record alone for their rows.
uint8_t* mirrorOf(ConfigRecord& config, PagerValue value) {
    switch (value) {
    case PagerValue::SignalBits: return &config.SignalBits;
    case PagerValue::ConfigBits: return &config.ConfigBits;
    case PagerValue::ThreeChannel: return &config.ThreeChannel;
    default: return nullptr;
    }
}

namespace {

bool carriedBy(const SettingBoxRow& row, const char* line) {
    // Compared by text, so a key from kSettingLines matches a row's own literal even when they are
    // not the same pointer. Rows with no line or with bit 0 never match.
    return row.file.line && row.file.bit != 0 && std::strcmp(row.file.line, line) == 0;
}

}  // namespace

// No two rows of one line share a file bit, so the sum is the same as ORing their bits.
unsigned fileLineValue(const char* line, const SettingBoxes& boxes) {
    unsigned value = 0;
    for (const SettingBoxRow& row : kSettingBoxes)
        if (carriedBy(row, line) && boxValue(boxes, row)) value += row.file.bit;
    return value;
}

// Each carried box gets a set change; the mirror takes the row's record bit, not its file bit.
// "Konfig:" read as 4 ticks group mode and sets ConfigBits 0x04, while "Batterie:" changes no
// record byte.
void applyFileLine(const char* line, unsigned lineValue, SettingBoxChanges& changes, ConfigRecord& config) {
    for (const SettingBoxRow& row : kSettingBoxes) {
        if (!carriedBy(row, line)) continue;
        const bool on = (lineValue & row.file.bit) != 0;
        setChange(changes, row, on);
        if (uint8_t* mirror = mirrorOf(config, row.value))
            *mirror = on ? uint8_t(*mirror | row.bit) : uint8_t(*mirror & ~row.bit);
    }
}
