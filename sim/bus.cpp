/*
 * Holds the single simulated bus and the operations the hidapi layer performs on it: setup from
 * the environment, plugging and unplugging pagers, taking commands and queueing their replies, and
 * mapping handles back to pagers. bus() configures itself on first use through
 * configureFromEnvironment, which in turn calls resetBus and bus(). A command passes through
 * receiveCommand, which applies the pager's scripted faults, asks respond for the reply and queues
 * it by due time for the read functions. A handle stays usable only while the bus epoch and the
 * pager's plug generation both still match the values recorded when it was opened.
 */
#include "sim/bus.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <unistd.h>

#include "sim/environment.h"
#include "sim/pager_model.h"

namespace sim::detail {
namespace {

// `variable` names the file's variable in the one line that says, once, that
// it cannot be written: a developer reading the log must know it is incomplete.
void appendLine(const char* variable, const std::string& path, const std::string& text) {
    // An empty path means this log is not configured, so nothing is written and nothing is
    // reported.
    if (path.empty()) return;
    const std::string line = text + "\n";
    std::FILE* file = std::fopen(path.c_str(), "ab");
    bool written = file != nullptr && std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // errno is taken right after fopen, before fclose or fprintf can change it. When fwrite fails
    // instead, error stays 0 and the message says "write failed".
    const int error = file == nullptr ? errno : 0;
    if (file != nullptr && std::fclose(file) != 0) written = false;
    // insert(...).second is true only the first time a variable fails, so each variable is
    // reported at most once until resetBus empties the set.
    if (!written && bus().unwritableLogsReported.insert(variable).second)
        std::fprintf(stderr, "telvanor_sim: cannot write %s=%s (%s); nothing is logged there\n", variable, path.c_str(),
                     error != 0 ? std::strerror(error) : "write failed");
}

}  // namespace

Bus& bus() {
    static Bus instance;
    // The flag is set before configureFromEnvironment runs, because that function calls resetBus
    // and bus() again; with the flag already true, those nested calls just return the instance.
    static bool configured = false;
    if (!configured) {
        configured = true;
        configureFromEnvironment();
    }
    return instance;
}

void resetBus() {
    Bus& b = bus();
    b.pagers.clear();
    b.latency = std::chrono::microseconds{0};
    b.plugFile.clear();
    b.refuseFile.clear();
    b.logFile.clear();
    b.enumerationLogFile.clear();
    b.unwritableLogsReported.clear();
    // Raising the epoch makes handlePager return nullptr for every handle opened before the reset,
    // since those handles still carry the old epoch.
    ++b.epoch;
    b.reuseHandles = false;
    // Deleting the spare here means a handle closed before the reset is never given out again.
    delete b.spareHandle;
    b.spareHandle = nullptr;
    b.invalidHandleCalls = 0;
    b.globalError.clear();
}

void configureFromEnvironment() {
    // getenv serves as the lookup. A variable listed as a problem is only printed; its default
    // stays in effect.
    EnvironmentConfig config = parseEnvironment([](const char* name) { return std::getenv(name); });
    for (const std::string& problem : config.problems)
        std::fprintf(stderr, "telvanor_sim: ignored %s\n", problem.c_str());

    // Resetting first lets a reconfiguration start without pagers. Exactly one pager, index 0, is
    // then created.
    resetBus();
    Bus& b = bus();
    PagerState state = baseline();
    if (config.firmware) state.versionReply = *config.firmware;
    state.repeaterPresent = config.repeaterPresent;
    if (config.repeaterPresent) {
        state.repeaterHour = config.repeaterHour;
        state.repeaterMinute = config.repeaterMinute;
    }
    b.pagers.push_back(Pager{});
    b.pagers.back().state = state;
    // syncPlugFile runs afterwards, so when a plug file is configured, the file's existence
    // overrides this setting.
    if (!config.plugged) unplugPager(b.pagers.back());
    b.latency = config.latency;
    b.logFile = config.logFile;
    b.enumerationLogFile = config.enumerationLogFile;
    b.plugFile = config.plugFile;
    b.refuseFile = config.refuseFile;
    syncPlugFile();
}

Pager& pagerAt(int number) {
    Bus& b = bus();
    // Negative numbers are rejected as well as numbers past the last pager.
    if (number < 0 || std::size_t(number) >= b.pagers.size())
        throw std::out_of_range("simulated pager " + std::to_string(number) + " was never plugged");
    return b.pagers[std::size_t(number)];
}

void unplugPager(Pager& pager) {
    pager.plugged = false;
    pager.reports.clear();
}

void replugPager(Pager& pager) {
    pager.plugged = true;
    // Raising the generation makes connectedPager reject handles opened before the replug.
    // Clearing the reports keeps replies queued before the unplug from being read afterwards.
    ++pager.generation;
    pager.reports.clear();
}

void syncPlugFile() {
    Bus& b = bus();
    if (b.plugFile.empty() || b.pagers.empty()) return;
    // Only pager 0 follows the file, which is checked on every call. The state changes only on a
    // mismatch, so a file that stays put neither raises the generation nor drops queued reports.
    bool present = ::access(b.plugFile.c_str(), F_OK) == 0;
    Pager& pager = b.pagers.front();
    if (present && !pager.plugged) replugPager(pager);
    if (!present && pager.plugged) unplugPager(pager);
}

void noteEnumeration(std::size_t listed) {
    appendLine("TELVANOR_SIM_ENUMERATION_LOG", bus().enumerationLogFile, "listed " + std::to_string(listed));
}

bool openRefused(std::size_t index) {
    Bus& b = bus();
    // at() throws for an index past the last pager. The refuse file applies only to pager 0.
    if (b.pagers.at(index).openRefused) return true;
    return index == 0 && !b.refuseFile.empty() && ::access(b.refuseFile.c_str(), F_OK) == 0;
}

void queueReport(Pager& pager, const std::string& bytes, Clock::time_point due) {
    PendingReport report;
    report.due = due;
    // Bytes past the 64th are dropped. A shorter reply leaves the rest of the report zero, since
    // data is value-initialized.
    for (std::size_t i = 0; i < bytes.size() && i < kReportDataLength; ++i) report.data[i] = static_cast<unsigned char>(bytes[i]);
    auto position = pager.reports.end();
    while (position != pager.reports.begin() && std::prev(position)->due > due) --position;
    pager.reports.insert(position, report);
}

bool receiveCommand(Pager& pager, const std::string& command) {
    // The number counts every write attempt from zero, failing ones included, so fault maps such
    // as failingWrites and replacedReplies are keyed by attempt index.
    const std::size_t number = pager.commandsReceived++;
    // A failing write is neither logged nor answered.
    if (pager.failingWrites.count(number)) return false;

    pager.log.push_back(command);
    appendLine("TELVANOR_SIM_LOG", bus().logFile, logLine(command));

    // At an unplug point the command is logged but gets no reply, and unplugging clears any
    // reports still queued.
    if (pager.unplugPoints.count(number)) {
        unplugPager(pager);
        return true;
    }
    if (pager.silentFrom && number >= *pager.silentFrom) return true;

    // The mode is read before respond runs, because the command itself may switch learn mode; a
    // scripted button press depends on the mode in force before this command.
    const bool learning = pager.state.learnMode;
    Response response = respond(pager.state, command);
    auto replaced = pager.replacedReplies.find(number);
    // Only the reply text is replaced. respond's state changes and any further reply still take
    // effect.
    if (replaced != pager.replacedReplies.end()) response.reply = replaced->second;

    const Clock::time_point due = Clock::now() + bus().latency;
    auto pressed = pager.pressesDuringReply.find(number);
    // The learn report has the same due time as the reply but is queued first, so a reader
    // receives it before the reply.
    if (pressed != pager.pressesDuringReply.end() && learning) queueReport(pager, learnReport(pressed->second), due);
    queueReport(pager, response.reply, due);
    if (response.further) queueReport(pager, *response.further, due + kFurtherReportDelay);
    return true;
}

bool isOpenHandle(hid_device* device) {
    return device != nullptr && bus().handles.count(device) != 0;
}

Pager* handlePager(hid_device* device) {
    Bus& b = bus();
    // isOpenHandle is checked before the handle is dereferenced, so an unknown pointer is never
    // read.
    if (!isOpenHandle(device) || device->epoch != b.epoch) return nullptr;
    if (device->pager < 0 || std::size_t(device->pager) >= b.pagers.size()) return nullptr;
    return &b.pagers[std::size_t(device->pager)];
}

Pager* connectedPager(hid_device* device) {
    Pager* pager = handlePager(device);
    if (pager == nullptr || !pager->plugged || pager->generation != device->generation) return nullptr;
    return pager;
}

}  // namespace sim::detail
