/*
 * Property checks for the protocol's reply parsers and the command formatters that send their
 * values back. Each check runs a parser through forEachView on the raw input and on the
 * received-report text. The result must not change when the text is cut at its first NUL, and what
 * the parser returns must stay within its bounds. Where possible, the check rebuilds the reply the
 * pager would send and parses it back. Accepted texts are also formatted into write or set
 * commands, to show they fit one report and keep every byte. Some checks add a second pass on
 * values built from the input's first bytes.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "check_support.h"
#include "checks.h"
#include "protocol/protocol.h"

namespace fuzzcheck {

using namespace protocol;

namespace {

// Compares every parsed part, so a difference in any flag, in the text or in the fields counts as
// a changed result.
bool sameRecordReply(const RecordReply& a, const RecordReply& b) {
    return a.hasPosAndEnde == b.hasPosAndEnde && a.hasText == b.hasText && a.hasEtx == b.hasEtx &&
           a.text == b.text && a.fields == b.fields;
}

// Three digits with leading zeros, as in the pager's replies: 7 becomes "007" and 255 stays "255".
std::string threeDigits(unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%03u", value);
    return buffer;
}

void checkStoredRecordText(Findings& findings, const std::string& text, std::size_t textLength) {
    // What the transfer does with a good reply: the text into a record and a
    // group call, which "PC -> Pager" later sends back whole.
    TableTransmitterRecord record;
    // Both fields get the same textLength the parser was given, so a text the parser accepted must
    // fit unchanged.
    setRecordText(record.messageText, text, textLength);
    GroupCallRecord group;
    setRecordText(group.messageText, text, textLength);
    findings.expect(record.messageText.back() == 0, "record text field not NUL-terminated");
    findings.expect(recordTextOf(record.messageText) == text, "record text changed when stored");
    // Fixed positions are used so that, between inputs, only the text changes in the formatted
    // writes.
    std::string write = formatRecordWrite(63, record);
    std::string groupWrite = formatGroupCallWrite(15, group);
    findings.expect(write.size() <= kMaxCommandLength, "record write longer than one report");
    findings.expect(groupWrite.size() <= kMaxCommandLength, "group-call write longer than one report");
    // Every byte goes as it is, but a control byte as a blank: the frame
    // stays whole.
    std::string framed = "\x02" + text + "\x03";
    // Only the bytes between STX and ETX are blanked. For example, the text "a\tb" is expected
    // inside the write as STX "a b" ETX.
    for (std::size_t i = 1; i + 1 < framed.size(); ++i)
        if (static_cast<unsigned char>(framed[i]) < 0x20) framed[i] = ' ';
    findings.expect(write.find(framed) != std::string::npos, "record write lost text bytes");
    findings.expect(groupWrite.find(framed) != std::string::npos, "group-call write lost text bytes");
}

}  // namespace

// An empty input has no length byte and passes. Otherwise the first byte's low bit picks 26 or 18,
// and the bytes after it are the reply.
std::string checkRecordReply(std::string_view input) {
    if (input.empty()) return {};
    const std::size_t textLength = (input[0] & 1) ? 26 : 18;
    input.remove_prefix(1);
    return forEachView(input, [textLength](Findings& findings, std::string_view reply) {
        RecordReply parsed = parseRecordReply(reply, textLength);
        // The reply cut at its first NUL must parse to an identical RecordReply, so nothing past a
        // C string's end reaches the result.
        findings.expect(sameRecordReply(parsed, parseRecordReply(upToNul(reply), textLength)),
                        "bytes behind the NUL changed the result");
        findings.expect(parsed.text.size() <= textLength, "record text longer than textLength");
        // The two-byte view keeps the NUL that a plain string literal would drop, so both ETX and
        // NUL are searched for.
        findings.expect(parsed.text.find_first_of(std::string_view("\x03\0", 2)) == std::string::npos,
                        "record text holds 0x03 or NUL");
        // An empty text is always found, so this constrains only a text the parser actually
        // extracted.
        findings.expect(upToNul(reply).find(parsed.text) != std::string_view::npos,
                        "record text is not taken from the reply");
        // Only a reply the parser accepts goes on to storage and the round trip.
        if (!parsed.ok()) return;
        checkStoredRecordText(findings, parsed.text, textLength);

        // The reply form the pager sends for this record parses back to it.
        std::string again = "Pos:5 Text:" + parsed.text + "\x03";
        for (uint8_t field : parsed.fields) again += " " + threeDigits(field);
        again += " Ende";
        RecordReply back = parseRecordReply(again, textLength);
        findings.expect(back.ok() && back.text == parsed.text && back.fields == parsed.fields,
                        "record reply form does not parse back");
    });
}

namespace {

// Pairs each settable text with the length its reader is given, so the set command is checked
// against the same limit.
struct TextLimit {
    TextKey key;
    std::size_t maxLength;
};
constexpr TextLimit kTextLimits[] = {
    {TextKey::RemoteEraseText, kMaxRemoteEraseTextLength},
    {TextKey::PrefixLeft, kMaxPrefixLength},
    {TextKey::PrefixRight, kMaxPrefixLength},
    {TextKey::PagerName, kMaxPagerNameLength},
};

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Decodes one mode digit and checks that what the window would show for it encodes back to that
// digit.
void checkRemoteEraseMode(Findings& findings, int digit) {
    using Action = RemoteEraseDecoded::Action;
    RemoteEraseDecoded decoded = decodeRemoteEraseMode(digit);
    findings.expect(decoded.flag4 == 0 || decoded.flag4 == 1, "remote-erase flag4 not 0 or 1");
    // What the window shows sends the digit back unchanged (a non-digit
    // counts as 0; 8 and 9 leave the boxes as they were).
    const int known = (digit >= 0 && digit <= 9) ? digit : 0;
    switch (decoded.action) {
        case Action::Unchanged:
            findings.expect(known == 8 || known == 9, "remote-erase mode left unchanged for 0..7");
            break;
        case Action::Off:
            // Off must come from 0, or from 4 when flag4 is set.
            findings.expect(known == (decoded.flag4 ? 4 : 0), "remote-erase mode wrongly off");
            break;
        case Action::On:
            findings.expect(composeRemoteEraseMode(true, decoded.receiveBox, decoded.sendBox,
                                                   decoded.flag4) == known,
                            "remote-erase boxes do not give the digit back");
            break;
    }
}

// strtol on the text behind the first colon, where it does not overflow.
std::optional<uint8_t> referenceNumber(std::string_view reply) {
    std::string_view text = upToNul(reply);
    std::size_t colon = text.find(':');
    // A reply without a colon is expected to read as 0.
    if (colon == std::string_view::npos) return uint8_t(0);
    std::string value(text.substr(colon + 1));
    errno = 0;
    // strtol accepts leading blanks and a sign. Only the low eight bits of its result are kept, so
    // "-1" gives 255.
    long number = std::strtol(value.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    return uint8_t(static_cast<unsigned long>(number) & 0xFF);
}

}  // namespace

std::string checkListValues(std::string_view input) {
    std::string result = forEachView(input, [](Findings& findings, std::string_view reply) {
        // The text cut at its first NUL is the reference that each reader's result on the full
        // reply is compared with.
        const std::string_view text = upToNul(reply);

        std::optional<char> character = valueCharacter(reply);
        int digit = valueDigit(reply);
        findings.expect(character == valueCharacter(text), "bytes behind the NUL changed the character");
        // A NUL character would mean the reader went past where the reply ends as a C string.
        findings.expect(!character || *character != '\0', "value character behind the reply's end");
        // A digit character must give its own value, so '7' gives 7. Any other character, or none,
        // must give 0.
        findings.expect(character && isDecimalDigit(*character) ? digit == *character - '0' : digit == 0,
                        "value digit is not the value character's");
        // Every digit the reader yields, including the default 0, also goes through the
        // remote-erase decoder.
        checkRemoteEraseMode(findings, digit);

        for (const TextLimit& limit : kTextLimits) {
            // The same reply is read once under each key's limit, since any key's reader may be
            // handed any reply.
            std::string value = textValue(reply, limit.maxLength);
            findings.expect(value == textValue(text, limit.maxLength), "bytes behind the NUL changed the text");
            findings.expect(value.size() <= limit.maxLength, "text value longer than its limit");
            findings.expect(value.find_first_of(std::string_view("\r\0", 2)) == std::string::npos,
                            "text value holds CR or NUL");
            findings.expect(text.find(value) != std::string_view::npos, "text value is not taken from the reply");
            std::string command = formatTextSet(limit.key, value);
            findings.expect(command.size() <= kMaxCommandLength, "text set command longer than one report");
            // Every byte goes as it is, but a control byte as a blank.
            std::string sent = value;
            for (char& c : sent)
                if (static_cast<unsigned char>(c) < 0x20) c = ' ';
            // The blanked value must be the command's tail. For example, the value "ab" followed
            // by byte 0x01 must end the command as "ab ".
            findings.expect(command.size() >= sent.size() && command.compare(command.size() - sent.size(),
                                                                             sent.size(), sent) == 0,
                            "text set command lost text bytes");
        }

        uint8_t number = numberValue(reply);
        findings.expect(number == numberValue(text), "bytes behind the NUL changed the number");
        std::optional<uint8_t> reference = referenceNumber(reply);
        // Only numbers strtol reads without ERANGE are compared. For example, ":300" must give 300
        // & 0xFF = 44.
        findings.expect(!reference || *reference == number, "number value differs from strtol's");

        findings.expect(signalBitsValueValid(reply) == signalBitsValueValid(text),
                        "bytes behind the NUL changed the signal-bits test");
    });
    if (!result.empty()) return result;

    // Any int, not only a digit, reaches the decoder.
    if (input.size() >= 4) {
        // The first four bytes form a little-endian 32-bit value, so values far outside 0..9 reach
        // the decoder. For example, four 0xFF bytes give -1.
        unsigned value = unsigned(uint8_t(input[0])) | unsigned(uint8_t(input[1])) << 8 |
                         unsigned(uint8_t(input[2])) << 16 | unsigned(uint8_t(input[3])) << 24;
        Findings findings("decoder: ");
        checkRemoteEraseMode(findings, static_cast<int>(value));
        return findings.result();
    }
    return {};
}

std::string checkLearnReport(std::string_view input) {
    return forEachView(input, [](Findings& findings, std::string_view report) {
        const std::string_view text = upToNul(report);
        bool learn = isLearnReport(report);
        // The learn test must agree exactly with a plain search for both words in the text before
        // the first NUL.
        findings.expect(learn == (text.find("empfangen") != std::string_view::npos &&
                                  text.find("Adresse:") != std::string_view::npos),
                        "learn report test is not the two words");
        // The five numbers must match between the full report and its text cut at the first NUL.
        std::array<uint8_t, 5> numbers = parseLearnReport(report);
        findings.expect(numbers == parseLearnReport(text), "bytes behind the NUL changed the numbers");

        // The report a pager sends for these numbers, with and without
        // leading zeros, parses back to them.
        std::string padded = "Sender empfangen Adresse:";
        // Both rebuilt reports share the prefix. For example, 7 is added as " 007" to one and as "
        // 7" to the other.
        std::string plain = padded;
        for (uint8_t number : numbers) {
            padded += " " + threeDigits(number);
            plain += " " + std::to_string(number);
        }
        findings.expect(isLearnReport(padded) && parseLearnReport(padded) == numbers,
                        "learn report with three digits does not parse back");
        findings.expect(parseLearnReport(plain) == numbers, "learn report without leading zeros does not parse back");
    });
}

std::string checkRepeaterStatus(std::string_view input) {
    std::string result = forEachView(input, [](Findings& findings, std::string_view reply) {
        // Parses the full reply and the reply cut at its first NUL, for comparison.
        std::optional<RepeaterTime> time = parseRepeaterStatus(reply);
        std::optional<RepeaterTime> cut = parseRepeaterStatus(upToNul(reply));
        // Either both views fail, or both give the same hour and minute.
        findings.expect(time.has_value() == cut.has_value() &&
                            (!time || (time->hour == cut->hour && time->minute == cut->minute)),
                        "bytes behind the NUL changed the time");
        if (!time) return;
        // Each is two characters, shown with "%02u".
        findings.expect(time->hour <= 99, "repeater hour above 99");
        findings.expect(time->minute <= 99, "repeater minute above 99");
    });
    // A failure from the views is returned first. Fewer than two bytes cannot give both an hour
    // and a minute.
    if (!result.empty() || input.size() < 2) return result;

    // A status reply built from the input's first two bytes parses back.
    const unsigned hour = uint8_t(input[0]) % 100, minute = uint8_t(input[1]) % 100;
    char reply[48];
    // The same time is written zero-padded, as "07:05", and blank-padded below, as " 7: 5", and
    // both forms must parse back to it.
    std::snprintf(reply, sizeof reply, "Repeater aktuell:  1 %02u:%02u", hour, minute);
    char padded[48];
    std::snprintf(padded, sizeof padded, "Repeater aktuell:  1 %2u:%2u", hour, minute);
    Findings findings("built reply: ");
    for (const char* form : {reply, padded}) {
        std::optional<RepeaterTime> time = parseRepeaterStatus(form);
        findings.expect(time && time->hour == hour && time->minute == minute, "status reply does not parse back");
    }
    return findings.result();
}

}  // namespace fuzzcheck
