/*
 * Checks the learn-mode countdown and the duplicate-id search. On each call, advanceCountdown
 * updates a tick counter and a step counter in place and reports whether to poll and whether time
 * ran out. findEntryWithId scans only the first count entries of a transmitter table for an exact
 * five-byte id.
 */
#include "protocol/learn_values.h"

#include <vector>

#include <gtest/gtest.h>

using namespace learn;

TEST(LearnCountdown, TimesOutOnTheHundredTenthTickAndSkipsTenPolls) {
    uint32_t ticks = kTicksPerStep, seconds = kSteps;
    std::vector<int> silentTicks;
    int tick = 0;
    for (;;) {
        ++tick;
        ASSERT_LE(tick, 200);
        TickOutcome outcome = advanceCountdown(ticks, seconds);
        if (outcome.timedOut) {
            EXPECT_TRUE(outcome.poll);  // the tick of the timeout still polls
            break;
        }
        // Each step lasts 11 ticks, so seconds falls by one on ticks 11, 22 and so on. The tick
        // just before each fall is the one without a poll.
        EXPECT_EQ(seconds, 10u - unsigned(tick / 11)) << "tick " << tick;
        if (!outcome.poll) silentTicks.push_back(tick);
    }
    EXPECT_EQ(tick, 110);
    EXPECT_EQ(silentTicks, (std::vector<int>{10, 21, 32, 43, 54, 65, 76, 87, 98, 109}));
    // A timeout leaves both counters back at their starting values.
    EXPECT_EQ(ticks, kTicksPerStep);
    EXPECT_EQ(seconds, kSteps);
}

TEST(LearnCountdown, RestartedStepKeepsTheStepsLeft) {
    uint32_t ticks = kTicksPerStep, seconds = kSteps;
    for (int i = 0; i < 30; ++i) ASSERT_FALSE(advanceCountdown(ticks, seconds).timedOut);
    ASSERT_EQ(seconds, 8u);
    ticks = kTicksPerStep;  // a second press
    int remaining = 0;
    while (!advanceCountdown(ticks, seconds).timedOut) ASSERT_LT(++remaining, 200);
    // Thirty ticks leave 8 steps. With only the tick count rewound, the timeout comes on the 88th
    // call, counting the one that times out.
    EXPECT_EQ(remaining + 1, 11 * 8);
}

class DuplicateSearch : public ::testing::Test {
protected:
    std::array<TableTransmitterRecord, kTableTransmitterCount> entries{};
    void SetUp() override {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            entries[i].idBytes = {uint8_t(i + 1), 2, 3, 4, 5};
            setRecordText(entries[i].messageText, "Tisch");
        }
    }
};

TEST_F(DuplicateSearch, FirstEntryWithAllFiveBytesWins) {
    entries[40].idBytes = entries[9].idBytes;
    // Entry 40 now carries entry 9's id, and the search still answers 9, the earlier of the two.
    EXPECT_EQ(findEntryWithId(entries, 64, {10, 2, 3, 4, 5}), 9u);
    EXPECT_EQ(findEntryWithId(entries, 64, {10, 2, 3, 4, 6}), std::nullopt);
    EXPECT_EQ(findEntryWithId(entries, 64, {64, 2, 3, 4, 5}), 63u);
}

TEST_F(DuplicateSearch, AllZeroIdMatchesTheFirstEmptyEntryWhateverItsText) {
    entries[12].idBytes = {};
    entries[20].idBytes = {};
    EXPECT_EQ(findEntryWithId(entries, 64, {0, 0, 0, 0, 0}), 12u);
}

TEST_F(DuplicateSearch, OnlyEntriesInUseAreSearched) {
    EXPECT_EQ(findEntryWithId(entries, 32, {40, 2, 3, 4, 5}), std::nullopt);
    EXPECT_EQ(findEntryWithId(entries, 32, {32, 2, 3, 4, 5}), 31u);
    // A count beyond the table stays inside it.
    EXPECT_EQ(findEntryWithId(entries, 1000, {99, 2, 3, 4, 5}), std::nullopt);
}
