// A window built with a pager plugged in, so that it connects while it is
// made; closing it checks that no dead handle was used.
#pragma once

#include <wx/app.h>

#include "gui_test_main.h"
#include "sim/sim_pager.h"
#include "window/TelvanorFrm.h"

class PagerWindowTest : public ::testing::Test {
protected:
    TelvanorFrm* frame = nullptr;

    // The pager plugged in alone, the window connected to it, and the
    // pager's log cleared of what the connect sent.
    void openWith(const sim::PagerState& pager = sim::baseline()) {
        sim::reset();
        sim::plug(pager);
        frame = new TelvanorFrm(nullptr);
        ASSERT_NE(frame->Link.PagerDevice, nullptr);
        sim::clearLog();
    }

    void TearDown() override { closeFrame(); }
    // Closing stops the timers and closes the pager; the window is deleted
    // when the application is next idle.
    void closeFrame() {
        if (!frame) return;
        frame->Close(true);
        frame = nullptr;
        wxTheApp->ProcessIdle();
        EXPECT_EQ(sim::invalidHandleCalls(), 0);
    }
};
