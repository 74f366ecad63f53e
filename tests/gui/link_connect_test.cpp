// Finding, opening and supervising the pager; detection and read-back.
#include "link_fixture.h"
#include "window/transfer/transfer_session.h"
#include "window_fixture.h"

namespace {

using Commands = std::vector<std::string>;

// The pager is plugged before the window exists, so the constructor connects at once. It sends
// only the version query ">@", which maps the baseline reply to profile 21. It defers the
// read-back to the query timer, armed as a 100 ms one-shot with QueryPending set to 1.
TEST_F(LinkFixture, StartWithPagerQueriesVersionThenRunsThePostConnectQuery) {
    sim::plug();
    build();

    EXPECT_EQ(sim::commandLog(), Commands{">@"});
    EXPECT_EQ(label(frame->WxRadioButtonVerbindung), "Verbindung hergestellt");
    EXPECT_TRUE(frame->WxRadioButtonVerbindung->GetValue());
    EXPECT_EQ(frame->Config.FirmwareIndex, 21);
    EXPECT_FALSE(frame->WxTimerVerbinden->IsRunning());
    EXPECT_TRUE(frame->WxTimerAbfrage->IsRunning());
    EXPECT_EQ(frame->WxTimerAbfrage->GetInterval(), 100);
    EXPECT_TRUE(frame->WxTimerAbfrage->IsOneShot());
    EXPECT_EQ(frame->Link.QueryPending, 1);
    // The data buttons wait for the post-connect query.
    expectDataButtonsEnabled(false);
    EXPECT_EQ(logText(frame->WxRichTextTX), "");  // construction clears the logs

    // A query tick runs the deferred work. It sends ">@" again, then the read-back, then ">Setze
    // Repeatertest:1". It clears QueryPending and re-arms the query timer as a 5000 ms one-shot.
    queryTick();

    // The first ">@" comes from construction and the second from the query tick. The command log
    // is not cleared between them, so both appear.
    EXPECT_EQ(sim::commandLog(), concat({{">@", ">@"}, readBackCommands(), {">Setze Repeatertest:1"}}));
    expectDataButtonsEnabled(true);
    EXPECT_EQ(frame->Link.QueryPending, 0);
    EXPECT_TRUE(frame->WxTimerAbfrage->IsRunning());
    EXPECT_EQ(frame->WxTimerAbfrage->GetInterval(), 5000);
    EXPECT_TRUE(frame->WxTimerAbfrage->IsOneShot());
    // Once the post-connect query has run, the data-handling panel is visible and the repeater
    // panel is hidden.
    EXPECT_TRUE(frame->WxPanelDatenhandling->IsShown());
    EXPECT_FALSE(frame->WxPanelRepeater->IsShown());
}

// Without a pager, construction leaves the unconnected state with the connect timer repeating. The
// page buttons for 33..48 and 49..64 stay hidden.
TEST_F(LinkFixture, StartWithoutPagerThenPlugItIn) {
    build();

    expectUnconnected();
    EXPECT_FALSE(frame->WxRadioButton33B48->IsShown());
    EXPECT_FALSE(frame->WxRadioButton49B64->IsShown());
    expectDataButtonsEnabled(false);

    // A connect tick that finds no device leaves PagerDevice null and keeps the connect timer
    // running, so the next tick tries again.
    connectTick();  // still nothing there
    EXPECT_EQ(frame->Link.PagerDevice, nullptr);
    EXPECT_TRUE(frame->WxTimerVerbinden->IsRunning());

    // Connecting through the connect timer runs the read-back straight away, unlike a connect at
    // construction. The log therefore holds a single ">@" followed directly by the read-back, yet
    // the query timer is still armed at 100 ms.
    sim::plug();
    connectTick();

    EXPECT_EQ(sim::commandLog(), concat({{">@"}, readBackCommands()}));
    EXPECT_EQ(label(frame->WxRadioButtonVerbindung), "Verbindung hergestellt");
    EXPECT_FALSE(frame->WxTimerVerbinden->IsRunning());
    expectDataButtonsEnabled(true);
    EXPECT_TRUE(frame->WxGaugeDaten->IsEnabled());
    for (wxWindow* control : {static_cast<wxWindow*>(frame->WxCheckBoxBatteriespannung),
                              static_cast<wxWindow*>(frame->WxCheckBoxFernloeschung),
                              static_cast<wxWindow*>(frame->WxEditPagername),
                              static_cast<wxWindow*>(frame->WxEditFernloeschtext)})
        EXPECT_TRUE(control->IsEnabled()) << control->GetName();
    EXPECT_TRUE(frame->WxTimerAbfrage->IsRunning());
    EXPECT_EQ(frame->WxTimerAbfrage->GetInterval(), 100);

    // Clearing the log isolates the query tick. The tick repeats ">@" and the whole read-back,
    // then sends the repeater test command.
    sim::clearLog();
    queryTick();
    EXPECT_EQ(sim::commandLog(), concat({{">@"}, readBackCommands(), {">Setze Repeatertest:1"}}));
}

// A link check with nothing waiting keeps the device open. A waiting report is read and discarded,
// not kept as a learn report, because learn mode is off here.
TEST_F(LinkFixture, UnplugWhileIdleDisconnectsAtTheNextLinkCheckAndReplugReconnects) {
    sim::plug();
    build();
    queryTick();
    linkCheckTick();  // nothing waiting: the link stays
    ASSERT_NE(frame->Link.PagerDevice, nullptr);

    // A late report waiting at the check is dropped; the link stays up.
    sim::queueReport("spaeter Bericht");
    linkCheckTick();
    ASSERT_NE(frame->Link.PagerDevice, nullptr);
    EXPECT_FALSE(frame->Link.PendingLearnReport.has_value());

    // After the unplug, the next link check closes the device exactly once and returns the window
    // to the unconnected state. The gauge stays enabled and RecordCount keeps the 64 set by the
    // profile.
    sim::unplug();
    linkCheckTick();

    expectUnconnected();
    EXPECT_EQ(sim::counters().closes, 1);
    EXPECT_TRUE(frame->WxGaugeDaten->IsEnabled());
    expectDataButtonsEnabled(false);
    // The profile's buzzer check box stays hidden, and the record is kept.
    EXPECT_FALSE(frame->WxCheckBoxSummer->IsShown());
    EXPECT_EQ(frame->Config.RecordCount, 64u);

    // With no device open, a link check makes no read call at all, so the reads counter must stay
    // where it was.
    const int readsWhileDown = sim::counters().reads;
    linkCheckTick();  // no device: no call
    EXPECT_EQ(sim::counters().reads, readsWhileDown);

    sim::clearLog();
    // replug makes the same pager available again. The connect tick opens it a second time (opens
    // == 2) and sends the version query and read-back; the repeater test waits for the next query
    // tick.
    sim::replug();
    connectTick();
    EXPECT_EQ(sim::commandLog(), concat({{">@"}, readBackCommands()}));
    EXPECT_EQ(label(frame->WxRadioButtonVerbindung), "Verbindung hergestellt");
    EXPECT_EQ(sim::counters().opens, 2);
}

// While ExchangeBusy is nonzero, the link check does not read the device. The flag is reset right
// after the tick so the window is left idle.
TEST_F(LinkFixture, LinkCheckLeavesTheDeviceAloneDuringAnExchange) {
    sim::plug();
    build();
    const int reads = sim::counters().reads;
    frame->Link.ExchangeBusy = 1;
    linkCheckTick();
    frame->Link.ExchangeBusy = 0;
    EXPECT_EQ(sim::counters().reads, reads);
}

// Two pagers are plugged: index 0 with the baseline reply and index 1 with a reply that would
// select profile 33. Only index 0 receives ">@" and is opened, so FirmwareIndex stays at the first
// pager's 21.
TEST_F(LinkFixture, TwoPagersOnlyTheFirstIsOpened) {
    sim::plug();
    sim::PagerState second = sim::baseline();
    second.versionReply = "KR-B7 V2.3";
    sim::plug(second);
    build();

    EXPECT_EQ(sim::commandLog(0), Commands{">@"});
    EXPECT_TRUE(sim::commandLog(1).empty());
    EXPECT_EQ(sim::counters(1).opens, 0);
    EXPECT_EQ(frame->Config.FirmwareIndex, 21);
}

// A close requested inside a TransferSession only marks the window as closing. While that mark is
// set, the connect tick opens nothing, SendCommand fails without restarting the connect timer, and
// ReportTransferError shows no box.
TEST_F(LinkFixture, ClosingWindowLooksForNoPager) {
    build();
    {
        // Closed inside a transfer's yield: the window lives on until the
        // transfer ends.
        TransferSession transfer(*frame, 0);
        frame->Close(true);
        ASSERT_TRUE(frame->ClosePending());
        sim::plug();

        connectTick();
        EXPECT_EQ(frame->Link.PagerDevice, nullptr);
        EXPECT_EQ(sim::counters().opens, 0);

        EXPECT_FALSE(frame->SendCommand(">List Debug"));
        EXPECT_FALSE(frame->WxTimerVerbinden->IsRunning());
        frame->ReportTransferError();  // shows nothing: an unexpected box fails the test
    }
    // frame is nulled after the idle pass deletes the window, so TearDown does not close it a
    // second time.
    wxTheApp->ProcessIdle();  // deletes the window
    frame = nullptr;
}

// ---- firmware profiles ----

struct ProfileCase {
    // The answer the simulated pager gives to ">@"; it alone picks the profile.
    const char* versionReply;
    int firmwareIndex;
    // Expected Config.RecordCount after the connect: 32 for profiles 0 to 2, 64 for the rest.
    unsigned recordCount;
    int textLength;
    // Expected range of WxGaugeDaten, which follows the record count: 48 with 32 records, 80 with
    // 64.
    int gaugeRange;
    bool leds;           // shown and enabled
    bool stayOn;         // shown and enabled (hidden since construction otherwise)
    bool buzzerBox;      // shown
    bool buzzerChoice;   // shown
    bool upperPages;     // page buttons 33..48 and 49..64 shown
    bool threeChannel;   // three-channel group shown, its settings read
};

// Each ProfileCase row drives one fresh window through one connect.
class ProfileTest : public LinkFixture, public ::testing::WithParamInterface<ProfileCase> {};

// The window is built before the pager is plugged, so the profile is applied on the connect-timer
// path. That path runs the read-back at once, with the three-channel commands only when the row
// expects them.
TEST_P(ProfileTest, ConnectAppliesTheModelProfile) {
    const ProfileCase& c = GetParam();
    build();
    sim::PagerState pager = sim::baseline();
    pager.versionReply = c.versionReply;
    sim::plug(pager);
    connectTick();

    EXPECT_EQ(sim::commandLog(), concat({{">@"}, readBackCommands(c.threeChannel)}));
    EXPECT_EQ(frame->Config.FirmwareIndex, c.firmwareIndex);
    EXPECT_EQ(frame->Config.RecordCount, c.recordCount);
    EXPECT_EQ(frame->Config.TextLength, c.textLength);
    EXPECT_EQ(frame->WxGaugeDaten->GetRange(), c.gaugeRange);
    EXPECT_EQ(frame->WxCheckBoxLEDS->IsShown(), c.leds);
    EXPECT_EQ(frame->WxCheckBoxLEDS->IsEnabled(), c.leds);
    // The charge and vibration check boxes are shown for every profile except index 0.
    EXPECT_TRUE(frame->WxCheckBoxLadeEmpfang->IsShown() == (c.firmwareIndex != 0));
    EXPECT_TRUE(frame->WxCheckBoxVibrationsmotor->IsShown() == (c.firmwareIndex != 0));
    EXPECT_EQ(frame->WxCheckBoxAnbleiben->IsShown(), c.stayOn);
    EXPECT_EQ(frame->WxCheckBoxAnbleiben->IsEnabled(), c.stayOn);
    // The group-mode check box is hidden right after connect in every profile.
    EXPECT_FALSE(frame->WxCheckBoxGruppenmodus->IsShown());
    EXPECT_EQ(frame->WxCheckBoxSummer->IsShown(), c.buzzerBox);
    EXPECT_EQ(frame->WxChoiceSummer->IsShown(), c.buzzerChoice);
    EXPECT_EQ(frame->WxRadioButton33B48->IsShown(), c.upperPages);
    EXPECT_EQ(frame->WxRadioButton49B64->IsShown(), c.upperPages);
    EXPECT_EQ(frame->WxPanelDK->IsShown(), c.threeChannel);
    EXPECT_EQ(frame->WxCheckBoxDK->IsShown(), c.threeChannel);
    EXPECT_EQ(frame->WxEditPre1->IsShown(), c.threeChannel);
    EXPECT_EQ(frame->WxStaticTextDKR->IsShown(), c.threeChannel);
}

// Trace of two rows: "KR-A7 V2.3" gives 23 with three-channel settings, while "KR-A7 V2.4" gives
// 21 without them. "KR-B7 V2.0" gets the same row as "V1.0": index 0, 32 records, text 18, gauge
// 48. Only index 0 uses text length 18.
INSTANTIATE_TEST_SUITE_P(
    Firmware, ProfileTest,
    ::testing::Values(
        //           reply          idx rec txt rng  leds   stayOn buzBox buzCh  pages  3ch
        ProfileCase{"V1.0",           0, 32, 18, 48, false, false, true,  false, false, false},
        ProfileCase{"Version V1.2",   1, 32, 26, 48, true,  false, true,  false, false, false},
        ProfileCase{"KR-A7 V1.3",     2, 32, 26, 48, true,  true,  true,  false, false, false},
        ProfileCase{"KR-A7 V2.0",    20, 64, 26, 80, true,  true,  false, true,  true,  false},
        ProfileCase{"KR-A7 V2.4",    21, 64, 26, 80, true,  true,  false, true,  true,  false},
        ProfileCase{"KR-A7 V2.3",    23, 64, 26, 80, true,  true,  false, true,  true,  true},
        ProfileCase{"KR-B6 V2.0",    30, 64, 26, 80, false, true,  false, false, true,  false},
        ProfileCase{"KR-B7 V2.6",    31, 64, 26, 80, false, true,  false, false, true,  false},
        ProfileCase{"KR-B7 V2.3",    33, 64, 26, 80, false, true,  false, false, true,  true},
        ProfileCase{"KR-B7 V2.0",     0, 32, 18, 48, false, false, true,  false, false, false}),
    [](const ::testing::TestParamInfo<ProfileCase>& info) {
        // Index 0 appears in two rows, so the row position is appended to keep each generated test
        // name unique.
        return "Index" + std::to_string(info.param.firmwareIndex) + "_" + std::to_string(info.index);
    });

// The test starts on a 64-record profile with page 49..64 selected, then reruns detection after an
// unplug. The failed version write falls back to profile 0: 32 records, text 18, gauge 48. The
// upper page button is hidden but keeps its value, and the link is dropped.
TEST_F(LinkFixture, FailedVersionQueryFallsBackToProfileZero) {
    sim::PagerState pager = sim::baseline();
    pager.versionReply = "KR-B7 V2.4";
    sim::plug(pager);
    build();
    queryTick();
    frame->WxRadioButton49B64->SetValue(true);
    ASSERT_EQ(frame->Config.RecordCount, 64u);

    sim::unplug();
    frame->DetectFirmware();  // the version query fails: its write finds the pager gone

    EXPECT_EQ(frame->Config.FirmwareIndex, 0);
    EXPECT_EQ(frame->Config.RecordCount, 32u);
    EXPECT_EQ(frame->Config.TextLength, 18);
    EXPECT_EQ(frame->WxGaugeDaten->GetRange(), 48);
    EXPECT_FALSE(frame->WxRadioButton49B64->IsShown());
    EXPECT_TRUE(frame->WxRadioButton49B64->GetValue());  // the page shown stays
    expectUnconnected();
}

// ---- read-back ----

TEST_F(LinkFixture, ReadBackSetsRecordAndControlsWithoutSendingAnything) {
    // An EventSpy attached before the connect records which handlers run. The read-back must set
    // every control without triggering any of their event handlers.
    build();
    sim::PagerState pager = sim::baseline();
    pager.versionReply = "KR-A7 V2.3";  // three-channel
    // Mode 6 is binary 110. Bit value 4 is set, giving RemoteEraseFlag4 = 1; bit 0 is clear, so
    // FLSenden is off; bit 1 is set, so FLEmpfangen is on.
    pager.remoteEraseMode = 6;
    pager.remoteEraseText = "Alles l\xF6schen";
    pager.threeChannel = 1;
    pager.prefixLeft = "Links:T\xFCr";
    pager.prefixRight = "rechts";
    pager.pagerName = "Pager:B";
    pager.batteryDisplay = 1;
    pager.signalBits = 15;
    pager.configBits = 6;
    sim::plug(pager);

    EventSpy spy(*frame);
    connectTick();

    EXPECT_TRUE(spy.handledKinds().empty()) << "a control set by the read-back raised an event";
    EXPECT_EQ(sim::commandLog(), concat({{">@"}, readBackCommands(true)}));

    // The record takes each value from the reply text after the key's colon, for example PagerName
    // "Pager:B" from "Pager:B".
    const ConfigRecord& config = frame->Config;
    EXPECT_EQ(config.RemoteEraseFlag4, 1);
    EXPECT_EQ(config.RemoteEraseText, "Alles l\xF6schen");
    EXPECT_EQ(config.ThreeChannel, 1);
    EXPECT_EQ(config.PrefixLeft, "Links:T\xFCr");  // a colon inside the text belongs to it
    EXPECT_EQ(config.PagerName, "Pager:B");
    EXPECT_EQ(config.SignalBits, 15);
    EXPECT_EQ(config.ConfigBits, 6);

    EXPECT_TRUE(frame->WxCheckBoxFernloeschung->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxFLSenden->GetValue());  // "empfangen", bit 0
    EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->GetValue());  // "aussenden", bit 1
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->IsShown());
    EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->IsShown());
    EXPECT_TRUE(frame->WxCheckBoxDK->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxBatteriespannung->GetValue());
    // signalBits 15 carries both the loud and the quiet bit, which leaves the buzzer choice at
    // selection 0.
    EXPECT_EQ(frame->WxChoiceSummer->GetSelection(), 0);  // loud wins over quiet
    EXPECT_TRUE(frame->WxCheckBoxVibrationsmotor->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxLEDS->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxLadeEmpfang->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxAnbleiben->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxGruppenmodus->GetValue());
    // The texts reach their fields through RecordsToControls.
    EXPECT_EQ(FromWx(frame->WxEditFernloeschtext->GetValue()), "Alles l\xF6schen");
    EXPECT_EQ(FromWx(frame->WxEditPagername->GetValue()), "Pager:B");
    EXPECT_EQ(FromWx(frame->WxEditPre1->GetValue()), "Links:T\xFCr");
    EXPECT_NE(logText(frame->WxRichTextRX).find("Pager Parameter"), std::string::npos);
}

// With reply "V1.3", the read-back puts the buzzer state into the check box, not the choice. The
// box is ticked beforehand, so its being cleared shows that signalBits 8 was applied.
TEST_F(LinkFixture, ReadBackOfVersionOnlyFirmwareUsesTheBuzzerCheckBox) {
    build();
    sim::PagerState pager = sim::baseline();
    pager.versionReply = "V1.3";
    pager.signalBits = 8;  // quiet only: not the loud bit the check box shows
    pager.remoteEraseMode = 0;
    sim::plug(pager);
    frame->WxCheckBoxSummer->SetValue(true);
    connectTick();

    EXPECT_FALSE(frame->WxCheckBoxSummer->GetValue());
    EXPECT_EQ(frame->WxChoiceSummer->GetSelection(), 2);  // untouched
    // Erase mode 0 leaves the remote-erase box off, and its send box stays hidden.
    EXPECT_FALSE(frame->WxCheckBoxFernloeschung->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxFLSenden->IsShown());
}

// build with the pager plugged sends only ">@", so the query tick's commands start at first.
// Counting through them: first is ">@", first+1 is Modus_Fernloeschung, first+2 is
// Text_Fernloeschung, first+3 is Adresstext, first+4 is Debug and first+5 is E_Vibration.
TEST_F(LinkFixture, ReadBackItemFailuresGiveOneBoxAndKeepTheOldValues) {
    sim::PagerState pager = sim::baseline();
    pager.pagerName = "Neu";
    pager.remoteEraseText = "vom Pager";
    pager.signalBits = 5;
    sim::plug(pager);
    build();
    const std::size_t first = sim::commandCount();  // the query's ">@" is next
    // Items 2 (text without its key) and 5 (E_Vibration whose third character
    // after the colon is the line feed) fail; the rest goes on.
    sim::replaceReply(first + 2, "Unbekannter Befehl");
    sim::replaceReply(first + 5, "E_Vibration:7\r\n");
    // The pager holds 5 and the record holds 3, so a record still at 3 proves the failed
    // E_Vibration item wrote nothing.
    frame->Config.SignalBits = 3;

    // Two items fail, yet the dialog test expects exactly one modal message box during the tick,
    // dismissed with OK.
    wxTEST_DIALOG(queryTick(),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("read-back error box"));

    // The tick still sends everything: ">@", the six default read-back commands and the repeater
    // test, so the log length is first + 8.
    EXPECT_EQ(sim::commandLog().size(), first + 1 + readBackCommands().size() + 1);
    // The erase text keeps the value it had before the tick rather than the pager's "vom Pager".
    // Adresstext, which did not fail, still takes "Neu".
    EXPECT_EQ(frame->Config.RemoteEraseText, "  Fernl\xF6schung  ");
    EXPECT_EQ(frame->Config.SignalBits, 3);
    EXPECT_EQ(frame->Config.PagerName, "Neu");
    EXPECT_NE(frame->Link.PagerDevice, nullptr);
}

// Each 50-character value is cut to its own limit: 45 for the pager name, 37 for the erase text
// and 43 for the left prefix.
TEST_F(LinkFixture, OverlongTextValuesAreCutToTheirLimits) {
    sim::PagerState pager = sim::baseline();
    pager.versionReply = "KR-B7 V2.3";
    pager.pagerName = std::string(50, 'N');
    pager.remoteEraseText = std::string(50, 'F');
    pager.prefixLeft = std::string(50, 'L');
    sim::plug(pager);
    build();
    queryTick();

    EXPECT_EQ(frame->Config.PagerName, std::string(45, 'N'));
    EXPECT_EQ(frame->Config.RemoteEraseText, std::string(37, 'F'));
    EXPECT_EQ(frame->Config.PrefixLeft, std::string(43, 'L'));
}

// With AutoUpdate at 0, ReadDirectSettings returns before any exchange, so neither the command log
// nor the two log views gain anything.
TEST_F(LinkFixture, AutoUpdateOffReadsNothing) {
    sim::plug();
    build();
    frame->Config.AutoUpdate = 0;
    sim::clearLog();
    frame->ReadDirectSettings();
    EXPECT_TRUE(sim::commandLog().empty());
    EXPECT_EQ(logText(frame->WxRichTextTX), "");
    EXPECT_EQ(logText(frame->WxRichTextRX), "");
}

}  // namespace
