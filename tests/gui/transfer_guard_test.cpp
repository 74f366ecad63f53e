// A running transfer owns the link: every click that would send a command or
// change the record is refused, and the clicked control shows its state from
// before the click again.
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include <gdk/gdk.h>

#include "event_table.h"
#include "real_input.h"
#include "transfer_fixture.h"
#include "window/controls/typing_limit.h"
#include "window/transfer/transfer_session.h"

namespace {

wxEventType clickType(wxWindow* control) {
    if (dynamic_cast<wxCheckBox*>(control)) return wxEVT_CHECKBOX;
    if (dynamic_cast<wxRadioButton*>(control)) return wxEVT_RADIOBUTTON;
    if (dynamic_cast<wxChoice*>(control)) return wxEVT_CHOICE;
    return wxEVT_BUTTON;
}

// What a control holds; a button holds nothing.
int stateOf(wxWindow* control) {
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) return box->GetValue();
    if (auto* radio = dynamic_cast<wxRadioButton*>(control)) return radio->GetValue();
    if (auto* choice = dynamic_cast<wxChoice*>(control)) return choice->GetSelection();
    return 0;
}

// As the toolkit delivers a click: the control changes first, then its event
// goes through the control to the window.
void userClick(wxWindow* control) {
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
        box->SetValue(!box->GetValue());
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
        radio->SetValue(true);
    } else if (auto* choice = dynamic_cast<wxChoice*>(control)) {
        // Not SetSelection, which stands for the program's own changes.
        choice->wxChoice::SetSelection((choice->GetSelection() + 1) % int(choice->GetCount()));
    }
    wxCommandEvent event(clickType(control), control->GetId());
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}

// Every control whose click the window handles.
std::vector<wxWindow*> guardedControls(TelvanorFrm& w) {
    return event_table::clickedControls(w);
}

std::vector<std::pair<std::string, int>> statesOf(const std::vector<wxWindow*>& controls) {
    std::vector<std::pair<std::string, int>> states;
    for (wxWindow* control : controls) states.emplace_back(control->GetName().utf8_string(), stateOf(control));
    return states;
}

class ClickDuringTransfer : public TransferTest, public ::testing::WithParamInterface<bool> {};

}  // namespace

// The clicks below are made on the controls that the event table names, so
// each entry must have a control of its kind.
TEST_F(TransferTest, EveryHandledClickHasItsControl) {
    TelvanorFrm& window = connect(pagerWith("V1.3"));
    for (const auto& [type, id] : event_table::handledClicks()) {
        wxWindow* control = window.FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(clickType(control), type) << control->GetName();
    }
}

// A refused click leaves the record as it was: the handlers that copy the
// window into the record or change an entry must not have run. So that any of
// that would show, every entry has an id and the window holds edits that the
// record has not taken.
TEST_P(ClickDuringTransfer, SendsNothingAndPutsTheControlBack) {
    const bool reading = GetParam();
    TelvanorFrm& window = connect(pagerWith("V1.3"));
    const std::vector<wxWindow*> controls = guardedControls(window);
    window.WxCheckBoxFernloeschung->SetValue(true);  // so its sub-boxes count
    for (std::size_t n = 0; n < kTableTransmitterCount; ++n)
        window.Config.TableTransmitterRecords[n].idBytes = {uint8_t(n + 1), 0, 0, 0, 1};
    window.RecordsToControls();
    int clicked = 0;
    {
        YieldWatcher watcher(window, [&](int yield) {
            if (yield != 5) return;
            // The fields take no typing now; the program's own texts still come in.
            ShowProgramText(*window.RowTexts[0], wxT("getippt"));
            ShowProgramText(*window.GroupTexts[0], wxT("getippt"));
            ShowProgramText(*window.WxEditPagername, wxT("Pager:getippt"));
            for (wxWindow* control : controls) {
                const auto before = statesOf(controls);
                const ConfigRecord recordBefore = window.Config;
                const std::size_t sent = sim::commandCount();
                userClick(control);
                EXPECT_EQ(sim::commandCount(), sent) << control->GetName();
                EXPECT_EQ(statesOf(controls), before) << control->GetName();
                EXPECT_TRUE(sameWholeRecord(window.Config, recordBefore)) << control->GetName();
                ++clicked;
            }
            EXPECT_EQ(PageBase(window.Config.PageFlags), 0u);
            EXPECT_EQ(window.RowLabels[0]->GetLabel(), wxT("1"));
        });
        if (reading) {
            pagerToPc();
        } else {
            wxTEST_DIALOG(pcToPager(), SuccessBox());
        }
    }
    EXPECT_EQ(clicked, int(controls.size()));
    EXPECT_EQ(sim::commandLog().size(), 32u + 16u + 6u);
    EXPECT_FALSE(window.Learn.LearnRunning);
    EXPECT_NE(window.Link.PagerDevice, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Transfers, ClickDuringTransfer, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Read" : "Write"); });

// After a failed read-back the buzzer choice need not show what SignalBits
// holds; a refused change returns to what it showed, not to SignalBits.
TEST_F(TransferTest, RefusedBuzzerChoiceReturnsToItsSelectionBeforeTheClick) {
    TelvanorFrm& window = connect(baselinePager("Telvanor KR-A7 V2.4"));
    window.Config.SignalBits = 0x02;  // loud, as an older pager left it
    ASSERT_EQ(window.WxChoiceSummer->GetSelection(), 2);  // "Summer aus"
    sim::replaceReply(command(4), "E_Vibration:   ");  // no value: the read-back fails there
    wxTEST_DIALOG(window.ReadDirectSettings(), ErrorBox());
    ASSERT_EQ(sim::commandLog().at(4), ">List E_Vibration");
    ASSERT_EQ(window.WxChoiceSummer->GetSelection(), 2);
    ASSERT_EQ(buzzerChoiceFor(window.Config.SignalBits), 0);
    const std::size_t sentBefore = sim::commandCount();

    int shownAfterClick = -1;
    {
        YieldWatcher watcher(window, [&](int yield) {
            if (yield != 3) return;
            window.WxChoiceSummer->wxChoice::SetSelection(1);  // "Summer leise"
            wxCommandEvent event(wxEVT_CHOICE, window.WxChoiceSummer->GetId());
            event.SetEventObject(window.WxChoiceSummer);
            window.WxChoiceSummer->GetEventHandler()->ProcessEvent(event);
            shownAfterClick = window.WxChoiceSummer->GetSelection();
        });
        wxTEST_DIALOG(pcToPager(), SuccessBox());
    }
    EXPECT_EQ(shownAfterClick, 2);
    EXPECT_EQ(sim::commandCount() - sentBefore, 64u + 16u + 6u);
}

// The pager goes and comes back between two commands: it is not opened again
// before the transfer has ended, and gets nothing of it.
class ReopenedBetweenCommands : public TransferTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReopenedBetweenCommands, RestOfTheTransferIsNotSent) {
    const bool reading = GetParam();
    TelvanorFrm& window = connect(pagerWith("V1.3"));
    bool reopenedInside = false;
    {
        YieldWatcher watcher(window, [&](int yield) {
            if (yield == 10) {
                sim::unplug();
                wxTimerEvent check(*window.WxTimerPruefen);
                window.WxTimerPruefenTimer(check);
                sim::replug();
                sim::clearLog();
            }
            if (yield < 10) return;
            tickConnectTimer();
            reopenedInside |= window.Link.PagerDevice != nullptr;
        });
        if (reading) {
            wxTEST_DIALOG(pagerToPc(), ErrorBox());
        } else {
            wxTEST_DIALOG(pcToPager(), ErrorBox());
        }
    }
    EXPECT_FALSE(reopenedInside);
    EXPECT_EQ(sim::commandLog(), std::vector<std::string>{});
    tickConnectTimer();
    EXPECT_NE(window.Link.PagerDevice, nullptr);
    EXPECT_TRUE(window.WxButtonPcPager->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Transfers, ReopenedBetweenCommands, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Read" : "Write"); });

namespace {

std::string pointAt(wxWindow* control) {
    const wxRect area = control->GetScreenRect();
    return "mousemove " + std::to_string(area.GetLeft() + 6) + " " +
           std::to_string(area.GetTop() + area.GetHeight() / 2) + " ";
}

}  // namespace

// Real clicks and a turn of the mouse wheel over the buzzer choice during a
// write: the toolkit changes each control, the guard puts it back, and the
// write sends what the window showed before. The input is given before the
// write and waits in the window's queue, so the write's first yield takes it
// however slowly xdotool and the X server run, well before the write greys
// its panels, which would refuse the input without asking the guard.
TEST_F(TransferTest, RealInputDuringAWriteIsPutBack) {
    TelvanorFrm& window = connect(baselinePager("Telvanor KR-A7 V2.4"));
    ASSERT_TRUE(real_input::showOnScreen(window));
    wxWindow* const controls[] = {window.WxCheckBoxVibrationsmotor, window.WxChoiceSummer,
                                  window.WxRadioButton17B32};
    // The window is on the screen and has taken the pointer.
    ASSERT_TRUE(real_input::pointInto(*controls[0], 6, controls[0]->GetSize().y / 2));
    const std::vector<wxWindow*> all(std::begin(controls), std::end(controls));
    const auto before = statesOf(all);
    int reached = 0;
    auto count = [&](wxCommandEvent& event) {
        ++reached;
        event.Skip();
    };
    window.WxCheckBoxVibrationsmotor->Bind(wxEVT_CHECKBOX, count);
    window.WxChoiceSummer->Bind(wxEVT_CHOICE, count);
    window.WxRadioButton17B32->Bind(wxEVT_RADIOBUTTON, count);
    // The wheel (button 4) moves the choice to the item above.
    const std::string input = pointAt(window.WxCheckBoxVibrationsmotor) + "click 1 " +
                              pointAt(window.WxChoiceSummer) + "click 4 " + pointAt(window.WxRadioButton17B32) +
                              "click 1";
    // Not real_input::xdotool, which lets the window take the input at once.
    ASSERT_EQ(std::system(("timeout 30 xdotool " + input).c_str()), 0) << input;
    // A round trip to the X server: what it made of the input is now queued.
    gdk_display_sync(gdk_display_get_default());
    ASSERT_EQ(reached, 0);
    int reachedInTheWrite = -1;
    {
        YieldWatcher watcher(window, [&](int) { reachedInTheWrite = reached; });
        wxTEST_DIALOG(pcToPager(), SuccessBox());
    }
    EXPECT_EQ(reachedInTheWrite, 3) << "not every input reached its control during the write";
    EXPECT_EQ(statesOf(all), before);
    const std::vector<std::string>& log = sim::commandLog();
    ASSERT_EQ(log.size(), 64u + 16u + 6u);
    EXPECT_EQ(log[80 + 1], ">Setze E_Vibration:000");
    EXPECT_EQ(PageBase(window.Config.PageFlags), 0u);
}
