/*
 * Exercises the protocol namespace: functions that build the ">"-prefixed commands sent to the
 * pager, and functions that read values out of its replies. Record writes frame their text between
 * 0x02 and 0x03 and send control bytes as blanks, so framing and line ends hold; the longest
 * allowed forms fill kMaxCommandLength exactly. The reply parsers tested for it stop at the first
 * NUL and fall back to zero or an empty result on malformed input. answersCommand joins both sides
 * by testing whether a reply has the form its command expects. The last test runs every parser
 * over exact-size buffers of generated bytes, so a sanitizer build sees any read past the end.
 */
#include "protocol/protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace protocol;
using namespace std::string_literals;

namespace {

// Builds a table-transmitter record from a text and five id bytes through setRecordText, for the
// case table below.
TableTransmitterRecord record(std::string_view text, std::array<uint8_t, 5> id) {
    TableTransmitterRecord r;
    setRecordText(r.messageText, text);
    r.idBytes = id;
    return r;
}

}  // namespace

// ---- record commands --------------------------------------------------------

TEST(RecordCommands, TableTransmitterWrites) {
    // Each id byte goes out as three zero-padded decimal digits. The longest write is 10 bytes of
    // ">Setze:63 ", STX, 26 letters, ETX, five " 255" and " Ende": 63 bytes.
    const std::string text26 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    struct Case {
        unsigned index;
        TableTransmitterRecord record;
        std::string expected;
    } cases[] = {
        {63, record(text26, {255, 255, 255, 255, 255}),
         ">Setze:63 \x02" + text26 + "\x03 255 255 255 255 255 Ende"},
        {0, record("", {0, 0, 0, 0, 0}), ">Setze:0 \x02\x03 000 000 000 000 000 Ende"},
        // callButtonId 259, digit 7: lowest byte first.
        {12, record("Tisch 4", {3, 1, 0, 0, 7}), ">Setze:12 \x02Tisch 4\x03 003 001 000 000 007 Ende"},
        // Bytes of the code page, undefined ones included, pass unchanged.
        {1, record("Fernl\xF6schung \x81\x9D\xFF", {0, 0, 0, 0, 9}),
         ">Setze:1 \x02" "Fernl\xF6schung \x81\x9D\xFF\x03 000 000 000 000 009 Ende"},
        // A control byte from a file or the pager goes as a blank: an ETX
        // would end the framed text early, an STX start another.
        {2, record("a\x03" "b\x02\n\r\t\x1F\x01\x7F", {0, 0, 0, 0, 1}),
         ">Setze:2 \x02" "a b      \x7F\x03 000 000 000 000 001 Ende"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatRecordWrite(c.index, c.record), c.expected) << c.index;
    }
    // This length equals kMaxCommandLength, so the longest record write fills one command exactly
    // and the constant is 63.
    EXPECT_EQ(formatRecordWrite(63, cases[0].record).size(), kMaxCommandLength);
}

TEST(RecordCommands, OverlongTextIsCutToOneReport) {
    TableTransmitterRecord r;
    r.messageText.fill('x');
    r.messageText.back() = 0;  // 29 characters, more than any profile allows
    r.idBytes = {255, 255, 255, 255, 255};
    // The text is cut to 26 bytes, the longest any profile allows, so this command has the same 63
    // bytes as the longest valid write.
    std::string command = formatRecordWrite(63, r);
    EXPECT_EQ(command, ">Setze:63 \x02" + std::string(26, 'x') + "\x03 255 255 255 255 255 Ende");

    GroupCallRecord g;
    g.messageText = r.messageText;
    g.stationNumber = 255;
    g.keyNumber = 255;
    // The group call write cuts at the same 26 bytes and keeps both numbers at three digits.
    EXPECT_EQ(formatGroupCallWrite(15, g), ">Se-Kueche:15 \x02" + std::string(26, 'x') + "\x03 255 255 Ende");
}

// stationNumber goes out before keyNumber, both as three digits; an empty text still keeps its STX
// and ETX.
TEST(RecordCommands, GroupCallWriteSendsStationBeforeKey) {
    GroupCallRecord g;
    setRecordText(g.messageText, "Station 16");
    g.stationNumber = 16;
    g.keyNumber = 64;
    EXPECT_EQ(formatGroupCallWrite(15, g), ">Se-Kueche:15 \x02Station 16\x03 016 064 Ende");
    g.stationNumber = 2;
    g.keyNumber = 17;
    setRecordText(g.messageText, "");
    EXPECT_EQ(formatGroupCallWrite(0, g), ">Se-Kueche:0 \x02\x03 002 017 Ende");
    setRecordText(g.messageText, "K\x03\r\n");
    // ETX, CR and LF each become one blank, so "K\x03\r\n" goes out as "K" and three blanks.
    EXPECT_EQ(formatGroupCallWrite(1, g), ">Se-Kueche:1 \x02K   \x03 002 017 Ende");
}

TEST(RecordCommands, Reads) {
    // Reads carry only the decimal index, with no padding and no framing.
    EXPECT_EQ(formatRecordRead(0), ">Lese:0");
    EXPECT_EQ(formatRecordRead(63), ">Lese:63");
    EXPECT_EQ(formatGroupCallRead(15), ">Le-Kueche:15");
}

// ---- setting commands -------------------------------------------------------

TEST(SettingCommands, NumberFormats) {
    // E_Vibration, Dreikanal direct, Debug and GRTS values are padded to three digits, while
    // Konfiguration and Dreikanal transfer go out bare; 0xF5 comes out as 245.
    struct Case {
        std::string actual, expected;
    } cases[] = {
        {formatSignalBits(10), ">Setze E_Vibration:010"},
        {formatSignalBits(0), ">Setze E_Vibration:000"},
        {formatSignalBits(13), ">Setze E_Vibration:013"},
        {formatSignalBits(0xF5), ">Setze E_Vibration:245"},
        {formatConfigBits(5), ">Setze Konfiguration:5"},
        {formatConfigBits(0), ">Setze Konfiguration:0"},
        {formatConfigBits(1), ">Setze Konfiguration:1"},
        {formatThreeChannelDirect(1), ">Setze Dreikanal:001"},
        {formatThreeChannelDirect(0), ">Setze Dreikanal:000"},
        {formatThreeChannelTransfer(1), ">Setze Dreikanal:1"},
        {formatThreeChannelTransfer(0), ">Setze Dreikanal:0"},
        {formatBatteryDisplay(true), ">Setze Debug:001"},
        {formatBatteryDisplay(false), ">Setze Debug:000"},
        {formatGroupCallsAsTableCalls(true), ">Setze GRTS:001"},
        {formatGroupCallsAsTableCalls(false), ">Setze GRTS:000"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(SettingCommands, RemoteEraseModeFromBoxes) {
    struct Case {
        bool on, receive, send;
        int flag4;
        std::string expected;
    } cases[] = {
        {false, false, false, 0, ">Setze Modus_Fernloeschung:0"},
        {true, true, false, 0, ">Setze Modus_Fernloeschung:1"},
        {true, false, true, 0, ">Setze Modus_Fernloeschung:2"},
        {true, true, true, 0, ">Setze Modus_Fernloeschung:3"},
        {false, false, false, 1, ">Setze Modus_Fernloeschung:4"},
        {true, true, false, 1, ">Setze Modus_Fernloeschung:5"},
        {true, false, true, 1, ">Setze Modus_Fernloeschung:6"},
        {true, true, true, 1, ">Setze Modus_Fernloeschung:7"},
        // Hidden sub-boxes count as 0 whatever they hold.
        {false, true, true, 0, ">Setze Modus_Fernloeschung:0"},
        {false, true, true, 1, ">Setze Modus_Fernloeschung:4"},
        // Main box on with both sub-boxes off does not persist; it sends 0 or 4.
        {true, false, false, 1, ">Setze Modus_Fernloeschung:4"},
    };
    // The cases agree with mode = 4 × flag4, plus 1 for receive and 2 for send counted only while
    // on is true; on with send only and flag4 1 gives 2 + 4 = 6.
    for (const Case& c : cases) {
        EXPECT_EQ(formatRemoteEraseMode(composeRemoteEraseMode(c.on, c.receive, c.send, c.flag4)), c.expected)
            << c.on << c.receive << c.send << c.flag4;
    }
    // Out-of-range modes give results that agree with keeping the low three bits: 12 is 8 + 4 and
    // gives 4, -1 gives 7.
    EXPECT_EQ(formatRemoteEraseMode(12), ">Setze Modus_Fernloeschung:4");
    EXPECT_EQ(formatRemoteEraseMode(-1), ">Setze Modus_Fernloeschung:7");
}

TEST(SettingCommands, TextSets) {
    struct Case {
        TextKey key;
        std::string expectedPrefix;
        std::string replyWord;
        std::size_t limit;
    } cases[] = {
        {TextKey::RemoteEraseText, ">Setze Text_Fernloeschung:", "Setze Text_Fernloeschung", 37},
        {TextKey::PrefixLeft, ">Setze Text_Prefix1:", "Setze Text_Prefix1", 43},
        {TextKey::PrefixRight, ">Setze Text_Prefix2:", "Setze Text_Prefix2", 43},
        {TextKey::PagerName, ">Setze Adresstext:", "Setze Adresstext", 45},
    };
    // Each limit is 63 minus the prefix length, so the longest text fills one command: ">Setze
    // Adresstext:" is 18 bytes and 18 + 45 = 63, ">Setze Text_Prefix1:" is 20 and 20 + 43 = 63.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replyWord);
        // Leading blanks and high bytes pass unchanged; only the limit, a NUL and control bytes
        // change the text.
        const std::string bytes = "  Fernl\xF6schung: \x80\x81\x8D\x8F\x90\x9D";
        EXPECT_EQ(formatTextSet(c.key, bytes), c.expectedPrefix + bytes);
        EXPECT_EQ(formatTextSet(c.key, ""), c.expectedPrefix);
        // The reply word is the prefix without ">" and colon, the words that a reply such as
        // "Setze Adresstext uebernommen" begins with.
        EXPECT_EQ(textSetReplyWord(c.key), c.replyWord);
        // The longest allowed text fills one report exactly; more is cut.
        EXPECT_EQ(formatTextSet(c.key, std::string(c.limit, 'y')).size(), kMaxCommandLength);
        EXPECT_EQ(formatTextSet(c.key, std::string(80, 'y')), c.expectedPrefix + std::string(c.limit, 'y'));
        // The NUL inside the std::string ends the text, so only "ab" is sent.
        EXPECT_EQ(formatTextSet(c.key, "ab\0cd"s), c.expectedPrefix + "ab");
        // A control byte goes as a blank, as in the framed record texts: a CR
        // would end the text the pager lists back.
        EXPECT_EQ(formatTextSet(c.key, "a\rb\tc\x01\x1F\x7F\x80"), c.expectedPrefix + "a b c  \x7F\x80");
    }
}

TEST(SettingCommands, RepeaterClock) {
    std::tm t{};
    // Fields follow std::tm: tm_year counts from 1900 and tm_mon from 0, so 109 and 11 give the
    // year 09 and month 12.
    t.tm_year = 109;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    // The command is ">Setze Repeateruhrzeit:" then HH.MM;SS and MM/DD/YY, every part two digits,
    // so its length is fixed at 40.
    std::string command = formatRepeaterClock(t);
    EXPECT_EQ(command, ">Setze Repeateruhrzeit:09.05;07 12/31/09");
    EXPECT_EQ(command.size(), 40u);

    t = std::tm{};
    // tm_year 100 gives the two-digit year 00, and the zeroed tm_mon gives month 01.
    t.tm_year = 100;
    t.tm_mday = 1;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 59;
    EXPECT_EQ(formatRepeaterClock(t), ">Setze Repeateruhrzeit:23.59;59 01/01/00");
}

// ---- reply values -----------------------------------------------------------

TEST(ReplyValues, ContainsStopsAtNul) {
    // The match is case-sensitive, and the third check shows the search ends at a NUL even though
    // the std::string goes on.
    EXPECT_TRUE(replyContains("Text_Prefix1 uebernommen", "uebern"));
    EXPECT_FALSE(replyContains("Text_Prefix1 Uebernommen", "uebern"));
    EXPECT_FALSE(replyContains("Debug\0uebernommen"s, "uebern"));
}

TEST(ReplyValues, DigitAfterFirstColon) {
    struct Case {
        std::string reply;
        std::optional<char> character;
        int digit;
    } cases[] = {
        {"Modus_Fernloeschung:5\r\n", '5', 5},
        {"Konfiguration:6:1", '6', 6},
        {"Debug:", std::nullopt, 0},
        {"Debug 1", std::nullopt, 0},
        {"", std::nullopt, 0},
        {"Debug: 1", ' ', 0},
        {"Debug:a", 'a', 0},
        {"Debug:\xB9", '\xB9', 0},
        {"Debug:\0" "1"s, std::nullopt, 0},
    };
    // valueCharacter returns the byte right after the first colon, or nothing when there is no
    // colon, the colon ends the reply or a NUL follows it; valueDigit is that byte's value only
    // for a digit and 0 otherwise, so "Debug: 1" gives 0.
    for (const Case& c : cases) {
        EXPECT_EQ(valueCharacter(c.reply), c.character) << c.reply;
        EXPECT_EQ(valueDigit(c.reply), c.digit) << c.reply;
    }
}

TEST(ReplyValues, TextValue) {
    struct Case {
        std::string reply;
        std::size_t limit;
        std::string expected;
    } cases[] = {
        {"Adresstext: Pager:B\r\n", 45, "Pager:B"},
        {"Adresstext:-Pager B", 45, "Pager B"},
        {"Adresstext: \r\n", 45, ""},
        {"Adresstext: ", 45, ""},
        {"Adresstext:", 45, ""},
        {"Adresstext", 45, ""},
        {"Text_Fernloeschung: \xA0" "Fernl\xF6schung\x81\r", 37, "\xA0" "Fernl\xF6schung\x81"},
        {"Adresstext: abc\0def\r"s, 45, "abc"},
        {"Text_Prefix1: " + std::string(49, 'p'), 43, std::string(43, 'p')},
        {"Text_Prefix1: ab\ncd\r\r", 43, "ab\ncd"},
    };
    // textValue drops the first colon and the one byte after it, whatever it is, stops at a NUL,
    // cuts to the limit and removes trailing CR and LF; "Adresstext:-Pager B" gives "Pager B",
    // while an LF inside the text stays.
    for (const Case& c : cases) EXPECT_EQ(textValue(c.reply, c.limit), c.expected) << c.reply;
}

TEST(ReplyValues, NumberValue) {
    // A digit run too long for any integer keeps the low 8 bits of its value.
    auto mod256 = [](const std::string& digits) {
        unsigned v = 0;
        // Reducing modulo 256 at each step keeps the same low 8 bits as the full value, since (10v
        // + d) mod 256 depends only on v mod 256; "300" gives 44.
        for (char d : digits) v = (v * 10 + unsigned(d - '0')) % 256;
        return uint8_t(v);
    };
    const std::string nines(50, '9');
    const std::string ones = std::string(50, '1') + "0";
    struct Case {
        std::string reply;
        uint8_t expected;
    } cases[] = {
        {"E_Vibration:015\r\n", 15},
        {"E_Vibration: 15\r\n", 15},
        {"E_Vibration:  5\r\n", 5},
        {"E_Vibration:\r\n 9", 9},
        {"E_Vibration:300", 44},
        {"E_Vibration:-1", 255},
        {"E_Vibration:+7x", 7},
        {"E_Vibration:- 7", 0},
        {"E_Vibration:abc", 0},
        {"E_Vibration:", 0},
        {"E_Vibration   ", 0},
        {"E_Vibration:" + nines, mod256(nines)},
        {"E_Vibration:-" + ones, uint8_t(256 - mod256(ones))},
    };
    // numberValue skips blanks and line ends after the first colon, takes a sign only when a digit
    // follows it directly, and keeps the low 8 bits: "-1" gives 255, "+7x" gives 7 and "- 7" gives
    // 0.
    for (const Case& c : cases) EXPECT_EQ(numberValue(c.reply), c.expected) << c.reply;
}

TEST(ReplyValues, SignalBitsValueNeedsThirdCharacter) {
    struct Case {
        std::string reply;
        bool valid;
    } cases[] = {
        {"E_Vibration:015\r\n", true},
        {"E_Vibration:  5\r\n", true},
        {"E_Vibration:5\r\n", false},
        {"E_Vibration:5", false},
        {"E_Vibration:", false},
        {"E_Vibration 015", false},
        {"E_Vibration:01 ", false},
        {"E_Vibration:01\xFF", false},
        {"E_Vibration:01\x7F", true},
        {"E_Vibration:01\0" "5"s, false},
    };
    // Validity turns on the third byte after the colon: a digit or 0x7F is accepted, while a
    // blank, LF, 0xFF, NUL, a missing colon or a reply too short for that byte is rejected.
    for (const Case& c : cases) EXPECT_EQ(signalBitsValueValid(c.reply), c.valid) << c.reply;
}

TEST(ReplyValues, RemoteEraseDigits) {
    using A = RemoteEraseDecoded::Action;
    struct Case {
        int digit;
        int flag4;
        A action;
        bool receive, send;
    } cases[] = {
        {0, 0, A::Off, false, false},      {1, 0, A::On, true, false},
        {2, 0, A::On, false, true},        {3, 0, A::On, true, true},
        {4, 1, A::Off, false, false},      {5, 1, A::On, true, false},
        {6, 1, A::On, false, true},        {7, 1, A::On, true, true},
        {8, 0, A::Unchanged, false, false}, {9, 0, A::Unchanged, false, false},
        {-1, 0, A::Off, false, false},     {12, 0, A::Off, false, false},
    };
    for (const Case& c : cases) {
        // Digits 0 to 7 split into flag4 (set from 4 up) and the rest: 0 and 4 turn remote erase
        // off, otherwise 1 sets the receive box and 2 the send box, so 6 gives flag4 1 with send
        // only; 8 and 9 leave the boxes unchanged, and out-of-range values decode as off with
        // flag4 0.
        RemoteEraseDecoded d = decodeRemoteEraseMode(c.digit);
        EXPECT_EQ(d.flag4, c.flag4) << c.digit;
        EXPECT_EQ(d.action, c.action) << c.digit;
        // The box values matter only for On, so only then are they compared.
        if (c.action == A::On) {
            EXPECT_EQ(d.receiveBox, c.receive) << c.digit;
            EXPECT_EQ(d.sendBox, c.send) << c.digit;
        }
    }
    // A blank or letter counts as the digit 0.
    EXPECT_EQ(decodeRemoteEraseMode(valueDigit("Modus_Fernloeschung:x")).action, A::Off);
}

// ---- record replies ---------------------------------------------------------

TEST(RecordReplies, Fields) {
    struct Case {
        std::string text;
        std::size_t position;
        uint8_t expected;
    } cases[] = {
        {"007", 0, 7},     {"  7", 0, 7},       {"   ", 0, 0},       {"300", 0, 44},
        {"1 2", 0, 12},    {"-01", 0, 255},     {"\x01\xFF" "5", 0, 5}, {"x07", 0, 0},
        {"12", 0, 12},     {"0123", 1, 123},    {"0123", 2, 23},     {"0123", 4, 0},
        {"0123", std::string::npos, 0},
    };
    // fieldValue reads at most three bytes from the position, passes over blanks among them,
    // negates after a minus and keeps the low 8 bits: "300" gives 44, "1 2" gives 12, "0123" from
    // position 1 gives 123, and a position at or past the end gives 0.
    for (const Case& c : cases) EXPECT_EQ(fieldValue(c.text, c.position), c.expected) << c.text << c.position;
}

TEST(RecordReplies, ValidReplies) {
    struct Case {
        std::string reply;
        std::size_t textLength;
        std::string text;
        std::array<uint8_t, 5> fields;
    } cases[] = {
        {"Pos:5 Text:Hallo\x03 001 002 003 004 005 Ende", 26, "Hallo", {1, 2, 3, 4, 5}},
        // An earlier uppercase T is no "Text:".
        {"Pos:5 Teil T Text:Tisch\x03 255 000   7 300 -01 Ende", 26, "Tisch", {255, 0, 7, 44, 255}},
        {"Pos:5 Text:\x03 010 020 030 040 050 Ende", 26, "", {10, 20, 30, 40, 50}},
        {"Pos:5 Text:" + std::string(26, 'z') + "\x03 001 002 003 004 005 Ende", 18, std::string(18, 'z'),
         {1, 2, 3, 4, 5}},
        {"Pos:2 Text:K\xFC" "che\x02\x03 002 017 Ende", 26, "K\xFC" "che\x02", {2, 17, 0, 0, 0}},
        // The first 0x03 lies before "Text:": no text, fields from that 0x03.
        {"Pos:\x03 009 Ende Text:abc\x03", 26, "", {9, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The text runs from after "Text:" to the first 0x03 and is cut to textLength, 26 letters
        // giving 18; numbers are read after that 0x03, so a group-call reply with two numbers
        // leaves the last three fields 0.
        RecordReply r = parseRecordReply(c.reply, c.textLength);
        EXPECT_TRUE(r.ok()) << c.reply;
        EXPECT_EQ(r.text, c.text) << c.reply;
        EXPECT_EQ(r.fields, c.fields) << c.reply;
    }
}

TEST(RecordReplies, BrokenReplies) {
    struct Case {
        std::string reply;
        bool posAndEnde, text, etx;
        std::string parsedText;
    } cases[] = {
        {"Pos:5 Ende kein Text", true, false, false, ""},
        {"Pos:5 Text:abc 001 Ende", true, true, false, ""},
        {"Pos:5 Ende\x03 001 002", true, false, true, ""},
        {"Pos 5 Text:abc\x03 001 002 003 004 005 Ende", false, true, true, "abc"},
        {"Pos:5 Text:abc\x03 001 002 003 004 005 End", false, true, true, "abc"},
        {"Pos:5 Ende Text:ab\0c\x03"s, true, true, false, ""},
        {"", false, false, false, ""},
    };
    for (const Case& c : cases) {
        // Each case lacks at least one of "Pos:" with "Ende", "Text:" or an 0x03, so ok() is
        // false; the text is still taken when "Text:" and a later 0x03 both appear, even without
        // "Pos:" or "Ende".
        RecordReply r = parseRecordReply(c.reply, 26);
        EXPECT_EQ(r.hasPosAndEnde, c.posAndEnde) << c.reply;
        EXPECT_EQ(r.hasText, c.text) << c.reply;
        EXPECT_EQ(r.hasEtx, c.etx) << c.reply;
        EXPECT_FALSE(r.ok()) << c.reply;
        EXPECT_EQ(r.text, c.parsedText) << c.reply;
    }
}

TEST(RecordReplies, FieldsPastTheEndAreZero) {
    // "Ende" stands before "Pos:" here and ok() still holds, so their order is not checked.
    const std::string full = "Ende Pos:1 Text:a\x03 011 022 033 044 055";
    struct Case {
        std::size_t cutAfter;  // characters kept after the 0x03
        std::array<uint8_t, 5> fields;
    } cases[] = {
        {0, {0, 0, 0, 0, 0}},       {1, {0, 0, 0, 0, 0}},        {2, {0, 0, 0, 0, 0}},
        {6, {11, 0, 0, 0, 0}},      {7, {11, 2, 0, 0, 0}},       {19, {11, 22, 33, 44, 5}},
        {21, {11, 22, 33, 44, 55}},
    };
    std::size_t etx = full.find('\x03');
    for (const Case& c : cases) {
        // Field i is read from offset 1 + 4i after the 0x03, using at most three bytes: a reply
        // cut 7 bytes after it ends in " 011 02" and gives 11 and 2, and one cut after 19 keeps
        // only "05" of the last field, giving 5.
        RecordReply r = parseRecordReply(full.substr(0, etx + 1 + c.cutAfter), 26);
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.text, "a");
        EXPECT_EQ(r.fields, c.fields) << c.cutAfter;
    }
}

// ---- learn report -----------------------------------------------------------

TEST(LearnReport, Numbers) {
    struct Case {
        std::string report;
        std::array<uint8_t, 5> expected;
    } cases[] = {
        {"Sender empfangen Adresse: 001 002 003 004 005", {1, 2, 3, 4, 5}},
        {"empfangen Adresse: 1 2 3 4 5\r\n", {1, 2, 3, 4, 5}},
        // Four digits: three count, the fourth is the separator.
        {"empfangen Adresse: 1234 005 006 007", {123, 0, 5, 6, 7}},
        // Two blanks: an empty number, the rest moves up.
        {"empfangen Adresse: 001  002 003 004", {1, 0, 2, 3, 4}},
        {"empfangen Adresse: 300 -01 +02 x12 1-2", {44, 255, 2, 0, 1}},
        // The first colon counts, not that of "Adresse:".
        {"Zeit:9 empfangen Adresse: 001 002 003 004 005", {0, 0, 0, 0, 0}},
        {"Zeit: 9 8 7 6 5 empfangen Adresse: 1", {9, 8, 7, 6, 5}},
        // High bytes and control characters end a number.
        {"empfangen Adresse: 12\xB0" "34\x01" "56\xFF" "78\t9", {12, 34, 56, 78, 9}},
        {"empfangen Adresse: 7", {7, 0, 0, 0, 0}},
        {"empfangen Adresse:", {0, 0, 0, 0, 0}},
        {"empfangen Adresse: 7 8\0 9 9 9"s, {7, 8, 0, 0, 0}},
        {"empfangen Adresse 1 2 3", {0, 0, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0}},
    };
    // Numbers start after the first colon; each takes up to three digits and then one separator
    // byte, and a blank where a number starts gives an empty 0: "1234 005 006 007" reads 123, uses
    // '4' as separator, finds an empty number, then 5, 6 and 7.
    for (const Case& c : cases) EXPECT_EQ(parseLearnReport(c.report), c.expected) << c.report;
}

TEST(LearnReport, Recognised) {
    // A learn report needs "empfangen Adresse:" with its colon before any NUL; dropping the colon
    // or "empfangen" fails.
    EXPECT_TRUE(isLearnReport("Teilnehmer empfangen Adresse: 1 2 3 4 5"));
    EXPECT_FALSE(isLearnReport("Teilnehmer empfangen Adresse 1 2 3 4 5"));
    EXPECT_FALSE(isLearnReport("Adresse: 1 2 3 4 5"));
    EXPECT_FALSE(isLearnReport("empfangen\0Adresse: 1"s));
}

// A report holding a learn report's words is the reply when it has the form
// that its command's senders test; echoes of a text setting name its key.
TEST(LearnReport, AnswersItsCommand) {
    const std::string words = "Ware empfangen Adresse: 1 2 3";
    const std::string press = "Taste empfangen Adresse: 001 002 003 004 005";
    struct Case {
        std::string command;
        std::string answer;  // holds the words and has the command's form
        std::string other;   // holds the words, but not that form
    } cases[] = {
        {">Setze:0 \x02" + words + "\x03 000 000 000 000 000 Ende", "Pos:0 uebernommen " + words, "Pos:0 " + words},
        {">Se-Kueche:3 \x02" + words + "\x03 001 001 Ende", "Pos:3 uebernommen " + words, "uebernommen " + words},
        {">Lese:0", "Pos:0 Text:" + words + "\x03 001 002 003 004 005 Ende", "Pos:0 Text:" + words},
        {">Le-Kueche:15", "Pos:15 Text:" + words + "\x03 001 001 Ende", "Text:" + words + " Ende"},
        {">List Text_Fernloeschung", "Text_Fernloeschung: " + words + "\r\n", "Text_Prefix1: " + words},
        {">List Text_Prefix1", "Text_Prefix1: " + words, "Text_Prefix2: " + words},
        {">List Text_Prefix2", "Text_Prefix2: " + words, "Adresstext: " + words},
        {">List Adresstext", "Adresstext: " + words + "\r\n", "Text_Fernloeschung: " + words},
        {">List Modus_Fernloeschung", "Modus_Fernloeschung:1 " + words, words},
        {">List E_Vibration", "E_Vibration:009 " + words, "E_Vibration:\r\n\r" + words},
        // The reply, and the echo that follows it.
        {">Setze Text_Fernloeschung:" + words, "Setze Text_Fernloeschung uebernommen " + words,
         "Setze Text_Prefix1 uebernommen " + words},
        {">Setze Text_Fernloeschung:" + words, "Text_Fernloeschung: " + words, press},
        {">Setze Text_Prefix1:" + words, "Text_Prefix1: " + words, "Text_Prefix2: " + words},
        {">Setze Text_Prefix2:" + words, "Setze Text_Prefix2 uebernommen " + words, press},
        {">Setze Adresstext:" + words, "Setze Adresstext uebernommen " + words, "uebernommen " + words},
        {">Setze Konfiguration:5", "Konfiguration:5 " + words, "uebernommen " + words},
        {">Setze Lernmodus:0", "Lernmodus : 0 uebernommen " + words, press},
        {">Setze Lernmodus:1", "Lernmodus : 1 uebernommen " + words, press},
        {">Setze GRTS:001", "GRTS:001 uebernommen " + words, press},
        {">Lese Repeaterstatus", "Repeaterstatus aktuell: " + words, "Repeaterstatus: " + words},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Both strings pass isLearnReport, so each result below turns only on the form tied to the
        // command.
        ASSERT_TRUE(isLearnReport(c.answer) && isLearnReport(c.other));
        EXPECT_TRUE(answersCommand(c.command, c.answer));
        EXPECT_FALSE(answersCommand(c.command, c.other));
        // The key-press report holds the learn words but no command's form, so it answers none of
        // these commands.
        EXPECT_FALSE(answersCommand(c.command, press));
    }
    // Replies that nothing tests carry no text of the user: no form is known.
    for (const char* command : {">@", ">Bootloader", ">Setze Repeateruhrzeit:08.30;00 01/02/26", ">List Unbekannt", ""})
        EXPECT_FALSE(answersCommand(command, "Setze uebernommen Pos: Ende " + words)) << command;
    // The reply ends at its NUL.
    EXPECT_FALSE(answersCommand(">Lese:0", "Pos:0 Text:\0 Ende"s));
}

// ---- repeater status ---------------------------------------------------------

TEST(RepeaterStatus, Time) {
    struct Case {
        std::string reply;
        std::optional<std::pair<unsigned, unsigned>> expected;
    } cases[] = {
        {"Repeater:  1 08:30 aktuell", std::make_pair(8u, 30u)},
        {"Repeater:  1  7: 5 aktuell", std::make_pair(7u, 5u)},
        {"Repeater:xx1x23x59", std::make_pair(23u, 59u)},
        {"Repeater:  1 ab:-1", std::make_pair(0u, 0u)},
        {"Repeater:  1 9x:3y", std::make_pair(9u, 3u)},
        {"Repeater:  0 08:30 aktuell", std::nullopt},
        {"Repeater: 1  08:30 aktuell", std::nullopt},
        {"Repeater 1 08:30 aktuell", std::nullopt},
        // Too short for the minute's second digit.
        {"Repeater:  1 08:3", std::nullopt},
        {"Repeater:  1", std::nullopt},
        {"Repeater:", std::nullopt},
        {"Repeater:  1 08:30\0"s, std::make_pair(8u, 30u)},
        {"Repeater:  1 08\0:30"s, std::nullopt},
    };
    for (const Case& c : cases) {
        // After "Repeater:" the third byte must be '1'; the hour comes from offsets 4 and 5 and
        // the minute from 7 and 8, each read past leading blanks up to any other byte: " 7" gives
        // 7, "9x" gives 9 and "-1" gives 0; a reply or NUL ending before offset 8 gives nothing.
        auto time = parseRepeaterStatus(c.reply);
        ASSERT_EQ(time.has_value(), c.expected.has_value()) << c.reply;
        if (time) {
            EXPECT_EQ(time->hour, c.expected->first) << c.reply;
            EXPECT_EQ(time->minute, c.expected->second) << c.reply;
        }
    }
}

// ---- hostile replies ----------------------------------------------------------

TEST(HostileReplies, EveryParserStaysInsideTheReply) {
    // Each reply is copied into a heap block of exactly its size, so that the
    // sanitizer build catches any read past its end.
    std::vector<std::string> replies;
    // Every nonzero byte repeated at six lengths, so a reply made only of a byte that a parser
    // searches for is covered.
    for (int b = 1; b <= 0xFF; ++b)
        for (std::size_t n : {1, 2, 3, 9, 10, 64}) replies.push_back(std::string(n, char(b)));
    const std::string marked =
        "Pos:1 Text:abc\x03 001 002 003 004 005 Ende empfangen Adresse: 1 2 3 4 5\r";
    // Every prefix of a reply that satisfies several parsers at once, from empty to whole, so each
    // parser meets its input cut at every point.
    for (std::size_t n = 0; n <= marked.size(); ++n) replies.push_back(marked.substr(0, n));
    // Random bytes, often the ones the parsers look for.
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed gives the same cases on every run; the
    // shift drops the low bits.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    const std::string markers = ":\x03\rT1 -0";
    for (int i = 0; i < 3000; ++i) {
        std::string reply(next() % 65, ' ');
        // About two thirds of the bytes are drawn from markers and the rest from all nonzero
        // bytes, so no NUL appears in these replies.
        for (char& c : reply) c = next() % 3 ? markers[next() % markers.size()] : char(1 + next() % 255);
        replies.push_back(reply);
    }
    for (const std::string& source : replies) {
        // The copy has no terminating NUL and no spare capacity, so a parser reading past the
        // view's size touches memory outside the block.
        std::unique_ptr<char[]> exact(new char[source.size()]);
        std::copy(source.begin(), source.end(), exact.get());
        std::string_view reply(exact.get(), source.size());
        // Results stay bounded: the record text by its 18-byte limit, the text value by 37 and the
        // digit to 0 through 9.
        EXPECT_LE(parseRecordReply(reply, 18).text.size(), 18u);
        EXPECT_LE(textValue(reply, 37).size(), 37u);
        int digit = valueDigit(reply);
        EXPECT_TRUE(digit >= 0 && digit <= 9);
        (void)numberValue(reply);
        (void)signalBitsValueValid(reply);
        (void)parseLearnReport(reply);
        (void)answersCommand(">List E_Vibration", reply);
        (void)answersCommand(reply, reply);
        // Hour and minute each come from two bytes, so no parsed value can pass 99.
        if (auto time = parseRepeaterStatus(reply)) {
            EXPECT_LE(time->hour, 99u);
            EXPECT_LE(time->minute, 99u);
        }
        // Positions run to four past the end, so fieldValue also gets starts outside the reply.
        for (std::size_t p = 0; p < source.size() + 4; ++p) (void)fieldValue(reply, p);
    }
}
