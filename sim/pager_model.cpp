/*
 * Models the pager's command language. respond takes one command text, updates the PagerState, and
 * returns a reply, plus a further reply for some text settings. Commands match by exact text or by
 * prefix. Numbers must follow strict formats: plain decimals without leading zeros, or exactly
 * three digits. A malformed or out-of-range value returns an error text and leaves the state
 * unchanged. Record writes to ">Setze:" and ">Se-Kueche:" share one parser and differ only in
 * table size and field count.
 */
#include "sim/pager_model.h"

#include <cstdio>
#include <string_view>

namespace sim {
namespace {

constexpr unsigned kRecordCount = 64;
constexpr unsigned kGroupCallCount = 16;
constexpr std::size_t kRecordTextLimit = 26;

const char* const kUnknown = "Unbekannter Befehl";
const char* const kBadValue = "Ungueltiger Wert";
const char* const kBadRecord = "Fehlerhafter Datensatz";

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

unsigned decimal(std::string_view digits) {
    unsigned value = 0;
    for (char c : digits) value = value * 10 + unsigned(c - '0');
    return value;
}

// Decimal without leading zeros ("%u", "%i"), at most `max`.
std::optional<unsigned> parsePlain(std::string_view s, unsigned max) {
    // "7" and "0" are accepted, "07" is rejected, and "1000" fails the length check.
    if (!allDigits(s) || s.size() > 3 || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    unsigned value = decimal(s);
    if (value > max) return std::nullopt;
    return value;
}

// Exactly three digits ("%03u"), at most `max`.
std::optional<unsigned> parseThreeDigits(std::string_view s, unsigned max) {
    // "007" is accepted as 7, while "7" is rejected.
    if (s.size() != 3 || !allDigits(s)) return std::nullopt;
    unsigned value = decimal(s);
    if (value > max) return std::nullopt;
    return value;
}

std::optional<int> parseSwitch(std::string_view s, bool threeDigitForm, bool oneDigitForm) {
    // Dreikanal accepts both forms, Debug and GRTS only the three-digit form, and Lernmodus only
    // the one-digit form.
    if (threeDigitForm && (s == "000" || s == "001")) return s[2] - '0';
    if (oneDigitForm && (s == "0" || s == "1")) return s[0] - '0';
    return std::nullopt;
}

std::string padded(unsigned value, const char* format) {
    char buffer[16];
    // Sixteen bytes fit any unsigned value in the %03u and %02u formats.
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string recordReply(unsigned index, const std::string& text, std::initializer_list<uint8_t> fields) {
    // Example: index 3, text "Kueche", fields {1, 2} gives "Pos:3 Text:Kueche\x03 001 002 Ende".
    // No \x02 precedes the text here, unlike in a write.
    std::string reply = "Pos:" + std::to_string(index) + " Text:" + text + '\x03';
    for (uint8_t field : fields) reply += ' ' + padded(field, "%03u");
    return reply + " Ende";
}

struct RecordWrite {
    unsigned index = 0;
    std::string text;
    std::array<uint8_t, 5> fields{};
};

// "<index> \x02<text>\x03" followed by `fieldCount` times " nnn" and " Ende".
std::optional<RecordWrite> parseRecordWrite(std::string_view body, unsigned count, std::size_t fieldCount) {
    std::size_t blank = body.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    // The index is the text before the first blank, at most count - 1: 0 to 63 for records and 0
    // to 15 for group calls.
    auto index = parsePlain(body.substr(0, blank), count - 1);
    if (!index) return std::nullopt;
    std::string_view rest = body.substr(blank + 1);
    if (rest.empty() || rest[0] != '\x02') return std::nullopt;
    std::size_t end = rest.find('\x03');
    // end is the position of the first \x03 after the opening \x02, so the text runs from 1 to end
    // - 1, holds up to 26 characters, and cannot contain \x03.
    if (end == std::string_view::npos || end - 1 > kRecordTextLimit) return std::nullopt;
    RecordWrite write;
    write.index = *index;
    write.text = std::string(rest.substr(1, end - 1));
    rest = rest.substr(end + 1);
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (rest.size() < 4 || rest[0] != ' ') return std::nullopt;
        auto value = parseThreeDigits(rest.substr(1, 3), 255);
        if (!value) return std::nullopt;
        write.fields[i] = uint8_t(*value);
        rest = rest.substr(4);
    }
    // Any text after " Ende", or a missing " Ende", rejects the whole write.
    if (rest != " Ende") return std::nullopt;
    return write;
}

// "HH.MM;SS <date>": the repeater takes hour and minute when they make sense.
void setRepeaterClock(PagerState& state, std::string_view argument) {
    // The raw argument is stored even when it cannot be parsed or no repeater is present.
    state.repeaterClockSet = std::string(argument);
    // For example, "14.05;00 ..." sets the repeater clock to 14:05, while "14:05;00" leaves it
    // unchanged.
    if (!state.repeaterPresent || argument.size() < 8 || argument[2] != '.' || argument[5] != ';') return;
    std::string_view hour = argument.substr(0, 2), minute = argument.substr(3, 2);
    if (!allDigits(hour) || !allDigits(minute) || decimal(hour) > 23 || decimal(minute) > 59) return;
    state.repeaterHour = decimal(hour);
    state.repeaterMinute = decimal(minute);
}

Response textSetting(std::string& target, const std::string& key, std::string_view value) {
    target = std::string(value);
    // The further reply echoes the new value, for example "Text_Prefix1: abc".
    return {"Setze " + key + " uebernommen", key + ": " + target};
}

Response setCommand(PagerState& state, std::string_view key, std::string_view value) {
    // The reply echoes the raw value as sent, for example "Konfiguration:12 uebernommen".
    const std::string accepted = std::string(key) + ":" + std::string(value) + " uebernommen";
    if (key == "Debug" || key == "GRTS") {
        auto on = parseSwitch(value, true, false);
        if (!on) return {kBadValue};
        (key == "Debug" ? state.batteryDisplay : state.grts) = *on;
        return {accepted};
    }
    if (key == "Dreikanal") {
        auto on = parseSwitch(value, true, true);
        if (!on) return {kBadValue};
        state.threeChannel = *on;
        return {accepted};
    }
    if (key == "E_Vibration") {
        auto bits = parseThreeDigits(value, 255);
        if (!bits) return {kBadValue};
        state.signalBits = int(*bits);
        return {accepted};
    }
    if (key == "Konfiguration") {
        auto bits = parsePlain(value, 255);
        if (!bits) return {kBadValue};
        state.configBits = int(*bits);
        return {accepted};
    }
    if (key == "Modus_Fernloeschung") {
        // Only a single digit from 0 to 7 is accepted.
        auto mode = value.size() == 1 ? parsePlain(value, 7) : std::nullopt;
        if (!mode) return {kBadValue};
        state.remoteEraseMode = int(*mode);
        return {accepted};
    }
    if (key == "Text_Fernloeschung") return textSetting(state.remoteEraseText, "Text_Fernloeschung", value);
    if (key == "Text_Prefix1") return textSetting(state.prefixLeft, "Text_Prefix1", value);
    if (key == "Text_Prefix2") return textSetting(state.prefixRight, "Text_Prefix2", value);
    if (key == "Adresstext") {
        state.pagerName = std::string(value);
        return {"Setze Adresstext uebernommen"};
    }
    if (key == "Lernmodus") {
        auto on = parseSwitch(value, false, true);
        if (!on) return {kBadValue};
        state.learnMode = *on == 1;
        // This reply puts blanks around the colon, for example "Lernmodus : 1 uebernommen".
        return {std::string("Lernmodus : ") + char('0' + *on) + " uebernommen"};
    }
    if (key == "Repeatertest") {
        // Only "1" is accepted, and the state does not change.
        if (value != "1") return {kBadValue};
        return {state.repeaterPresent ? "Repeatertest uebernommen" : "Repeatertest: kein Repeater"};
    }
    if (key == "Repeateruhrzeit") {
        // Always reported as accepted, whatever the format; only setRepeaterClock decides whether
        // the clock changes.
        setRepeaterClock(state, value);
        return {"Repeateruhrzeit uebernommen"};
    }
    return {kUnknown};
}

Response listCommand(const PagerState& state, std::string_view key) {
    // List replies end in CR LF, while set replies do not.
    const std::string end = "\r\n";
    if (key == "Modus_Fernloeschung") return {"Modus_Fernloeschung:" + std::to_string(state.remoteEraseMode) + end};
    if (key == "Text_Fernloeschung") return {"Text_Fernloeschung: " + state.remoteEraseText + end};
    if (key == "Text_Prefix1") return {"Text_Prefix1: " + state.prefixLeft + end};
    if (key == "Text_Prefix2") return {"Text_Prefix2: " + state.prefixRight + end};
    if (key == "Adresstext") return {"Adresstext: " + state.pagerName + end};
    // The key is "Modus_Dreikanal" here but "Dreikanal" when setting.
    if (key == "Modus_Dreikanal") return {"Modus_Dreikanal:" + std::to_string(state.threeChannel) + end};
    if (key == "Debug") return {"Debug:" + std::to_string(state.batteryDisplay) + end};
    if (key == "E_Vibration") return {"E_Vibration:" + padded(unsigned(state.signalBits), "%03u") + end};
    if (key == "Konfiguration") return {"Konfiguration:" + std::to_string(state.configBits) + end};
    return {kUnknown};
}

std::string repeaterStatus(const PagerState& state) {
    if (!state.repeaterPresent) return "Repeaterstatus: kein Repeater";
    // Fixed positions after the colon: 3rd '1', 5th-6th hour, 8th-9th minute.
    return "Repeaterstatus aktuell:  1 " + padded(state.repeaterHour % 100, "%02u") + ":" +
           padded(state.repeaterMinute % 100, "%02u");
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr clamps, so text shorter than the prefix just compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

Response respond(PagerState& state, const std::string& commandText) {
    std::string_view command = commandText;
    if (command == ">@") return {state.versionReply};
    if (command == ">Bootloader") {
        state.bootloaderStarted = true;
        return {"Bootloader gestartet"};
    }
    if (command == ">Lese Repeaterstatus") return {repeaterStatus(state)};

    if (startsWith(command, ">Setze:")) {
        // ">Setze:" writes a record with five id bytes. It differs from the ">Setze " settings
        // prefix only in the character after "Setze".
        auto write = parseRecordWrite(command.substr(7), kRecordCount, 5);
        if (!write) return {kBadRecord};
        state.records[write->index] = Record{write->text, write->fields};
        return {"Pos:" + std::to_string(write->index) + " uebernommen"};
    }
    if (startsWith(command, ">Se-Kueche:")) {
        auto write = parseRecordWrite(command.substr(11), kGroupCallCount, 2);
        if (!write) return {kBadRecord};
        // The two written fields go into GroupCall in reverse order of how they were written.
        state.groupCalls[write->index] = GroupCall{write->text, write->fields[1], write->fields[0]};
        return {"Pos:" + std::to_string(write->index) + " uebernommen"};
    }
    if (startsWith(command, ">Lese:")) {
        // The index must follow the colon directly, with nothing after it.
        auto index = parsePlain(command.substr(6), kRecordCount - 1);
        if (!index) return {kBadValue};
        const Record& record = state.records[*index];
        const auto& id = record.id;
        return {recordReply(*index, record.text, {id[0], id[1], id[2], id[3], id[4]})};
    }
    if (startsWith(command, ">Le-Kueche:")) {
        auto index = parsePlain(command.substr(11), kGroupCallCount - 1);
        if (!index) return {kBadValue};
        const GroupCall& call = state.groupCalls[*index];
        return {recordReply(*index, call.text, {call.station, call.key})};
    }
    if (startsWith(command, ">List ")) return listCommand(state, command.substr(6));
    if (startsWith(command, ">Setze ")) {
        std::string_view body = command.substr(7);
        // The key runs to the first colon, so the value may contain more colons: ">Setze
        // Text_Prefix1:A:B" sets "A:B".
        std::size_t colon = body.find(':');
        if (colon == std::string_view::npos) return {kUnknown};
        return setCommand(state, body.substr(0, colon), body.substr(colon + 1));
    }
    return {kUnknown};
}

std::string learnReport(const std::array<uint8_t, 5>& id) {
    // Example: {1, 2, 3, 4, 5} gives "Taste empfangen Adresse: 001 002 003 004 005".
    std::string report = "Taste empfangen Adresse:";
    for (uint8_t byte : id) report += ' ' + padded(byte, "%03u");
    return report;
}

}  // namespace sim
