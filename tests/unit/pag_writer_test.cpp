/*
 * Checks buildPagFile, which turns a ConfigRecord and the SettingBoxes check boxes into the
 * CRLF-separated text of a .pag file, and withPagExtension, which names the saved file. Three
 * tests compare the whole output byte for byte with fixture files for firmware indexes 0, 20 and
 * 23. The table tests look for single setting lines with CRLF on both sides, so no longer line can
 * match. One test writes texts holding control bytes, reads the file back through readPag and
 * expects each text to return with blanks in place of line ends and tabs.
 */
#include "config/pag_name.h"
#include "config/pag_reader.h"
#include "config/pag_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pag_fixture.h"

namespace {

// Writes the text and the five id bytes into one table-transmitter record; the tests below use
// indexes up to 63.
void setEntry(ConfigRecord& config, std::size_t index, const char* text, std::array<uint8_t, 5> id) {
    setRecordText(config.TableTransmitterRecords[index].messageText, text);
    config.TableTransmitterRecords[index].idBytes = id;
}

// Counts CRLF pairs only, so a lone CR or LF is no line end and a last line without CRLF is not
// counted; the search resumes two bytes after each hit, so "\r\n\r\n" counts 2.
std::size_t lineCount(const std::string& content) {
    std::size_t lines = 0;
    for (std::size_t pos = content.find("\r\n"); pos != std::string::npos; pos = content.find("\r\n", pos + 2))
        ++lines;
    return lines;
}

}  // namespace

TEST(PagWriter, OldestFirmwareWrites57Lines) {
    ConfigRecord config = profile(0, 32, 18);
    setEntry(config, 0, "Theke", {2, 1, 0, 0, 7});
    setEntry(config, 31, "Letzter", {255, 255, 255, 255, 255});
    setEntry(config, 32, "not in use", {9, 9, 9, 9, 9});  // beyond the 32 entries of this model
    config.SignalBits = 13;  // the buzzer line of this firmware follows the check box only
    config.RemoteEraseFlag4 = 1;
    SettingBoxes settings;
    settings.buzzerBox = true;
    settings.remoteErase = true;
    settings.chargingReception = true;
    settings.threeChannel = true;  // no three-channel line for this model

    // The fixture holds the exact expected bytes, so any change in line order, spelling or line
    // ends fails here even if the count of 57 still holds.
    const std::string content = buildPagFile(config, settings);
    EXPECT_EQ(lineCount(content), 57u);
    EXPECT_EQ(content, fixture("profile00.pag"));
}

TEST(PagWriter, ModelFirmwareWrites89Lines) {
    ConfigRecord config = profile(20, 64, 26);
    // The text is exactly 26 bytes, the third profile argument, so the longest text this profile
    // allows is written uncut.
    setEntry(config, 5, "Sechsundzwanzig Zeichen ok", {42, 0, 0, 0, 7});
    setEntry(config, 63, "Tisch 64", {1, 2, 3, 4, 5});
    setRecordText(config.GroupCallRecords[15].messageText, "K\xFC" "che");
    config.GroupCallRecords[15].keyNumber = 64;
    config.GroupCallRecords[15].stationNumber = 16;
    config.SignalBits = 12;
    SettingBoxes settings;
    settings.buzzerBox = true;  // ignored: this firmware saves SignalBits
    settings.remoteEraseReceive = settings.remoteEraseSend = true;  // ignored while remote erase is off
    settings.batteryDisplay = true;
    settings.stayOn = true;
    settings.groupMode = true;

    const std::string content = buildPagFile(config, settings);
    EXPECT_EQ(lineCount(content), 89u);
    EXPECT_EQ(content, fixture("profile20.pag"));
}

TEST(PagWriter, ThreeChannelModelWrites90Lines) {
    // Firmware 23 writes 90 lines, one more than firmware 20; the table below shows that firmware
    // 23 writes a Dreikanal line.
    ConfigRecord config = profile(23, 64, 26);
    config.PagerName = "Bar:Nord:2";
    config.RemoteEraseText = "L\xF6schen!";
    config.PrefixLeft = "Tisch \x84";
    config.PrefixRight = "Tisch \x93";
    setEntry(config, 1, "Terrasse links", {10, 20, 30, 40, 50});
    setRecordText(config.GroupCallRecords[0].messageText, "Alle");
    config.GroupCallRecords[0].stationNumber = 2;
    config.RemoteEraseFlag4 = 1;
    SettingBoxes settings;
    settings.threeChannel = true;
    settings.remoteErase = settings.remoteEraseReceive = settings.remoteEraseSend = true;
    settings.chargingReception = settings.stayOn = true;

    const std::string content = buildPagFile(config, settings);
    EXPECT_EQ(lineCount(content), 90u);
    EXPECT_EQ(content, fixture("profile23.pag"));
}

TEST(PagWriter, ThreeChannelLineOnlyForThreeChannelModels) {
    // Firmware 23 writes Dreikanal with the box value, 0 here, and 29 and 33 write 1 for a checked
    // box; 0, 2, 21, 30 and 31 write no Dreikanal line even with the box checked.
    struct Case { uint8_t firmwareIndex; bool dk; const char* line; };
    const Case cases[] = {
        {23, false, "\r\nDreikanal:0\r\n"}, {29, true, "\r\nDreikanal:1\r\n"}, {33, true, "\r\nDreikanal:1\r\n"},
        {0, true, nullptr}, {2, true, nullptr}, {21, true, nullptr}, {30, true, nullptr}, {31, true, nullptr},
    };
    for (const Case& c : cases) {
        SettingBoxes settings;
        settings.threeChannel = c.dk;
        const std::string content = buildPagFile(profile(c.firmwareIndex, 64, 26), settings);
        if (c.line)
            EXPECT_NE(content.find(c.line), std::string::npos) << int(c.firmwareIndex);
        else
            EXPECT_EQ(content.find("Dreikanal"), std::string::npos) << int(c.firmwareIndex);
    }
}

TEST(PagWriter, RemoteEraseModeFromBoxesAndFlag) {
    struct Case { bool main, senden, empfangen; unsigned withoutFlag; };
    // The expected number adds 1 for remoteEraseReceive and 2 for remoteEraseSend only while
    // remoteErase is on, then 4 for RemoteEraseFlag4: main box on, send only and flag 1 give 2 + 4
    // = 6.
    const Case cases[] = {
        {false, false, false, 0}, {false, true, true, 0}, {true, false, false, 0},
        {true, true, false, 1},   {true, false, true, 2}, {true, true, true, 3},
    };
    for (const Case& c : cases) {
        SettingBoxes settings;
        settings.remoteErase = c.main;
        settings.remoteEraseReceive = c.senden;
        settings.remoteEraseSend = c.empfangen;
        for (int flag : {0, 1}) {
            ConfigRecord config = profile(20, 64, 26);
            config.RemoteEraseFlag4 = flag;
            const std::string line = "\r\nFModus:" + std::to_string(c.withoutFlag + 4 * flag) + "\r\n";
            EXPECT_NE(buildPagFile(config, settings).find(line), std::string::npos)
                << c.main << c.senden << c.empfangen << " flag " << flag;
        }
    }
}

TEST(PagWriter, SettingLinesFollowTheirSources) {
    struct Case { uint8_t firmwareIndex; uint8_t signalBits; bool summer; const char* line; };
    // Firmware 0 writes Summer:2 for a checked buzzerBox and 0 otherwise, ignoring SignalBits 15;
    // firmwares 1, 20 and 33 write SignalBits itself, so 20 gives 0 with the box checked.
    const Case cases[] = {
        {0, 0, true, "\r\nSummer:2\r\n"}, {0, 15, false, "\r\nSummer:0\r\n"},
        {1, 12, false, "\r\nSummer:12\r\n"}, {20, 0, true, "\r\nSummer:0\r\n"}, {33, 7, false, "\r\nSummer:7\r\n"},
    };
    for (const Case& c : cases) {
        ConfigRecord config = profile(c.firmwareIndex, 32, 18);
        config.SignalBits = c.signalBits;
        SettingBoxes settings;
        settings.buzzerBox = c.summer;
        EXPECT_NE(buildPagFile(config, settings).find(c.line), std::string::npos) << c.line;
    }
    SettingBoxes settings;
    settings.chargingReception = true;
    settings.stayOn = true;
    // With both chargingReception and stayOn checked, firmware 20 writes LEmpfang:3.
    EXPECT_NE(buildPagFile(profile(20, 64, 26), settings).find("\r\nLEmpfang:3\r\n"), std::string::npos);
}

// Texts from a hostile file or pager keep their bytes in the record; in the
// file a line end or tab goes as a blank, so that no line is split and the
// file reads back to the same entries, group calls and texts.
TEST(PagWriter, ControlBytesInTextsLeaveAsBlanks) {
    ConfigRecord config = profile(23, 64, 26);
    const std::string hostile = "a\r\nb\tc\r\x03\x1A\x7F";
    // Each CR, LF and tab becomes one blank, so "\r\n" leaves two; the bytes 0x03, 0x1A and 0x7F
    // pass unchanged.
    const std::string blanked = "a  b c \x03\x1A\x7F";
    config.PagerName = config.RemoteEraseText = config.PrefixLeft = config.PrefixRight = hostile;
    for (std::size_t i = 0; i < 64; ++i) setEntry(config, i, hostile.c_str(), {uint8_t(i), 0, 0, 0, 1});
    for (GroupCallRecord& group : config.GroupCallRecords) setRecordText(group.messageText, hostile);

    const std::string content = buildPagFile(config, SettingBoxes{});
    EXPECT_EQ(lineCount(content), 90u);
    // Counting bare LF bytes as well proves that no text added a line end of its own.
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 90);
    // Each of the 64 entry lines and 16 group lines carries one tab before its numbers, so the
    // texts add none.
    EXPECT_EQ(std::count(content.begin(), content.end(), '\t'), 64 + 16);
    // Entry 7 shows the line form: a three-digit index, a blank, the text, a tab, then the five id
    // bytes as three-digit numbers.
    EXPECT_NE(content.find("\r\nEintrag:007 " + blanked + "\t007 000 000 000 001\r\n"), std::string::npos);

    ConfigRecord back = profile(23, 64, 26);
    readPag(content, back);
    for (std::size_t i = 0; i < 64; ++i) {
        EXPECT_EQ(recordTextOf(back.TableTransmitterRecords[i].messageText), blanked) << i;
        EXPECT_EQ(back.TableTransmitterRecords[i].idBytes, (std::array<uint8_t, 5>{uint8_t(i), 0, 0, 0, 1})) << i;
    }
    for (std::size_t k = 0; k < 16; ++k) {
        EXPECT_EQ(recordTextOf(back.GroupCallRecords[k].messageText), blanked) << k;
        EXPECT_EQ(back.GroupCallRecords[k].keyNumber, k + 1) << k;
    }
    for (const std::string* text : {&back.PagerName, &back.RemoteEraseText, &back.PrefixLeft, &back.PrefixRight})
        EXPECT_EQ(*text, blanked);
}

// The cases expect .pag to be added only when the last path part has no extension; any other
// extension in any case is kept, and so is a trailing dot.
TEST(PagName, ExtensionAddedOnlyToANameWithout) {
    const std::pair<std::string, std::string> cases[] = {
        {"/home/u/konfig", "/home/u/konfig.pag"},
        {"/home/u/konfig.pag", "/home/u/konfig.pag"},
        {"/home/u/KONFIG.PAG", "/home/u/KONFIG.PAG"},
        {"/home/u/konfig.txt", "/home/u/konfig.txt"},
        {"/home/u/konfig.", "/home/u/konfig."},
        {"/home/u.d/konfig", "/home/u.d/konfig.pag"},  // a dot in the folder is no extension
        {"/home/u/.konfig", "/home/u/.konfig.pag"},    // nor is a hidden file's leading dot
        {"konfig", "konfig.pag"},
    };
    for (const auto& [typed, saved] : cases) EXPECT_EQ(withPagExtension(typed), saved) << typed;
}
