/*
 * Tests the .pag reader. readPag parses a whole text into a ConfigRecord and returns the
 * setting-box changes and a log; readPagFile does the same from a path, keeping only the log's
 * newest lines. The reader cuts the text into pieces as a 512-byte line buffer would, tries each
 * piece against the keys in a fixed order, and takes the value from the piece's first colon. Entry
 * and group-call lines fill records in the order they arrive. Many cases compare files written by
 * buildPagFile, which checks whole records and covers save-load round trips.
 */
#include "config/pag_reader.h"
#include "config/pag_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "pag_fixture.h"

namespace {

// The model most cases use: firmware index 20, with 64 records of 26-character text.
ConfigRecord modelProfile() { return profile(20, 64, 26); }

// Record texts live in fixed byte fields; these helpers turn them into strings for comparison.
std::string text(const TableTransmitterRecord& entry) { return recordTextOf(entry.messageText); }
std::string text(const GroupCallRecord& group) { return recordTextOf(group.messageText); }
using IdBytes = std::array<uint8_t, 5>;

}  // namespace

// Each line is tried against the keys in order; the first key found anywhere
// in the line decides.
TEST(PagReader, KeysInOrderOfPrecedence) {
    using Check = std::function<void(const ConfigRecord&, const SettingBoxChanges&)>;
    // Each case starts from a fresh profile with the case's firmware index, so a key's effect can
    // depend on the model.
    struct Case { const char* name; uint8_t firmwareIndex; std::string file; Check check; };
    const Case cases[] = {
        {"name from the first colon on", 20, "Pagername:Pager:A\r\n",
         [](auto& c, auto&) { EXPECT_EQ(c.PagerName, "Pager:A"); }},
        {"remote-erase text keeps its blanks", 20, "Fernloeschung:  Fernl\xF6schung  \r\n",
         [](auto& c, auto&) { EXPECT_EQ(c.RemoteEraseText, "  Fernl\xF6schung  "); }},
        {"three-channel on, whatever the model", 0, "Dreikanal:1\r\n",
         [](auto& c, auto& w) { EXPECT_EQ(c.ThreeChannel, 1); EXPECT_EQ(w.threeChannel, true); }},
        {"three-channel off by any other character", 23, "Dreikanal:2\r\n",
         [](auto& c, auto& w) { EXPECT_EQ(c.ThreeChannel, 0); EXPECT_EQ(w.threeChannel, false); }},
        {"prefixes", 20, "Prefix1:L\xE4nks\r\nPrefix2:R\xE4" "chts\r\n",
         [](auto& c, auto&) { EXPECT_EQ(c.PrefixLeft, "L\xE4nks"); EXPECT_EQ(c.PrefixRight, "R\xE4" "chts"); }},
        {"battery", 20, "Batterie:1\r\n", [](auto&, auto& w) { EXPECT_EQ(w.batteryDisplay, true); }},
        {"battery off", 20, "Batterie:x\r\n", [](auto&, auto& w) { EXPECT_EQ(w.batteryDisplay, false); }},
        {"an earlier key wins", 20, "Pagername:Fernloeschung:x\r\n",
         [](auto& c, auto&) {
             // The line counts as a Pagername line. The name keeps the later key text, and the
             // remote-erase text stays at what profile() set.
             EXPECT_EQ(c.PagerName, "Fernloeschung:x");
             EXPECT_EQ(c.RemoteEraseText, "  Fernl\xF6schung  ");
         }},
        {"a key anywhere in the line", 20, "xx Prefix2 Prefix1:abc\r\n",
         [](auto& c, auto&) { EXPECT_EQ(c.PrefixLeft, "abc"); }},
        {"the value starts at the line's first colon", 20, "a:b Prefix1:c\r\n",
         [](auto& c, auto&) { EXPECT_EQ(c.PrefixLeft, "b Prefix1:c"); }},
        {"an entry text holding a key applies that key", 20,
         "Eintrag:000 Batterie:1\t001 001 001 001 001\r\nEintrag:001 Real\t002 000 000 000 000\r\n",
         [](auto& c, auto& w) {
             EXPECT_EQ(w.batteryDisplay, false);  // the value starts with "0"
             // The first line is taken as a Batterie line, since that key is tried before Eintrag.
             // So entry 0 is filled by the second line.
             EXPECT_EQ(text(c.TableTransmitterRecords[0]), "Real");
             EXPECT_EQ(c.TableTransmitterRecords[0].idBytes, (IdBytes{2, 0, 0, 0, 0}));
         }},
        {"charging lines skipped by the oldest firmware fall through", 0, "LEmpfang:5 Konfig:\r\n",
         [](auto& c, auto& w) {
             // Under index 0, LEmpfang is passed over, so the line is tried against later keys and
             // matches Konfig. Its value starts with '5', whose code has bit 2 set, giving
             // ConfigBits 4.
             EXPECT_FALSE(w.chargingReception.has_value());
             EXPECT_EQ(w.groupMode, true);  // as a "Konfig" line whose value starts with "5"
             EXPECT_EQ(c.ConfigBits, 4);
         }},
        {"oldest firmware ignores the charging line", 0, "LEmpfang:3\r\n",
         [](auto& c, auto& w) { EXPECT_FALSE(w.chargingReception || w.stayOn); EXPECT_EQ(c.ConfigBits, 0); }},
        {"an entry line beyond the record count is not read as a group call", 20,
         [] {
             // Sixty-four entry lines fill every record. The 65th entry line, though it holds the
             // Sonder key, leaves group call 0 at its default text.
             std::string lines;
             for (int i = 0; i < 64; ++i) lines += "Eintrag:000 E\t001 000 000 000 000\r\n";
             return lines + "Eintrag:064 Sonder:x\t001 001 \r\n";
         }(),
         [](auto& c, auto&) { EXPECT_EQ(text(c.GroupCallRecords[0]), "Station 1"); }},
        {"unknown lines change nothing", 20, "Pagername\r\nKommentar: Pagername\r\n\r\n",
         [](auto& c, auto& w) {
             // These cases show that a key takes effect only with a colon directly behind it. A
             // bare "Pagername", or one after an unrelated colon, changes nothing, and empty lines
             // are skipped.
             EXPECT_EQ(c.PagerName, "Pager:A");
             EXPECT_FALSE(w.threeChannel || w.buzzerBox || w.batteryDisplay);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigRecord config = profile(c.firmwareIndex, 64, 26);
        PagLoadResult result = readPag(c.file, config);
        c.check(config, result.controls);
    }
}

// For digits 0 to 7: bit 2 of the digit sets RemoteEraseFlag4, bit 0 turns on receive and bit 1
// turns on send, and either of these turns remote erase on. An 8, a 9, a non-digit or an empty
// value turns it off with flag 0. Only the first character counts, so "37" acts as 3.
TEST(PagReader, RemoteEraseModeFromFirstCharacter) {
    struct Case { std::string value; int flag4; bool on; bool senden, empfangen; };
    const Case cases[] = {
        {"0", 0, false, false, false}, {"1", 0, true, true, false}, {"2", 0, true, false, true},
        {"3", 0, true, true, true},    {"4", 1, false, false, false}, {"5", 1, true, true, false},
        {"6", 1, true, false, true},   {"7", 1, true, true, true},  {"8", 0, false, false, false},
        {"9", 0, false, false, false}, {"x3", 0, false, false, false}, {"", 0, false, false, false},
        {"37", 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("FModus:" + c.value);
        ConfigRecord config = modelProfile();
        // The flag starts at the opposite of the expected value, so every case proves the line
        // writes it.
        config.RemoteEraseFlag4 = 1 - c.flag4;
        PagLoadResult result = readPag("FModus:" + c.value + "\r\n", config);
        const SettingBoxChanges& w = result.controls;
        EXPECT_EQ(config.RemoteEraseFlag4, c.flag4);
        EXPECT_EQ(w.remoteErase, c.on);
        EXPECT_EQ(w.remoteEraseSubBoxesShown, c.on);
        if (c.on) {
            EXPECT_EQ(w.remoteEraseReceive, c.senden);
            EXPECT_EQ(w.remoteEraseSend, c.empfangen);
        } else {  // hidden sub-boxes keep their states
            EXPECT_FALSE(w.remoteEraseReceive.has_value());
            EXPECT_FALSE(w.remoteEraseSend.has_value());
        }
    }
}

// SignalBits keeps the low four bits of the parsed number, so 23 gives 7 and " -1" gives 15. Under
// index 0, only the buzzer box follows, from bit 1. Indexes 1 and 2 also set vibration from bit 0
// and LEDs from bit 2. From index 20, the box is left alone, and the choice is 0 when bit 1 is
// set, 1 when only bit 3 is, and 2 otherwise.
TEST(PagReader, BuzzerLineByFirmware) {
    struct Case {
        uint8_t firmwareIndex; std::string value; uint8_t bits;
        std::optional<bool> summer; std::optional<int> choice; std::optional<bool> vibration, leds;
    };
    const Case cases[] = {
        {0, "2", 2, true, {}, {}, {}},           {0, "23", 7, true, {}, {}, {}},
        {0, "12", 12, false, {}, {}, {}},        {0, "", 0, false, {}, {}, {}},
        {1, "7", 7, true, {}, true, true},       {2, "8", 8, false, {}, false, false},
        {20, "12", 12, {}, 1, false, true},      {20, "10", 10, {}, 0, false, false},
        {33, "5", 5, {}, 2, true, true},         {23, " -1", 15, {}, 0, true, true},
        {20, "99999999999", 15, {}, 0, true, true},  // 99999999999 mod 2^32 = 1215752191
        {20, "x", 0, {}, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Summer:" + c.value + " under " + std::to_string(c.firmwareIndex));
        ConfigRecord config = profile(c.firmwareIndex, 64, 26);
        PagLoadResult result = readPag("Summer:" + c.value + "\r\n", config);
        EXPECT_EQ(config.SignalBits, c.bits);
        EXPECT_EQ(result.controls.buzzerBox, c.summer);
        EXPECT_EQ(result.controls.buzzerChoice, c.choice);
        EXPECT_EQ(result.controls.vibration, c.vibration);
        EXPECT_EQ(result.controls.leds, c.leds);
    }
}

// LEmpfang copies bits 0 and 1 of its first character's code into ConfigBits, giving charging
// reception and stay-on. Konfig copies bit 2, giving group mode. Every other bit keeps its value,
// so 0xFE with "1" becomes 0xFD, and an empty value clears the line's bits.
TEST(PagReader, ConfigurationLinesChangeOnlyTheirBits) {
    struct Case { std::string line; uint8_t before, after; std::optional<bool> charging, stayOn, group; };
    const Case cases[] = {
        {"LEmpfang:1", 0xFE, 0xFD, true, false, {}},  {"LEmpfang:2", 0xF9, 0xFA, false, true, {}},
        {"LEmpfang:3", 0x00, 0x03, true, true, {}},   {"LEmpfang:0", 0xFF, 0xFC, false, false, {}},
        {"LEmpfang:", 0x03, 0x00, false, false, {}},  {"Konfig:4", 0x00, 0x04, {}, {}, true},
        {"Konfig:\x7F", 0x00, 0x04, {}, {}, true},     {"Konfig:3", 0xFF, 0xFB, {}, {}, false},
        {"Konfig:\x80", 0x04, 0x00, {}, {}, false},    {"Konfig:", 0x0C, 0x08, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ConfigRecord config = modelProfile();
        config.ConfigBits = c.before;
        PagLoadResult result = readPag(c.line + "\r\n", config);
        EXPECT_EQ(config.ConfigBits, c.after);
        EXPECT_EQ(result.controls.chargingReception, c.charging);
        EXPECT_EQ(result.controls.stayOn, c.stayOn);
        EXPECT_EQ(result.controls.groupMode, c.group);
    }
}

// An entry line holds the key, an index, a blank, the text up to a tab, and five numbers. A line
// with no tab, no blank, a tab before the first blank, or a text longer than TextLength changes
// nothing.
TEST(PagReader, EntryLines) {
    struct Case { const char* name; std::string line; bool filled; std::string text = {}; IdBytes id = {}; };
    // Numbers wrap modulo 256, so 256 gives 0, -01 gives 255 and 300 gives 44. Letters and missing
    // numbers give 0, as does a fifth number of fewer than three characters. Blanks inside a
    // number are passed over, so "0 1 1 2" reads as 1 and 12.
    const Case cases[] = {
        {"well formed", "Eintrag:000 Theke\t002 001 000 000 007\r\n", true, "Theke", {2, 1, 0, 0, 7}},
        {"blanks inside the text", "Eintrag:000  A B \t255 000 000 000 000\r\n", true, " A B ", {255, 0, 0, 0, 0}},
        {"empty text", "Eintrag:007 \t000 000 000 000 000\r\n", true, "", {0, 0, 0, 0, 0}},
        {"fewer than five numbers", "Eintrag:000 A\t001 002\r\n", true, "A", {1, 2, 0, 0, 0}},
        {"short fifth number", "Eintrag:000 A\t001 002 003 004 05\r\n", true, "A", {1, 2, 3, 4, 0}},
        {"blanks inside a number", "Eintrag:000 A\t0 1 1 2 3 4 5 1 2 3\r\n", true, "A", {1, 12, 34, 51, 0}},
        {"signs, overflow and letters", "Eintrag:000 A\t256 -01 +07 abc 300\r\n", true, "A", {0, 255, 7, 0, 44}},
        {"last line without line end", "Eintrag:000 A\t001 002 003 004 005", true, "A", {1, 2, 3, 4, 0}},
        {"text of TextLength", "Eintrag:000 " + std::string(26, 'x') + "\t001 000 000 000 000\r\n", true,
         std::string(26, 'x'), {1, 0, 0, 0, 0}},
        {"text longer than TextLength", "Eintrag:000 " + std::string(27, 'x') + "\t001 000 000 000 000\r\n", false},
        {"no tab", "Eintrag:000 Theke 002 001 000 000 007\r\n", false},
        {"no blank", "Eintrag:000Theke\t002\r\n", false},
        {"tab before the first blank", "Eintrag:000\tTheke 002 001 000 000 007\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigRecord config = modelProfile();
        // Entry 0 starts with a known text and id, so a rejected line can be seen to leave it
        // untouched.
        config.TableTransmitterRecords[0].idBytes = {9, 9, 9, 9, 9};
        setRecordText(config.TableTransmitterRecords[0].messageText, "old");
        PagLoadResult result = readPag(c.line, config);
        const TableTransmitterRecord& entry = config.TableTransmitterRecords[0];
        if (c.filled) {
            EXPECT_EQ(text(entry), c.text);
            EXPECT_EQ(entry.idBytes, c.id);
            // The log names the record by its position, 0 here, whatever index the line itself
            // carries.
            EXPECT_NE(result.log.find("Eintrag: 0 :" + c.text + "\r"), std::string::npos);
        } else {
            EXPECT_EQ(text(entry), "old");
            EXPECT_EQ(entry.idBytes, (IdBytes{9, 9, 9, 9, 9}));
        }
        // The rest of the field is cleared, so no earlier text lingers behind the NUL.
        for (std::size_t i = text(entry).size(); i < entry.messageText.size(); ++i)
            EXPECT_EQ(entry.messageText[i], 0) << i;
    }
}

// Entry lines fill records one after another, whatever index they carry. With RecordCount 32, only
// the first 32 accepted lines land, and a rejected text does not use up a record.
TEST(PagReader, RecordLinesFillInTheirOrder) {
    ConfigRecord config = profile(0, 32, 18);
    config.TableTransmitterRecords[40].idBytes = {4, 0, 0, 0, 0};
    std::string file;
    for (int i = 0; i < 64; ++i) {
        // Index numbers behind the key do not matter; entry 3's text is too
        // long for this model, so the following lines move up by one.
        std::string entryText = i == 3 ? std::string(19, 'L') : "E" + std::to_string(i);
        file += "Eintrag:050 " + entryText + "\t" + std::to_string(100 + i) + " 000 000 000 000\r\n";
        if (i == 10) file += "Batterie:1\r\n";
    }
    for (int i = 0; i < 17; ++i)
        file += "Sonder:000 G" + std::to_string(i) + "\t" + std::to_string(100 + i) + " 002 \r\n";
    PagLoadResult result = readPag(file, config);

    for (int i = 0; i < 32; ++i) {
        const int line = i < 3 ? i : i + 1;
        EXPECT_EQ(text(config.TableTransmitterRecords[i]), "E" + std::to_string(line)) << i;
        EXPECT_EQ(config.TableTransmitterRecords[i].idBytes[0], 100 + line) << i;
    }
    EXPECT_EQ(config.TableTransmitterRecords[32].idBytes, (IdBytes{}));  // beyond RecordCount
    // Records beyond the count keep what they held, here the id set before reading.
    EXPECT_EQ(config.TableTransmitterRecords[40].idBytes, (IdBytes{4, 0, 0, 0, 0}));
    EXPECT_EQ(result.controls.batteryDisplay, true);
    // Seventeen Sonder lines were given; the first 16 group-call records take the first 16 lines
    // in order.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(text(config.GroupCallRecords[i]), "G" + std::to_string(i));
        EXPECT_EQ(config.GroupCallRecords[i].keyNumber, 100 + i);
        EXPECT_EQ(config.GroupCallRecords[i].stationNumber, 2);
    }
}

// The log's i and j are the positions, within the value, of the first blank and of the tab. For
// example, "000 Station 1" has its tab at 13, and with no tab j shows 512. A missing station
// number reads as 0.
TEST(PagReader, GroupCallLines) {
    struct Case { const char* name; std::string line; bool filled; std::string text; uint8_t key, station; std::string log; };
    const Case cases[] = {
        {"default form", "Sonder:000 Station 1\t001 001 \r\n", true, "Station 1", 1, 1, "i:3 j:13\r"},
        {"missing station", "Sonder:000 Alle\t064\r\n", true, "Alle", 64, 0, "i:3 j:8\r"},
        {"no tab", "Sonder:000 Alle 064 016\r\n", false, "", 0, 0, "i:3 j:512\r"},
        {"text longer than TextLength", "Sonder:000 " + std::string(19, 'x') + "\t001 001 \r\n", false, "", 0, 0,
         "i:3 j:23\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigRecord config = profile(0, 32, 18);
        // A known key number shows that a rejected line leaves the record alone.
        config.GroupCallRecords[0].keyNumber = 7;
        PagLoadResult result = readPag(c.line, config);
        const GroupCallRecord& group = config.GroupCallRecords[0];
        EXPECT_NE(result.log.find(c.log), std::string::npos) << result.log;
        if (c.filled) {
            EXPECT_EQ(text(group), c.text);
            EXPECT_EQ(group.keyNumber, c.key);
            EXPECT_EQ(group.stationNumber, c.station);
            EXPECT_NE(result.log.find("Sonder: 0 :" + c.text + "\r"), std::string::npos);
        } else {
            EXPECT_EQ(text(group), "Station 1");
            EXPECT_EQ(group.keyNumber, 7);
        }
    }
}

// Each piece is logged as read, followed by a marker with the reader's positions, the value, and
// for a filled entry the record it went to. eol is the piece's length with its line end, where CR
// LF shows as one LF, and buflen is the value's length. The last line has no end, so its value
// loses its final 0 and buflen is 26.
TEST(PagReader, LogShowsEveryLineAndWhatWasMadeOfIt) {
    ConfigRecord config = modelProfile();
    PagLoadResult result = readPag(std::string("Pagername:Pager:A\r\nx\nEintrag:002 Bar\t001 000 000 000 000"), config);
    EXPECT_EQ(result.log,
              "Pagername:Pager:A\n--- dp:9 eol:18 buflen: 7 i:17 ---\rPager:A\r"
              "x\n--- dp:2 eol:2 buflen: 0 i:3 ---\r\r"
              "Eintrag:002 Bar\t001 000 000 000 000--- dp:7 eol:35 buflen: 26 i:34 ---\r"
              "002 Bar\t001 000 000 000 00\rEintrag: 0 :Bar\r");
}

// A line of more than 511 characters arrives as pieces of at most 511, each
// read as a line of its own.
TEST(PagReader, OverlongLinesArriveInPieces) {
    // Pieces are counted from the eol figures in the log. 510 characters plus LF fit one piece of
    // 511. From 511 on, the buffer fills at 511 and the rest follows with its LF as a second
    // piece, so 600 leaves 89 plus LF, or 90.
    struct Case { std::size_t length; std::vector<std::size_t> pieces; };
    const Case cases[] = {
        {510, {511}},  // with its line end
        {511, {511, 1}},
        {512, {511, 2}},
        {513, {511, 3}},
        {600, {511, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ConfigRecord config = modelProfile();
        const std::string line = "Fernloeschung:" + std::string(c.length - 14, 'y');
        PagLoadResult result = readPag(line + "\r\n", config);
        std::vector<std::size_t> pieces;
        for (std::size_t pos = result.log.find(" eol:"); pos != std::string::npos; pos = result.log.find(" eol:", pos + 1))
            pieces.push_back(std::stoul(result.log.substr(pos + 5)));
        EXPECT_EQ(pieces, c.pieces);
        // Whatever the piece lengths, the remote-erase text is cut to its limit.
        EXPECT_EQ(config.RemoteEraseText, std::string(kMaxRemoteEraseTextLength, 'y'));
    }

    // The second piece of a long line is a line of its own, keys included.
    ConfigRecord config = modelProfile();
    // "Prefix1:" plus 503 characters fill the first piece exactly, so the Pagername key begins the
    // second.
    readPag("Prefix1:" + std::string(503, 'a') + "Pagername:second piece\r\n", config);
    EXPECT_EQ(config.PrefixLeft, std::string(kMaxPrefixLength, 'a'));
    EXPECT_EQ(config.PagerName, "second piece");
}

// The LF-only copy must give the same log and the same record, and when saved it must give back
// the original CR LF file.
TEST(PagReader, LineEndsCrLfAndLfReadAlike) {
    const std::string crlf = fixture("profile23.pag");
    std::string lf;
    for (char c : crlf)
        if (c != '\r') lf += c;
    ConfigRecord fromCrlf = profile(23, 64, 26), fromLf = profile(23, 64, 26);
    PagLoadResult a = readPag(crlf, fromCrlf);
    PagLoadResult b = readPag(lf, fromLf);
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(fromCrlf.PagerName, "Bar:Nord:2");
    const SettingBoxes sa = withChanges({}, a.controls), sb = withChanges({}, b.controls);
    EXPECT_EQ(buildPagFile(fromCrlf, sa), crlf);
    EXPECT_EQ(buildPagFile(fromLf, sb), crlf);

    // A lone CR is part of the line; only CR right before LF is a line end.
    ConfigRecord config = modelProfile();
    readPag(std::string("Prefix1:a\rb\r\r\n"), config);
    EXPECT_EQ(config.PrefixLeft, "a\rb\r");
}

TEST(PagReader, TheLastLineWithoutLineEndLosesItsLastCharacter) {
    ConfigRecord config = modelProfile();
    readPag(std::string("Prefix1:links\r\nPrefix2:rechts"), config);
    EXPECT_EQ(config.PrefixLeft, "links");
    // Only the final, unterminated line is cut; the line before it keeps its whole value.
    EXPECT_EQ(config.PrefixRight, "recht");
}

TEST(PagReader, HostileBytesStayInsideTheirLine) {
    ConfigRecord config = modelProfile();
    // A NUL ends the line as the line buffer holds it: the rest of that line
    // is dropped, and the value loses the character before the NUL.
    const char hostile[] = "Pagername:ab\0Prefix1:zz\r\nPrefix2:\x80\xFF\x81\r\n";
    PagLoadResult result = readPag(std::string(hostile, sizeof hostile - 1), config);
    EXPECT_EQ(config.PagerName, "a");
    // PrefixLeft keeps the text profile() gave it, since the Prefix1 key stood behind the NUL.
    EXPECT_EQ(config.PrefixLeft, "links");
    EXPECT_EQ(config.PrefixRight, "\x80\xFF\x81");
    EXPECT_EQ(result.log.find('\0'), std::string::npos);

    ConfigRecord empty = modelProfile();
    result = readPag(std::string(), empty);
    EXPECT_EQ(result.log, "");
    // Records are compared through the writer. Empty input, like input of NULs only, leaves a file
    // identical to an untouched profile's.
    EXPECT_EQ(buildPagFile(empty, {}), buildPagFile(modelProfile(), {}));

    ConfigRecord nulOnly = modelProfile();
    result = readPag(std::string(3, '\0'), nulOnly);
    EXPECT_EQ(buildPagFile(nulOnly, {}), buildPagFile(modelProfile(), {}));
}

// Random lines built from keys, separators and arbitrary bytes: whatever they
// hold, no text grows beyond its limit and bits outside the settings stay.
TEST(PagReader, RandomFilesKeepEveryLimit) {
    // Keys with their colons, the separators, NUL and a number field let random lines reach the
    // parsing paths rather than being skipped.
    const std::string pieces[] = {"Pagername:", "Fernloeschung:", "Dreikanal:", "Prefix1:", "Prefix2:", "FModus:",
                                  "Summer:", "Batterie:", "LEmpfang:", "Konfig:", "Eintrag:", "Sonder:", " ", "\t",
                                  "\r\n", "\n", "\r", ":", std::string(1, '\0'), "000 "};
    // A fixed seed draws the same files on every run, so a failure repeats.
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round) {
        std::string file;
        const int parts = int(random() % 300);
        for (int p = 0; p < parts; ++p) {
            if (random() % 2) {
                file += pieces[random() % std::size(pieces)];
            } else {
                for (unsigned n = random() % 40; n > 0; --n) file += char(random() % 256);
            }
            // Now and then a long run of one byte pushes a line past the 511-character piece
            // limit.
            if (random() % 50 == 0) file += std::string(random() % 1100, char(random() % 256));
        }
        const uint8_t textLength = round % 2 ? 18 : 26;
        // Odd rounds use index 0 with 18-character texts and even rounds index 23 with 26. Record
        // counts alternate between 32 and 64.
        ConfigRecord config = profile(uint8_t(round % 2 ? 0 : 23), round % 3 ? 32 : 64, textLength);
        // The upper five bits start set, and the check below requires that no line clears them.
        config.ConfigBits = 0xF8;
        readPag(file, config);
        EXPECT_LE(config.PagerName.size(), kMaxPagerNameLength);
        EXPECT_LE(config.RemoteEraseText.size(), kMaxRemoteEraseTextLength);
        EXPECT_LE(config.PrefixLeft.size(), kMaxPrefixLength);
        EXPECT_LE(config.PrefixRight.size(), kMaxPrefixLength);
        EXPECT_LE(config.SignalBits, 15);
        EXPECT_EQ(config.ConfigBits & 0xF8, 0xF8);
        for (const TableTransmitterRecord& entry : config.TableTransmitterRecords)
            EXPECT_LE(text(entry).size(), textLength);
        for (const GroupCallRecord& group : config.GroupCallRecords) EXPECT_LE(text(group).size(), textLength);
        // After the first failing round, the loop stops and names that round, keeping the output
        // to one file's failures.
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round;
            break;
        }
    }
}

// Saving what was loaded gives the file back byte for byte, for texts that
// hold every byte but the separators of the format itself.
TEST(PagReader, SaveLoadSaveKeepsEveryByte) {
    // The 252 byte values other than NUL, tab, LF and CR.
    std::string bytes;
    for (int b = 1; b <= 255; ++b)
        if (b != '\t' && b != '\n' && b != '\r') bytes += char(b);

    struct Case { uint8_t firmwareIndex; uint32_t recordCount; uint8_t textLength; SettingBoxes settings; };
    SettingBoxes all;
    all.threeChannel = all.remoteErase = all.remoteEraseReceive = all.remoteEraseSend = all.buzzerBox = true;
    all.batteryDisplay = all.chargingReception = all.stayOn = all.groupMode = true;
    SettingBoxes oldest = all;
    oldest.chargingReception = oldest.stayOn = false;  // this firmware does not load the charging line
    SettingBoxes some;
    some.remoteErase = some.remoteEraseSend = some.groupMode = true;
    const Case cases[] = {{0, 32, 18, oldest}, {20, 64, 26, some}, {23, 64, 26, all}, {33, 64, 26, {}}};

    for (const Case& c : cases) {
        // Name, remote-erase text and prefixes take 45, 37, 43 and 43 bytes, 168 in all. So the
        // second pass, rotated by 168, starts them on the 84 bytes the first pass left out.
        for (std::size_t offset : {std::size_t(0), std::size_t(168)}) {
            SCOPED_TRACE(std::to_string(c.firmwareIndex) + " offset " + std::to_string(offset));
            const std::string rotated = bytes.substr(offset) + bytes.substr(0, offset);
            ConfigRecord config = profile(c.firmwareIndex, c.recordCount, c.textLength);
            config.PagerName = rotated.substr(0, 45);
            config.RemoteEraseText = rotated.substr(45, 37);
            config.PrefixLeft = rotated.substr(82, 43);
            config.PrefixRight = rotated.substr(125, 43);
            config.SignalBits = 13;
            config.RemoteEraseFlag4 = 1;
            for (std::size_t i = 0; i < c.recordCount; ++i) {
                TableTransmitterRecord& entry = config.TableTransmitterRecords[i];
                // Each entry's text starts at a different point of the byte list and is cut to
                // TextLength. Ids, group keys and stations differ per record, so a record moved or
                // lost would show.
                setRecordText(entry.messageText, bytes.substr((i * c.textLength) % bytes.size()), c.textLength);
                entry.idBytes = {uint8_t(i * 4), uint8_t(i * 4 + 1), uint8_t(i * 4 + 2), uint8_t(i * 4 + 3),
                                 uint8_t(255 - i)};
            }
            for (std::size_t i = 0; i < 16; ++i) {
                setRecordText(config.GroupCallRecords[i].messageText,
                              bytes.substr((i * c.textLength + 7) % bytes.size()), c.textLength);
                config.GroupCallRecords[i].keyNumber = uint8_t(64 - i);
                config.GroupCallRecords[i].stationNumber = uint8_t(16 - i);
            }
            const std::string saved = buildPagFile(config, c.settings);

            ConfigRecord loaded = profile(c.firmwareIndex, c.recordCount, c.textLength);
            PagLoadResult result = readPag(saved, loaded);
            EXPECT_EQ(loaded.PagerName, config.PagerName);
            EXPECT_EQ(loaded.RemoteEraseText, config.RemoteEraseText);
            // The reload is checked by saving it again: the second file must equal the first byte
            // for byte.
            EXPECT_EQ(buildPagFile(loaded, withChanges({}, result.controls)), saved);
        }
    }
}

// A reader given a bound keeps the newest lines of the same log, so a file of
// any size costs no more than its last lines.
TEST(PagReader, BoundedLogIsTheTailOfTheWholeLog) {
    // Junk lines of up to 599 characters, many split into pieces, make the log far longer than its
    // newest 50 lines. None of them holds a key.
    std::string file = fixture("profile23.pag");
    for (int n = 0; n < 3000; ++n) file += "junk " + std::to_string(n) + ":" + std::string(n % 600, 'j') + "\r\n";
    ConfigRecord whole = profile(23, 64, 26), bounded = profile(23, 64, 26);
    const PagLoadResult all = readPag(file, whole);
    const std::string& log = all.log;
    const std::string path = ::testing::TempDir() + "pag-reader-bounded.pag";
    std::ofstream(path, std::ios::binary) << file;
    PagLoadResult result;
    // The bound of 50 trims only the log; the record is still read in full.
    ASSERT_TRUE(readPagFile(path, bounded, result, 50));
    ::unlink(path.c_str());

    // The whole log's lines, each with its LF or CR; it ends with one.
    std::vector<std::string> lines(1);
    for (char c : log) {
        lines.back() += c;
        if (c == '\n' || c == '\r') lines.emplace_back();
    }
    ASSERT_EQ(lines.back(), "");
    lines.pop_back();
    ASSERT_GT(lines.size(), 1000u);
    std::string newest;
    for (std::size_t i = lines.size() - 50; i < lines.size(); ++i) newest += lines[i];
    EXPECT_EQ(result.log, newest);
    // The junk changes no setting: both readings save back to the original fixture.
    EXPECT_EQ(buildPagFile(whole, withChanges({}, all.controls)), fixture("profile23.pag"));
    EXPECT_EQ(buildPagFile(bounded, withChanges({}, result.controls)), fixture("profile23.pag"));
}

// A missing path, a folder, an endless device and a FIFO without a writer must each fail and leave
// the record as it was, which is checked below through the writer.
TEST(PagReader, FileThatCannotBeOpenedChangesNothing) {
    ConfigRecord config = modelProfile();
    PagLoadResult result;
    EXPECT_FALSE(readPagFile("/nonexistent-folder/x.pag", config, result, 100));
    EXPECT_FALSE(readPagFile(TELVANOR_FIXTURES, config, result, 100));  // a folder
    EXPECT_FALSE(readPagFile("/dev/zero", config, result, 100));         // never ends
    const std::string fifo = ::testing::TempDir() + "pag-reader-fifo.pag";
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(readPagFile(fifo, config, result, 100));  // would wait for a writer
    ::unlink(fifo.c_str());
    EXPECT_EQ(buildPagFile(config, {}), buildPagFile(modelProfile(), {}));

    // The same record then takes a good file normally.
    EXPECT_TRUE(readPagFile(std::string(TELVANOR_FIXTURES) + "/pag/profile23.pag", config, result, 100));
    EXPECT_EQ(config.PagerName, "Bar:Nord:2");
}

// Read from a file in large blocks, the bytes arrive in the same pieces as
// through a 512-byte line buffer one character at a time, across block
// boundaries, in runs of empty lines and at CR LF behind the 511th character;
// the bounded log is the tail of the whole one.
TEST(PagReader, PiecesAsALineBufferTakesThem) {
    // No "e", "o" or "l", so that " eol:" comes only from the reader.
    const std::string alphabet("ab:\r\n\0x", 7);
    std::mt19937 random(20);
    std::string bytes;
    // The stream mixes long runs of LF, runs of CR LF and LF, and lines of 508 to 513 characters
    // ending in CR LF, so the line end falls on both sides of the 511th place. Random bytes, NUL
    // among them, fill the rest.
    while (bytes.size() < 300000) {
        switch (random() % 5) {
        case 0: bytes += std::string(random() % 70000, '\n'); break;
        case 1:
            for (unsigned n = random() % 5000; n > 0; --n) bytes += n % 3 ? "\r\n" : "\n";
            break;
        case 2: bytes += std::string(508 + random() % 6, 'a') + "\r\n"; break;
        default:
            for (unsigned n = random() % 3000; n > 0; --n) bytes += alphabet[random() % alphabet.size()];
        }
    }
    // The pieces as the line buffer took them, each cut at its first NUL.
    std::vector<std::size_t> expected;
    // This loop models the line buffer. It takes at most 511 characters, drops a CR that comes
    // right before LF, and ends a piece at LF. Since npos is the largest size, std::min gives the
    // full size when a piece holds no NUL.
    for (std::size_t at = 0; at < bytes.size();) {
        std::string piece;
        while (piece.size() < 511 && at < bytes.size()) {
            const char c = bytes[at++];
            if (c == '\r' && at < bytes.size() && bytes[at] == '\n') continue;
            piece += c;
            if (c == '\n') break;
        }
        expected.push_back(std::min(piece.find('\0'), piece.size()));
    }

    ConfigRecord whole = modelProfile();
    const std::string log = readPag(bytes, whole).log;
    std::vector<std::size_t> pieces;
    for (std::size_t pos = log.find(" eol:"); pos != std::string::npos; pos = log.find(" eol:", pos + 1))
        pieces.push_back(std::stoul(log.substr(pos + 5, 8)));
    EXPECT_EQ(pieces, expected);

    const std::string file = ::testing::TempDir() + "pag-reader-pieces.pag";
    std::ofstream(file, std::ios::binary) << bytes;
    ConfigRecord bounded = modelProfile();
    PagLoadResult result;
    ASSERT_TRUE(readPagFile(file, bounded, result, 50));
    ::unlink(file.c_str());
    // Its lines as the log view breaks them: CR LF ends one line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < log.size(); ++i) {
        lines.back() += log[i];
        if (log[i] == '\r' && i + 1 < log.size() && log[i + 1] == '\n') continue;
        if (log[i] == '\n' || log[i] == '\r') lines.emplace_back();
    }
    lines.pop_back();
    std::string newest;
    for (std::size_t i = lines.size() - 50; i < lines.size(); ++i) newest += lines[i];
    // The bounded log must equal the last 50 of those lines.
    EXPECT_TRUE(result.log == newest);
    // Bounding the log changes nothing in the record.
    EXPECT_EQ(buildPagFile(bounded, {}), buildPagFile(whole, {}));
}
