// "Pager -> PC" against the simulated pager, and the round trip back.
#include "transfer_fixture.h"

namespace {

// One simulated pager model per test case: the version string it reports, how many table
// transmitter records the window reads from it, the firmware index the connect is expected to
// derive from that version, and the settings commands expected in order on a read and on the write
// back.
struct Model {
    const char* version;
    unsigned records;
    uint8_t firmwareIndex;
    std::vector<std::string> settingsReads;
    std::vector<std::string> settingsWrites;
};

// Six settings reads, the same for every model but the one with firmware index 23, which reads
// three more between Text_Fernloeschung and Adresstext.
const std::vector<std::string> kPlainReads = {
    ">List Modus_Fernloeschung", ">List Konfiguration", ">List Text_Fernloeschung",
    ">List Adresstext",          ">List Debug",         ">List E_Vibration"};

// The reads are the same for V1.0 and V1.3, but only V1.0 writes no Konfiguration, so it has five
// writes and not six; V2.3 writes nine, with Dreikanal and the two prefixes after
// Text_Fernloeschung.
const Model kModels[] = {
    {"V1.0", 32, 0, kPlainReads,
     {">Setze Debug:001", ">Setze E_Vibration:009", ">Setze Modus_Fernloeschung:5",
      ">Setze Text_Fernloeschung:Alarm", ">Setze Adresstext:Pager:B"}},
    {"V1.3", 32, 2, kPlainReads,
     {">Setze Debug:001", ">Setze E_Vibration:009", ">Setze Modus_Fernloeschung:5",
      ">Setze Konfiguration:3", ">Setze Text_Fernloeschung:Alarm", ">Setze Adresstext:Pager:B"}},
    {"Telvanor KR-A7 V2.4", 64, 21, kPlainReads,
     {">Setze Debug:001", ">Setze E_Vibration:009", ">Setze Modus_Fernloeschung:5",
      ">Setze Konfiguration:3", ">Setze Text_Fernloeschung:Alarm", ">Setze Adresstext:Pager:B"}},
    {"Telvanor KR-A7 V2.3", 64, 23,
     {">List Modus_Fernloeschung", ">List Konfiguration", ">List Text_Fernloeschung",
      ">List Modus_Dreikanal", ">List Text_Prefix1", ">List Text_Prefix2", ">List Adresstext",
      ">List Debug", ">List E_Vibration"},
     {">Setze Debug:001", ">Setze E_Vibration:009", ">Setze Modus_Fernloeschung:5",
      ">Setze Konfiguration:3", ">Setze Text_Fernloeschung:Alarm", ">Setze Dreikanal:1",
      ">Setze Text_Prefix1:Links 1", ">Setze Text_Prefix2:Rechts 2", ">Setze Adresstext:Pager:B"}},
};

// Gives ">Lese:0" up to one below records, so recordReads(6) ends at ">Lese:5".
std::vector<std::string> recordReads(unsigned records) {
    std::vector<std::string> commands;
    for (unsigned n = 0; n < records; ++n) commands.push_back(">Lese:" + std::to_string(n));
    return commands;
}

// The full read order: records, then the 16 group calls ">Le-Kueche:0" to ">Le-Kueche:15", then
// the settings; with 32 records and kPlainReads that is 32 + 16 + 6 = 54 commands.
std::vector<std::string> readCommands(unsigned records, const std::vector<std::string>& settings) {
    std::vector<std::string> commands = recordReads(records);
    for (unsigned k = 0; k < 16; ++k) commands.push_back(">Le-Kueche:" + std::to_string(k));
    commands.insert(commands.end(), settings.begin(), settings.end());
    return commands;
}

class WholeConfiguration : public TransferTest, public ::testing::WithParamInterface<Model> {};

}  // namespace

TEST_P(WholeConfiguration, ReadsThePagerAndWritesItBackUnchanged) {
    const Model& model = GetParam();
    TelvanorFrm& window = connect(baselinePager(model.version));
    // The pager changes after the connect, so that what shows was read now.
    const sim::PagerState pager = pagerWith(model.version);
    sim::state() = pager;
    // The connect derived these from the version string alone, e.g. "Telvanor KR-A7 V2.4" gives
    // index 21 and 64 records.
    ASSERT_EQ(window.Config.FirmwareIndex, model.firmwareIndex);
    ASSERT_EQ(window.Config.RecordCount, model.records);
    // Entries the model does not use keep what they hold.
    setRecordText(window.Config.TableTransmitterRecords[40].messageText, "bleibt");
    window.Config.TableTransmitterRecords[40].idBytes = {1, 1, 1, 1, 1};

    pagerToPc();

    // The whole read is checked in order, settings included, so a skipped or extra command fails
    // here.
    EXPECT_EQ(sim::commandLog(), readCommands(model.records, model.settingsReads));
    const ConfigRecord& config = window.Config;
    for (unsigned n = 0; n < model.records; ++n) {
        EXPECT_EQ(recordTextOf(config.TableTransmitterRecords[n].messageText), pager.records[n].text);
        EXPECT_EQ(config.TableTransmitterRecords[n].idBytes, pager.records[n].id);
    }
    if (model.records == 32) {
        EXPECT_EQ(recordTextOf(config.TableTransmitterRecords[40].messageText), "bleibt");
        EXPECT_EQ(config.TableTransmitterRecords[40].idBytes, (std::array<uint8_t, 5>{1, 1, 1, 1, 1}));
    }
    EXPECT_EQ(config.GroupCallRecords[1].stationNumber, 2);
    EXPECT_EQ(config.GroupCallRecords[1].keyNumber, 17);
    EXPECT_EQ(config.RemoteEraseFlag4, 1);
    EXPECT_EQ(config.SignalBits, 9);
    EXPECT_EQ(config.ConfigBits, 3);
    EXPECT_EQ(config.RemoteEraseText, "Alarm");
    EXPECT_EQ(config.PagerName, "Pager:B");
    // Only firmware index 23 reads Modus_Dreikanal and the prefixes; the other models keep the
    // "links" they held, since nothing they read touches it.
    const bool threeChannel = model.firmwareIndex == 23;
    EXPECT_EQ(config.ThreeChannel, threeChannel ? 1 : 0);
    EXPECT_EQ(config.PrefixLeft, threeChannel ? "Links 1" : "links");

    // The window shows what was read; setting it sent nothing back.
    EXPECT_EQ(window.RowIds[4]->GetValue(), "     2597");
    EXPECT_EQ(window.RowTexts[9]->GetValue(), wxString::FromUTF8("Küche"));
    // Selections count from zero: key 17 shows as selection 16, station 2 as selection 1.
    EXPECT_EQ(window.GroupKeys[1]->GetSelection(), 16);
    EXPECT_EQ(window.GroupStations[1]->GetSelection(), 1);
    EXPECT_EQ(window.WxEditPagername->GetValue(), "Pager:B");
    EXPECT_TRUE(window.WxCheckBoxFernloeschung->GetValue());
    EXPECT_TRUE(window.WxCheckBoxFLSenden->GetValue());
    // Both sub-boxes show because the remote erase box is checked, whatever each one holds.
    EXPECT_TRUE(window.WxCheckBoxFLSenden->IsShown());
    EXPECT_FALSE(window.WxCheckBoxFLEmpfangen->GetValue());
    EXPECT_TRUE(window.WxCheckBoxFLEmpfangen->IsShown());
    EXPECT_TRUE(window.WxCheckBoxLadeEmpfang->GetValue());
    EXPECT_TRUE(window.WxCheckBoxAnbleiben->GetValue());
    EXPECT_FALSE(window.WxCheckBoxGruppenmodus->GetValue());
    EXPECT_TRUE(window.WxCheckBoxBatteriespannung->GetValue());
    EXPECT_TRUE(window.WxCheckBoxVibrationsmotor->GetValue());
    EXPECT_FALSE(window.WxCheckBoxLEDS->GetValue());
    // Firmware index 20 and up shows the buzzer as a choice, below that as a checkbox; SignalBits
    // 9 gives choice 1 ("Summer leise") or an unchecked box.
    if (model.firmwareIndex >= 20) {
        EXPECT_EQ(window.WxChoiceSummer->GetSelection(), 1);
    } else {
        EXPECT_FALSE(window.WxCheckBoxSummer->GetValue());
    }
    EXPECT_EQ(window.WxCheckBoxDK->GetValue(), threeChannel);
    // The read writes the SignalBits it took to the log as "v:" and the value, so 9 shows as
    // "v:9".
    EXPECT_TRUE(window.WxRichTextRX->GetValue().EndsWith("\nv:9"));
    EXPECT_EQ(window.WxGaugeDaten->GetValue(), 0);

    // Back to the pager: the same bytes it sent, so its state stays as it was.
    sim::clearLog();
    wxTEST_DIALOG(pcToPager(), SuccessBox());
    const std::vector<std::string>& log = sim::commandLog();
    ASSERT_EQ(log.size(), model.records + 16 + model.settingsWrites.size());
    // Record 4 goes out as its position, its text between 0x02 and 0x03, its five id bytes as
    // three-digit numbers, and "Ende".
    EXPECT_EQ(log[4], ">Setze:4 \x02Tisch 5\x03 003 001 000 000 007 Ende");
    EXPECT_EQ(log[model.records + 1], ">Se-Kueche:1 \x02Gruppe 2\x03 002 017 Ende");
    for (unsigned n = 0; n < model.records; ++n) EXPECT_EQ(log[n], recordWrite(n, pager.records[n]));
    for (unsigned k = 0; k < 16; ++k) EXPECT_EQ(log[model.records + k], groupCallWrite(k, pager.groupCalls[k]));
    EXPECT_EQ(std::vector<std::string>(log.begin() + model.records + 16, log.end()), model.settingsWrites);
    // Writing back exactly what was read leaves the simulated pager as it was before the round
    // trip.
    EXPECT_TRUE(samePager(sim::state(), pager));
    EXPECT_EQ(window.WxGaugeDaten->GetValue(), 0);
}

// The cases are named FirmwareIndex0, FirmwareIndex2, FirmwareIndex21 and FirmwareIndex23.
INSTANTIATE_TEST_SUITE_P(Models, WholeConfiguration, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return "FirmwareIndex" + std::to_string(info.param.firmwareIndex); });

TEST_F(TransferTest, RecordReplyWithoutTextEndsTheRead) {
    TelvanorFrm& window = connect(pagerWith("V1.3"));
    TableTransmitterRecord& fifth = window.Config.TableTransmitterRecords[5];
    setRecordText(fifth.messageText, "alt");
    fifth.idBytes = {9, 8, 7, 6, 5};
    // The reply keeps the position but has no text, so the read stops at record 5.
    sim::replaceReply(command(5), "Pos:5 Ende");

    wxTEST_DIALOG(pagerToPc(), ErrorBox());

    // Six reads, ">Lese:0" to ">Lese:5", and nothing after the bad one: no group calls and no
    // settings.
    EXPECT_EQ(sim::commandLog(), recordReads(6));
    // The record that failed loses its old text but keeps its id bytes.
    EXPECT_EQ(recordTextOf(fifth.messageText), "");
    EXPECT_EQ(fifth.idBytes, (std::array<uint8_t, 5>{9, 8, 7, 6, 5}));
    EXPECT_EQ(window.Config.TableTransmitterRecords[4].idBytes, (std::array<uint8_t, 5>{3, 1, 0, 0, 7}));
    EXPECT_EQ(window.RowTexts[5]->GetValue(), "");
    EXPECT_EQ(window.RowTexts[4]->GetValue(), "Tisch 5");
    // Group call 0 still holds "Station 1" and not the pager's text, which shows that no group
    // call was read.
    EXPECT_EQ(recordTextOf(window.Config.GroupCallRecords[0].messageText), "Station 1");
    EXPECT_EQ(window.WxGaugeDaten->GetValue(), 0);
}

TEST_F(TransferTest, FailedGroupCallStillReadsTheOthersButNoSettings) {
    TelvanorFrm& window = connect(pagerWith("V1.3"));
    // A new pager name, so that any settings read would show in PagerName.
    sim::state().pagerName = "Pager:C";
    // Group call 5 is command 32 + 5; its text has no closing 0x03.
    sim::replaceReply(command(32 + 5), "Pos:5 Text:kaputt Ende");  // no 0x03

    wxTEST_DIALOG(pagerToPc(), ErrorBox());

    // All 16 group calls are still read after the bad one, but no settings follow.
    EXPECT_EQ(sim::commandLog(), readCommands(32, {}));
    const auto& groups = window.Config.GroupCallRecords;
    EXPECT_EQ(recordTextOf(groups[5].messageText), "");
    // The failed group call loses its text but keeps its key number.
    EXPECT_EQ(groups[5].keyNumber, 6);  // kept from the defaults
    EXPECT_EQ(recordTextOf(groups[4].messageText), "Gruppe 5");
    EXPECT_EQ(recordTextOf(groups[15].messageText), "Gruppe 16");
    EXPECT_EQ(window.Config.PagerName, "Pager:B");  // no settings read
}

TEST_F(TransferTest, SignalBitsReplyWithoutThirdCharacterFailsAfterAllSettings) {
    TelvanorFrm& window = connect(pagerWith("V1.3"));
    sim::state().pagerName = "Pager:C";
    sim::state().signalBits = 4;
    // Command 32 + 16 + 5 is the sixth settings read, E_Vibration; its reply has two characters
    // after the colon, not three.
    sim::replaceReply(command(32 + 16 + 5), "E_Vibration:12");
    // Only what this read writes to the log is checked, not what the connect wrote before.
    const size_t logged = window.WxRichTextRX->GetValue().length();

    wxTEST_DIALOG(pagerToPc(), ErrorBox());

    EXPECT_EQ(sim::commandLog(), readCommands(32, kPlainReads));
    // Adresstext comes before E_Vibration, so the new name is taken although the read then fails.
    EXPECT_EQ(window.Config.PagerName, "Pager:C");
    // The pager's 4 is not taken; SignalBits keeps the 9 it held from the connect.
    EXPECT_EQ(window.Config.SignalBits, 9);
    EXPECT_FALSE(window.WxRichTextRX->GetValue().Mid(logged).Contains("v:"));
}

TEST_F(TransferTest, ReadGaugeStepsPerRepliedItemAndEndsAtZero) {
    TelvanorFrm& window = connect(pagerWith("V1.3"));
    // 32 records plus 16 group calls; settings have no steps of their own.
    ASSERT_EQ(window.WxGaugeDaten->GetRange(), 48);
    std::vector<int> seen;
    {
        YieldWatcher watcher(window, [&](int) { seen.push_back(window.WxGaugeDaten->GetValue()); });
        pagerToPc();
    }
    std::vector<int> expected;
    // At each yield the gauge shows how many items have replied so far: 0 to 47 during records and
    // group calls, then 48 at each of the six settings reads.
    for (int step = 0; step < 48; ++step) expected.push_back(step);
    expected.insert(expected.end(), kPlainReads.size(), 48);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(window.WxGaugeDaten->GetValue(), 0);
}

// Handlers that would send commands or change the record do nothing while
// the transfer lets events run.
TEST_F(TransferTest, NothingInterleavesWithARead) {
    TelvanorFrm& window = connect(pagerWith("V1.3"));
    int watched = 0;
    {
        YieldWatcher watcher(window, [&](int yield) {
            // Waiting past the lock delay at yield 20 makes this a long transfer, so the panels
            // are grey at yield 40 and still enabled at yield 0.
            if (yield == 20) outlastLockDelay(window);
            // Two checks, one before the panels grey and one after, each trying every handler
            // below.
            if (yield != 0 && yield != 40) return;
            ++watched;
            EXPECT_TRUE(window.TransferOwnsLink());
            // A short transfer leaves the panels as they are; a long one greys
            // them, all but the gauge, which goes on showing the progress.
            for (wxWindow* control : {(wxWindow*)window.WxPanelTischsender, (wxWindow*)window.WxPanelSammelrufe,
                                      (wxWindow*)window.WxPanelDirekteinstellungen,
                                      (wxWindow*)window.WxButtonPagerPc, (wxWindow*)window.WxButtonOeffnen})
                EXPECT_EQ(control->IsEnabled(), yield == 0);
            EXPECT_TRUE(window.WxGaugeDaten->IsEnabled());
            wxCommandEvent page(wxEVT_RADIOBUTTON, window.WxRadioButton17B32->GetId());
            window.WxRadioButton17B32Click(page);
            wxCommandEvent erase(wxEVT_BUTTON, window.WxButtonE1->GetId());
            window.WxButtonLoeschenClick(erase);
            wxCommandEvent learn(wxEVT_BUTTON, window.WxButtonL1->GetId());
            window.WxButtonLernenClick(learn);
            wxCommandEvent open(wxEVT_BUTTON, window.WxButtonOeffnen->GetId());
            window.WxButtonOeffnenClick(open);
            wxCommandEvent save(wxEVT_BUTTON, window.WxButtonSpeichern->GetId());
            window.WxButtonSpeichernClick(save);
            // A click has toggled the box before its handler runs.
            wxCheckBox* battery = window.WxCheckBoxBatteriespannung;
            battery->SetValue(!battery->GetValue());
            wxCommandEvent setting(wxEVT_CHECKBOX, battery->GetId());
            window.WxCheckBoxBatteriespannungClick(setting);
            // Nested transfers, started inside the running read, must neither send nor start.
            pcToPager();
            pagerToPc();
        });
        pagerToPc();
    }
    EXPECT_EQ(watched, 2);
    // Only the outer read's 54 commands reach the pager.
    EXPECT_EQ(sim::commandLog(), readCommands(32, kPlainReads));
    // The refused page click left every page flag at zero.
    EXPECT_EQ(window.Config.PageFlags, (std::array<int, 3>{0, 0, 0}));
    // The refused erase left record 0 with its id bytes.
    EXPECT_EQ(window.Config.TableTransmitterRecords[0].idBytes, (std::array<uint8_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(window.RowTexts[0]->GetValue(), "Tisch 1");
    EXPECT_FALSE(window.TransferOwnsLink());
    EXPECT_TRUE(window.WxPanelTischsender->IsEnabled());
    EXPECT_TRUE(window.WxButtonPagerPc->IsEnabled());
}
