// One exchange with the pager: stale input, logs, failures and their effect
// on the link.
#include "link_fixture.h"

namespace {

using Commands = std::vector<std::string>;

// A pager that is connected, logs cleared.
class ExchangeTest : public LinkFixture {
protected:
    // Construction already sent ">@" and wrote the logs. Clearing both views and the command log,
    // and saving the read count, gives every test a zero baseline.
    void SetUp() override {
        LinkFixture::SetUp();
        sim::plug();
        build();
        frame->WxRichTextTX->Clear();
        frame->WxRichTextRX->Clear();
        sim::clearLog();
        reads = sim::counters().reads;
    }
    // Reads made since SetUp, or since a test last resets reads itself.
    int readsSince() const { return sim::counters().reads - reads; }

    int reads = 0;
};

TEST_F(ExchangeTest, AnsweredCommandIsLoggedBothWays) {
    ASSERT_TRUE(frame->SendCommand(">List Text_Fernloeschung"));

    // ReplyText keeps the raw reply, including its trailing CR LF.
    EXPECT_EQ(frame->Link.ReplyText, "Text_Fernloeschung:   Fernl\xF6schung  \r\n");
    EXPECT_EQ(logText(frame->WxRichTextTX), ">List Text_Fernloeschung\n");
    // The reply's Windows-1252 bytes show as their characters; the view keeps
    // the reply's CR LF as one line break.
    EXPECT_EQ(std::string(frame->WxRichTextRX->GetValue().utf8_str()),
              "Text_Fernloeschung:   Fernlöschung  \n\n");
    EXPECT_EQ(frame->Link.ExchangeBusy, 0);
    EXPECT_EQ(sim::commandLog(), Commands{">List Text_Fernloeschung"});
    EXPECT_EQ(readsSince(), 2);  // one empty read of the drop, then the reply
}

// One row of the stale-input check, given as the number of queued reports and the reads and reply
// the exchange should end with.
struct StaleCase {
    int waiting;          // reports waiting before the command
    int expectedReads;    // drop reads plus polls
    const char* reply;    // what the exchange takes as its reply
};

class StaleInputTest : public ExchangeTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleInputTest, AtMostFiveWaitingReportsAreDropped) {
    const StaleCase& c = GetParam();
    for (int i = 1; i <= c.waiting; ++i) sim::queueReport("alt " + std::to_string(i));

    ASSERT_TRUE(frame->SendCommand(">List Debug"));
    EXPECT_EQ(frame->Link.ReplyText, c.reply);
    EXPECT_EQ(readsSince(), c.expectedReads);
    EXPECT_EQ(sim::commandLog(), Commands{">List Debug"});
}

// Traces: with 3 waiting, the drop reads 3 reports, then 1 empty read ends it, then 1 poll gets
// the reply, giving 5. With 5 waiting, the drop ends after its fifth read with no empty read, then
// 1 poll, giving 6. With 6 waiting, the sixth report is read as the reply, also giving 6.
INSTANTIATE_TEST_SUITE_P(Waiting, StaleInputTest,
                         ::testing::Values(StaleCase{3, 5, "Debug:0\r\n"},  // 3 dropped, 1 empty, 1 poll
                                           StaleCase{5, 6, "Debug:0\r\n"},  // the drop stops after 5
                                           StaleCase{6, 6, "alt 6"}));      // the sixth is the reply

// The first exchange takes "alt 6" as its reply and leaves "Debug:0" queued. The second exchange's
// drop reads that late reply as stale, so it gets its own answer.
TEST_F(ExchangeTest, SixthStaleReportTakenAsReplyLeavesTheRealReplyWaiting) {
    for (int i = 1; i <= 6; ++i) sim::queueReport("alt " + std::to_string(i));
    ASSERT_TRUE(frame->SendCommand(">List Debug"));
    ASSERT_EQ(frame->Link.ReplyText, "alt 6");
    // The next exchange drops the late reply before its own command.
    ASSERT_TRUE(frame->SendCommand(">List Adresstext"));
    EXPECT_EQ(frame->Link.ReplyText, "Adresstext: Pager:A\r\n");
}

// Replies stop from the next command on. The failing exchange makes 1 empty drop read plus 1500
// polls. It keeps the previous ReplyText, writes the command to TX but nothing to RX, and closes
// the device once.
TEST_F(ExchangeTest, SilentPagerFailsAfterItsPollsAndTakesTheLinkDown) {
    ASSERT_TRUE(frame->SendCommand(">List Debug"));
    sim::silenceFrom(sim::commandCount());
    const std::string previous = frame->Link.ReplyText;
    reads = sim::counters().reads;

    EXPECT_FALSE(frame->SendCommand(">List Adresstext"));

    EXPECT_EQ(readsSince(), 1 + 1500);
    EXPECT_EQ(frame->Link.ReplyText, previous);
    EXPECT_EQ(frame->Link.ExchangeBusy, 0);
    EXPECT_EQ(logText(frame->WxRichTextTX), ">List Debug\n>List Adresstext\n");
    EXPECT_EQ(logText(frame->WxRichTextRX), "Debug:0\n\n");
    expectUnconnected();
    EXPECT_TRUE(frame->WxGaugeDaten->IsEnabled());
    EXPECT_EQ(sim::counters().closes, 1);
}

// A failed write ends the exchange before polling. The command already appears in TX because it is
// logged before the write.
TEST_F(ExchangeTest, WriteErrorFailsWithoutPolling) {
    sim::failWriteAt(sim::commandCount());

    EXPECT_FALSE(frame->SendCommand(">List Debug"));

    EXPECT_EQ(readsSince(), 1);  // the drop's empty read only
    EXPECT_EQ(logText(frame->WxRichTextTX), ">List Debug\n");
    EXPECT_EQ(logText(frame->WxRichTextRX), "");
    expectUnconnected();
}

// Stopping the connect timer first lets expectUnconnected show that a failed SendCommand with no
// device starts it again.
TEST_F(ExchangeTest, NoDeviceSendsAndLogsNothing) {
    sim::unplug();
    linkCheckTick();
    ASSERT_EQ(frame->Link.PagerDevice, nullptr);
    frame->WxTimerVerbinden->Stop();
    const sim::Counters before = sim::counters();

    EXPECT_FALSE(frame->SendCommand(">List Debug"));

    EXPECT_EQ(sim::counters().reads, before.reads);
    EXPECT_EQ(sim::counters().writes, before.writes);
    EXPECT_EQ(logText(frame->WxRichTextTX), "");
    expectUnconnected();  // the connect timer runs again
}

// The prefix ">Setze Adresstext:" has 18 characters, so 45 N's make exactly 63. The pager stores
// the whole name.
TEST_F(ExchangeTest, CommandOfSixtyThreeCharactersFitsOneReport) {
    const std::string name(63 - std::string(">Setze Adresstext:").size(), 'N');
    const std::string command = ">Setze Adresstext:" + name;
    ASSERT_EQ(command.size(), 63u);

    EXPECT_TRUE(frame->SendCommand(command));
    EXPECT_EQ(sim::commandLog(), Commands{command});
    EXPECT_EQ(sim::state().pagerName, name);
}

// 18 + 46 = 64 characters is refused before any write. The pager keeps "Pager:A", TX stays empty,
// and the link is still dropped.
TEST_F(ExchangeTest, LongerCommandIsRefusedUnsent) {
    const std::string command = ">Setze Adresstext:" + std::string(46, 'N');
    ASSERT_EQ(command.size(), 64u);
    const int writes = sim::counters().writes;

    EXPECT_FALSE(frame->SendCommand(command));

    EXPECT_EQ(sim::counters().writes, writes);
    EXPECT_TRUE(sim::commandLog().empty());
    EXPECT_EQ(sim::state().pagerName, "Pager:A");
    EXPECT_EQ(logText(frame->WxRichTextTX), "");
    expectUnconnected();  // a failed exchange like any other
}

// A 64-character reply with no NUL is taken whole.
TEST_F(ExchangeTest, ReplyWithoutNulKeepsItsSixtyFourCharacters) {
    const std::string full(64, 'R');
    sim::replaceReply(sim::commandCount(), full);
    ASSERT_TRUE(frame->SendCommand(">List Debug"));
    EXPECT_EQ(frame->Link.ReplyText, full);
}

// The NUL after "Debug:1" ends the reply at 7 characters; "Rest" is discarded.
TEST_F(ExchangeTest, ReplyEndsAtItsFirstNul) {
    sim::replaceReply(sim::commandCount(), std::string("Debug:1\0Rest", 12));
    ASSERT_TRUE(frame->SendCommand(">List Debug"));
    EXPECT_EQ(frame->Link.ReplyText, "Debug:1");
}

// Passing 2 leaves the connected display exactly as it was.
TEST_F(ExchangeTest, ShowConnectionStateIgnoresOtherValues) {
    frame->ShowConnectionState(2);
    EXPECT_EQ(label(frame->WxRadioButtonVerbindung), "Verbindung hergestellt");
    EXPECT_TRUE(frame->WxRadioButtonVerbindung->GetValue());
    EXPECT_TRUE(frame->WxRadioButtonVerbindung->IsEnabled());
}

TEST_F(ExchangeTest, ReportTransferErrorShowsTheErrorBox) {
    wxTEST_DIALOG(frame->ReportTransferError(),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("transfer error box"));
}

// ---- learn reports met by other readers ----

const char* const kLearnReport = "Taste empfangen Adresse: 001 002 003 004 005";

// In learn mode, the drop keeps a waiting learn report in PendingLearnReport while discarding the
// other report, and the real reply still arrives. LearnRunning is reset at the end.
TEST_F(ExchangeTest, StaleDropKeepsALearnReportWhileLearnModeWaits) {
    frame->Learn.LearnRunning = 1;
    sim::queueReport("etwas anderes");
    sim::queueReport(kLearnReport);

    ASSERT_TRUE(frame->SendCommand(">List Debug"));
    EXPECT_EQ(frame->Link.ReplyText, "Debug:0\r\n");
    ASSERT_TRUE(frame->Link.PendingLearnReport.has_value());
    EXPECT_EQ(*frame->Link.PendingLearnReport, kLearnReport);
    frame->Learn.LearnRunning = 0;
}

// In learn mode, the link check also stores a waiting learn report instead of dropping it, and the
// device stays open.
TEST_F(ExchangeTest, LinkCheckKeepsALearnReportWhileLearnModeWaits) {
    frame->Learn.LearnRunning = 1;
    sim::queueReport(kLearnReport);
    linkCheckTick();
    ASSERT_TRUE(frame->Link.PendingLearnReport.has_value());
    EXPECT_EQ(*frame->Link.PendingLearnReport, kLearnReport);
    EXPECT_NE(frame->Link.PagerDevice, nullptr);
    frame->Learn.LearnRunning = 0;
}

// Outside learn mode, a learn report met by the drop and one met by the link check are both
// discarded, and neither becomes PendingLearnReport.
TEST_F(ExchangeTest, LearnReportOutsideLearnModeIsDropped) {
    sim::queueReport(kLearnReport);
    ASSERT_TRUE(frame->SendCommand(">List Debug"));
    sim::queueReport(kLearnReport);
    linkCheckTick();
    EXPECT_FALSE(frame->Link.PendingLearnReport.has_value());
    EXPECT_EQ(frame->Link.ReplyText, "Debug:0\r\n");
}

}  // namespace
