// The post-connect query's repeater part and the repeater clock.
#include <ctime>
#include <cstdlib>

#include "link_fixture.h"
#include "protocol/protocol.h"
#include "window/transfer/transfer_session.h"

// The PC clock of this test executable: fixed while a test sets it, the real
// one otherwise. The program takes its time from time(), which this
// definition stands in for.
namespace {
// Zero means no fixed clock, so time() below reads the real one; SetUp sets this and TearDown puts
// it back to zero, so later tests get the real time.
std::time_t fixedNow = 0;
}

// With C linkage this definition answers every time() call linked into the test executable; it
// writes through out only when it is non-null and returns the same value either way.
extern "C" std::time_t time(std::time_t* out) noexcept {
    std::time_t now = fixedNow;
    // Zero cannot itself be a fixed time, because it is the marker for the real clock.
    if (now == 0) {
        timespec real{};
        clock_gettime(CLOCK_REALTIME, &real);
        now = real.tv_sec;
    }
    if (out) *out = now;
    return now;
}

namespace {

using Commands = std::vector<std::string>;

constexpr std::time_t kNewYearsEveMorning = 1262250307;  // 2009-12-31 09:05:07 UTC

class RepeaterTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        // With TZ set to UTC0, localtime renders the fixed instant the same way on any machine, so
        // the clock labels read 09:05. tzset must follow so the C library rereads TZ before the
        // next localtime_r.
        setenv("TZ", "UTC0", 1);
        tzset();
        fixedNow = kNewYearsEveMorning;
    }
    void TearDown() override {
        // Reset before the base teardown so nothing that runs after this test sees the fixed
        // clock.
        fixedNow = 0;
        LinkFixture::TearDown();
    }

    // A connected pager (start-up attempt made), log cleared before the query.
    void connectWithRepeater(bool present) {
        sim::PagerState pager = sim::baseline();
        pager.repeaterPresent = present;
        // 08:30 is the repeater clock that the first test expects to see in WxStaticTextRep.
        pager.repeaterHour = 8;
        pager.repeaterMinute = 30;
        sim::plug(pager);
        build();
        // Cleared after build so the log holds only what the next query tick sends.
        sim::clearLog();
    }

    // True only when all five controls are shown, so an EXPECT_FALSE on it passes as soon as any
    // one of them is hidden.
    bool repeaterGroupShown() {
        for (wxWindow* control : {static_cast<wxWindow*>(frame->WxPanelRepeater),
                                  static_cast<wxWindow*>(frame->WxStaticTextRepeater),
                                  static_cast<wxWindow*>(frame->WxStaticTextRep),
                                  static_cast<wxWindow*>(frame->WxStaticTextSys),
                                  static_cast<wxWindow*>(frame->WxButtonSysRep)})
            if (!control->IsShown()) return false;
        return true;
    }
    bool dataGroupShown() {
        for (wxWindow* control : {static_cast<wxWindow*>(frame->WxPanelDatenhandling),
                                  static_cast<wxWindow*>(frame->WxStaticText4),
                                  static_cast<wxWindow*>(frame->WxButtonPagerPc),
                                  static_cast<wxWindow*>(frame->WxGaugeDaten)})
            if (!control->IsShown()) return false;
        return true;
    }
};

// One repeater test and three status reads; the status cases below swap the reply to one of these
// three.
const std::vector<std::string> kRepeaterQuery{">Setze Repeatertest:1", ">Lese Repeaterstatus",
                                              ">Lese Repeaterstatus", ">Lese Repeaterstatus"};

TEST_F(RepeaterTest, AnsweringRepeaterShowsBothClocksForOneRun) {
    connectWithRepeater(true);
    queryTick();

    EXPECT_EQ(sim::commandLog(), concat({{">@"}, readBackCommands(), kRepeaterQuery}));
    EXPECT_TRUE(repeaterGroupShown());
    EXPECT_FALSE(frame->WxPanelDatenhandling->IsShown());
    EXPECT_FALSE(frame->WxButtonPcPager->IsShown());
    EXPECT_EQ(label(frame->WxStaticTextRep), "08:30");
    // The PC clock shows hours and minutes only, so the 07 seconds of the fixed time are dropped.
    EXPECT_EQ(label(frame->WxStaticTextSys), "09:05");
    expectDataButtonsEnabled(true);

    // The second tick sends nothing; the size check below proves it. It swaps the repeater group
    // for the data group.
    queryTick();  // five seconds later

    EXPECT_FALSE(repeaterGroupShown());
    EXPECT_FALSE(frame->WxStaticTextSysL->IsShown());
    EXPECT_TRUE(dataGroupShown());
    EXPECT_TRUE(frame->WxButtonPcPager->IsShown());
    EXPECT_EQ(sim::commandLog().size(), 1 + readBackCommands().size() + kRepeaterQuery.size());
}

TEST_F(RepeaterTest, ClockButtonSendsThePcTime) {
    connectWithRepeater(true);
    queryTick();
    sim::clearLog();

    wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonSysRep->GetId());
    // The handler is called directly with a synthesized event, so no real click is needed.
    frame->WxButtonSysRepClick(click);

    std::tm local{};
    localtime_r(&kNewYearsEveMorning, &local);
    const std::string command = protocol::formatRepeaterClock(local);
    // Traced from the fixed time: hour, minute and second as 09.05;07, then month, day and
    // two-digit year.
    EXPECT_EQ(command, ">Setze Repeateruhrzeit:09.05;07 12/31/09");
    EXPECT_EQ(sim::commandLog(), Commands{command});
    // The simulated pager keeps only the part after the colon.
    EXPECT_EQ(sim::state().repeaterClockSet, "09.05;07 12/31/09");
    EXPECT_EQ(label(frame->WxStaticTextSys), "09:05");  // the labels are not refreshed
}

TEST_F(RepeaterTest, NoRepeaterSendsNoStatusQuery) {
    connectWithRepeater(false);
    queryTick();

    // Without a repeater, only the repeater test is sent, with no status reads, and the data group
    // is shown right away.
    EXPECT_EQ(sim::commandLog(), concat({{">@"}, readBackCommands(), {">Setze Repeatertest:1"}}));
    EXPECT_FALSE(repeaterGroupShown());
    EXPECT_TRUE(dataGroupShown());
    expectDataButtonsEnabled(true);

    queryTick();
    EXPECT_TRUE(dataGroupShown());
}

struct StatusCase {
    const char* name;
    int replaced;  // which status query (0..2) gets the reply below
    const char* reply;
    const char* repeaterClock;  // shown, or nullptr when the group stays hidden
};

class RepeaterStatusTest : public RepeaterTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(RepeaterStatusTest, OnlyAPassingThirdStatusShowsTheClock) {
    const StatusCase& c = GetParam();
    connectWithRepeater(true);
    // ">@", the read-back, the repeater test, then the status queries.
    const std::size_t firstStatus = sim::commandCount() + 1 + readBackCommands().size() + 1;
    // Only the reply changes, so the log check below still expects all four commands.
    sim::replaceReply(firstStatus + c.replaced, c.reply);

    queryTick();

    // The query always sends all three status reads, whatever they answer.
    EXPECT_EQ(sim::commandLog(), concat({{">@"}, readBackCommands(), kRepeaterQuery}));
    // The repeater group is shown exactly when the case names a clock.
    EXPECT_EQ(repeaterGroupShown(), c.repeaterClock != nullptr);
    if (c.repeaterClock) {
        EXPECT_EQ(label(frame->WxStaticTextRep), c.repeaterClock);
    }
    expectDataButtonsEnabled(true);
}

// Each case spoils one reply: the second read without "aktuell", the third reporting 0, the third
// without a colon, or the third with a minute cut to one digit. A blank in place of the hour's
// first digit still gives 07:04.
INSTANTIATE_TEST_SUITE_P(
    Replies, RepeaterStatusTest,
    ::testing::Values(StatusCase{"SecondWithoutAktuell", 1, "Repeaterstatus:  1 08:30", nullptr},
                      StatusCase{"StatusNotOne", 2, "Repeaterstatus aktuell:  0 08:30", nullptr},
                      StatusCase{"NoColon", 2, "Repeaterstatus aktuell", nullptr},
                      StatusCase{"BlankBeforeHourDigit", 2, "aktuell:  1  7:04", "07:04"},
                      StatusCase{"TooShortForTheMinute", 2, "aktuell:  1 08:3", nullptr}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(RepeaterTest, LostLinkDuringTheQueryStillEnablesTheDataButtons) {
    connectWithRepeater(true);
    // The index of the repeater test: commands before the query, plus ">@", plus the read-back.
    const std::size_t repeaterTest = sim::commandCount() + 1 + readBackCommands().size();
    sim::unplugAt(repeaterTest);

    queryTick();  // the repeater test waits out its polls

    EXPECT_EQ(frame->Link.PagerDevice, nullptr);
    EXPECT_FALSE(repeaterGroupShown());
    expectDataButtonsEnabled(true);
    // The repeater test is the last command logged, so no status read was sent after the loss.
    EXPECT_EQ(sim::commandLog().back(), ">Setze Repeatertest:1");

    queryTick();
    EXPECT_TRUE(dataGroupShown());
}

}  // namespace

TEST_F(RepeaterTest, FirstQueryWaitsForARunningTransfer) {
    connectWithRepeater(true);
    {
        // While the session lives, the tick is deferred: nothing is sent, QueryPending is 1 and
        // the timer keeps running. Leaving the scope ends it, and the next tick runs the whole
        // query.
        TransferSession transfer(*frame, 0);  // the query timer fires inside a transfer's yield
        queryTick();

        EXPECT_TRUE(sim::commandLog().empty());
        EXPECT_EQ(frame->Link.QueryPending, 1);
        EXPECT_TRUE(frame->WxTimerAbfrage->IsRunning());
    }
    queryTick();
    EXPECT_EQ(sim::commandLog(), concat({{">@"}, readBackCommands(), kRepeaterQuery}));
}
