// The direct settings and the bootloader button against the simulated pager:
// the commands on the wire, the mirrors in the record, the failure paths.
#include <string>
#include <vector>

#include "expect_box.h"
#include "pager_window_fixture.h"
#include "window/transfer/transfer_session.h"

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kModelFirmware = "Telvanor KR-A7 V2.4";        // buzzer choice
constexpr const char* kThreeChannelFirmware = "Telvanor KR-A7 V2.3"; // three-channel group
constexpr const char* kVersionOnlyFirmware = "V1.3";                 // buzzer check box

class DirectSettings : public PagerWindowTest {
protected:
    // Opens the window on the baseline simulated pager, changing only its version reply, so the
    // firmware alone decides which direct-setting controls a test can drive; without an argument
    // it uses the firmware with the buzzer choice.
    void start(const std::string& firmware = kModelFirmware) {
        sim::PagerState pager = sim::baseline();
        pager.versionReply = firmware;
        openWith(pager);
    }

    // What the user's click does: the box toggles, then its event goes through
    // the window's event table.
    void clickBox(wxCheckBox* box, bool ticked) {
        // The value is set before the event because a handler may read the box itself rather than
        // the event; SetValue alone raises no event, as SettingControlsFromCodeSendsNothing relies
        // on.
        box->SetValue(ticked);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(ticked);
        box->GetEventHandler()->ProcessEvent(event);
    }
    // As the toolkit does it: the selection changes without SetSelection,
    // which stands for the program's own changes.
    void choose(wxChoice* choice, int selection) {
        // The qualified call runs wxChoice's own version directly and skips any override in the
        // control's actual class, so the selection changes as a user's would before the event is
        // processed.
        choice->wxChoice::SetSelection(selection);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(selection);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    // Goes through the button's event handler, so the window's event table routes the click; some
    // tests below call handlers directly instead.
    void pressBootloader() {
        wxCommandEvent event(wxEVT_BUTTON, frame->WxButtonBootloader->GetId());
        event.SetEventObject(frame->WxButtonBootloader);
        frame->WxButtonBootloader->GetEventHandler()->ProcessEvent(event);
    }
};

// One user action on a direct-setting control: a check box ticked or unticked,
// or a selection of the buzzer choice when box is null.
struct Action {
    // Pointer to a member of the window, dereferenced on each fresh frame by the loop below; null
    // selects WxChoiceSummer.
    wxCheckBox* TelvanorFrm::*box;
    // Nonzero means ticked for a box; for the choice it is the selection index.
    int value;
};

// One scenario: the starting mirrors, the clicks, the exact command log expected, and the mirrors
// expected afterwards.
struct SettingCase {
    const char* name;
    const char* firmware;
    uint8_t signalBits, configBits;
    // Each remote-erase command carries 4 more when this is 1, as the cases show: 3 becomes 7, 2
    // becomes 6, 0 becomes 4.
    int remoteEraseFlag4;
    std::vector<Action> actions;
    Strings commands;
    uint8_t signalBitsAfter, configBitsAfter;
};

// E_Vibration commands carry the whole signal mirror in decimal, padded to three digits. Example
// "LEDs on and off": 0x09 with LEDs ticked gives 0x0D = 13, so ":013"; unticked gives back ":009".
// Konfiguration values go unpadded.
TEST_F(DirectSettings, EachControlSendsItsCommandFromTheMirror) {
    using F = TelvanorFrm;
    const SettingCase cases[] = {
        {"vibration on", kModelFirmware, 0x02, 0, 0, {{&F::WxCheckBoxVibrationsmotor, 1}},
         {">Setze E_Vibration:003"}, 0x03, 0},
        {"buzzer quiet, then off", kModelFirmware, 0x07, 0, 0, {{nullptr, 1}, {nullptr, 2}},
         {">Setze E_Vibration:013", ">Setze E_Vibration:005"}, 0x05, 0},
        {"buzzer loud", kModelFirmware, 0x09, 0, 0, {{nullptr, 0}}, {">Setze E_Vibration:003"}, 0x03, 0},
        {"LEDs on and off", kModelFirmware, 0x09, 0, 0,
         {{&F::WxCheckBoxLEDS, 1}, {&F::WxCheckBoxLEDS, 0}},
         {">Setze E_Vibration:013", ">Setze E_Vibration:009"}, 0x09, 0},
        {"buzzer check box", kVersionOnlyFirmware, 0x05, 0, 0, {{&F::WxCheckBoxSummer, 1}},
         {">Setze E_Vibration:007"}, 0x07, 0},
        {"stay on off", kModelFirmware, 0, 3, 0, {{&F::WxCheckBoxAnbleiben, 0}},
         {">Setze Konfiguration:1"}, 0, 1},
        {"charging reception and group mode", kModelFirmware, 0, 2, 0,
         {{&F::WxCheckBoxLadeEmpfang, 1}, {&F::WxCheckBoxGruppenmodus, 1}},
         {">Setze Konfiguration:3", ">Setze Konfiguration:7"}, 0, 7},
        {"battery display", kModelFirmware, 0x05, 0, 0,
         {{&F::WxCheckBoxBatteriespannung, 1}, {&F::WxCheckBoxBatteriespannung, 0}},
         {">Setze Debug:001", ">Setze Debug:000"}, 0x05, 0},
        {"group calls as table calls", kModelFirmware, 0, 0, 0,
         {{&F::WxCheckBoxGRTS, 1}, {&F::WxCheckBoxGRTS, 0}},
         {">Setze GRTS:001", ">Setze GRTS:000"}, 0, 0},
        {"three-channel transmitter", kThreeChannelFirmware, 0, 0, 0,
         {{&F::WxCheckBoxDK, 1}, {&F::WxCheckBoxDK, 0}},
         {">Setze Dreikanal:001", ">Setze Dreikanal:000"}, 0, 0},
        {"remote erase on with the flag", kModelFirmware, 0, 0, 1,
         {{&F::WxCheckBoxFernloeschung, 1}}, {">Setze Modus_Fernloeschung:7"}, 0, 0},
        // "empfangen" is WxCheckBoxFLSenden (bit 0), "aussenden" WxCheckBoxFLEmpfangen (bit 1).
        {"down to aussenden, then nothing", kModelFirmware, 0, 0, 0,
         {{&F::WxCheckBoxFernloeschung, 1}, {&F::WxCheckBoxFLSenden, 0}, {&F::WxCheckBoxFLEmpfangen, 0}},
         {">Setze Modus_Fernloeschung:3", ">Setze Modus_Fernloeschung:2", ">Setze Modus_Fernloeschung:0"},
         0, 0},
        {"the same with the flag", kModelFirmware, 0, 0, 1,
         {{&F::WxCheckBoxFernloeschung, 1}, {&F::WxCheckBoxFLSenden, 0}, {&F::WxCheckBoxFLEmpfangen, 0}},
         {">Setze Modus_Fernloeschung:7", ">Setze Modus_Fernloeschung:6", ">Setze Modus_Fernloeschung:4"},
         0, 0},
        {"down to empfangen, then nothing", kModelFirmware, 0, 0, 0,
         {{&F::WxCheckBoxFernloeschung, 1}, {&F::WxCheckBoxFLEmpfangen, 0}, {&F::WxCheckBoxFLSenden, 0}},
         {">Setze Modus_Fernloeschung:3", ">Setze Modus_Fernloeschung:1", ">Setze Modus_Fernloeschung:0"},
         0, 0},
    };
    // Each case opens and closes its own window; the log is compared exactly, so it must hold that
    // case's commands and nothing more.
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.firmware);
        // The mirrors are overwritten after opening and before any click. A command is therefore
        // built from these values, not from what the window read at start: for "vibration on",
        // 0x02 with bit 0x01 added is 3, sent as ":003".
        frame->Config.SignalBits = c.signalBits;
        frame->Config.ConfigBits = c.configBits;
        frame->Config.RemoteEraseFlag4 = c.remoteEraseFlag4;
        for (const Action& action : c.actions) {
            // With the buzzer choice, 0 sets 0x02 and clears 0x08, 1 does the reverse, and 2
            // clears both. For example, 0x07 becomes 13 and then 5.
            if (action.box)
                clickBox(frame->*action.box, action.value != 0);
            else
                choose(frame->WxChoiceSummer, action.value);
        }
        EXPECT_EQ(sim::commandLog(), c.commands);
        EXPECT_EQ(frame->Config.SignalBits, c.signalBitsAfter);
        EXPECT_EQ(frame->Config.ConfigBits, c.configBitsAfter);
        // Successful exchanges leave the link open.
        EXPECT_NE(frame->Link.PagerDevice, nullptr);
        closeFrame();
    }
}

TEST_F(DirectSettings, ThreeChannelMirrorFollowsTheBox) {
    start(kThreeChannelFirmware);
    // A tick updates both the record's mirror and the simulated pager.
    clickBox(frame->WxCheckBoxDK, true);
    EXPECT_EQ(frame->Config.ThreeChannel, 1);
    EXPECT_EQ(sim::state().threeChannel, 1);
    clickBox(frame->WxCheckBoxDK, false);
    EXPECT_EQ(frame->Config.ThreeChannel, 0);
}

TEST_F(DirectSettings, RemoteEraseGroupShowsAndHidesTheSubBoxes) {
    start();
    // Both sub-boxes are cleared without events, so the ticks checked at 149 can only come from
    // ticking the main box.
    frame->WxCheckBoxFLSenden->SetValue(false);
    frame->WxCheckBoxFLEmpfangen->SetValue(false);

    clickBox(frame->WxCheckBoxFernloeschung, true);
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->IsShown());
    EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->IsShown());
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->GetValue());

    // Off with only "empfangen" ticked: both vanish and keep their ticks.
    clickBox(frame->WxCheckBoxFLEmpfangen, false);
    // Unticking the main box sends mode 0 but leaves the sub-boxes' ticks as they were; they are
    // only hidden.
    clickBox(frame->WxCheckBoxFernloeschung, false);
    EXPECT_FALSE(frame->WxCheckBoxFLSenden->IsShown());
    EXPECT_FALSE(frame->WxCheckBoxFLEmpfangen->IsShown());
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxFLEmpfangen->GetValue());

    // On again ticks both.
    clickBox(frame->WxCheckBoxFernloeschung, true);
    EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->GetValue());

    // Unticking the last sub-box closes the group without the main box's handler.
    clickBox(frame->WxCheckBoxFLSenden, false);
    clickBox(frame->WxCheckBoxFLEmpfangen, false);
    EXPECT_FALSE(frame->WxCheckBoxFernloeschung->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxFLSenden->IsShown());
    EXPECT_FALSE(frame->WxCheckBoxFLEmpfangen->IsShown());

    // Trace: main on gives 3, "empfangen" off gives 1, main off gives 0, main on gives 3 again,
    // FLSenden off gives 2, FLEmpfangen off gives 0.
    EXPECT_EQ(sim::commandLog(),
              (Strings{">Setze Modus_Fernloeschung:3", ">Setze Modus_Fernloeschung:1",
                       ">Setze Modus_Fernloeschung:0", ">Setze Modus_Fernloeschung:3",
                       ">Setze Modus_Fernloeschung:2", ">Setze Modus_Fernloeschung:0"}));
    EXPECT_EQ(sim::state().remoteEraseMode, 0);
}

TEST_F(DirectSettings, RefusedReplyShowsTheBoxAndKeepsTheNewState) {
    start();
    frame->Config.SignalBits = 0x04;
    // Replaces the pager's reply to the command whose index equals the current count, so only the
    // vibration command below is refused.
    sim::replaceReply(sim::commandCount(), "E_Vibration: Fehler");
    // wxTEST_DIALOG fails unless this error box opens during the click; ExpectBox answers it OK.
    wxTEST_DIALOG(clickBox(frame->WxCheckBoxVibrationsmotor, true),
                  ErrorBox());
    EXPECT_EQ(sim::commandLog(), Strings{">Setze E_Vibration:005"});
    // The refusal is reported, but the mirror keeps 0x04 | 0x01 = 0x05 and the box stays ticked.
    EXPECT_EQ(frame->Config.SignalBits, 0x05);
    EXPECT_TRUE(frame->WxCheckBoxVibrationsmotor->GetValue());
    // A refused setting is not a lost link: the device stays open, the label still says connected
    // and no search starts.
    EXPECT_NE(frame->Link.PagerDevice, nullptr);
    EXPECT_EQ(frame->WxRadioButtonVerbindung->GetLabel(), wxT("Verbindung hergestellt"));
    EXPECT_FALSE(frame->WxTimerVerbinden->IsRunning());
}

// The Konfiguration commands count as done by that word alone.
TEST_F(DirectSettings, ConfigurationReplyNeedsOnlyItsKey) {
    start();
    // A reply that is just "Konfiguration:1" counts as accepted.
    sim::replaceReply(sim::commandCount(), "Konfiguration:1");
    clickBox(frame->WxCheckBoxLadeEmpfang, true);
    // "Setze uebernommen" lacks the key word, so this reply to the next click is treated as a
    // failure and raises the box.
    sim::replaceReply(sim::commandCount(), "Setze uebernommen");
    wxTEST_DIALOG(clickBox(frame->WxCheckBoxLadeEmpfang, false),
                  ErrorBox());
    EXPECT_EQ(sim::commandLog(), (Strings{">Setze Konfiguration:1", ">Setze Konfiguration:0"}));
}

TEST_F(DirectSettings, NoPagerShowsTheBoxAndRestartsTheSearch) {
    start();
    // The pager vanishes, so the next exchange fails at the device and not at its reply.
    sim::unplug();
    wxTEST_DIALOG(clickBox(frame->WxCheckBoxGRTS, true),
                  ErrorBox());
    // The failure drops the device, leaves the box ticked and starts the search timer.
    EXPECT_EQ(frame->Link.PagerDevice, nullptr);
    EXPECT_TRUE(frame->WxCheckBoxGRTS->GetValue());
    EXPECT_TRUE(frame->WxTimerVerbinden->IsRunning());
    EXPECT_EQ(frame->WxRadioButtonVerbindung->GetLabel(), wxT("nicht verbunden"));
    // No call was made on a handle already closed.
    EXPECT_EQ(sim::invalidHandleCalls(), 0);

    // With the device gone the next click fails at once, again with the box.
    frame->Config.SignalBits = 0;
    wxTEST_DIALOG(clickBox(frame->WxCheckBoxLEDS, true),
                  ErrorBox());
    EXPECT_EQ(frame->Config.SignalBits, 0x04);
    // An empty log means neither failed click left a command behind.
    EXPECT_TRUE(sim::commandLog().empty());
}

// Values set from code raise no event, so showing what the pager holds never
// sends anything back.
TEST_F(DirectSettings, SettingControlsFromCodeSendsNothing) {
    start(kThreeChannelFirmware);
    for (wxCheckBox* box :
         {frame->WxCheckBoxBatteriespannung, frame->WxCheckBoxSummer, frame->WxCheckBoxVibrationsmotor,
          frame->WxCheckBoxLEDS, frame->WxCheckBoxLadeEmpfang, frame->WxCheckBoxAnbleiben,
          frame->WxCheckBoxGruppenmodus, frame->WxCheckBoxFernloeschung, frame->WxCheckBoxFLSenden,
          frame->WxCheckBoxFLEmpfangen, frame->WxCheckBoxGRTS, frame->WxCheckBoxDK,
          frame->WxCheckBoxAutoUpdate})
        box->SetValue(!box->GetValue());
    for (int selection : {0, 1, 2}) frame->WxChoiceSummer->SetSelection(selection);
    // Flushes any queued events as well, so a handler that posts instead of processing would still
    // show up here.
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(sim::commandLog().empty());
    // AutoUpdate starts ticked; the mirror keeping 1 proves its handler never ran.
    EXPECT_EQ(frame->Config.AutoUpdate, 1);  // its box is unticked now
}

TEST_F(DirectSettings, ReadBackSetsTheControlsWithoutSending) {
    sim::PagerState pager = sim::baseline();
    pager.versionReply = kThreeChannelFirmware;
    // Mode 6 is 4 | 2, so the main box and FLEmpfangen (bit 1) tick and FLSenden (bit 0) stays
    // clear.
    pager.remoteEraseMode = 6;
    // 13 is 0x0D: vibration 0x01, LEDs 0x04 and buzzer selection 1 (0x08 set, 0x02 clear).
    pager.signalBits = 13;
    pager.configBits = 7;
    pager.batteryDisplay = 1;
    pager.threeChannel = 1;
    ASSERT_NO_FATAL_FAILURE(openWith(pager));

    // Called directly; it sends only the List queries, in this order.
    frame->ReadDirectSettings();
    EXPECT_EQ(sim::commandLog(),
              (Strings{">List Modus_Fernloeschung", ">List Text_Fernloeschung", ">List Modus_Dreikanal",
                       ">List Text_Prefix1", ">List Text_Prefix2", ">List Adresstext", ">List Debug",
                       ">List E_Vibration", ">List Konfiguration"}));
    // Every control moved away from its state at creation.
    EXPECT_TRUE(frame->WxCheckBoxFernloeschung->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxFLSenden->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxBatteriespannung->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxVibrationsmotor->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxLEDS->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxLadeEmpfang->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxAnbleiben->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxGruppenmodus->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxDK->GetValue());
    EXPECT_EQ(frame->WxChoiceSummer->GetSelection(), 1);
    // Unchanged pager values confirm that setting the controls wrote nothing back.
    EXPECT_EQ(sim::state().remoteEraseMode, 6);
    EXPECT_EQ(sim::state().signalBits, 13);
}

TEST_F(DirectSettings, PagerToPcSetsTheControlsWithoutSending) {
    start(kThreeChannelFirmware);
    sim::PagerState& pager = sim::state();
    // Mode 5 is 4 | 1, which ticks FLSenden and leaves FLEmpfangen clear. Signal bits 2 select
    // buzzer 0, and config 5 ticks LadeEmpfang (1) and Gruppenmodus (4).
    pager.remoteEraseMode = 5;
    pager.signalBits = 2;
    pager.configBits = 5;
    pager.batteryDisplay = 1;
    pager.threeChannel = 1;
    wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonPagerPc->GetId());
    // Calls the handler directly, without going through the event table.
    frame->WxButtonPagerPcClick(click);
    ASSERT_FALSE(sim::commandLog().empty());
    // Every command has to be a read; rfind with position 0 tests only the prefix.
    for (const std::string& command : sim::commandLog())
        EXPECT_TRUE(command.rfind(">List ", 0) == 0 || command.rfind(">Lese:", 0) == 0 ||
                    command.rfind(">Le-Kueche:", 0) == 0)
            << command;
    EXPECT_TRUE(frame->WxCheckBoxFernloeschung->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxFLEmpfangen->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxBatteriespannung->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxLadeEmpfang->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxGruppenmodus->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxDK->GetValue());
    EXPECT_EQ(frame->WxChoiceSummer->GetSelection(), 0);
    EXPECT_EQ(sim::state().remoteEraseMode, 5);
    EXPECT_EQ(sim::state().signalBits, 2);
}

// A running transfer owns pager and record: a click changes nothing and the
// box is put back.
TEST_F(DirectSettings, NothingHappensWhileATransferRuns) {
    start(kThreeChannelFirmware);
    frame->Config.SignalBits = 0x08;
    frame->Config.ConfigBits = 0x02;
    // A selection set from code raises no event, so the choice starts at 1 while the log stays
    // empty.
    frame->WxChoiceSummer->SetSelection(1);
    // The session lives until the end of the test, so every click below happens while it exists.
    TransferSession transfer(*frame, 0);
    for (wxCheckBox* box :
         {frame->WxCheckBoxBatteriespannung, frame->WxCheckBoxVibrationsmotor, frame->WxCheckBoxLEDS,
          frame->WxCheckBoxAnbleiben, frame->WxCheckBoxFernloeschung, frame->WxCheckBoxFLSenden,
          frame->WxCheckBoxGRTS, frame->WxCheckBoxDK, frame->WxCheckBoxAutoUpdate}) {
        bool before = box->GetValue();
        clickBox(box, !before);
        // Each box is put back to its state before the click.
        EXPECT_EQ(box->GetValue(), before) << box->GetLabel().utf8_str();
    }
    choose(frame->WxChoiceSummer, 0);
    EXPECT_EQ(frame->WxChoiceSummer->GetSelection(), 1);
    // The bootloader button is refused too.
    pressBootloader();
    EXPECT_TRUE(sim::commandLog().empty());
    EXPECT_EQ(frame->Config.SignalBits, 0x08);
    EXPECT_EQ(frame->Config.ConfigBits, 0x02);
    // Even the local AutoUpdate mirror stays at 1.
    EXPECT_EQ(frame->Config.AutoUpdate, 1);
    EXPECT_NE(frame->Link.PagerDevice, nullptr);
}

TEST_F(DirectSettings, AutoUpdateIsLocal) {
    start();
    clickBox(frame->WxCheckBoxAutoUpdate, false);
    EXPECT_EQ(frame->Config.AutoUpdate, 0);
    clickBox(frame->WxCheckBoxAutoUpdate, true);
    EXPECT_EQ(frame->Config.AutoUpdate, 1);
    // Only the mirror changes; nothing goes to the pager.
    EXPECT_TRUE(sim::commandLog().empty());
}

TEST_F(DirectSettings, AnsweredBootloaderGivesUpTheLinkWithoutSearching) {
    start();
    // Recorded to prove below that nothing reopens the pager afterwards.
    const int opensBefore = sim::counters().opens;
    pressBootloader();
    EXPECT_EQ(sim::commandLog(), Strings{">Bootloader"});
    EXPECT_TRUE(sim::state().bootloaderStarted);
    EXPECT_EQ(frame->Link.PagerDevice, nullptr);
    // The link is closed exactly once, and unlike a failure this starts no search.
    EXPECT_EQ(sim::counters().closes, 1);
    EXPECT_EQ(frame->WxRadioButtonVerbindung->GetLabel(), wxT("nicht verbunden"));
    EXPECT_FALSE(frame->WxRadioButtonVerbindung->GetValue());
    EXPECT_FALSE(frame->WxTimerVerbinden->IsRunning());
    for (wxWindow* control :
         {static_cast<wxWindow*>(frame->WxCheckBoxBatteriespannung), static_cast<wxWindow*>(frame->WxCheckBoxLEDS),
          static_cast<wxWindow*>(frame->WxEditPagername), static_cast<wxWindow*>(frame->WxButtonPagerPc),
          static_cast<wxWindow*>(frame->WxButtonPcPager), static_cast<wxWindow*>(frame->WxButtonSpeichern)})
        EXPECT_FALSE(control->IsEnabled()) << control->GetName().utf8_str();
    // The gauge is the only control here expected to stay enabled.
    EXPECT_TRUE(frame->WxGaugeDaten->IsEnabled());

    // The link check stays idle and nothing looks for the pager...
    const int readsBefore = sim::counters().reads;
    wxTimerEvent tick(*frame->WxTimerPruefen);
    // One tick of the link-check timer, called directly; unchanged read and open counts show it
    // did nothing.
    frame->WxTimerPruefenTimer(tick);
    EXPECT_EQ(sim::counters().reads, readsBefore);
    EXPECT_EQ(sim::counters().opens, opensBefore);
    EXPECT_FALSE(frame->WxTimerVerbinden->IsRunning());

    // ...until an exchange fails.
    wxTEST_DIALOG(clickBox(frame->WxCheckBoxGRTS, true),
                  ErrorBox());
    // Only a failed exchange restarts the search. The click sent nothing, as the log still holds
    // only ">Bootloader".
    EXPECT_TRUE(frame->WxTimerVerbinden->IsRunning());
    EXPECT_EQ(sim::commandLog(), Strings{">Bootloader"});
    EXPECT_EQ(sim::invalidHandleCalls(), 0);
}

// Costs one exchange time-out (3 s).
TEST_F(DirectSettings, UnansweredBootloaderReportsAndDisconnects) {
    start();
    // From the next command on, the pager stays silent, so the bootloader exchange runs into its
    // time-out.
    sim::silenceFrom(sim::commandCount());
    wxTEST_DIALOG(pressBootloader(),
                  ErrorBox());
    EXPECT_EQ(sim::commandLog(), Strings{">Bootloader"});
    EXPECT_EQ(frame->Link.PagerDevice, nullptr);
    // Unlike the answered case, the failure starts the search timer.
    EXPECT_TRUE(frame->WxTimerVerbinden->IsRunning());
    EXPECT_EQ(frame->WxRadioButtonVerbindung->GetLabel(), wxT("nicht verbunden"));
}

}  // namespace
