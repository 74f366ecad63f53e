// The window closed in the middle of work: inside a transfer's yields, inside
// the boxes a transfer or learn mode shows, while learn mode counts down. Every
// case ends with the pager closed exactly once, no call on a dead handle, no
// command after the close, and the window deleted once the application is
// idle; the sanitizer build runs the same cases for memory faults and leaks.
#include <type_traits>  // wx/weakref.h needs it first

#include <wx/weakref.h>

#include "sweep_fixture.h"

namespace {

const char* const kTimeoutText = "Die Einlernzeit ist abgelaufen. Es wurde kein Teilnehmer eingelernt";

class CloseAnywhere : public SweepTest {
protected:
    void SetUp() override {
        SweepTest::SetUp();
        connectSweepPager();
        alive = frame;
    }

    void closeWindow() {
        frame->Close();
        commandsAtClose = sim::commandLog().size();
    }

    // After the handler that was running has returned.
    void expectClosedCleanly() {
        ASSERT_NE(commandsAtClose, std::size_t(-1)) << "the window was never closed";
        EXPECT_EQ(sim::commandLog().size(), commandsAtClose) << "commands sent after the close";
        EXPECT_EQ(sim::counters().opens, 1);
        EXPECT_EQ(sim::counters().closes, 1);
        EXPECT_EQ(sim::invalidHandleCalls(), 0);
        ASSERT_TRUE(alive) << "deleted while a handler still used it";
        EXPECT_FALSE(frame->IsShown());
        EXPECT_FALSE(frame->TransferOwnsLink());
        wxTheApp->ProcessIdle();
        EXPECT_FALSE(alive) << "the window outlived its close";
        if (!alive) frame = nullptr;
    }

    void pressLearn(int row) {
        wxCommandEvent click(wxEVT_BUTTON, frame->RowLearnButtons[std::size_t(row - 1)]->GetId());
        frame->WxButtonLernenClick(click);
    }
    void learnTick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            wxTimerEvent tick(*frame->WxTimerLernen);
            frame->WxTimerLernenTimer(tick);
        }
    }

    wxWeakRef<wxFrame> alive;
    std::size_t commandsAtClose = std::size_t(-1);
};

struct YieldCase {
    const char* name;
    bool reading;
    int closeAtYield;  // the yield before this exchange
    int lostAt;        // the exchange whose write fails first, or -1
};

const YieldCase kYieldCases[] = {
    {"ReadAtRecord", true, 10, -1},
    {"ReadAtGroupCall", true, 64 + 5, -1},
    {"ReadAtSetting", true, 80 + 4, -1},
    {"ReadAfterTheLinkWasLost", true, 64 + 8, 64 + 3},
    {"WriteAtRecord", false, 10, -1},
    {"WriteAtGroupCall", false, 64 + 5, -1},
    {"WriteAtSetting", false, 80 + 5, -1},
    {"WriteAfterTheLinkWasLost", false, 64 + 8, 64 + 3},
};

class CloseInTransferYield : public CloseAnywhere, public ::testing::WithParamInterface<YieldCase> {};

}  // namespace

TEST_P(CloseInTransferYield, StopsTheTransferWithoutABox) {
    const YieldCase& c = GetParam();
    sim::clearLog();
    if (c.lostAt >= 0) sim::failWriteAt(sim::commandCount() + std::size_t(c.lostAt));
    {
        YieldWatcher watcher(*frame, [&](int yield) {
            if (yield == c.closeAtYield) closeWindow();
        });
        if (c.reading) {
            pagerToPc();
        } else {
            pcToPager();
        }
    }
    EXPECT_EQ(commandsAtClose, std::size_t(c.lostAt >= 0 ? c.lostAt : c.closeAtYield));
    expectClosedCleanly();
}

INSTANTIATE_TEST_SUITE_P(Points, CloseInTransferYield, ::testing::ValuesIn(kYieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloseAnywhere, InTheErrorBoxOfALostRead) {
    sim::failWriteAt(sim::commandCount() + 20);
    wxTEST_DIALOG(pagerToPc(), ErrorBox([&] { closeWindow(); }));
    expectClosedCleanly();
}

TEST_F(CloseAnywhere, InTheSuccessBoxOfAWrite) {
    wxTEST_DIALOG(pcToPager(),
                  ExpectBox("Erfolg", "Die Daten wurden erfolgreich übertragen.", [&] { closeWindow(); }));
    EXPECT_EQ(commandsAtClose, kSweepExchanges);
    expectClosedCleanly();
}

// The configuration command's refusal has its box at once; closed there, the
// write sends nothing further and shows no final box.
TEST_F(CloseAnywhere, InTheBoxOfARefusalReportedAtOnce) {
    sim::clearLog();
    sim::replaceReply(sim::commandCount() + 64 + 16 + 3, "Fehler");
    wxTEST_DIALOG(pcToPager(), ErrorBox([&] { closeWindow(); }));
    EXPECT_EQ(commandsAtClose, std::size_t(64 + 16 + 4));
    expectClosedCleanly();
}

TEST_F(CloseAnywhere, WhileLearnModeCountsDown) {
    pressLearn(1);
    learnTick(30);
    ASSERT_TRUE(frame->WxGaugeLernen->IsShown());
    closeWindow();
    EXPECT_FALSE(frame->WxTimerLernen->IsRunning());
    learnTick();  // a tick already on its way must not reach the closed pager
    expectClosedCleanly();
}

TEST_F(CloseAnywhere, WithALearnReportWaiting) {
    const auto idBefore = frame->Config.TableTransmitterRecords[1].idBytes;
    pressLearn(2);
    learnTick(5);
    sim::pressCallButton({9, 8, 7, 6, 5});
    closeWindow();
    learnTick();
    EXPECT_EQ(frame->Config.TableTransmitterRecords[1].idBytes, idBefore);
    expectClosedCleanly();
}

TEST_F(CloseAnywhere, InTheLearnTimeoutBox) {
    pressLearn(3);
    learnTick(109);
    wxTEST_DIALOG(learnTick(), ExpectBox("Hinweis", kTimeoutText, [&] { closeWindow(); }));
    EXPECT_EQ(sim::commandLog().back(), ">Setze Lernmodus:0");
    expectClosedCleanly();
}

TEST_F(CloseAnywhere, InTheBoxOfAnIdAlreadyTaught) {
    frame->Config.TableTransmitterRecords[5].idBytes = {1, 2, 3, 4, 5};
    pressLearn(4);
    sim::pressCallButton({1, 2, 3, 4, 5});
    wxTEST_DIALOG(learnTick(), ExpectBox("Hinweis", "Der Teilnehmer ist bereits an der Position 6 eingetragen",
                                         [&] { closeWindow(); }));
    expectClosedCleanly();
}

// Learn mode ticks between the commands of a read, as its timer would; the
// window is closed in one of those yields.
TEST_F(CloseAnywhere, InAReadWhileLearnModeRuns) {
    pressLearn(5);
    sim::clearLog();
    {
        YieldWatcher watcher(*frame, [&](int yield) {
            learnTick();
            if (yield == 30) closeWindow();
        });
        pagerToPc();
    }
    EXPECT_EQ(commandsAtClose, 30u);
    expectClosedCleanly();
}
