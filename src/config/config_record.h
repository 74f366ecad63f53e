// The configuration of one pager as the tool holds it in memory.
//
// Texts are Windows-1252 bytes everywhere inside the program; they become
// wx strings only at the controls (see window/controls/text_convert.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A record text field: 30 bytes, the text ends at the first NUL.
using RecordText = std::array<uint8_t, 30>;

// Longest text a record field may hold (a longer one would push the record
// write command past the 63 characters of one report).
constexpr std::size_t kMaxRecordTextLength = 26;

// Longest values of the four single texts; each keeps its set command within
// one report.
constexpr std::size_t kMaxPagerNameLength = 45;
constexpr std::size_t kMaxRemoteEraseTextLength = 37;
constexpr std::size_t kMaxPrefixLength = 43;

constexpr std::size_t kTableTransmitterCount = 64;
constexpr std::size_t kGroupCallCount = 16;

struct TableTransmitterRecord {
    RecordText messageText{};
    // Bytes 30..34 of the record: callButtonId least significant byte first,
    // then callButtonDigit. They always travel as five separate numbers.
    std::array<uint8_t, 5> idBytes{};

    uint32_t callButtonId() const;
    uint8_t callButtonDigit() const { return idBytes[4]; }
    // An entry whose five id bytes are all 0 is empty, whatever its text.
    bool isEmpty() const;
};

struct GroupCallRecord {
    RecordText messageText{};
    uint8_t keyNumber = 0;      // 1..64, 0 = none
    uint8_t stationNumber = 0;  // 1..16, 0 = none
};

struct ConfigRecord {
    std::array<TableTransmitterRecord, kTableTransmitterCount> TableTransmitterRecords{};
    std::array<GroupCallRecord, kGroupCallCount> GroupCallRecords{};

    std::string PagerName = "Pager:A";
    std::string RemoteEraseText = "  Fernl\xF6schung  ";
    std::string PrefixLeft = "links";
    std::string PrefixRight = "rechts";

    uint8_t SignalBits = 0;    // 1 vibration, 2 buzzer loud, 4 LEDs, 8 buzzer quiet
    uint8_t ConfigBits = 0;    // 1 reception while charging, 2 stay on, 4 group mode
    uint8_t ThreeChannel = 0;  // 1 while the three-channel transmitter is on
    int RemoteEraseFlag4 = 0;  // bit 2 of the remote-erase mode last read

    uint32_t RecordCount = 64;  // model profile: entries in use
    uint8_t TextLength = 18;    // model profile: longest text taken from pager or file
    uint8_t FirmwareIndex = 0;  // model and firmware profile

    int AutoUpdate = 1;
    // Pages 17..32, 33..48, 49..64; none set means 1..16.
    std::array<int, 3> PageFlags{};
    uint8_t LearnTarget = 0;
};

// The text of a record field up to its NUL.
std::string recordTextOf(const RecordText& field);

// Stores text in a record field: at most maxLength bytes (and never more than
// the field holds with its NUL), NUL-terminated, the rest of the field zeroed.
void setRecordText(RecordText& field, std::string_view text,
                   std::size_t maxLength = kMaxRecordTextLength);

// A text as the pager gets it in a command, up to its first NUL: a control
// byte (below 0x20) goes as a blank, every other byte unchanged.
std::string blankControlBytes(std::string_view text);

// The record's state at window construction: group call n gets "Station n",
// key n, station 1; every table-transmitter entry is empty with an empty text.
void applyConstructionDefaults(ConfigRecord& config);

// Records before the shown page: 0, 16, 32 or 48; the lower page wins if more
// than one flag were set.
unsigned PageBase(const std::array<int, 3>& pageFlags);

// The remote-erase mode digit 0..7 from the three check boxes and the flag:
// bit 0 "empfangen" box, bit 1 "aussenden" box (both only while the main box
// is on), bit 2 the flag.
int composeRemoteEraseMode(bool remoteEraseOn, bool receiveBox, bool sendBox, int flag4);

// The buzzer choice item that shows SignalBits: 0 "Summer laut", 1 "Summer
// leise", 2 "Summer aus"; loud wins over quiet.
int buzzerChoiceFor(uint8_t signalBits);

// FirmwareIndex ranges that several parts of the tool test.
inline bool isVersionOnlyFirmware(uint8_t index) { return index <= 19; }
inline bool isModelFirmware(uint8_t index) { return index >= 20; }
inline bool isThreeChannelModel(uint8_t index) {
    return (index >= 23 && index <= 29) || index >= 33;
}
