// The simulated USB bus behind the hidapi functions and the test controls:
// the pagers with their report queues and faults, and the open handles.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <hidapi.h>

#include "sim/sim_pager.h"

// hidapi leaves the device handle opaque; this is the simulation's.
struct hid_device_ {
    unsigned epoch = 0;       // bus epoch at open; a reset kills older handles
    int pager = 0;
    unsigned generation = 0;  // pager's plug generation at open; a replug kills older handles
    bool nonblocking = false;
    std::wstring error;
    hid_device_info* info = nullptr;  // made on demand for hid_get_device_info
};

namespace sim::detail {

using Clock = std::chrono::steady_clock;

constexpr unsigned short kVendorId = 0x20A0;
constexpr unsigned short kProductId = 0x4102;
constexpr std::size_t kReportDataLength = 64;

struct PendingReport {
    Clock::time_point due;
    std::array<unsigned char, kReportDataLength> data{};
};

struct Pager {
    PagerState state;
    bool plugged = true;
    bool openRefused = false;
    unsigned generation = 0;
    std::vector<std::string> log;
    Counters counters;
    std::size_t commandsReceived = 0;
    std::optional<std::size_t> silentFrom;
    std::set<std::size_t> failingWrites, unplugPoints;
    std::map<std::size_t, std::string> replacedReplies;
    std::map<std::size_t, std::array<uint8_t, 5>> pressesDuringReply;  // see pressCallButtonAt
    std::deque<PendingReport> reports;  // ordered by due time
};

struct Bus {
    std::deque<Pager> pagers;  // a deque keeps references to pagers valid while more are plugged
    std::chrono::microseconds latency{0};
    std::string plugFile;  // pager 0 is plugged exactly while it exists
    std::string refuseFile;  // pager 0 refuses to be opened while it exists
    std::string logFile;
    std::string enumerationLogFile;
    std::set<std::string> unwritableLogsReported;  // the variables whose file could not be written
    unsigned epoch = 1;
    std::set<hid_device*> handles;  // open handles
    bool reuseHandles = false;
    hid_device* spareHandle = nullptr;  // closed last, given out again when reuseHandles is on
    int invalidHandleCalls = 0;
    std::wstring globalError;
};

// The one bus, set up from the environment on first use.
Bus& bus();

void resetBus();
void configureFromEnvironment();
Pager& pagerAt(int number);  // throws std::out_of_range

void unplugPager(Pager& pager);
void replugPager(Pager& pager);
// Follows the plug file, if one is configured.
void syncPlugFile();
// One line in the enumeration log, if one is configured: how many pagers an
// enumeration listed.
void noteEnumeration(std::size_t listed);
// Whether opening the pager fails, by refuseOpen or by the refuse file.
bool openRefused(std::size_t index);

// The pager takes one command; false when the write is to fail.
bool receiveCommand(Pager& pager, const std::string& command);
void queueReport(Pager& pager, const std::string& bytes, Clock::time_point due);

// The pager an open handle belongs to, or nullptr for an unknown handle or
// one from before a reset.
Pager* handlePager(hid_device* device);
// The same, but only while the pager is still plugged since the handle was opened.
Pager* connectedPager(hid_device* device);
bool isOpenHandle(hid_device* device);

}  // namespace sim::detail
