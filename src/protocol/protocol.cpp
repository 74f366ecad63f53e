#include "protocol/protocol.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace protocol {

namespace {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string format(const char* fmt, ...) {
    // Large enough for every command; a longer result would not fit a report.
    std::array<char, 128> buffer{};
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
    va_end(args);
    if (n < 0) return {};
    return std::string(buffer.data(), std::min<std::size_t>(std::size_t(n), buffer.size() - 1));
}

// A reply ends at its NUL, as it does in the report it came from.
std::string_view replyText(std::string_view reply) {
    return reply.substr(0, reply.find('\0'));
}

// -1 stands for "no character": every position at or past the end.
int charAt(std::string_view text, std::size_t position) {
    return position < text.size() ? static_cast<unsigned char>(text[position]) : -1;
}

bool isPrintable(int c) { return c >= 0x21 && c <= 0x7F; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
// White space as the C library's isspace sees it in the "C" locale.
bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// An optional sign and the leading digits, as strtol reads them; the low
// 8 bits of the exact value (an over-long digit run is reduced, not clamped).
uint8_t signedDecimalLow8(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned value = 0;
    for (; i < text.size() && isDigit(static_cast<unsigned char>(text[i])); ++i)
        value = (value * 10 + unsigned(text[i] - '0')) & 0xFF;
    return uint8_t(negative ? (0u - value) & 0xFF : value);
}

std::optional<std::size_t> firstColon(std::string_view text) {
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return colon;
}

// "%s" stops at a NUL.
std::string_view cString(std::string_view text) { return text.substr(0, text.find('\0')); }

// A control byte in a record text, which only a hostile file or pager can
// have put there, goes as a blank: an ETX would end the framed text early and
// the pager would take the rest of the command for the numbers.
std::string recordFrame(std::string_view prefix, std::string_view text, std::string_view suffix) {
    std::size_t fixed = prefix.size() + suffix.size();
    std::size_t room = fixed < kMaxCommandLength ? kMaxCommandLength - fixed : 0;
    text = cString(text).substr(0, std::min(room, kMaxRecordTextLength));
    std::string command;
    command.reserve(fixed + text.size());
    command.append(prefix);
    command.append(blankControlBytes(text));
    command.append(suffix);
    return command;
}

}  // namespace

// ---- commands ---------------------------------------------------------------

std::string formatRecordWrite(unsigned index, const TableTransmitterRecord& record) {
    const auto& id = record.idBytes;
    return recordFrame(format(">Setze:%u %c", index, 0x02), recordTextOf(record.messageText),
                       format("%c %03u %03u %03u %03u %03u Ende", 0x03, unsigned(id[0]),
                              unsigned(id[1]), unsigned(id[2]), unsigned(id[3]), unsigned(id[4])));
}

std::string formatGroupCallWrite(unsigned index, const GroupCallRecord& group) {
    return recordFrame(format(">Se-Kueche:%u %c", index, 0x02), recordTextOf(group.messageText),
                       format("%c %03u %03u Ende", 0x03, unsigned(group.stationNumber),
                              unsigned(group.keyNumber)));
}

std::string formatRecordRead(unsigned index) { return format(">Lese:%u", index); }
std::string formatGroupCallRead(unsigned index) { return format(">Le-Kueche:%u", index); }

std::string formatSignalBits(uint8_t signalBits) {
    return format(">Setze E_Vibration:%03i", int(signalBits));
}
std::string formatConfigBits(uint8_t configBits) {
    return format(">Setze Konfiguration:%i", int(configBits));
}

std::string formatRemoteEraseMode(int mode) {
    // The pager knows the eight digits 0..7 only.
    return ">Setze Modus_Fernloeschung:" + std::string(1, char('0' + (mode & 7)));
}

std::string formatThreeChannelDirect(uint8_t on) {
    return format(">Setze Dreikanal:%03i", int(on));
}
std::string formatThreeChannelTransfer(uint8_t on) {
    return format(">Setze Dreikanal:%i", int(on));
}
std::string formatBatteryDisplay(bool on) { return on ? ">Setze Debug:001" : ">Setze Debug:000"; }
std::string formatGroupCallsAsTableCalls(bool on) {
    return on ? ">Setze GRTS:001" : ">Setze GRTS:000";
}

namespace {
struct TextSetKey {
    const char* command;
    std::size_t maxLength;
};
TextSetKey textSetKey(TextKey key) {
    switch (key) {
        case TextKey::RemoteEraseText: return {">Setze Text_Fernloeschung:", kMaxRemoteEraseTextLength};
        case TextKey::PrefixLeft: return {">Setze Text_Prefix1:", kMaxPrefixLength};
        case TextKey::PrefixRight: return {">Setze Text_Prefix2:", kMaxPrefixLength};
        case TextKey::PagerName: break;
    }
    return {">Setze Adresstext:", kMaxPagerNameLength};
}
}  // namespace

std::string formatTextSet(TextKey key, std::string_view text) {
    TextSetKey k = textSetKey(key);
    // Each limit fills one report exactly; a longer text would be cut by the
    // report anyway, so cut it here where it is visible. A CR would end the
    // text that the pager lists back, and the window shows these texts
    // blanked too.
    return std::string(k.command).append(blankControlBytes(cString(text).substr(0, k.maxLength)));
}

std::string_view textSetReplyWord(TextKey key) {
    std::string_view command = textSetKey(key).command;
    command.remove_prefix(1);                     // ">"
    return command.substr(0, command.size() - 1);  // ":"
}

std::string formatRepeaterClock(const std::tm& localTime) {
    // "%x" of the "C" locale, built by hand so that no process locale can
    // change it.
    int year = ((localTime.tm_year + 1900) % 100 + 100) % 100;
    std::string date = format("%02u/%02u/%02u", unsigned(localTime.tm_mon + 1),
                              unsigned(localTime.tm_mday), unsigned(year));
    std::string command = format(">Setze Repeateruhrzeit:%02u.%02u;%02u %s", unsigned(localTime.tm_hour),
                                 unsigned(localTime.tm_min), unsigned(localTime.tm_sec), date.c_str());
    return command.substr(0, kMaxCommandLength);
}

// ---- reply tests and values -------------------------------------------------

bool replyContains(std::string_view reply, std::string_view word) {
    return replyText(reply).find(word) != std::string_view::npos;
}

std::optional<char> valueCharacter(std::string_view reply) {
    reply = replyText(reply);
    auto colon = firstColon(reply);
    if (!colon || *colon + 1 >= reply.size()) return std::nullopt;
    return reply[*colon + 1];
}

int valueDigit(std::string_view reply) {
    auto c = valueCharacter(reply);
    return c && isDigit(static_cast<unsigned char>(*c)) ? *c - '0' : 0;
}

std::string textValue(std::string_view reply, std::size_t maxLength) {
    reply = replyText(reply);
    auto colon = firstColon(reply);
    if (!colon || *colon + 2 >= reply.size()) return {};
    std::string_view value = reply.substr(*colon + 2);
    value = value.substr(0, value.find('\r'));
    return std::string(value.substr(0, maxLength));
}

uint8_t numberValue(std::string_view reply) {
    reply = replyText(reply);
    auto colon = firstColon(reply);
    if (!colon) return 0;
    std::size_t i = *colon + 1;
    while (isSpace(charAt(reply, i))) ++i;
    return signedDecimalLow8(reply.substr(std::min(i, reply.size())));
}

bool signalBitsValueValid(std::string_view reply) {
    reply = replyText(reply);
    auto colon = firstColon(reply);
    return colon && isPrintable(charAt(reply, *colon + 3));
}

RemoteEraseDecoded decodeRemoteEraseMode(int digit) {
    RemoteEraseDecoded decoded;
    // Anything that is no digit counts as 0.
    if (digit < 0 || digit > 9) digit = 0;
    if (digit & 4) {
        decoded.flag4 = 1;
        digit -= 4;
    }
    switch (digit) {
        case 0: decoded.action = RemoteEraseDecoded::Action::Off; break;
        case 1:
        case 2:
        case 3:
            decoded.action = RemoteEraseDecoded::Action::On;
            decoded.receiveBox = (digit & 1) != 0;
            decoded.sendBox = (digit & 2) != 0;
            break;
        default: decoded.action = RemoteEraseDecoded::Action::Unchanged; break;
    }
    return decoded;
}

uint8_t fieldValue(std::string_view text, std::size_t position) {
    std::string joined;
    for (std::size_t k = 0; k < 3; ++k) {
        if (position >= text.size() || k >= text.size() - position) break;
        int c = static_cast<unsigned char>(text[position + k]);
        if (isPrintable(c)) joined.push_back(char(c));
    }
    return signedDecimalLow8(joined);
}

RecordReply parseRecordReply(std::string_view reply, std::size_t textLength) {
    reply = replyText(reply);
    RecordReply parsed;
    parsed.hasPosAndEnde = replyContains(reply, "Pos:") && replyContains(reply, "Ende");
    std::size_t textTag = reply.find("Text:");
    std::size_t etx = reply.find('\x03');
    parsed.hasText = textTag != std::string_view::npos;
    parsed.hasEtx = etx != std::string_view::npos;
    if (parsed.hasText && parsed.hasEtx) {
        std::size_t begin = textTag + 5;
        if (etx > begin) parsed.text = std::string(reply.substr(begin, std::min(etx - begin, textLength)));
    }
    if (parsed.hasEtx) {
        for (std::size_t i = 0; i < parsed.fields.size(); ++i)
            parsed.fields[i] = fieldValue(reply, etx + 2 + 4 * i);
    }
    return parsed;
}

bool isLearnReport(std::string_view report) {
    return replyContains(report, "empfangen") && replyContains(report, "Adresse:");
}

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The word a list reply must hold; empty for a key the tool never lists.
std::string_view listReplyWord(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kWords{{
        {"Modus_Fernloeschung", "Fernloeschung"},
        {"Text_Fernloeschung", "Text_Fernloeschung"},
        {"Text_Prefix1", "Text_Prefix1"},
        {"Text_Prefix2", "Text_Prefix2"},
        {"Adresstext", "Adresstext"},
        {"Modus_Dreikanal", "Dreikanal"},
        {"Debug", "Debug"},
        {"E_Vibration", "E_Vibration"},
        {"Konfiguration", "Konfiguration"},
    }};
    for (const auto& [listed, word] : kWords)
        if (key == listed) return word;
    return {};
}

}  // namespace

bool answersCommand(std::string_view command, std::string_view report) {
    command = cString(command);
    auto holds = [&](std::string_view word) { return replyContains(report, word); };
    if (startsWith(command, ">Setze:") || startsWith(command, ">Se-Kueche:")) return holds("uebern") && holds("Pos");
    if (startsWith(command, ">Lese:") || startsWith(command, ">Le-Kueche:")) return holds("Pos:") && holds("Ende");
    if (command == kRepeaterStatusQuery) return holds("aktuell");
    if (startsWith(command, ">List ")) {
        const std::string_view key = command.substr(6);
        const std::string_view word = listReplyWord(key);
        if (word.empty() || !holds(word)) return false;
        return key != "E_Vibration" || signalBitsValueValid(report);
    }
    if (startsWith(command, ">Setze ")) {
        std::string_view key = command.substr(7);
        key = key.substr(0, key.find(':'));
        // The reply to a text setting names its key, and so does the echo
        // that follows it.
        if (key == "Text_Fernloeschung" || key == "Text_Prefix1" || key == "Text_Prefix2" || key == "Adresstext" ||
            key == "Konfiguration")
            return holds(key);
        if (key == "Repeateruhrzeit") return false;
        return holds("uebern");
    }
    return false;
}

std::array<uint8_t, 5> parseLearnReport(std::string_view report) {
    report = replyText(report);
    std::array<uint8_t, 5> numbers{};
    auto colon = firstColon(report);
    if (!colon) return numbers;
    std::size_t begin = *colon + 2;
    for (uint8_t& number : numbers) {
        if (begin >= report.size()) break;
        std::size_t end = begin;
        while (end < report.size() && end - begin < 3 && isPrintable(charAt(report, end))) ++end;
        number = signedDecimalLow8(report.substr(begin, end - begin));
        begin = end + 1;
    }
    return numbers;
}

namespace {
// Two characters: leading white space, then digits up to the first other one.
unsigned pairValue(std::string_view pair) {
    std::size_t i = 0;
    while (i < pair.size() && isSpace(static_cast<unsigned char>(pair[i]))) ++i;
    unsigned value = 0;
    for (; i < pair.size() && isDigit(static_cast<unsigned char>(pair[i])); ++i)
        value = value * 10 + unsigned(pair[i] - '0');
    return value;
}
}  // namespace

std::optional<RepeaterTime> parseRepeaterStatus(std::string_view reply) {
    reply = replyText(reply);
    auto colon = firstColon(reply);
    // Positions count from the colon; the minute's second digit is the 9th.
    if (!colon || reply.size() - *colon <= 9) return std::nullopt;
    if (reply[*colon + 3] != '1') return std::nullopt;
    return RepeaterTime{pairValue(reply.substr(*colon + 5, 2)), pairValue(reply.substr(*colon + 8, 2))};
}

}  // namespace protocol
