// "PC -> Pager" against the simulated pager.
#include <hidapi.h>

#include "transfer_fixture.h"

namespace {

// Commands from index from to the end; a from at or past the end gives an empty list rather than
// an iterator past the end.
std::vector<std::string> tail(const std::vector<std::string>& log, std::size_t from) {
    return from < log.size() ? std::vector<std::string>(log.begin() + from, log.end())
                             : std::vector<std::string>{};
}

// A further report the pager sent that nobody took, waiting at most 100 ms.
bool reportWaiting(TelvanorFrm& window) {
    // 65 bytes; hid_read_timeout returns the bytes read, 0 when nothing came within 100 ms and -1
    // on error, so only a report actually read counts.
    std::array<unsigned char, 65> report{};
    return hid_read_timeout(window.Link.PagerDevice, report.data(), report.size(), 100) > 0;
}

}  // namespace

namespace {

// One write case: the model's version and record count, a function that sets the window's controls
// before the write, and the settings commands expected after the records and group calls.
struct WindowCase {
    const char* name;
    const char* version;
    unsigned records;
    std::function<void(TelvanorFrm&)> setWindow;
    std::vector<std::string> settings;
};

const WindowCase kWindowCases[] = {
    {"ModelFirmware", "Telvanor KR-A7 V2.4", 64,
     [](TelvanorFrm& w) {
         // SetSelection here stands for the program setting the choice, not for a user's click.
         w.WxChoiceSummer->SetSelection(1);  // "Summer leise"
         // Choice 1 with the motor on and the LEDs off is what SignalBits 9 showed in the read
         // test, and the write sends 009 for it.
         w.WxCheckBoxVibrationsmotor->SetValue(true);
         w.WxCheckBoxLEDS->SetValue(false);
         w.WxCheckBoxFernloeschung->SetValue(true);
         w.WxCheckBoxFLSenden->SetValue(true);
         w.WxCheckBoxFLEmpfangen->SetValue(false);
         w.WxCheckBoxAnbleiben->SetValue(true);
         w.WxCheckBoxGruppenmodus->SetValue(true);  // hidden, but its value counts
     },
     {">Setze Debug:000", ">Setze E_Vibration:009", ">Setze Modus_Fernloeschung:1",
      ">Setze Konfiguration:6", ">Setze Text_Fernloeschung:  Fernl\xF6schung  ",
      ">Setze Adresstext:Pager:A"}},
    {"VersionOnlyFirmware", "V1.3", 32,
     [](TelvanorFrm& w) {
         // Set in the record; the expected E_Vibration shows whether the write takes the record's
         // value or the controls'.
         w.Config.SignalBits = 8;  // quiet, as such a pager may report it
         w.Config.RemoteEraseFlag4 = 1;
         w.WxCheckBoxSummer->SetValue(true);
         w.WxCheckBoxBatteriespannung->SetValue(true);
         w.WxCheckBoxLEDS->SetValue(true);
         w.WxCheckBoxFernloeschung->SetValue(false);
         w.WxCheckBoxFLSenden->SetValue(true);
         w.WxCheckBoxFLEmpfangen->SetValue(true);
         // ChangeValue sends no text event, so the name reaches the write only if the write reads
         // the control itself.
         w.WxEditPagername->ChangeValue("Haus 2");
     },
     {">Setze Debug:001", ">Setze E_Vibration:014", ">Setze Modus_Fernloeschung:4",
      ">Setze Konfiguration:0", ">Setze Text_Fernloeschung:  Fernl\xF6schung  ",
      ">Setze Adresstext:Haus 2"}},
};

class WriteFromWindow : public TransferTest, public ::testing::WithParamInterface<WindowCase> {};

}  // namespace

TEST_P(WriteFromWindow, TakesTheSettingsFromTheControls) {
    const WindowCase& c = GetParam();
    TelvanorFrm& window = connect(baselinePager(c.version));
    c.setWindow(window);

    wxTEST_DIALOG(pcToPager(), SuccessBox());

    // Only the settings are checked; they follow the records and the 16 group calls.
    EXPECT_EQ(tail(sim::commandLog(), c.records + 16), c.settings);
}

INSTANTIATE_TEST_SUITE_P(Firmware, WriteFromWindow, ::testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reply to record 3 has its position but "Fehler" in place of the acceptance.
TEST_F(TransferTest, RefusedRecordEndsTheWrite) {
    TelvanorFrm& window = connect(pagerWith("V1.3"));
    sim::replaceReply(command(3), "Pos:3 Fehler");
    int gaugeAtBox = -1;

    wxTEST_DIALOG(pcToPager(), ErrorBox([&] { gaugeAtBox = window.WxGaugeDaten->GetValue(); }));

    // Records 0 to 3 were sent, the refused one last; nothing after it.
    EXPECT_EQ(sim::commandLog().size(), 4u);
    // The box still shows the gauge at 4; it drops to 0 only once the box is closed.
    EXPECT_EQ(gaugeAtBox, 4);
    EXPECT_EQ(window.WxGaugeDaten->GetValue(), 0);
}

TEST_F(TransferTest, RefusedGroupCallStillSendsAllSixteenButNoSettings) {
    connect(pagerWith("V1.3"));
    // The reply lacks "Pos", so group call 5 counts as refused.
    sim::replaceReply(command(32 + 5), "uebernommen");  // no "Pos"

    wxTEST_DIALOG(pcToPager(), ErrorBox());

    const std::vector<std::string>& log = sim::commandLog();
    // 32 records and all 16 group calls, but no settings commands.
    ASSERT_EQ(log.size(), 32u + 16u);
    EXPECT_EQ(log.back().rfind(">Se-Kueche:15 ", 0), 0u);
}

// Both settings that report a refusal at once: their box comes before the
// next command, and the transfer still ends with success.
TEST_F(TransferTest, RefusedConfigurationAndThreeChannelBoxesComeAtOnce) {
    TelvanorFrm& window = connect(pagerWith("Telvanor KR-A7 V2.3"));
    // The settings start after 64 records and 16 group calls, at index 80.
    const std::size_t settings = 64 + 16;
    sim::replaceReply(command(settings + 3), "Fehler");  // ">Setze Konfiguration:3"
    sim::replaceReply(command(settings + 5), "Fehler");  // ">Setze Dreikanal:1"
    std::vector<std::size_t> loggedAtBox;
    auto atBox = [&] { loggedAtBox.push_back(sim::commandLog().size()); };

    // One error box for each refusal, then the success box: two refused settings still end the
    // write with success.
    wxTEST_DIALOG(pcToPager(), ErrorBox(atBox), ErrorBox(atBox), SuccessBox());

    // Each box came right after its refused command and before the next one: at 84 and at 86
    // commands logged.
    EXPECT_EQ(loggedAtBox, (std::vector<std::size_t>{settings + 4, settings + 6}));
    EXPECT_EQ(tail(sim::commandLog(), settings),
              (std::vector<std::string>{">Setze Debug:001", ">Setze E_Vibration:009",
                                        ">Setze Modus_Fernloeschung:5", ">Setze Konfiguration:3",
                                        ">Setze Text_Fernloeschung:Alarm", ">Setze Dreikanal:1",
                                        ">Setze Text_Prefix1:Links 1", ">Setze Text_Prefix2:Rechts 2",
                                        ">Setze Adresstext:Pager:B"}));
    // The record keeps ThreeChannel 1 although the pager refused it.
    EXPECT_EQ(window.Config.ThreeChannel, 1);
    // No report from the refused settings was left unread on the link.
    EXPECT_FALSE(reportWaiting(window));
}

TEST_F(TransferTest, RefusedTextCommandStillDropsItsFurtherReport) {
    TelvanorFrm& window = connect(pagerWith("V1.3"));
    // The fifth settings write, Text_Fernloeschung, after 32 records and 16 group calls.
    const std::size_t textCommand = 32 + 16 + 4;
    sim::replaceReply(command(textCommand), "uebernommen");  // no "Setze Text_Fernloeschung"

    wxTEST_DIALOG(pcToPager(), ErrorBox());

    const std::vector<std::string>& log = sim::commandLog();
    // The write stops at the refused text command: 53 commands in all.
    ASSERT_EQ(log.size(), textCommand + 1);
    EXPECT_EQ(log.back(), ">Setze Text_Fernloeschung:Alarm");
    ASSERT_NE(window.Link.PagerDevice, nullptr);  // a refusal keeps the link
    // The pager's further report for the text command was read and dropped even though the command
    // was refused.
    EXPECT_FALSE(reportWaiting(window));
}

TEST_F(TransferTest, UnpluggedPagerFailsTheRestAndReconnectsLater) {
    TelvanorFrm& window = connect(pagerWith("V1.3"));
    // Yield 35 comes after records 0 to 31 and group calls 0 to 2.
    const int unplugAtYield = 32 + 3;  // before group call 3
    bool panelKeptDuringTransfer = false;
    {
        YieldWatcher watcher(window, [&](int yield) {
            // Waiting past the lock delay at yield 1 makes the panels grey, which the check at the
            // next yield after the unplug expects.
            if (yield == 1) outlastLockDelay(window);
            if (yield == unplugAtYield) sim::unplug();
            if (yield == unplugAtYield + 1) {
                panelKeptDuringTransfer = !window.WxPanelTischsender->IsEnabled() &&
                                          !window.WxButtonPcPager->IsEnabled() &&
                                          window.WxGaugeDaten->IsEnabled();
            }
        });
        wxTEST_DIALOG(pcToPager(), ErrorBox());
    }
    EXPECT_TRUE(panelKeptDuringTransfer);
    // 35 commands: 32 records and group calls 0 to 2; the rest fail without being sent.
    EXPECT_EQ(sim::commandLog().size(), 32u + 3u);
    EXPECT_EQ(window.Link.PagerDevice, nullptr);
    EXPECT_EQ(window.WxRadioButtonVerbindung->GetLabel(), "nicht verbunden");
    // The panel is back, its buttons stay as the lost link left them.
    EXPECT_TRUE(window.WxPanelDatenhandling->IsEnabled());
    EXPECT_FALSE(window.WxButtonPcPager->IsEnabled());
    EXPECT_TRUE(window.WxGaugeDaten->IsEnabled());

    sim::replug();
    // The connect timer reopens the pager once it is back; no closed handle was used in between.
    tickConnectTimer();
    EXPECT_NE(window.Link.PagerDevice, nullptr);
    EXPECT_EQ(window.WxRadioButtonVerbindung->GetLabel(), "Verbindung hergestellt");
    EXPECT_TRUE(window.WxButtonPcPager->IsEnabled());
    EXPECT_EQ(sim::invalidHandleCalls(), 0);
}

// The pager comes back while the write still runs: it is connected only once
// the write has ended, and gets none of the commands meant for the pager that
// went.
TEST_F(TransferTest, PagerBackInsideAWriteIsConnectedAfterIt) {
    TelvanorFrm& window = connect(pagerWith("V1.3"));
    const int unplugAtYield = 32 + 3;
    bool connectedInside = false;
    {
        YieldWatcher watcher(window, [&](int yield) {
            if (yield == 1) outlastLockDelay(window);
            // The pager goes at yield 35 and comes back at yield 36; from then on every yield runs
            // the connect timer, which must not open it.
            if (yield == unplugAtYield) sim::unplug();
            if (yield > unplugAtYield) {
                if (yield == unplugAtYield + 1) {
                    sim::replug();
                    // Clearing the log leaves only what the pager gets after it came back.
                    sim::clearLog();
                }
                tickConnectTimer();
                connectedInside |= window.Link.PagerDevice != nullptr;
            }
        });
        // The error box is still part of the write, so the connect timer must not open the pager
        // there either.
        wxTEST_DIALOG(pcToPager(), ErrorBox([&] {
                          tickConnectTimer();
                          connectedInside |= window.Link.PagerDevice != nullptr;
                      }));
    }
    EXPECT_FALSE(connectedInside);
    // Nothing of the write reached the pager that came back.
    EXPECT_EQ(sim::commandLog(), std::vector<std::string>{});
    // Once the write has ended, the same timer does connect, and the connect's own commands may
    // follow.
    tickConnectTimer();
    ASSERT_NE(window.Link.PagerDevice, nullptr);
    const std::vector<std::string>& log = sim::commandLog();
    EXPECT_FALSE(log.empty());
    for (const std::string& command : log) {
        // No group call or settings write from the ended write shows up among the connect's
        // commands.
        EXPECT_NE(command.rfind(">Se-Kueche:", 0), 0u) << command;
        EXPECT_NE(command.rfind(">Setze", 0), 0u) << command;
    }
}

TEST_F(TransferTest, WriteGaugeIsFullAtTheLastGroupCallAndZeroAfterTheBox) {
    TelvanorFrm& window = connect(pagerWith("Telvanor KR-A7 V2.4"));
    // 64 records plus 16 group calls; settings have no steps of their own.
    ASSERT_EQ(window.WxGaugeDaten->GetRange(), 80);
    std::vector<int> seen;
    int gaugeAtBox = -1;
    {
        YieldWatcher watcher(window, [&](int) { seen.push_back(window.WxGaugeDaten->GetValue()); });
        wxTEST_DIALOG(pcToPager(), ExpectBox("Erfolg", "Die Daten wurden erfolgreich übertragen.", [&] {
                          gaugeAtBox = window.WxGaugeDaten->GetValue();
                      }));
    }
    std::vector<int> expected;
    // 0 to 79 at the yields for records and group calls, then 80 at each of the six settings
    // writes.
    for (int step = 0; step < 80; ++step) expected.push_back(step);
    expected.insert(expected.end(), 6, 80);
    EXPECT_EQ(seen, expected);
    // The success box still shows a full gauge; it drops to 0 only after the box is closed.
    EXPECT_EQ(gaugeAtBox, 80);
    EXPECT_EQ(window.WxGaugeDaten->GetValue(), 0);
    EXPECT_FALSE(reportWaiting(window));
}

TEST_F(TransferTest, SecondClickDuringAWriteDoesNothing) {
    TelvanorFrm& window = connect(pagerWith("V1.3"));
    {
        YieldWatcher watcher(window, [&](int yield) {
            // A second write and a read, both clicked at yield 10 inside the running write, must
            // not start.
            if (yield == 10) {
                pcToPager();
                pagerToPc();
            }
        });
        wxTEST_DIALOG(pcToPager(), SuccessBox());
    }
    // Only the first write's 54 commands were sent.
    EXPECT_EQ(sim::commandLog().size(), 32u + 16u + 6u);
    EXPECT_FALSE(window.TransferOwnsLink());
}
