// The test controls of sim_pager.h on top of the simulated bus.
#include "sim/bus.h"
#include "sim/pager_model.h"
#include "sim/sim_pager.h"

namespace sim {

using detail::bus;
using detail::pagerAt;

// Record i gets the text "Tisch i+1" and the id {i+1, 2, 3, 4, 5}, so records[0] holds "Tisch 1"
// with {1, 2, 3, 4, 5}; with 64 records, uint8_t(i + 1) stays within 1..64.
PagerState baseline() {
    PagerState state;
    for (std::size_t i = 0; i < state.records.size(); ++i) {
        state.records[i].text = "Tisch " + std::to_string(i + 1);
        state.records[i].id = {uint8_t(i + 1), 2, 3, 4, 5};
    }
    for (std::size_t i = 0; i < state.groupCalls.size(); ++i)
        state.groupCalls[i] = GroupCall{"Gruppe " + std::to_string(i + 1), uint8_t(i + 1), 1};
    return state;
}

void reset() { detail::resetBus(); }

void applyEnvironment() { detail::configureFromEnvironment(); }

// Appends a default Pager and then copies the state into it; the number returned is its index in
// the bus's pager list, so the first plug after reset() gives 0 and the next gives 1.
int plug(const PagerState& state) {
    auto& pagers = bus().pagers;
    pagers.push_back(detail::Pager{});
    pagers.back().state = state;
    return int(pagers.size() - 1);
}

void unplug(int pager) { detail::unplugPager(pagerAt(pager)); }

void replug(int pager) { detail::replugPager(pagerAt(pager)); }

void reuseClosedHandles() { bus().reuseHandles = true; }

void refuseOpen(bool refused, int pager) { pagerAt(pager).openRefused = refused; }

// The reference points into the bus's pager vector; a later plug() calls push_back, which may move
// the pagers, so hold the reference only until then.
PagerState& state(int pager) { return pagerAt(pager).state; }

const std::vector<std::string>& commandLog(int pager) { return pagerAt(pager).log; }

void clearLog(int pager) { pagerAt(pager).log.clear(); }

std::size_t commandCount(int pager) { return pagerAt(pager).commandsReceived; }

Counters counters(int pager) { return pagerAt(pager).counters; }

int invalidHandleCalls() { return bus().invalidHandleCalls; }

// Only one silence threshold is kept, and a second call replaces it; failing writes and unplug
// points are collected, so several commands can be marked.
void silenceFrom(std::size_t command, int pager) { pagerAt(pager).silentFrom = command; }

void failWriteAt(std::size_t command, int pager) { pagerAt(pager).failingWrites.insert(command); }

void unplugAt(std::size_t command, int pager) { pagerAt(pager).unplugPoints.insert(command); }

// A second reply for the same command number overwrites the first.
void replaceReply(std::size_t command, std::string reply, int pager) {
    pagerAt(pager).replacedReplies[command] = std::move(reply);
}

void setLatency(std::chrono::microseconds latency) { bus().latency = latency; }

// Stamped with the current time, so the report is due at once; while the pager is unplugged the
// call does nothing.
void queueReport(std::string report, int pager) {
    detail::Pager& target = pagerAt(pager);
    if (target.plugged) detail::queueReport(target, report, detail::Clock::now());
}

// One id per command number; a later press for the same command replaces the earlier one.
void pressCallButtonAt(std::size_t command, std::array<uint8_t, 5> id, int pager) {
    pagerAt(pager).pressesDuringReply[command] = id;
}

void pressCallButton(std::array<uint8_t, 5> id, int pager) {
    detail::Pager& target = pagerAt(pager);
    if (target.plugged && target.state.learnMode)
        detail::queueReport(target, learnReport(id), detail::Clock::now());
}

}  // namespace sim
