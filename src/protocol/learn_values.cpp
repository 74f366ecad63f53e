/*
 * Counts the learn-mode timer down one tick at a time and finds which table entry, if any, already
 * holds a reported id.
 */
#include "protocol/learn_values.h"

#include <algorithm>

namespace learn {

TickOutcome advanceCountdown(uint32_t& ticks, uint32_t& seconds) {
    TickOutcome outcome;
    if (ticks > 0) {
        --ticks;
    } else {
        if (seconds > 0) --seconds;
        ticks = kTicksPerStep;
    }
    // This is also reached when seconds is already 0 on entry: with ticks 5 and seconds 0, ticks
    // drop to 4 and the timeout fires on that same tick.
    if (seconds == 0) {
        outcome.timedOut = true;
        seconds = kSteps;
        ticks = kTicksPerStep;
    }
    outcome.poll = ticks != 0;
    return outcome;
}

std::optional<std::size_t> findEntryWithId(
    const std::array<TableTransmitterRecord, kTableTransmitterCount>& entries,
    uint32_t recordCount, const std::array<uint8_t, 5>& id) {
    std::size_t count = std::min<std::size_t>(recordCount, entries.size());
    for (std::size_t i = 0; i < count; ++i)
        if (entries[i].idBytes == id) return i;
    return std::nullopt;
}

}  // namespace learn
