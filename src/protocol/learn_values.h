// Learn mode without the window: the countdown of the learn timer and the
// search for an entry that already holds a reported call-button id.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "config/config_record.h"

namespace learn {

// Ticks per countdown step and steps of one learn mode.
constexpr uint32_t kTicksPerStep = 10;
constexpr uint32_t kSteps = 10;

struct TickOutcome {
    bool timedOut = false;  // the last step ran out on this tick
    bool poll = false;      // this tick reads the pager for a learn report
};

// One 100 ms tick: counts ticks down, then steps. On a timeout both counters
// are back at their start values. The tick on which ticks reach 0 does not poll.
TickOutcome advanceCountdown(uint32_t& ticks, uint32_t& seconds);

// Index of the first entry below recordCount whose five id bytes equal id.
std::optional<std::size_t> findEntryWithId(
    const std::array<TableTransmitterRecord, kTableTransmitterCount>& entries,
    uint32_t recordCount, const std::array<uint8_t, 5>& id);

}  // namespace learn
