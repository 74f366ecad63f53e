// The pager's text command protocol: command formats, reply tests and reply
// parsers. Pure functions on Windows-1252 byte strings; every parser reads only
// inside the reply text it is given (a position past its end is no character).
// A reply ends at its first NUL when the view holds one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "config/config_record.h"

namespace protocol {

// One HID report: report id 0, then the command text and its NUL.
constexpr std::size_t kReportLength = 65;
constexpr std::size_t kMaxCommandLength = 63;

// ---- commands ---------------------------------------------------------------

// ">Setze:%u %c%s%c %03u %03u %03u %03u %03u Ende": index, 0x02, text, 0x03,
// id bytes 30..34. The text is cut to 26 characters (a record command never
// exceeds kMaxCommandLength) and a control byte (below 0x20) in it goes as a
// blank, so the frame is whole; the group-call write likewise.
std::string formatRecordWrite(unsigned index, const TableTransmitterRecord& record);
// ">Se-Kueche:%u %c%s%c %03u %03u Ende": station number first, then key number.
std::string formatGroupCallWrite(unsigned index, const GroupCallRecord& group);
std::string formatRecordRead(unsigned index);     // ">Lese:%u"
std::string formatGroupCallRead(unsigned index);  // ">Le-Kueche:%u"

std::string formatSignalBits(uint8_t signalBits);         // ">Setze E_Vibration:%03i"
std::string formatConfigBits(uint8_t configBits);         // ">Setze Konfiguration:%i"
std::string formatRemoteEraseMode(int mode);              // ">Setze Modus_Fernloeschung:N", N = mode & 7
std::string formatThreeChannelDirect(uint8_t on);         // ">Setze Dreikanal:%03i"
std::string formatThreeChannelTransfer(uint8_t on);       // ">Setze Dreikanal:%i"
std::string formatBatteryDisplay(bool on);                // ">Setze Debug:001" / ":000"
std::string formatGroupCallsAsTableCalls(bool on);        // ">Setze GRTS:001" / ":000"

enum class TextKey { RemoteEraseText, PrefixLeft, PrefixRight, PagerName };
// ">Setze Text_Fernloeschung:%s", ">Setze Text_Prefix1:%s",
// ">Setze Text_Prefix2:%s", ">Setze Adresstext:%s"; the text cut to its limit
// in config_record.h (37, 43, 43, 45), which fills one report, with its
// control bytes blanked (blankControlBytes).
std::string formatTextSet(TextKey key, std::string_view text);
// The word a text set reply must hold besides "uebern", e.g. "Setze Adresstext".
std::string_view textSetReplyWord(TextKey key);

// ">Setze Repeateruhrzeit:%02u.%02u;%02u %s": hour.minute;second, a blank and the
// date formatted with "%x" in the "C" locale (mm/dd/yy).
std::string formatRepeaterClock(const std::tm& localTime);

// Fixed commands.
inline constexpr const char* kVersionQuery = ">@";
inline constexpr const char* kRepeaterTestOn = ">Setze Repeatertest:1";
inline constexpr const char* kRepeaterStatusQuery = ">Lese Repeaterstatus";
inline constexpr const char* kLearnModeOn = ">Setze Lernmodus:1";
inline constexpr const char* kLearnModeOff = ">Setze Lernmodus:0";
inline constexpr const char* kBootloader = ">Bootloader";
inline constexpr const char* kListRemoteEraseMode = ">List Modus_Fernloeschung";
inline constexpr const char* kListRemoteEraseText = ">List Text_Fernloeschung";
inline constexpr const char* kListThreeChannel = ">List Modus_Dreikanal";
inline constexpr const char* kListPrefixLeft = ">List Text_Prefix1";
inline constexpr const char* kListPrefixRight = ">List Text_Prefix2";
inline constexpr const char* kListPagerName = ">List Adresstext";
inline constexpr const char* kListBatteryDisplay = ">List Debug";
inline constexpr const char* kListSignalBits = ">List E_Vibration";
inline constexpr const char* kListConfigBits = ">List Konfiguration";

// ---- reply tests and values -------------------------------------------------

// Substring test anywhere in the reply (exact bytes).
bool replyContains(std::string_view reply, std::string_view word);

// The character right after the first ':'; nullopt when there is none.
std::optional<char> valueCharacter(std::string_view reply);
// That character as a decimal digit; 0 for anything else or no character.
int valueDigit(std::string_view reply);
// From the second character after the first ':' up to the first '\r' after it
// (or the end); cut to maxLength characters. Empty when there is no colon.
std::string textValue(std::string_view reply, std::size_t maxLength);
// The decimal number right after the first ':' (like strtol: leading white
// space, optional sign, digits); 0 when there is none. Low 8 bits of the exact
// value (an over-long digit run is not clamped as strtol would).
uint8_t numberValue(std::string_view reply);
// ">List E_Vibration" reply: the third character after the first ':' must be
// one from 0x21 to 0x7F.
bool signalBitsValueValid(std::string_view reply);

// What a remote-erase mode digit does to the window: flag4 taken from bit 2,
// then the remaining 0..3 (on/off and the two sub-boxes), or "leave as is".
struct RemoteEraseDecoded {
    int flag4 = 0;
    enum class Action { Off, On, Unchanged } action = Action::Off;
    bool receiveBox = false;  // "empfangen", bit 0
    bool sendBox = false;     // "aussenden", bit 1
};
RemoteEraseDecoded decodeRemoteEraseMode(int digit);

// A record or group-call read reply (">Lese:%u", ">Le-Kueche:%u").
struct RecordReply {
    bool hasPosAndEnde = false;  // "Pos:" and "Ende"
    bool hasText = false;        // "Text:"
    bool hasEtx = false;         // a 0x03 byte
    std::string text;            // after "Text:" up to the first 0x03, cut to textLength
    std::array<uint8_t, 5> fields{};  // fields at 2, 6, 10, 14, 18 after the 0x03
    bool ok() const { return hasPosAndEnde && hasText && hasEtx; }
};
RecordReply parseRecordReply(std::string_view reply, std::size_t textLength);

// A three-character field: characters 0x21..0x7F joined, read as a decimal
// number, low 8 bits. Characters past the end of text count as blanks.
uint8_t fieldValue(std::string_view text, std::size_t position);

// The learn report: holds "empfangen" and "Adresse:".
bool isLearnReport(std::string_view report);
// Whether the report has the form of one that the command brings: its reply,
// by the words its senders test, or the echo that follows a text setting.
// Both can carry the user's texts. A command whose reply nothing tests (">@",
// ">Bootloader", the repeater clock) has no known form: false.
bool answersCommand(std::string_view command, std::string_view report);
// Its five numbers after the first ':' (id bytes 30..34).
std::array<uint8_t, 5> parseLearnReport(std::string_view report);

// Repeater status: the time when the third character after the first ':' is
// '1'; hour from characters 5-6, minute from 8-9 after the colon (leading
// blanks, then digits; a sign counts as no digit). nullopt without a colon, with
// another status character, or when the reply ends before the 9th character.
struct RepeaterTime {
    unsigned hour = 0;
    unsigned minute = 0;
};
std::optional<RepeaterTime> parseRepeaterStatus(std::string_view reply);

}  // namespace protocol
