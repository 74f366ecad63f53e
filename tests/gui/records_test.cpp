// Copying between the configuration record and the controls.
#include "config/id_text.h"
#include "window/controls/text_convert.h"
#include "window/controls/typing_limit.h"
#include "window_fixture.h"

using RecordsTest = WindowFixture;

// The first four bytes form one number, low byte first, right-aligned in eight columns, and the
// fifth byte follows in decimal. For example, {42,0,0,0,7} gives "      42" and then "7". A number
// wider than eight columns, such as 4294967295, is not padded and pushes the digit further right.
TEST_F(RecordsTest, IdFieldsShowIdThenDigit) {
    struct Case { std::array<uint8_t, 5> bytes; const char* shown; };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, "       00"},
        {{42, 0, 0, 0, 7}, "      427"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 255}, "4294967295255"},
    };
    // Only rows 0 to 2 are set here; the other rows keep whatever the fixture gave them and are
    // not checked.
    for (int row = 0; row < 3; ++row) frame->Config.TableTransmitterRecords[row].idBytes = cases[row].bytes;
    frame->RecordsToControls();
    for (int row = 0; row < 3; ++row) EXPECT_EQ(frame->RowIds[row]->GetValue(), cases[row].shown);
}

// Every byte but NUL goes record -> control -> record unchanged in the
// record texts and the group-call texts; the four single texts, which go to
// the pager without a frame, come back with each control byte as the blank
// it is sent as.
TEST_F(RecordsTest, EveryByteRoundTrips) {
    std::string all;
    // Holds bytes 1 to 0xFF, 255 in all; NUL is left out because it cannot stay inside a record
    // text.
    for (int byte = 1; byte <= 0xFF; ++byte) all.push_back(char(byte));
    ConfigRecord& config = frame->Config;
    std::vector<std::string> chunks;
    // The bytes are cut into record-sized pieces, and the ASSERT below makes sure the pieces fit
    // the 16 table rows and the 16 group calls.
    for (std::size_t at = 0; at < all.size(); at += kMaxRecordTextLength) {
        chunks.push_back(all.substr(at, kMaxRecordTextLength));
    }
    ASSERT_LE(chunks.size(), 16u);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        setRecordText(config.TableTransmitterRecords[i].messageText, chunks[i]);
        // The group calls are filled from the last one backward, so a table row and a group call
        // with the same index hold different chunks and a mix-up between the two lists shows as a
        // mismatch.
        setRecordText(config.GroupCallRecords[15 - i].messageText, chunks[i]);
    }
    config.PagerName = all.substr(0, kMaxPagerNameLength);
    // The three slices start at different offsets so that each single text covers its own byte
    // range; PrefixRight takes the bytes that end at 0xFF.
    config.RemoteEraseText = all.substr(100, kMaxRemoteEraseTextLength);
    config.PrefixLeft = all.substr(150, kMaxPrefixLength);
    config.PrefixRight = all.substr(255 - kMaxPrefixLength);
    const ConfigRecord before = config;

    frame->RecordsToControls();
    EXPECT_EQ(frame->RowTexts[0]->GetValue().length(), chunks[0].size());
    EXPECT_EQ(frame->RowTexts[5]->GetValue()[0], wxUniChar(0x0192));  // byte 0x83 is shown as the f with hook
    frame->ControlsToRecords();

    for (std::size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(recordTextOf(config.TableTransmitterRecords[i].messageText), chunks[i]) << "row " << i + 1;
        EXPECT_EQ(recordTextOf(config.GroupCallRecords[15 - i].messageText), chunks[i]) << "group " << 16 - i;
    }
    // The first 32 bytes of the pager name are 0x01 to 0x20, which are control bytes and the
    // space, so each comes back as a blank. Everything after them comes back unchanged.
    EXPECT_EQ(config.PagerName, std::string(32, ' ') + before.PagerName.substr(32));
    EXPECT_EQ(config.RemoteEraseText, before.RemoteEraseText);
    EXPECT_EQ(config.PrefixLeft, before.PrefixLeft);
    EXPECT_EQ(config.PrefixRight, before.PrefixRight);
}

TEST_F(RecordsTest, KeyAndStationOutOfRangeShowNoSelectionAndComeBackAsZero) {
    struct Case { uint8_t key, station; int keySelection, stationSelection; uint8_t keyBack, stationBack; };
    const Case cases[] = {
        {1, 1, 0, 0, 1, 1},        {64, 16, 63, 15, 64, 16}, {0, 0, -1, -1, 0, 0},
        {65, 17, -1, -1, 0, 0},    {255, 255, -1, -1, 0, 0},
    };
    ConfigRecord& config = frame->Config;
    for (int i = 0; i < 5; ++i) {
        config.GroupCallRecords[i].keyNumber = cases[i].key;
        config.GroupCallRecords[i].stationNumber = cases[i].station;
    }
    frame->RecordsToControls();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(frame->GroupKeys[i]->GetSelection(), cases[i].keySelection) << "key " << int(cases[i].key);
        EXPECT_EQ(frame->GroupStations[i]->GetSelection(), cases[i].stationSelection)
            << "station " << int(cases[i].station);
    }
    // A control with no selection is written back as 0, so 65 and 255 do not survive the round
    // trip.
    frame->ControlsToRecords();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(config.GroupCallRecords[i].keyNumber, cases[i].keyBack) << "key " << int(cases[i].key);
        EXPECT_EQ(config.GroupCallRecords[i].stationNumber, cases[i].stationBack)
            << "station " << int(cases[i].station);
    }
}

TEST_F(RecordsTest, ControlsToRecordsTakesTextsButNeverIds) {
    ConfigRecord& config = frame->Config;
    config.TableTransmitterRecords[2].idBytes = {9, 8, 7, 6, 5};
    frame->RecordsToControls();
    // This edit must be ignored, because ControlsToRecords keeps the id bytes from the record.
    frame->RowIds[2]->ChangeValue(wxT("       00"));
    frame->RowTexts[2]->ChangeValue(wxString::FromUTF8("Tisch 3 – Ecke"));
    frame->GroupTexts[4]->ChangeValue(wxT("Küche"));
    frame->GroupKeys[4]->SetSelection(40);
    frame->WxEditPagername->ChangeValue(wxT("Pager:B"));
    frame->ControlsToRecords();
    EXPECT_EQ(config.TableTransmitterRecords[2].idBytes, (std::array<uint8_t, 5>{9, 8, 7, 6, 5}));
    // The en dash goes back as the single byte 0x96.
    EXPECT_EQ(recordTextOf(config.TableTransmitterRecords[2].messageText), "Tisch 3 \x96 Ecke");
    // The literal is split in two so that the hex escape stops after FC and does not take in the
    // letter c.
    EXPECT_EQ(recordTextOf(config.GroupCallRecords[4].messageText), "K\xFC" "che");
    // Selection 40 becomes key 41: the stored key is the selection plus one.
    EXPECT_EQ(config.GroupCallRecords[4].keyNumber, 41);
    EXPECT_EQ(config.PagerName, "Pager:B");
}

TEST_F(RecordsTest, FieldTextsAreBoundedOnTheWayIn) {
    ConfigRecord& config = frame->Config;
    // Longer than the typing limit but put there by the program: kept whole.
    setRecordText(config.TableTransmitterRecords[0].messageText, std::string(18, 'a'));
    // Firmware index 0 sets a typing limit of 14, so the 18-character text below is longer than a
    // user could type.
    frame->Config.FirmwareIndex = 0;
    frame->ApplyTextLimits();
    frame->RecordsToControls();
    EXPECT_EQ(frame->RowTexts[0]->GetValue(), wxString(18, 'a'));
    // Longer than any record text may be: cut to 26; a character outside the
    // code page becomes '?'.
    ShowProgramText(*frame->RowTexts[1], wxString(40, 'b'));
    ShowProgramText(*frame->GroupTexts[1], wxString(30, 'c'));
    // The three bytes in the middle form one UTF-8 character that is outside the code page, so the
    // record expects "a?b".
    ShowProgramText(*frame->RowTexts[2], wxString::FromUTF8("a\xE4\xB8\xAD" "b"));
    ShowProgramText(*frame->WxEditPagername, wxString(60, 'p'));
    ShowProgramText(*frame->WxEditFernloeschtext, wxString(60, 'f'));
    ShowProgramText(*frame->WxEditPre1, wxString(60, 'l'));
    frame->ControlsToRecords();
    EXPECT_EQ(recordTextOf(config.TableTransmitterRecords[0].messageText), std::string(18, 'a'));
    EXPECT_EQ(recordTextOf(config.TableTransmitterRecords[1].messageText), std::string(26, 'b'));
    EXPECT_EQ(recordTextOf(config.GroupCallRecords[1].messageText), std::string(26, 'c'));
    EXPECT_EQ(recordTextOf(config.TableTransmitterRecords[2].messageText), "a?b");
    // An overlong single text is cut to exactly its maximum length.
    EXPECT_EQ(config.PagerName.size(), kMaxPagerNameLength);
    EXPECT_EQ(config.RemoteEraseText.size(), kMaxRemoteEraseTextLength);
    EXPECT_EQ(config.PrefixLeft.size(), kMaxPrefixLength);
}

TEST_F(RecordsTest, TextLimitsFollowTheFirmware) {
    struct Case { uint8_t index; unsigned long records, groups; };
    // Index 0 limits both lists to 14 characters. Indices 1 to 19 allow 26 for the table rows but
    // keep 14 for the groups. Index 20 and above allow 26 for both. The pager name and the second
    // prefix do not depend on the firmware.
    const Case cases[] = {{0, 14, 14}, {1, 26, 14}, {19, 26, 14}, {20, 26, 26}, {33, 26, 26}, {255, 26, 26}};
    for (const Case& c : cases) {
        frame->Config.FirmwareIndex = c.index;
        frame->ApplyTextLimits();
        for (int row = 0; row < 16; ++row) {
            EXPECT_EQ(TypingLimitOf(*frame->RowTexts[row]), c.records) << "index " << int(c.index);
            EXPECT_EQ(TypingLimitOf(*frame->GroupTexts[row]), c.groups) << "index " << int(c.index);
        }
        EXPECT_EQ(TypingLimitOf(*frame->WxEditPagername), 14u);
        EXPECT_EQ(TypingLimitOf(*frame->WxEditPre2), 16u);
    }
}

// Reading a pager or a file into the window must never send a command by
// itself: values set by the program raise no event that a handler takes.
TEST_F(RecordsTest, ValuesSetByTheProgramRaiseNoHandledEvent) {
    // The spy records every event that a handler of the frame takes while the program sets values.
    EventSpy spy(*frame);
    ConfigRecord& config = frame->Config;
    for (auto& group : config.GroupCallRecords) group.keyNumber = 7;
    setRecordText(config.TableTransmitterRecords[0].messageText, "neu");
    frame->RecordsToControls();
    frame->ControlsToRecords();
    for (wxCheckBox* box : {frame->WxCheckBoxBatteriespannung, frame->WxCheckBoxSummer, frame->WxCheckBoxFernloeschung,
                            frame->WxCheckBoxVibrationsmotor, frame->WxCheckBoxLEDS, frame->WxCheckBoxLadeEmpfang,
                            frame->WxCheckBoxAnbleiben, frame->WxCheckBoxFLSenden, frame->WxCheckBoxFLEmpfangen,
                            frame->WxCheckBoxGruppenmodus, frame->WxCheckBoxAutoUpdate, frame->WxCheckBoxGRTS,
                            frame->WxCheckBoxDK}) {
        // Each check box is flipped so that every box really changes value, whatever state the
        // fixture left it in.
        box->SetValue(!box->GetValue());
    }
    frame->WxChoiceSummer->SetSelection(0);
    frame->WxRadioButton17B32->SetValue(true);
    frame->WxRadioButton1B16->SetValue(true);
    frame->WxGaugeDaten->SetValue(10);
    // The streamed message is built only when the expectation fails, which happens only when the
    // list has at least one entry, so front() always has an element to read.
    EXPECT_TRUE(spy.handledKinds().empty()) << spy.handledKinds().size() << " events, the first with id "
                                            << spy.handledKinds().front().second;
}
