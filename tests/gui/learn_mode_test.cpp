// Learn mode against the simulated pager, driven by synthetic timer ticks.
#include <string>
#include <vector>

#include "expect_box.h"
#include "pager_window_fixture.h"
#include "window/transfer/transfer_session.h"

namespace {

using Strings = std::vector<std::string>;
using Id = std::array<uint8_t, 5>;

const char* const kLearnOn = ">Setze Lernmodus:1";
const char* const kLearnOff = ">Setze Lernmodus:0";

ExpectBox HintBox(const wxString& message) { return ExpectBox(wxT("Hinweis"), message); }

class LearnMode : public PagerWindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openWith());
        ASSERT_EQ(frame->Config.RecordCount, 64u);
    }

    void pressLearn(int row) {
        wxButton* button = frame->RowLearnButtons[row - 1];
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            wxTimerEvent event(*frame->WxTimerLernen);
            frame->WxTimerLernenTimer(event);
        }
    }
    void linkCheck() {
        wxTimerEvent event(*frame->WxTimerPruefen);
        frame->WxTimerPruefenTimer(event);
    }
    void showPage17To32() {
        frame->WxRadioButton17B32->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, frame->WxRadioButton17B32->GetId());
        event.SetEventObject(frame->WxRadioButton17B32);
        frame->WxRadioButton17B32->GetEventHandler()->ProcessEvent(event);
    }
    void setId(std::size_t index, Id id) { frame->Config.TableTransmitterRecords[index].idBytes = id; }
    Id idOf(std::size_t index) const { return frame->Config.TableTransmitterRecords[index].idBytes; }

    void expectEnded() {
        EXPECT_FALSE(frame->WxTimerLernen->IsRunning());
        EXPECT_FALSE(frame->WxGaugeLernen->IsShown());
        EXPECT_FALSE(frame->WxStaticTextZeit->IsShown());
        EXPECT_EQ(frame->Learn.LearnRunning, 0);
        EXPECT_EQ(frame->Learn.LearnTicks, 10u);
        EXPECT_EQ(frame->Learn.LearnSeconds, 10u);
    }
};

TEST_F(LearnMode, ReportTeachesTheTargetOnAnotherPage) {
    setRecordText(frame->Config.TableTransmitterRecords[18].messageText, "Kasse");
    showPage17To32();
    sim::clearLog();
    pressLearn(3);
    EXPECT_EQ(frame->Config.LearnTarget, 18);
    EXPECT_EQ(sim::commandLog(), Strings{kLearnOn});
    EXPECT_TRUE(sim::state().learnMode);
    EXPECT_TRUE(frame->WxTimerLernen->IsRunning());
    EXPECT_TRUE(frame->WxGaugeLernen->IsShown());
    EXPECT_TRUE(frame->WxStaticTextZeit->IsShown());
    EXPECT_EQ(frame->WxGaugeLernen->GetValue(), 10);

    // Another report is dropped and learn mode goes on.
    sim::queueReport("Debug:0");
    tick(3);
    EXPECT_TRUE(frame->WxTimerLernen->IsRunning());
    // Typed while learn mode waits: the target row, another row, a group
    // call and the pager name.
    frame->RowTexts[2]->ChangeValue(wxT("getippt"));
    frame->RowTexts[5]->ChangeValue(wxT("Bar"));
    frame->GroupTexts[3]->ChangeValue(wxT("Kueche"));
    frame->WxEditPagername->ChangeValue(wxT("Pager:C"));

    sim::pressCallButton({7, 8, 9, 10, 11});
    tick();
    EXPECT_EQ(sim::commandLog(), (Strings{kLearnOn, kLearnOff}));
    EXPECT_FALSE(sim::state().learnMode);
    EXPECT_EQ(idOf(18), (Id{7, 8, 9, 10, 11}));
    for (std::size_t i = 0; i < 64; ++i) {
        if (i == 18) continue;
        EXPECT_TRUE(frame->Config.TableTransmitterRecords[i].isEmpty()) << i;
    }
    // The page shows the new id; what was typed stays, in the fields and the
    // record.
    EXPECT_EQ(frame->RowIds[2]->GetValue(), wxString::Format("%8u%1u", 0x0A090807u, 11u));
    EXPECT_EQ(frame->RowTexts[2]->GetValue(), wxT("getippt"));
    EXPECT_EQ(frame->RowTexts[5]->GetValue(), wxT("Bar"));
    EXPECT_EQ(frame->GroupTexts[3]->GetValue(), wxT("Kueche"));
    EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("Pager:C"));
    EXPECT_EQ(recordTextOf(frame->Config.TableTransmitterRecords[18].messageText), "getippt");
    EXPECT_EQ(recordTextOf(frame->Config.TableTransmitterRecords[21].messageText), "Bar");
    EXPECT_EQ(recordTextOf(frame->Config.GroupCallRecords[3].messageText), "Kueche");
    EXPECT_EQ(frame->Config.PagerName, "Pager:C");
    expectEnded();
}

TEST_F(LearnMode, KnownIdNamesItsPositionAndStoresNothing) {
    setId(40, {7, 8, 9, 10, 11});
    pressLearn(1);
    sim::pressCallButton({7, 8, 9, 10, 11});
    // Typed while the box shows: kept, as any typing is.
    wxTEST_DIALOG(tick(), ExpectBox(wxT("Hinweis"), wxT("Der Teilnehmer ist bereits an der Position 41 eingetragen"),
                                    [&] { frame->RowTexts[0]->ChangeValue(wxT("Kasse")); }));
    EXPECT_EQ(sim::commandLog(), (Strings{kLearnOn, kLearnOff}));
    EXPECT_TRUE(frame->Config.TableTransmitterRecords[0].isEmpty());
    EXPECT_EQ(idOf(40), (Id{7, 8, 9, 10, 11}));
    EXPECT_EQ(frame->RowTexts[0]->GetValue(), wxT("Kasse"));
    EXPECT_EQ(recordTextOf(frame->Config.TableTransmitterRecords[0].messageText), "Kasse");
    expectEnded();
}

TEST_F(LearnMode, AllZeroIdMatchesTheFirstEmptyEntry) {
    for (std::size_t i = 0; i < 64; ++i) setId(i, {uint8_t(i + 1), 0, 0, 0, 1});
    setId(5, {});
    setId(9, {});
    setRecordText(frame->Config.TableTransmitterRecords[5].messageText, "Theke");
    pressLearn(10);
    sim::pressCallButton({0, 0, 0, 0, 0});
    wxTEST_DIALOG(tick(), HintBox(wxT("Der Teilnehmer ist bereits an der Position 6 eingetragen")));
    EXPECT_TRUE(frame->Config.TableTransmitterRecords[9].isEmpty());
}

TEST_F(LearnMode, NumbersKeepTheirLowEightBits) {
    pressLearn(2);
    sim::queueReport("Taste empfangen Adresse: 300 002 003 004 005");
    tick();
    EXPECT_EQ(idOf(1), (Id{44, 2, 3, 4, 5}));
}

TEST_F(LearnMode, SecondPressRetargetsAndKeepsTheStepsLeft) {
    pressLearn(1);
    tick(15);
    EXPECT_EQ(frame->WxGaugeLernen->GetValue(), 9);
    pressLearn(5);
    EXPECT_EQ(frame->Config.LearnTarget, 4);
    EXPECT_EQ(frame->WxGaugeLernen->GetValue(), 10);
    tick();
    EXPECT_EQ(frame->WxGaugeLernen->GetValue(), 9);
    EXPECT_EQ(frame->Learn.LearnSeconds, 9u);
    sim::pressCallButton({1, 2, 3, 4, 5});
    tick();
    EXPECT_EQ(sim::commandLog(), (Strings{kLearnOn, kLearnOn, kLearnOff}));
    EXPECT_EQ(idOf(4), (Id{1, 2, 3, 4, 5}));
    EXPECT_TRUE(frame->Config.TableTransmitterRecords[0].isEmpty());
    expectEnded();
}

TEST_F(LearnMode, TimesOutOnTheHundredTenthTick) {
    pressLearn(1);
    const int readsBefore = sim::counters().reads;
    tick(10);
    EXPECT_EQ(frame->WxGaugeLernen->GetValue(), 10);
    tick();
    EXPECT_EQ(frame->WxGaugeLernen->GetValue(), 9);
    tick(98);
    EXPECT_EQ(frame->WxGaugeLernen->GetValue(), 1);
    // Every tick polls but the ten on which a step runs out.
    EXPECT_EQ(sim::counters().reads - readsBefore, 99);
    EXPECT_EQ(sim::commandLog(), Strings{kLearnOn});
    EXPECT_TRUE(frame->WxTimerLernen->IsRunning());

    wxTEST_DIALOG(tick(), HintBox(wxT("Die Einlernzeit ist abgelaufen. Es wurde kein Teilnehmer eingelernt")));
    EXPECT_EQ(sim::commandLog(), (Strings{kLearnOn, kLearnOff}));
    EXPECT_FALSE(sim::state().learnMode);
    EXPECT_TRUE(frame->Config.TableTransmitterRecords[0].isEmpty());
    expectEnded();
}

// The link check reads first: the report must still reach learn mode.
TEST_F(LearnMode, ReportTakenByTheLinkCheckIsStillTaught) {
    pressLearn(4);
    tick(2);
    sim::pressCallButton({9, 9, 9, 9, 9});
    linkCheck();
    EXPECT_NE(frame->Link.PagerDevice, nullptr);
    tick();
    EXPECT_EQ(idOf(3), (Id{9, 9, 9, 9, 9}));
    EXPECT_EQ(sim::commandLog(), (Strings{kLearnOn, kLearnOff}));
    expectEnded();
}

// The same for the stale-input drop of an exchange made while learn mode waits.
TEST_F(LearnMode, ReportDroppedBeforeAnExchangeIsStillTaught) {
    pressLearn(4);
    sim::pressCallButton({6, 6, 6, 6, 6});
    frame->WxCheckBoxGRTS->SetValue(true);
    wxCommandEvent click(wxEVT_CHECKBOX, frame->WxCheckBoxGRTS->GetId());
    frame->WxCheckBoxGRTSClick(click);
    tick();
    EXPECT_EQ(idOf(3), (Id{6, 6, 6, 6, 6}));
    EXPECT_EQ(sim::commandLog(), (Strings{kLearnOn, ">Setze GRTS:001", kLearnOff}));
}

// A call button pressed while an exchange waits for its reply: the exchange
// gets its own reply, learn mode the press.
TEST_F(LearnMode, ReportMetByAnExchangeWaitingForItsReplyIsStillTaught) {
    pressLearn(2);
    sim::pressCallButtonAt(sim::commandCount(), {5, 4, 3, 2, 1});
    frame->WxCheckBoxGRTS->SetValue(true);
    wxCommandEvent click(wxEVT_CHECKBOX, frame->WxCheckBoxGRTS->GetId());
    frame->WxCheckBoxGRTSClick(click);  // an error box would fail the test
    EXPECT_NE(frame->Link.PagerDevice, nullptr);
    EXPECT_NE(frame->Link.ReplyText.find("uebernommen"), std::string::npos) << frame->Link.ReplyText;
    EXPECT_EQ(sim::state().grts, 1);
    tick();
    EXPECT_EQ(idOf(1), (Id{5, 4, 3, 2, 1}));
    EXPECT_EQ(sim::commandLog(), (Strings{kLearnOn, ">Setze GRTS:001", kLearnOff}));
    expectEnded();
}

// The pager reports a press made just before the time ran out ahead of its
// answer to the off command: the press came in time and is taught, without
// the timeout box and without an error box.
TEST_F(LearnMode, PressReportedBeforeTheTimeoutsOffAnswerIsTaught) {
    pressLearn(3);
    tick(109);
    ASSERT_TRUE(frame->WxTimerLernen->IsRunning());
    sim::pressCallButtonAt(sim::commandCount(), {8, 7, 6, 5, 4});
    tick();  // any box would fail the test
    EXPECT_EQ(sim::commandLog(), (Strings{kLearnOn, kLearnOff}));
    EXPECT_FALSE(sim::state().learnMode);
    EXPECT_EQ(idOf(2), (Id{8, 7, 6, 5, 4}));
    EXPECT_EQ(frame->RowIds[2]->GetValue(), wxString::Format("%8u%1u", 0x05060708u, 4u));
    EXPECT_FALSE(frame->Link.PendingLearnReport.has_value());
    EXPECT_NE(frame->Link.PagerDevice, nullptr);
    expectEnded();
}

// A second press that meets the off command sent for the first is neither
// taken for its answer nor taught later.
TEST_F(LearnMode, SecondPressMetByTheOffCommandIsNotItsAnswer) {
    pressLearn(1);
    sim::pressCallButton({1, 1, 1, 1, 1});
    sim::pressCallButtonAt(sim::commandCount(), {2, 2, 2, 2, 2});
    tick();  // an error box would fail the test
    EXPECT_EQ(sim::commandLog(), (Strings{kLearnOn, kLearnOff}));
    EXPECT_EQ(idOf(0), (Id{1, 1, 1, 1, 1}));
    EXPECT_FALSE(frame->Link.PendingLearnReport.has_value());
    expectEnded();
    tick(3);
    EXPECT_EQ(sim::commandLog(), (Strings{kLearnOn, kLearnOff}));
    for (std::size_t i = 1; i < 64; ++i) EXPECT_TRUE(frame->Config.TableTransmitterRecords[i].isEmpty()) << i;
}

// Chosen ending: a lost link ends learn mode at once, without a box and
// without touching the closed device.
TEST_F(LearnMode, LostLinkEndsLearnModeQuietly) {
    pressLearn(1);
    tick(5);
    sim::unplug();
    linkCheck();
    ASSERT_EQ(frame->Link.PagerDevice, nullptr);
    const int readsBefore = sim::counters().reads;
    tick(2);
    EXPECT_EQ(sim::counters().reads, readsBefore);
    EXPECT_EQ(sim::invalidHandleCalls(), 0);
    EXPECT_EQ(sim::commandLog(), Strings{kLearnOn});
    expectEnded();
}

TEST_F(LearnMode, NoPagerAtThePress) {
    sim::unplug();
    linkCheck();
    ASSERT_EQ(frame->Link.PagerDevice, nullptr);
    wxTEST_DIALOG(pressLearn(2), HintBox(wxT("Es ist kein Pager angeschlossen")));
    EXPECT_EQ(frame->Config.LearnTarget, 1);
    EXPECT_FALSE(frame->WxTimerLernen->IsRunning());
    EXPECT_FALSE(frame->WxGaugeLernen->IsShown());
}

TEST_F(LearnMode, RefusedStartDoesNotStart) {
    sim::replaceReply(sim::commandCount(), "Lernmodus: Fehler");
    wxTEST_DIALOG(pressLearn(1), ErrorBox());
    EXPECT_EQ(sim::commandLog(), Strings{kLearnOn});
    EXPECT_FALSE(frame->WxTimerLernen->IsRunning());
    EXPECT_FALSE(frame->WxGaugeLernen->IsShown());
    EXPECT_EQ(frame->Learn.LearnRunning, 0);
    EXPECT_NE(frame->Link.PagerDevice, nullptr);
}

TEST_F(LearnMode, RefusedEndStillStoresTheId) {
    pressLearn(1);
    sim::pressCallButton({3, 3, 3, 3, 3});
    sim::replaceReply(sim::commandCount(), "Lernmodus : 1 uebernommen");
    wxTEST_DIALOG(tick(), ErrorBox());
    EXPECT_EQ(idOf(0), (Id{3, 3, 3, 3, 3}));
    expectEnded();
}

// Ticks inside a transfer's yields: learn mode neither reads nor sends nor
// stores, its countdown waits, and it goes on once the transfer is over.
TEST_F(LearnMode, WaitsWhileATransferRuns) {
    pressLearn(2);
    tick(5);
    sim::pressCallButton({1, 2, 3, 4, 5});
    const int readsBefore = sim::counters().reads;
    {
        TransferSession transfer(*frame, 0);
        tick(200);
    }
    EXPECT_EQ(sim::counters().reads, readsBefore);
    EXPECT_EQ(sim::commandLog(), Strings{kLearnOn});
    EXPECT_TRUE(frame->Config.TableTransmitterRecords[1].isEmpty());
    EXPECT_TRUE(frame->WxTimerLernen->IsRunning());
    EXPECT_EQ(frame->WxGaugeLernen->GetValue(), 10);

    tick();
    EXPECT_EQ(sim::commandLog(), (Strings{kLearnOn, kLearnOff}));
    EXPECT_EQ(idOf(1), (Id{1, 2, 3, 4, 5}));
    expectEnded();
}

TEST_F(LearnMode, PressDoesNothingWhileATransferRuns) {
    {
        TransferSession transfer(*frame, 0);
        pressLearn(7);
    }
    EXPECT_TRUE(sim::commandLog().empty());
    EXPECT_EQ(frame->Config.LearnTarget, 0);
    EXPECT_FALSE(frame->WxTimerLernen->IsRunning());
}

}  // namespace
