// The window's setting boxes: the check boxes and the buzzer choice whose
// change goes to the pager at once. One table describes each of them: the
// value it stands for, how the pager reads and sets that value, the ".pag"
// line that keeps it, which models show it and how connecting and losing the
// pager treat it. A second table beside it holds the ".pag" setting lines,
// each with how its value is written and how it is read. The read-back, the
// direct settings, both transfers, the file writer and reader, detection and
// the link's enable and disable all work from these tables.
//
// "Show" and "shown" mean visible here, as in wx; what a box holds is its
// value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "config/config_record.h"

// What every box holds (SettingBoxes), and what a loaded file or a read
// changes (SettingBoxChanges: a box it does not set keeps its value). A check
// box holds 0 or 1, a choice its selection.
template <template <typename> class Field>
struct SettingBoxesOf {
    Field<int> batteryDisplay{};      // WxCheckBoxBatteriespannung
    Field<int> buzzerBox{};           // WxCheckBoxSummer, the buzzer of version-only firmware
    Field<int> buzzerChoice{};        // WxChoiceSummer: 0 loud, 1 quiet, 2 off, -1 none
    Field<int> vibration{};           // WxCheckBoxVibrationsmotor
    Field<int> leds{};                // WxCheckBoxLEDS
    Field<int> remoteErase{};         // WxCheckBoxFernloeschung
    Field<int> remoteEraseReceive{};  // WxCheckBoxFLSenden (label "empfangen"), mode bit 0
    Field<int> remoteEraseSend{};     // WxCheckBoxFLEmpfangen (label "aussenden"), mode bit 1
    Field<int> chargingReception{};   // WxCheckBoxLadeEmpfang
    Field<int> stayOn{};              // WxCheckBoxAnbleiben
    Field<int> groupMode{};           // WxCheckBoxGruppenmodus
    Field<int> threeChannel{};        // WxCheckBoxDK
    Field<int> groupCallsAsTableCalls{};  // WxCheckBoxGRTS
    Field<int> autoUpdate{};          // WxCheckBoxAutoUpdate
    // Not a value: whether the two remote-erase sub-boxes are shown.
    Field<bool> remoteEraseSubBoxesShown{};
};

template <typename T>
using AsIs = T;

using SettingBoxes = SettingBoxesOf<AsIs>;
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
    Act construction = Act::Keep;  // the window is built, before the first attempt to open
    Act startWithout = Act::Keep;  // that attempt found no pager
    Act connect = Act::Keep;       // the connect timer opened a pager
    Act queryDone = Act::Keep;     // the post-connect query ended, whatever it brought
    Act threeChannel = Act::Keep;  // detection found a three-channel model
    Act disconnect = Act::Keep;    // the link was lost
    Act bootloader = Act::Keep;    // the pager left for its bootloader
};

// A control that needs the pager: disabled without one, enabled by a connect.
inline constexpr LinkActs kNeedsPager{
    .startWithout = Act::Disable, .connect = Act::Enable, .disconnect = Act::Disable, .bootloader = Act::Disable};
// Shown only with a pager, and then as its state says.
inline constexpr LinkActs kShownWithPager{.startWithout = Act::Hide, .disconnect = Act::Hide};
// The tool's own: the link changes nothing.
inline constexpr LinkActs kLocal{};

// What detection does to a box, by the FirmwareIndex found.
struct ProfileActs {
    Act index0 = Act::Keep;
    Act index1 = Act::Keep;
    Act index2to19 = Act::Keep;
    Act index20to29 = Act::Keep;
    Act index30up = Act::Keep;
};
Act profileAct(const ProfileActs& acts, uint8_t firmwareIndex);

// A box's place in both forms of the boxes.
struct BoxField {
    int SettingBoxes::*value;
    std::optional<int> SettingBoxChanges::*change;
};

// The ".pag" setting line that carries a box: the line's value is the sum of
// the bits of the boxes it carries. Without a line, or with bit 0, the box is
// not carried itself: a value it mirrors or composes is (the "Summer:" line
// beyond the oldest firmware, the "FModus:" line).
struct FileBit {
    const char* line = nullptr;
    unsigned bit = 0;
};

struct SettingBoxRow {
    const char* control;  // the control's name, as created
    BoxField field;
    bool choice = false;  // a choice, whose value is its selection; else a check box
    PagerValue value;
    // The bit of the value the box stands for; for the buzzer choice the bits
    // its items set.
    uint8_t bit;
    SpeaksFor speaksFor = SpeaksFor::AllFirmware;
    FileBit file = {};
    ProfileActs byProfile = {};
    LinkActs link = kLocal;
};

constexpr std::size_t kSettingBoxCount = 14;
extern const std::array<SettingBoxRow, kSettingBoxCount> kSettingBoxes;

// A ".pag" line that keeps settings: which models' files hold it, which
// models read it (under any other the reader goes on to the next keys), the
// number written and what reading its value does.
struct SettingLine {
    const char* key;
    bool (*writtenFor)(uint8_t firmwareIndex) = nullptr;  // nullptr: every model
    bool (*readFor)(uint8_t firmwareIndex) = nullptr;     // nullptr: every model
    unsigned (*write)(const SettingLine& line, const ConfigRecord& config, const SettingBoxes& boxes);
    void (*read)(const SettingLine& line, std::string_view value, ConfigRecord& config, SettingBoxChanges& changes);
};

// In the order the writer writes them.
constexpr std::size_t kSettingLineCount = 6;
extern const std::array<SettingLine, kSettingLineCount> kSettingLines;

bool writtenFor(const SettingLine& line, uint8_t firmwareIndex);
bool readFor(const SettingLine& line, uint8_t firmwareIndex);

bool speaksFor(const SettingBoxRow& row, uint8_t firmwareIndex);
bool isChoice(const SettingBoxRow& row);

// The boxes after the changes.
SettingBoxes withChanges(SettingBoxes boxes, const SettingBoxChanges& changes);

// A row's box in the two forms of the boxes.
int boxValue(const SettingBoxes& boxes, const SettingBoxRow& row);
void setBoxValue(SettingBoxes& boxes, const SettingBoxRow& row, int value);
void setChange(SettingBoxChanges& changes, const SettingBoxRow& row, int value);
std::optional<int> changeOf(const SettingBoxChanges& changes, const SettingBoxRow& row);

// The bits a buzzer choice item sets when the whole window is written:
// anything but "Summer leise" and "Summer aus" (no selection too) is loud.
uint8_t buzzerChoiceBits(int selection);

// The rows' bits of one value after the window's boxes: the boxes that speak
// for this firmware set or clear their bits, the other bits stay.
uint8_t valueFromBoxes(PagerValue value, uint8_t previous, uint8_t firmwareIndex, const SettingBoxes& boxes);

// The boxes that take a value read from a pager or a file (not the
// remote-erase mode, below).
void setBoxesFromValue(PagerValue value, uint8_t bits, uint8_t firmwareIndex, SettingBoxChanges& changes);

// The remote-erase boxes for a mode 0..3 without its flag: 1..3 turn remote
// erase on and show the sub-boxes with the mode's bits; 0 turns it off and
// hides them, their ticks kept.
void setRemoteEraseBoxes(unsigned mode, SettingBoxChanges& changes);

// The record byte a box mirrors; nullptr for a value without one.
uint8_t* mirrorOf(ConfigRecord& config, PagerValue value);

// Remote-erase mode 0..7: the sub-boxes count only while remote erase is on;
// the flag read last from a pager or file adds 4.
int remoteEraseMode(const SettingBoxes& boxes, int remoteEraseFlag4);

// A setting line of boxes: the sum of their file bits when written; when
// read, each box takes its bit of the line's value and its mirror bit
// follows.
unsigned fileLineValue(const char* line, const SettingBoxes& boxes);
void applyFileLine(const char* line, unsigned lineValue, SettingBoxChanges& changes, ConfigRecord& config);
