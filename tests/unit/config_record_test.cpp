/*
 * Tests the config record layer: what buildPagFile writes for a default record, the text length
 * readPag accepts, and what applyConstructionDefaults does. It also checks the helpers that read
 * and bound the fixed-size text fields, PageBase and the firmware-number checks. Expected values
 * are literal file text or numbers worked out by hand.
 */
#include "config/config_record.h"

#include <gtest/gtest.h>

#include <string>

#include "config/pag_reader.h"
#include "config/pag_writer.h"

// What a record holds before any pager was detected, as a file shows it: the
// default texts, blanks and the code-page byte included, and all 64 entries.
TEST(ConfigRecord, AFreshRecordSavesTheDefaultTexts) {
    const std::string file = buildPagFile(ConfigRecord{}, SettingBoxes{});
    // Only the head before the first entry is compared byte for byte, blanks and the code-page
    // byte included; the entry lines are counted below.
    EXPECT_EQ(file.substr(0, file.find("Eintrag:")),
              "Pagername:Pager:A\r\n"
              "Fernloeschung:  Fernl\xF6schung  \r\n"
              "Prefix1:links\r\n"
              "Prefix2:rechts\r\n"
              "FModus:0\r\nSummer:0\r\nBatterie:0\r\nLEmpfang:0\r\nKonfig:0\r\n");
    std::size_t entryLines = 0;
    // Searching for "\nEintrag:" counts only matches at line starts; at + 1 moves past each match
    // so the loop ends.
    for (std::size_t at = file.find("\nEintrag:"); at != std::string::npos; at = file.find("\nEintrag:", at + 1))
        ++entryLines;
    EXPECT_EQ(entryLines, 64u);
}

// Before detection the shortest text length holds: a file's entry text of 18
// characters is taken, one of 19 is not.
TEST(ConfigRecord, AFreshRecordTakesEntryTextsOfEighteenCharacters) {
    ConfigRecord config;
    readPag("Eintrag:000 " + std::string(18, 'a') + "\t001 002 003 004 005\r\n"
            "Eintrag:001 " + std::string(19, 'b') + "\t006 007 008 009 010\r\n",
            config);
    EXPECT_EQ(recordTextOf(config.TableTransmitterRecords[0].messageText), std::string(18, 'a'));
    EXPECT_TRUE(config.TableTransmitterRecords[1].isEmpty());
    // The 19-character text is not cut to 18: the whole entry is dropped and the record stays
    // empty.
    EXPECT_EQ(recordTextOf(config.TableTransmitterRecords[1].messageText), "");
}

TEST(ConfigRecord, ConstructionDefaults) {
    ConfigRecord config;
    // Filling entry 5 beforehand shows that the defaults clear entries that already hold data.
    config.TableTransmitterRecords[5].idBytes = {1, 2, 3, 4, 5};
    setRecordText(config.TableTransmitterRecords[5].messageText, "old");
    applyConstructionDefaults(config);
    // Group i gets text, key number i + 1 and station 1, e.g. group 0 → "Station 1", key 1.
    for (int i = 0; i < 16; ++i) {
        const GroupCallRecord& group = config.GroupCallRecords[i];
        EXPECT_EQ(recordTextOf(group.messageText), "Station " + std::to_string(i + 1));
        EXPECT_EQ(group.keyNumber, i + 1);
        EXPECT_EQ(group.stationNumber, 1);
    }
    for (const TableTransmitterRecord& entry : config.TableTransmitterRecords) {
        EXPECT_TRUE(entry.isEmpty());
        EXPECT_EQ(recordTextOf(entry.messageText), "");
    }
}

TEST(ConfigRecord, CallButtonIdIsLittleEndian) {
    TableTransmitterRecord entry;
    entry.idBytes = {2, 1, 0, 0, 7};
    // Little endian: 2 + 1 × 256 = 258 from the leading bytes, and the fifth byte, 7, is the
    // digit.
    EXPECT_EQ(entry.callButtonId(), 258u);
    EXPECT_EQ(entry.callButtonDigit(), 7);
    EXPECT_FALSE(entry.isEmpty());
    // With all id bytes zero the entry counts as empty even though it holds text.
    entry.idBytes = {0, 0, 0, 0, 0};
    setRecordText(entry.messageText, "text only");
    EXPECT_TRUE(entry.isEmpty());
}

TEST(ConfigRecord, SetRecordTextIsBounded) {
    RecordText field;
    // Filling with 0x55 makes any missing terminator show as extra characters in recordTextOf.
    field.fill(0x55);
    setRecordText(field, std::string(40, 'x'));
    EXPECT_EQ(recordTextOf(field).size(), kMaxRecordTextLength);
    setRecordText(field, std::string(40, 'y'), 18);
    EXPECT_EQ(recordTextOf(field), std::string(18, 'y'));
    // A limit of 100 is beyond the field, so the field's own size caps the text at 29.
    setRecordText(field, std::string(40, 'z'), 100);
    EXPECT_EQ(recordTextOf(field).size(), 29u);  // the field keeps room for its NUL
    setRecordText(field, std::string("ab\0cd", 5));
    EXPECT_EQ(recordTextOf(field), "ab");
}

TEST(ConfigRecord, BlankControlBytes) {
    // Bytes below 0x20, CR, LF and tab included, become blanks; 0x7F and high bytes stay, and a
    // NUL ends the text.
    EXPECT_EQ(blankControlBytes("\x01Kas\x02se\x03\r\n\t\x1F"), " Kas se     ");
    EXPECT_EQ(blankControlBytes(" !\x7F\x80\x81\xFF"), " !\x7F\x80\x81\xFF");
    EXPECT_EQ(blankControlBytes(std::string("ab\0\rcd", 6)), "ab");
    EXPECT_EQ(blankControlBytes(""), "");
}

TEST(ConfigRecord, PageBaseTestsFlagsInOrder) {
    struct Case { std::array<int, 3> flags; unsigned base; };
    // The flags are tried in order and only the value 1 counts: {1,0,1} gives 16, {2,0,0} gives 0.
    const Case cases[] = {
        {{0, 0, 0}, 0}, {{1, 0, 0}, 16}, {{0, 1, 0}, 32}, {{0, 0, 1}, 48},
        {{1, 0, 1}, 16}, {{0, 1, 1}, 32}, {{2, 0, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PageBase(c.flags), c.base);
}

TEST(ConfigRecord, FirmwareRanges) {
    EXPECT_TRUE(isVersionOnlyFirmware(19));
    EXPECT_TRUE(isModelFirmware(20));
    for (int i : {23, 29, 33, 200}) EXPECT_TRUE(isThreeChannelModel(uint8_t(i))) << i;
    for (int i : {0, 2, 20, 21, 22, 30, 31, 32}) EXPECT_FALSE(isThreeChannelModel(uint8_t(i))) << i;
}
