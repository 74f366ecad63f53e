// The simulated pager: controls for tests and benchmarks.
//
// The library exports the hidapi C API; whoever links it (or preloads it)
// talks to these simulated pagers instead of USB devices. This header lets a
// test plug pagers in and out, set what they hold, read what they received and
// inject faults. Single-threaded, like the tool: call it from the thread that
// calls hidapi.
//
// The wire as a pager sees it:
// - hid_write: byte 0 is the report id (must be 0), then the command text up to
//   its first NUL (at most 64 bytes; a report without NUL gives 64 bytes).
//   Every write that reaches a plugged pager is one command and takes the next
//   command number (0-based, counted since plug(); clearLog does not reset it).
// - Each command gets one reply report, due `latency` after the write. After
//   ">Setze Text_Fernloeschung:", ">Setze Text_Prefix1:" and
//   ">Setze Text_Prefix2:" one further report follows kFurtherReportDelay later.
// - hid_read/hid_read_timeout deliver the earliest report that is due: its 64
//   data bytes (the text, zero-padded; report id already removed), at most the
//   length asked for; 0 when none is due; -1 when the pager is gone. A blocking
//   read (-1 ms, or hid_read without non-blocking mode) waits at most
//   kBlockingReadCap.
//
// Environment (read at the first hidapi call, or by applyEnvironment()):
//   TELVANOR_SIM_FIRMWARE    reply to ">@"
//   TELVANOR_SIM_PLUGGED     "0": the pager starts unplugged (default "1")
//   TELVANOR_SIM_PLUG_FILE   the pager is plugged exactly while this file exists
//   TELVANOR_SIM_REFUSE_FILE opening the pager fails with a permission error
//                            while this file exists (see refuseOpen)
//   TELVANOR_SIM_REPEATER    "HH:MM": a repeater is present, its clock at HH:MM
//   TELVANOR_SIM_LATENCY_US  reply latency in microseconds
//   TELVANOR_SIM_LOG         file to which every received command is appended as
//                            one line; bytes below 0x20, from 0x7F up and the
//                            backslash itself are written as \xHH (upper-case hex)
//   TELVANOR_SIM_ENUMERATION_LOG file to which every enumeration appends
//                            "listed N", N the number of pagers it listed: how
//                            a process outside can tell that the program has
//                            seen a pager go or come
// Without any of them there is one baseline pager, plugged. Tests call reset()
// first, which leaves no pager and forgets the environment.
// Running the program against it:
//   LD_PRELOAD=build/libtelvanor_sim.so build/telvanor
// (a sanitizer build needs the sanitizer runtime first in LD_PRELOAD).
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct Record { std::string text; std::array<uint8_t, 5> id{}; };  // table-transmitter entry
struct GroupCall { std::string text; uint8_t key = 0; uint8_t station = 0; };

struct PagerState {
    std::string versionReply = "Telvanor KR-A7 V2.4";  // whole reply to ">@"
    std::array<Record, 64> records{};
    std::array<GroupCall, 16> groupCalls{};
    int remoteEraseMode = 0;  // 0..7
    std::string remoteEraseText = "  Fernl\xF6schung  ", prefixLeft = "links", prefixRight = "rechts",
                pagerName = "Pager:A";
    int threeChannel = 0, batteryDisplay = 0, signalBits = 0, configBits = 0, grts = 0;
    bool learnMode = false;
    bool repeaterPresent = false;
    unsigned repeaterHour = 8, repeaterMinute = 30;
    std::string repeaterClockSet;  // argument of the last ">Setze Repeateruhrzeit:" command
    bool bootloaderStarted = false;
};

// A sane pager: records "Tisch n" with ids {n, 2, 3, 4, 5}, group calls
// "Gruppe n" with key n and station 1 (n counted from 1).
PagerState baseline();

void reset();  // no pagers, empty logs, no faults, latency 0, environment forgotten
// Re-reads the TELVANOR_SIM_* variables and sets the simulation up from them,
// as at the first hidapi call.
void applyEnvironment();

int plug(const PagerState& state = baseline());  // plugged in, enumerated in plug order; returns its number
void unplug(int pager = 0);  // gone: its handles fail, enumeration no longer lists it; waiting reports are lost
void replug(int pager = 0);  // back with the same state; the old handles stay dead, a new hid_open is needed
// From now on the next hid_open hands out the address of the handle closed
// last, as freed memory is often given out again; until reset().
void reuseClosedHandles();
// Listed, but hid_open fails with a permission error, as a hidraw node that no
// udev rule opens to the user; an open handle stays usable.
void refuseOpen(bool refused, int pager = 0);

// The functions taking a pager number throw std::out_of_range for a pager
// that was never plugged.
PagerState& state(int pager = 0);
const std::vector<std::string>& commandLog(int pager = 0);  // every command received, byte-exact
void clearLog(int pager = 0);
std::size_t commandCount(int pager = 0);  // commands received so far: the number the next one gets

struct Counters {
    int enumerations = 0;  // hid_enumerate calls whose ids match the pager, plugged or not
    int opens = 0;         // handles opened on it
    int closes = 0;        // its handles closed
    int writes = 0;        // hid_write calls on its handles, failed ones included
    int reads = 0;         // hid_read and hid_read_timeout calls on its handles, empty or failed included
};
Counters counters(int pager = 0);

// Calls with a handle that was never opened or is already closed (they fail
// with -1 or NULL). A correct client never makes one.
int invalidHandleCalls();

// Faults, counted by the 0-based number of commands this pager has received
// so far (see commandCount):
void silenceFrom(std::size_t command, int pager = 0);  // from that command on: logged, not executed, no reply
void failWriteAt(std::size_t command, int pager = 0);  // hid_write returns -1; not logged, not executed, number used up
void unplugAt(std::size_t command, int pager = 0);     // written and logged, then the pager vanishes without reply
void replaceReply(std::size_t command, std::string reply, int pager = 0);  // executed, but this reply is sent
                                                                            // (up to 64 bytes, NULs kept)
void setLatency(std::chrono::microseconds latency);     // reply due this long after the write, all pagers
void queueReport(std::string report, int pager = 0);    // an input report waiting from now on (not while unplugged)
// In learn mode queues the learn report at once; outside learn mode, or while
// unplugged, nothing happens.
void pressCallButton(std::array<uint8_t, 5> id, int pager = 0);
// The button is pressed while that command waits for its reply: if the pager
// was in learn mode when the command came, the learn report comes first, the
// command's reply right behind it.
void pressCallButtonAt(std::size_t command, std::array<uint8_t, 5> id, int pager = 0);

// Well inside the 50 ms the tool waits before it reads the further report.
constexpr std::chrono::milliseconds kFurtherReportDelay{10};
constexpr std::chrono::milliseconds kBlockingReadCap{1000};

}  // namespace sim
