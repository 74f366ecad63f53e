// "PC -> Pager" with the pager lost at every exchange in turn: the error box,
// the record untouched, the pager holding exactly the commands it took, the
// pager found again and the next write complete. One window lives through the
// whole sweep.
#include <cstdio>

#include "sweep_fixture.h"

namespace {

// The commands of a complete write of this record and window, formatted here.
std::vector<std::string> sweepWriteCommands(const ConfigRecord& record, const RoundWindow& w) {
    std::vector<std::string> commands;
    for (unsigned n = 0; n < kSweepRecords; ++n) {
        const TableTransmitterRecord& entry = record.TableTransmitterRecords[n];
        commands.push_back(recordWrite(n, sim::Record{recordTextOf(entry.messageText), entry.idBytes}));
    }
    for (unsigned k = 0; k < 16; ++k) {
        const GroupCallRecord& group = record.GroupCallRecords[k];
        commands.push_back(groupCallWrite(
            k, sim::GroupCall{recordTextOf(group.messageText), group.keyNumber, group.stationNumber}));
    }
    char signal[32];
    std::snprintf(signal, sizeof signal, ">Setze E_Vibration:%03d", signalBitsFor(w));
    commands.insert(commands.end(),
                    {w.battery ? ">Setze Debug:001" : ">Setze Debug:000", signal,
                     ">Setze Modus_Fernloeschung:" + std::to_string(remoteEraseModeFor(w, record.RemoteEraseFlag4)),
                     ">Setze Konfiguration:" + std::to_string(configBitsFor(w) | (record.ConfigBits & ~7)),
                     ">Setze Text_Fernloeschung:" + record.RemoteEraseText,
                     std::string(">Setze Dreikanal:") + (w.threeChannel ? "1" : "0"),
                     ">Setze Text_Prefix1:" + record.PrefixLeft, ">Setze Text_Prefix2:" + record.PrefixRight,
                     ">Setze Adresstext:" + record.PagerName});
    return commands;
}

// The configuration and three-channel commands report their own failure at
// once and let the write go on; its next command then fails on the lost link
// and the write ends with its error box: two boxes.
bool reportedAtOnce(std::size_t position) {
    return position == kSweepRecords + 16 + 3 || position == kSweepRecords + 16 + 5;
}

class WriteSweep : public FaultSweepTest {
protected:
    void faultyThenComplete(unsigned round, std::size_t position, Fault fault) override {
        const RoundWindow w = roundWindow(round);
        showRound(round, w);
        const ConfigRecord shown = frame->Config;
        const sim::PagerState pagerBefore = sim::state();
        loseAt(position, fault);

        if (reportedAtOnce(position)) {
            wxTEST_DIALOG(pcToPager(), ErrorBox(atFirstBox(fault)), ErrorBox());
        } else {
            wxTEST_DIALOG(pcToPager(), ErrorBox(atFirstBox(fault)));
        }
        EXPECT_TRUE(samePager(sim::state(), expectedAfterWrite(pagerBefore, shown, w, position)));
        EXPECT_TRUE(sameRecord(frame->Config, shown));
        ASSERT_NO_FATAL_FAILURE(expectLostThenReconnect(sweepWriteCommands(shown, w), position, fault));

        // The reconnect read the pager's settings back into the window; the
        // records and group calls stay as the user had them.
        const RoundWindow now = shownWindow();
        const sim::PagerState pagerBeforeFullWrite = sim::state();
        sim::clearLog();
        wxTEST_DIALOG(pcToPager(), SuccessBox());
        const ConfigRecord& sent = frame->Config;
        for (std::size_t n = 0; n < kSweepRecords; ++n)
            ASSERT_EQ(sent.TableTransmitterRecords[n].messageText, shown.TableTransmitterRecords[n].messageText);
        EXPECT_EQ(sim::commandLog(), sweepWriteCommands(sent, now));
        EXPECT_TRUE(samePager(sim::state(), expectedAfterWrite(pagerBeforeFullWrite, sent, now, kSweepExchanges)));
        EXPECT_EQ(sim::invalidHandleCalls(), 0);
    }
};

}  // namespace

TEST_F(WriteSweep, EveryExchangeLostByAFailingWrite) { everyExchangeLostByAFailingWrite(); }

// Sampled positions: first and last record, a group call, the text command
// that is followed by a further report.
TEST_F(WriteSweep, PagerGoneOrSilentBeforeItAnswersAtSampledExchanges) { sampledExchangesLostAfterTheCommand(); }
