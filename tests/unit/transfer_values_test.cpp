/*
 * Tests the transfer helpers that turn pager replies into records and setting values, and that
 * build the setting and record write commands. The tests cover which replies count as valid and
 * how a failing one changes a record. They also cover the read and write order for each firmware
 * index, the bounds on stored text and numbers, and how the signal bits are composed from the
 * window's boxes. Each test builds its input in memory and compares it with fixed values, without
 * a device.
 */
#include "protocol/transfer_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using transfer::Setting;

namespace {

// A record read reply as the pager sends it: the fields begin 2, 6, 10, 14
// and 18 characters after the 0x03.
std::string recordReply(const std::string& text, const std::string& fields) {
    // Each field must be three characters with one blank between them for those offsets to hold,
    // and " Ende" follows the last field.
    return "Pos:3 Text:" + text + "\x03 " + fields + " Ende";
}

// Prefills a record so that a case can show what a failing reply leaves untouched.
TableTransmitterRecord recordWith(const std::string& text, std::array<uint8_t, 5> id) {
    TableTransmitterRecord record;
    setRecordText(record.messageText, text);
    record.idBytes = id;
    return record;
}

}  // namespace

// A reply without Pos or Ende leaves text and id as they were. One without Text or the 0x03 clears
// the text but keeps the id. Blank fields read as 0, a blank-padded "  7" as 7, and 300 wraps to
// 44 (300 − 256). Markers are not checked for order, and a reply cut inside the fields still
// counts.
TEST(TransferRecordReply, StoresTextAndIdOrKeepsTheIdOnFailure) {
    struct Case {
        const char* name;
        std::string reply;
        bool ok;
        std::string text;
        std::array<uint8_t, 5> id;
    };
    // A sentinel id that no case expects to produce.
    const std::array<uint8_t, 5> old{9, 9, 9, 9, 9};
    const std::vector<Case> cases = {
        {"complete", recordReply("Kasse 1", "003 001 000 000 007"), true, "Kasse 1", {3, 1, 0, 0, 7}},
        {"blank padded and too large fields", recordReply("A", "  7 300     255 012"), true, "A",
         {7, 44, 0, 255, 12}},
        {"no Pos", "Text:Kasse\x03 001 002 003 004 005 Ende", false, "old", old},
        {"no Ende", "Pos:3 Text:Kasse\x03 001 002 003 004 005", false, "old", old},
        {"no Text", "Pos:3 Kasse\x03 001 002 003 004 005 Ende", false, "", old},
        {"no ETX", "Pos:3 Text:Kasse 001 002 003 004 005 Ende", false, "", old},
        {"ETX right after Text:", recordReply("", "001 002 003 004 005"), true, "", {1, 2, 3, 4, 5}},
        {"text cut to the model's length", recordReply("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "000 000 000 000 001"),
         true, "ABCDEFGHIJKLMNOPQR", {0, 0, 0, 0, 1}},
        {"reply ends inside the fields", "Pos:3 Ende Text:X\x03 005 00", true, "X", {5, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableTransmitterRecord record = recordWith("old", old);
        // 18 is the longest text kept, so the 26 letters of one case come back as their first 18.
        EXPECT_EQ(transfer::applyRecordReply(record, c.reply, 18), c.ok);
        EXPECT_EQ(recordTextOf(record.messageText), c.text);
        EXPECT_EQ(record.idBytes, c.id);
    }
}

// The two fields are taken station first, then key: "002 017" gives station 2 and key 17. A high
// byte such as 0xFC passes through unchanged. A reply without Text fails and clears the text, but
// keeps both numbers.
TEST(TransferRecordReply, GroupCallTakesStationThenKey) {
    GroupCallRecord group;
    setRecordText(group.messageText, "Station 4");
    group.keyNumber = 4;
    group.stationNumber = 1;
    ASSERT_TRUE(transfer::applyGroupCallReply(group, recordReply("K\xFC" "che", "002 017"), 26));
    EXPECT_EQ(recordTextOf(group.messageText), "K\xFC" "che");
    EXPECT_EQ(group.stationNumber, 2);
    EXPECT_EQ(group.keyNumber, 17);

    EXPECT_FALSE(transfer::applyGroupCallReply(group, "Pos:1 Ende", 26));
    EXPECT_EQ(recordTextOf(group.messageText), "");
    EXPECT_EQ(group.stationNumber, 2);
    EXPECT_EQ(group.keyNumber, 17);
}

// Only indices 23 and 33 insert the three-channel read and both prefixes, between the remote-erase
// text and the pager name.
TEST(TransferSettingsRead, OrderDependsOnThreeChannelModels) {
    const std::vector<Setting> plain = {Setting::RemoteEraseMode, Setting::ConfigBits,
                                            Setting::RemoteEraseText, Setting::PagerName,
                                            Setting::BatteryDisplay, Setting::SignalBits};
    const std::vector<Setting> threeChannel = {
        Setting::RemoteEraseMode, Setting::ConfigBits,  Setting::RemoteEraseText,
        Setting::ThreeChannel,    Setting::PrefixLeft,  Setting::PrefixRight,
        Setting::PagerName,       Setting::BatteryDisplay, Setting::SignalBits};
    for (uint8_t index : {0, 2, 21, 31}) EXPECT_EQ(transfer::settingsReads(index), plain) << int(index);
    for (uint8_t index : {23, 33}) EXPECT_EQ(transfer::settingsReads(index), threeChannel) << int(index);
    EXPECT_STREQ(transfer::readCommand(Setting::ThreeChannel), ">List Modus_Dreikanal");
}

// A reply must begin with the exact key of its setting, so "Modus:3" and "Text:" fail. The signal
// bits need three characters after the colon, where a leading blank may stand for a digit but a
// trailing one may not.
TEST(TransferSettingsRead, ReplyValidity) {
    struct Case {
        Setting read;
        const char* reply;
        bool valid;
    };
    const std::vector<Case> cases = {
        {Setting::RemoteEraseMode, "Modus_Fernloeschung:3", true},
        {Setting::RemoteEraseMode, "Modus:3", false},
        {Setting::ThreeChannel, "Modus_Dreikanal:1", true},
        {Setting::PagerName, "Text: Pager", false},
        {Setting::SignalBits, "E_Vibration:012", true},
        {Setting::SignalBits, "E_Vibration: 12", true},
        {Setting::SignalBits, "E_Vibration:12", false},   // two characters only
        {Setting::SignalBits, "E_Vibration:12 ", false},  // blank as the third
        {Setting::SignalBits, "Vibration:012", false},
    };
    for (const Case& c : cases) EXPECT_EQ(transfer::readReplyValid(c.read, c.reply), c.valid) << c.reply;
}

TEST(TransferSettingsRead, StoresValuesWithinTheirBounds) {
    ConfigRecord config;
    // 0xF2 with a read of 5 gives 0xF5: the upper bits 0xF0 stay and the read value replaces the
    // lower ones.
    config.ConfigBits = 0xF2;
    transfer::applySettingRead(Setting::ConfigBits, "Konfiguration:5", config);
    EXPECT_EQ(config.ConfigBits, 0xF5);

    // A mode of 4 sets the flag. A mode of 9, which lacks the 4 bit, clears it again.
    transfer::applySettingRead(Setting::RemoteEraseMode, "Modus_Fernloeschung:4", config);
    EXPECT_EQ(config.RemoteEraseFlag4, 1);
    transfer::applySettingRead(Setting::RemoteEraseMode, "Modus_Fernloeschung:9", config);
    EXPECT_EQ(config.RemoteEraseFlag4, 0);

    // A read of 3 is stored as 1.
    transfer::applySettingRead(Setting::ThreeChannel, "Modus_Dreikanal:3", config);
    EXPECT_EQ(config.ThreeChannel, 1);

    const std::string longText(60, 'x');
    transfer::applySettingRead(Setting::PagerName, "Adresstext: " + longText, config);
    transfer::applySettingRead(Setting::RemoteEraseText, "Text_Fernloeschung: " + longText, config);
    transfer::applySettingRead(Setting::PrefixLeft, "Text_Prefix1: links\r", config);
    transfer::applySettingRead(Setting::PrefixRight, "Text_Prefix2: " + longText + "\r", config);
    // Texts are capped per field: pager name 45, remote-erase text 37, right prefix 43. The blank
    // after the colon and a trailing \r are dropped, as "links" shows.
    EXPECT_EQ(config.PagerName, std::string(45, 'x'));
    EXPECT_EQ(config.RemoteEraseText, std::string(37, 'x'));
    EXPECT_EQ(config.PrefixLeft, "links");
    EXPECT_EQ(config.PrefixRight, std::string(43, 'x'));

    // The echo is the last digit of the three. In the signal bits, 1 is vibration, 2 loud, 4 LEDs
    // and 8 quiet, as the write cases below confirm. So 12 (8+4) is quiet, 10 (8+2) is loud, and 5
    // (4+1), with neither buzzer bit, is off.
    transfer::applySettingRead(Setting::SignalBits, "E_Vibration:012", config);
    EXPECT_EQ(config.SignalBits, 12);
    EXPECT_EQ(transfer::signalBitsEcho("E_Vibration:012"), '2');
    EXPECT_EQ(buzzerChoiceFor(12), 1);
    EXPECT_EQ(buzzerChoiceFor(10), 0);  // loud wins over quiet
    EXPECT_EQ(buzzerChoiceFor(5), 2);
}

TEST(TransferSettingsWrite, SignalBitsFromTheWindow) {
    struct Case {
        const char* name;
        uint8_t previous;
        uint8_t firmwareIndex;
        bool buzzerBox;
        int buzzerChoice;
        bool vibration;
        bool leds;
        uint8_t expected;
    };
    // With the bit values above, quiet plus vibration gives 8+1 = 9, and loud plus LEDs gives 2+4
    // = 6. Bits above the low four are carried over, so 0xF0 becomes 0xF5. For indices 2 and 0,
    // the check box decides only the loud bit and the choice is ignored. The previous quiet bit 8
    // stays, giving 8|2 = 10 with the box on, and 8|1 = 9 with it off and vibration set.
    const std::vector<Case> cases = {
        {"quiet with vibration", 0, 21, false, 1, true, false, 9},
        {"loud with LEDs", 8, 21, false, 0, false, true, 6},
        {"no selection counts as loud", 0, 33, false, -1, false, false, 2},
        {"off", 10, 20, true, 2, false, false, 0},
        {"upper bits stay", 0xF0, 20, false, 2, true, true, 0xF5},
        {"check box keeps the quiet bit", 8, 2, true, 0, false, false, 10},
        {"check box off", 10, 0, false, 1, true, false, 9},
    };
    for (const Case& c : cases) {
        SettingBoxes window;
        window.buzzerBox = c.buzzerBox;
        window.buzzerChoice = c.buzzerChoice;
        window.vibration = c.vibration;
        window.leds = c.leds;
        EXPECT_EQ(transfer::signalBitsFrom(c.previous, c.firmwareIndex, window), c.expected) << c.name;
    }
}

// Index 0 writes no config bits. Index 23 adds the three-channel value and both prefixes just
// before the pager name.
TEST(TransferSettingsWrite, OrderDependsOnTheModel) {
    using W = Setting;
    EXPECT_EQ(transfer::settingsWrites(0),
              (std::vector<W>{W::BatteryDisplay, W::SignalBits, W::RemoteEraseMode, W::RemoteEraseText,
                              W::PagerName}));
    EXPECT_EQ(transfer::settingsWrites(21),
              (std::vector<W>{W::BatteryDisplay, W::SignalBits, W::RemoteEraseMode, W::ConfigBits,
                              W::RemoteEraseText, W::PagerName}));
    EXPECT_EQ(transfer::settingsWrites(23),
              (std::vector<W>{W::BatteryDisplay, W::SignalBits, W::RemoteEraseMode, W::ConfigBits,
                              W::RemoteEraseText, W::ThreeChannel, W::PrefixLeft, W::PrefixRight,
                              W::PagerName}));
}

// Each settingWrite call stores its value into the record while building the command, so the
// record is checked only after the loop.
TEST(TransferSettingsWrite, CommandsStoreTheirValuesWhenReached) {
    ConfigRecord config;
    config.FirmwareIndex = 23;
    config.SignalBits = 0x10;
    config.ConfigBits = 0x08;
    config.RemoteEraseFlag4 = 1;
    SettingBoxes window;
    window.batteryDisplay = true;
    window.buzzerChoice = 1;
    window.vibration = true;
    window.remoteErase = false;
    window.remoteEraseReceive = true;
    window.chargingReception = true;
    window.groupMode = true;
    window.threeChannel = true;

    struct Expected {
        Setting write;
        std::string command;
        std::vector<std::string_view> words;
        bool reportedAtOnce;
        bool followedByReport;
    };
    // The remote-erase box is off, yet the mode written is 4, matching RemoteEraseFlag4 set to 1.
    // The config bits 0x08 with 5 added become 13. Only the config-bit and three-channel writes
    // report a refusal at once, and only the three text writes expect a report to follow.
    const std::vector<Expected> expected = {
        {Setting::BatteryDisplay, ">Setze Debug:001", {"uebern", "Debug"}, false, false},
        {Setting::SignalBits, ">Setze E_Vibration:025", {"uebern", "E_Vibration"}, false, false},
        {Setting::RemoteEraseMode, ">Setze Modus_Fernloeschung:4", {"uebern", "Modus_Fernloeschung"},
         false, false},
        {Setting::ConfigBits, ">Setze Konfiguration:13", {"Konfiguration"}, true, false},
        {Setting::RemoteEraseText, ">Setze Text_Fernloeschung:  Fernl\xF6schung  ",
         {"uebern", "Setze Text_Fernloeschung"}, false, true},
        {Setting::ThreeChannel, ">Setze Dreikanal:1", {"uebern", "Dreikanal"}, true, false},
        {Setting::PrefixLeft, ">Setze Text_Prefix1:links", {"uebern", "Setze Text_Prefix1"}, false, true},
        {Setting::PrefixRight, ">Setze Text_Prefix2:rechts", {"uebern", "Setze Text_Prefix2"}, false,
         true},
        {Setting::PagerName, ">Setze Adresstext:Pager:A", {"uebern", "Setze Adresstext"}, false, false},
    };
    for (const Expected& e : expected) {
        const transfer::SettingCommand command = transfer::settingWrite(e.write, window, config);
        EXPECT_EQ(command.command, e.command);
        EXPECT_EQ(command.replyWords, e.words) << e.command;
        EXPECT_EQ(command.refusalReportedAtOnce, e.reportedAtOnce) << e.command;
        EXPECT_EQ(command.followedByReport, e.followedByReport) << e.command;
    }
    // 0x19 is 0x10 kept, plus quiet 8, plus vibration 1, which is decimal 25 as written in the
    // ">Setze E_Vibration:025" command.
    EXPECT_EQ(config.SignalBits, 0x19);
    EXPECT_EQ(config.ConfigBits, 0x0D);
    EXPECT_EQ(config.ThreeChannel, 1);
}

// All four 80-character texts produce commands of exactly 63 bytes, so each is cut to fit.
TEST(TransferSettingsWrite, EveryCommandFitsOneReport) {
    ConfigRecord config;
    config.PagerName = std::string(80, 'n');
    config.RemoteEraseText = std::string(80, 'r');
    config.PrefixLeft = std::string(80, 'l');
    config.PrefixRight = std::string(80, 'p');
    const SettingBoxes window;
    for (Setting write : {Setting::PagerName, Setting::RemoteEraseText,
                               Setting::PrefixLeft, Setting::PrefixRight}) {
        EXPECT_EQ(transfer::settingWrite(write, window, config).command.size(), 63u);
    }
    // Record fields hold up to 29 bytes; only 26 fit the write.
    TableTransmitterRecord record;
    const std::string full(29, 't');
    std::copy(full.begin(), full.end(), record.messageText.begin());
    record.idBytes = {255, 255, 255, 255, 255};
    // The text stops at 26 bytes, and each id byte is written as three digits, so 255 takes its
    // full width.
    const std::string command = transfer::recordWriteCommand(63, record);
    EXPECT_EQ(command, ">Setze:63 \x02" + std::string(26, 't') + "\x03 255 255 255 255 255 Ende");

    GroupCallRecord group;
    std::copy(full.begin(), full.end(), group.messageText.begin());
    group.stationNumber = 2;
    group.keyNumber = 17;
    // The station and key go out in the same order the group-call read takes them, each as three
    // digits.
    EXPECT_EQ(transfer::groupCallWriteCommand(15, group),
              ">Se-Kueche:15 \x02" + std::string(26, 't') + "\x03 002 017 Ende");
}
