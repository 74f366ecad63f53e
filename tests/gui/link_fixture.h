// The real main window against the simulated pager, with the timers driven by
// hand: a tick is a direct call of the handler with a synthetic timer event.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <wx/app.h>

#include "gui_test_main.h"
#include "sim/sim_pager.h"
#include "window/TelvanorFrm.h"
#include "window/controls/text_convert.h"

// The commands a connect with read-back sends to a pager without the
// three-channel settings.
inline std::vector<std::string> readBackCommands(bool threeChannel = false) {
    // The two erase items always come first. The three three-channel items follow only when asked
    // for, then the four common items, making 6 commands by default and 9 with three-channel.
    std::vector<std::string> commands{">List Modus_Fernloeschung", ">List Text_Fernloeschung"};
    if (threeChannel) {
        commands.insert(commands.end(), {">List Modus_Dreikanal", ">List Text_Prefix1", ">List Text_Prefix2"});
    }
    commands.insert(commands.end(), {">List Adresstext", ">List Debug", ">List E_Vibration", ">List Konfiguration"});
    return commands;
}

// Joins the command lists in the order given, keeping duplicates such as two ">@" entries.
inline std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class LinkFixture : public ::testing::Test {
protected:
    // sim::reset and a zeroed BootloaderFlag stop one test's pagers, logs and counters from
    // reaching the next test.
    void SetUp() override {
        sim::reset();
        BootloaderFlag = 0;
    }

    // Closing and an idle pass delete any window still open. Every test also fails if the code
    // made any call the simulator counts as using an invalid handle.
    void TearDown() override {
        if (frame) {
            frame->Close(true);
            wxTheApp->ProcessIdle();  // deletes the window
        }
        EXPECT_EQ(sim::invalidHandleCalls(), 0);
    }

    // The window has no parent. If a pager is already plugged, the constructor connects to it.
    void build() { frame = new TelvanorFrm(nullptr); }

    // Builds an event from the timer and calls the handler directly. Timing stays under the test's
    // control, and the timer's own running state is left as the handler sets it.
    void tick(wxTimer* timer, void (TelvanorFrm::*handler)(wxTimerEvent&)) {
        wxTimerEvent event(*timer);
        (frame->*handler)(event);
    }
    void connectTick() { tick(frame->WxTimerVerbinden, &TelvanorFrm::WxTimerVerbindenTimer); }
    void linkCheckTick() { tick(frame->WxTimerPruefen, &TelvanorFrm::WxTimerPruefenTimer); }
    void queryTick() { tick(frame->WxTimerAbfrage, &TelvanorFrm::WxTimerAbfrageTimer); }

    std::string label(wxWindow* control) { return FromWx(control->GetLabel()); }
    std::string logText(wxRichTextCtrl* view) { return FromWx(view->GetValue()); }

    // The state DisconnectPager and a start without a pager leave behind.
    void expectUnconnected() {
        EXPECT_EQ(frame->Link.PagerDevice, nullptr);
        EXPECT_EQ(label(frame->WxRadioButtonVerbindung), "nicht verbunden");
        EXPECT_FALSE(frame->WxRadioButtonVerbindung->GetValue());
        EXPECT_FALSE(frame->WxRadioButtonVerbindung->IsEnabled());
        for (wxWindow* control : {static_cast<wxWindow*>(frame->WxCheckBoxBatteriespannung),
                                  static_cast<wxWindow*>(frame->WxCheckBoxFernloeschung),
                                  static_cast<wxWindow*>(frame->WxCheckBoxSummer),
                                  static_cast<wxWindow*>(frame->WxEditFernloeschtext),
                                  static_cast<wxWindow*>(frame->WxCheckBoxVibrationsmotor),
                                  static_cast<wxWindow*>(frame->WxCheckBoxLEDS),
                                  static_cast<wxWindow*>(frame->WxCheckBoxLadeEmpfang),
                                  static_cast<wxWindow*>(frame->WxEditPagername)})
            EXPECT_FALSE(control->IsEnabled()) << control->GetName();
        for (wxWindow* control : {static_cast<wxWindow*>(frame->WxCheckBoxFLEmpfangen),
                                  static_cast<wxWindow*>(frame->WxCheckBoxFLSenden),
                                  static_cast<wxWindow*>(frame->WxChoiceSummer),
                                  static_cast<wxWindow*>(frame->WxPanelDK),
                                  static_cast<wxWindow*>(frame->WxCheckBoxDK),
                                  static_cast<wxWindow*>(frame->WxStaticTextDK)})
            EXPECT_FALSE(control->IsShown()) << control->GetName();
        EXPECT_TRUE(frame->WxTimerVerbinden->IsRunning());
        EXPECT_EQ(frame->WxTimerVerbinden->GetInterval(), 100);
        EXPECT_FALSE(frame->WxTimerVerbinden->IsOneShot());
    }

    // Checks that all four data buttons match the given state, naming any control that does not.
    void expectDataButtonsEnabled(bool enabled) {
        for (wxWindow* control : {static_cast<wxWindow*>(frame->WxButtonOeffnen),
                                  static_cast<wxWindow*>(frame->WxButtonSpeichern),
                                  static_cast<wxWindow*>(frame->WxButtonPagerPc),
                                  static_cast<wxWindow*>(frame->WxButtonPcPager)})
            EXPECT_EQ(control->IsEnabled(), enabled) << control->GetName();
    }

    TelvanorFrm* frame = nullptr;
};
