// "Pager -> PC" with the pager lost at every exchange in turn: one box, the
// record keeps exactly what was read before, the pager is found again and the
// next read is complete. One window lives through the whole sweep.
#include "sweep_fixture.h"

namespace {

enum class Fault {
    WriteFails,            // the command never reaches the pager; pulled out afterwards
    VanishesAfterCommand,  // the pager takes the command and is gone before it answers
    FallsSilent,           // the pager takes the command and never answers; pulled out afterwards
};

class ReadSweep : public SweepTest {
protected:
    void faultyReadThenFullRead(unsigned round, std::size_t position, Fault fault) {
        SCOPED_TRACE("round " + std::to_string(round) + ", pager lost at exchange " + std::to_string(position));
        const sim::PagerState pager = roundPager(round);
        sim::state() = pager;
        const ConfigRecord before = frame->Config;
        sim::clearLog();
        const std::size_t lost = sim::commandCount() + position;
        if (fault == Fault::WriteFails) {
            sim::failWriteAt(lost);
        } else if (fault == Fault::VanishesAfterCommand) {
            sim::unplugAt(lost);
        } else {
            sim::silenceFrom(lost);
        }

        ::testing::AssertionResult downAtBox = ::testing::AssertionFailure() << "no box";
        wxTEST_DIALOG(pagerToPc(), ErrorBox([&] {
                          downAtBox = linkDown();
                          if (fault != Fault::VanishesAfterCommand) sim::unplug();
                      }));
        EXPECT_TRUE(downAtBox);

        const std::vector<std::string> all = sweepReadCommands();
        const std::size_t received = position + (fault == Fault::WriteFails ? 0 : 1);
        EXPECT_EQ(sim::commandLog(), std::vector<std::string>(all.begin(), all.begin() + received));
        EXPECT_TRUE(sameRecord(frame->Config, expectedAfterRead(before, pager, position)));
        EXPECT_EQ(frame->WxGaugeDaten->GetValue(), 0);
        EXPECT_TRUE(linkDown());
        if (fault == Fault::FallsSilent) sim::silenceFrom(std::size_t(-1));  // it answers again once back
        ASSERT_TRUE(replugAndReconnect());

        const ConfigRecord beforeFullRead = frame->Config;
        sim::clearLog();
        pagerToPc();  // a complete read shows no box
        EXPECT_EQ(sim::commandLog(), all);
        EXPECT_TRUE(sameRecord(frame->Config, expectedAfterRead(beforeFullRead, pager, kSweepExchanges)));
        EXPECT_EQ(FromWx(frame->RowTexts[3]->GetValue()), pager.records[3].text);
        EXPECT_EQ(sim::invalidHandleCalls(), 0);
    }
};

}  // namespace

TEST_F(ReadSweep, EveryExchangeLostByAFailingWrite) {
    connectSweepPager();
    for (std::size_t position = 0; position < kSweepExchanges && !HasFailure(); ++position)
        faultyReadThenFullRead(unsigned(position) + 1, position, Fault::WriteFails);
}

// A pager that is gone or silent after the command costs the exchange all its
// polls, about 3 s, so these positions are sampled: first and last record, a
// group call, a text setting.
TEST_F(ReadSweep, PagerGoneOrSilentBeforeItAnswersAtSampledExchanges) {
    connectSweepPager();
    unsigned round = 200;
    for (std::size_t position : {std::size_t(0), kSweepRecords - 1, kSweepRecords + 6, kSweepRecords + 16 + 4}) {
        if (HasFailure()) break;
        faultyReadThenFullRead(round++, position, Fault::VanishesAfterCommand);
    }
    if (!HasFailure()) faultyReadThenFullRead(round++, kSweepRecords + 16 + 2, Fault::FallsSilent);
}
