// "Pager -> PC" with the pager lost at every exchange in turn: one box, the
// record keeps exactly what was read before, the pager is found again and the
// next read is complete. One window lives through the whole sweep.
#include "sweep_fixture.h"

namespace {

class ReadSweep : public FaultSweepTest {
protected:
    void faultyThenComplete(unsigned round, std::size_t position, Fault fault) override {
        const sim::PagerState pager = roundPager(round);
        sim::state() = pager;
        const ConfigRecord before = frame->Config;
        loseAt(position, fault);

        wxTEST_DIALOG(pagerToPc(), ErrorBox(atFirstBox(fault)));
        EXPECT_TRUE(sameRecord(frame->Config, expectedAfterRead(before, pager, position)));
        const std::vector<std::string> all = sweepReadCommands();
        ASSERT_NO_FATAL_FAILURE(expectLostThenReconnect(all, position, fault));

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

TEST_F(ReadSweep, EveryExchangeLostByAFailingWrite) { everyExchangeLostByAFailingWrite(); }

// Sampled positions: first and last record, a group call, a text setting.
TEST_F(ReadSweep, PagerGoneOrSilentBeforeItAnswersAtSampledExchanges) { sampledExchangesLostAfterTheCommand(); }
