// The simulated pager, driven through the hidapi C API the way the tool drives
// a real one.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <hidapi.h>

#include "sim/environment.h"
#include "sim/sim_pager.h"

// The process's own environment, which runProbe copies for the spawned probe after dropping every
// TELVANOR_SIM_ entry and any LD_PRELOAD, so only the variables a test passes configure the
// preloaded simulator.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Ids that Client opens by default and enumerated() filters on; the first test also checks that
// one id differing (product 0x4103, vendor 0x20A1) finds nothing.
constexpr unsigned short kVendor = 0x20A0;
constexpr unsigned short kProduct = 0x4102;

// One handle on a pager, used as the tool uses it: non-blocking, 65-byte reports.
class Client {
public:
    // The default argument calls hid_open each time a Client is built, so a plain `Client client;`
    // opens the first matching pager. A failed open leaves a null handle, which open() reports.
    // Non-blocking mode makes hid_read return 0 at once when no reply is due yet.
    explicit Client(hid_device* device = hid_open(kVendor, kProduct, nullptr)) : device_(device) {
        if (device_ != nullptr) hid_set_nonblocking(device_, 1);
    }
    // Closes only a handle that was opened; this is what raises counters().closes when a Client
    // goes out of scope.
    ~Client() {
        if (device_ != nullptr) hid_close(device_);
    }
    // Copying is forbidden so that two Clients never close the same handle; a second close of one
    // handle counts as an invalid handle call.
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool open() const { return device_ != nullptr; }
    hid_device* device() const { return device_; }

    // Byte 0 stays 0 as the report id and the command starts at byte 1; at most 64 bytes are
    // copied and the rest stay zero, so a 64-byte command fills the report with no NUL. The result
    // is hid_write's: 65 when the whole report went out, -1 when the write was refused or the
    // pager is gone.
    int send(const std::string& command) {
        std::array<unsigned char, 65> report{};
        std::memcpy(report.data() + 1, command.data(), std::min<std::size_t>(command.size(), 64));
        return hid_write(device_, report.data(), report.size());
    }
    // The next report as the tool reads it: 65 bytes asked for, the text up to
    // its first NUL. lastRead() tells what the read returned.
    std::optional<std::string> receive(int milliseconds = 1000) {
        // Prefilling with 0xEE lets a test see which bytes the read actually wrote; after a
        // 64-byte reply the 65th byte still holds 0xEE.
        lastReport_.fill(0xEE);
        // In these tests 0 means nothing arrived within the timeout and -1 means the pager is
        // gone; both make receive() return nullopt, and lastRead() tells them apart.
        lastRead_ = hid_read_timeout(device_, lastReport_.data(), lastReport_.size(), milliseconds);
        if (lastRead_ <= 0) return std::nullopt;
        std::size_t length = 0;
        while (length < std::size_t(lastRead_) && lastReport_[length] != 0) ++length;
        return std::string(reinterpret_cast<const char*>(lastReport_.data()), length);
    }
    // Reads only when all 65 bytes were written; otherwise it returns nullopt without reading, and
    // lastRead_ keeps the value of the previous read.
    std::optional<std::string> exchange(const std::string& command) {
        if (send(command) != 65) return std::nullopt;
        return receive();
    }
    int lastRead() const { return lastRead_; }
    const std::array<unsigned char, 65>& lastReport() const { return lastReport_; }

private:
    // May be null when the open failed; the Client owns it and closes it in the destructor.
    hid_device* device_;
    int lastRead_ = 0;
    std::array<unsigned char, 65> lastReport_{};
};

// Counts the entries of the list hid_enumerate returns; ids of 0 match every pager, so
// enumerated(0, 0) is 1 with one pager plugged.
int enumerated(unsigned short vendor = kVendor, unsigned short product = kProduct) {
    hid_device_info* list = hid_enumerate(vendor, product);
    int count = 0;
    for (hid_device_info* info = list; info != nullptr; info = info->next) ++count;
    hid_free_enumeration(list);
    return count;
}

// The character `distance` places after the reply's first colon (1 = right after it).
char afterColon(const std::string& reply, std::size_t distance) {
    // Gives '\0' when there is no colon or the position lies past the end. For
    // "E_Vibration:007\r\n", distances 1, 2 and 3 give '0', '0' and '7'.
    std::size_t colon = reply.find(':');
    if (colon == std::string::npos || colon + distance >= reply.size()) return '\0';
    return reply[colon + distance];
}

class Sim : public ::testing::Test {
protected:
    // Resetting before and after each test keeps plugged pagers, queued reports, counters and logs
    // from carrying over between tests.
    void SetUp() override { sim::reset(); }
    void TearDown() override { sim::reset(); }
};

TEST_F(Sim, EnumeratesOpensAndClosesOnlyPluggedPagersWithItsIds) {
    // After a reset nothing is plugged, so enumeration is empty and opening fails with a global
    // error string set.
    EXPECT_EQ(hid_enumerate(kVendor, kProduct), nullptr);
    EXPECT_EQ(hid_open(kVendor, kProduct, nullptr), nullptr);
    EXPECT_NE(hid_error(nullptr), nullptr);

    sim::plug();
    hid_device_info* list = hid_enumerate(kVendor, kProduct);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->vendor_id, kVendor);
    EXPECT_EQ(list->product_id, kProduct);
    EXPECT_EQ(list->next, nullptr);
    ASSERT_NE(list->path, nullptr);
    // Opening by the listed path counts as an open, like hid_open does.
    hid_device* byPath = hid_open_path(list->path);
    hid_free_enumeration(list);
    ASSERT_NE(byPath, nullptr);
    hid_close(byPath);

    // Of the three enumerations after the plug, this one (ids 0, 0) and the one above match, and
    // the next does not, which is why counters().enumerations is 2 below.
    EXPECT_EQ(enumerated(0, 0), 1);
    EXPECT_EQ(enumerated(kVendor, 0x4103), 0);
    EXPECT_EQ(hid_open(0x20A1, kProduct, nullptr), nullptr);

    {
        Client client;
        ASSERT_TRUE(client.open());
        wchar_t product[64];
        // The product string query succeeds with 0, while feature reports are refused with -1 and
        // leave a per-handle error.
        EXPECT_EQ(hid_get_product_string(client.device(), product, 64), 0);
        EXPECT_EQ(hid_send_feature_report(client.device(), nullptr, 0), -1);
        EXPECT_NE(hid_error(client.device()), nullptr);
    }
    sim::Counters counters = sim::counters();
    EXPECT_EQ(counters.enumerations, 2);  // those with matching ids after the plug
    EXPECT_EQ(counters.opens, 2);
    EXPECT_EQ(counters.closes, 2);
    EXPECT_EQ(sim::invalidHandleCalls(), 0);
}

TEST_F(Sim, RefusedOpenListsThePagerAndFailsWithAPermissionError) {
    sim::plug();
    // With refusal on, the pager is still listed, but both hid_open and hid_open_path fail, and
    // neither counts as an open.
    sim::refuseOpen(true);
    EXPECT_EQ(enumerated(), 1);
    EXPECT_EQ(hid_open(kVendor, kProduct, nullptr), nullptr);
    EXPECT_EQ(std::wstring(hid_error(nullptr)), L"Failed to open a device with path 'sim:pager:0': Permission denied");
    EXPECT_EQ(hid_open_path("sim:pager:0"), nullptr);
    EXPECT_EQ(sim::counters().opens, 0);

    sim::refuseOpen(false);
    Client client;
    ASSERT_TRUE(client.open());
    // Turning refusal back on does not affect a handle that is already open; it still gets its
    // reply.
    sim::refuseOpen(true);  // only opening is refused
    EXPECT_EQ(client.exchange(">@"), sim::baseline().versionReply);
}

TEST_F(Sim, ReplyIsOneZeroPaddedReportOfSixtyFourBytes) {
    sim::plug();
    Client client;
    ASSERT_TRUE(client.open());
    EXPECT_EQ(client.send(">@"), 65);
    // The version reply has 19 characters, so bytes 19 to 63 of the 64 that were read must be zero
    // padding.
    EXPECT_EQ(client.receive(), "Telvanor KR-A7 V2.4");
    EXPECT_EQ(client.lastRead(), 64);
    for (std::size_t i = 19; i < 64; ++i) EXPECT_EQ(client.lastReport()[i], 0) << "byte " << i;
    EXPECT_EQ(client.lastReport()[64], 0xEE);  // the 65th byte is not written

    unsigned char none[65];
    // Only one reply was queued, so a second non-blocking read finds nothing and returns 0.
    EXPECT_EQ(hid_read(client.device(), none, sizeof none), 0);
    EXPECT_EQ(sim::commandLog(), std::vector<std::string>{">@"});

    // A report without NUL carries a command of 64 bytes; bytes behind a NUL are not part of it.
    EXPECT_EQ(client.send(std::string(64, 'A')), 65);
    // The next raw write puts ">@", a NUL and trailing junk in the report, and the log shows only
    // ">@", so the command ends at the first NUL. The 64-byte command sent just before has no NUL
    // and is logged whole.
    std::array<unsigned char, 65> report{};
    std::memcpy(report.data() + 1, ">@\0junk", 7);
    EXPECT_EQ(hid_write(client.device(), report.data(), report.size()), 65);
    EXPECT_EQ(sim::commandLog(), (std::vector<std::string>{">@", std::string(64, 'A'), ">@"}));

    // A non-zero report id is refused with -1. commandCount() stays at 3, while counters().writes
    // counts all 4 write calls, the refused one included.
    report[0] = 1;  // a report id the pager does not have
    EXPECT_EQ(hid_write(client.device(), report.data(), report.size()), -1);
    EXPECT_EQ(sim::commandCount(), 3u);
    EXPECT_EQ(sim::counters().writes, 4);
}

struct CommandCase {
    std::string command;
    std::string reply;
    // Checked on sim::state() after the command, starting from a freshly reset and plugged pager.
    std::function<bool(const sim::PagerState&)> after;  // the state the command leaves
};

TEST_F(Sim, SetCommandsChangeTheStateAndConfirmOrRefuse) {
    // The cases pin the widths the simulator accepts: E_Vibration and Debug need three digits (013
    // and 001, but not 13 or 1), Konfiguration refuses a leading zero (05), and Dreikanal takes
    // 001 or 1 but not 01. Adresstext takes everything after its first colon, "Pager:B" and the
    // empty name included.
    const std::vector<CommandCase> cases = {
        {">Setze E_Vibration:013", "E_Vibration:013 uebernommen", [](auto& s) { return s.signalBits == 13; }},
        {">Setze Konfiguration:5", "Konfiguration:5 uebernommen", [](auto& s) { return s.configBits == 5; }},
        {">Setze Konfiguration:255", "Konfiguration:255 uebernommen", [](auto& s) { return s.configBits == 255; }},
        {">Setze Modus_Fernloeschung:7", "Modus_Fernloeschung:7 uebernommen",
         [](auto& s) { return s.remoteEraseMode == 7; }},
        {">Setze Debug:001", "Debug:001 uebernommen", [](auto& s) { return s.batteryDisplay == 1; }},
        {">Setze GRTS:001", "GRTS:001 uebernommen", [](auto& s) { return s.grts == 1; }},
        {">Setze Dreikanal:001", "Dreikanal:001 uebernommen", [](auto& s) { return s.threeChannel == 1; }},
        {">Setze Dreikanal:1", "Dreikanal:1 uebernommen", [](auto& s) { return s.threeChannel == 1; }},
        {">Setze Adresstext:Pager:B", "Setze Adresstext uebernommen", [](auto& s) { return s.pagerName == "Pager:B"; }},
        {">Setze Adresstext:", "Setze Adresstext uebernommen", [](auto& s) { return s.pagerName.empty(); }},
        {">Setze Lernmodus:1", "Lernmodus : 1 uebernommen", [](auto& s) { return s.learnMode; }},
        {">Setze Repeateruhrzeit:09.05;07 12/31/09", "Repeateruhrzeit uebernommen",
         [](auto& s) { return s.repeaterClockSet == "09.05;07 12/31/09"; }},
        {">Bootloader", "Bootloader gestartet", [](auto& s) { return s.bootloaderStarted; }},
        // Forms the tool never sends are refused, without the words it tests for.
        {">Setze E_Vibration:13", "Ungueltiger Wert", [](auto& s) { return s.signalBits == 0; }},
        {">Setze E_Vibration:256", "Ungueltiger Wert", [](auto& s) { return s.signalBits == 0; }},
        {">Setze Konfiguration:05", "Ungueltiger Wert", [](auto& s) { return s.configBits == 0; }},
        {">Setze Modus_Fernloeschung:8", "Ungueltiger Wert", [](auto& s) { return s.remoteEraseMode == 0; }},
        {">Setze Debug:1", "Ungueltiger Wert", [](auto& s) { return s.batteryDisplay == 0; }},
        {">Setze Dreikanal:01", "Ungueltiger Wert", [](auto& s) { return s.threeChannel == 0; }},
        {">Setze Lernmodus:2", "Ungueltiger Wert", [](auto& s) { return !s.learnMode; }},
        {">Setze Unbekannt:1", "Unbekannter Befehl", [](auto&) { return true; }},
        {">Setze Debug", "Unbekannter Befehl", [](auto& s) { return s.batteryDisplay == 0; }},
        {">List Unbekannt", "Unbekannter Befehl", [](auto&) { return true; }},
        {"Hallo", "Unbekannter Befehl", [](auto&) { return true; }},
    };
    // Each case starts from reset and plug, so a refused value can be checked against the
    // baseline's zero or unchanged field.
    for (const CommandCase& c : cases) {
        sim::reset();
        sim::plug();
        Client client;
        ASSERT_TRUE(client.open());
        EXPECT_EQ(client.exchange(c.command), c.reply) << c.command;
        EXPECT_TRUE(c.after(sim::state())) << c.command;
    }
}

TEST_F(Sim, ReadCommandsReportTheState) {
    struct ReadCase {
        std::function<void(sim::PagerState&)> setUp;
        std::string command;
        std::string reply;
    };
    // Each setUp edits a copy of the baseline before it is plugged. The cases show List replies
    // ending in "\r\n", E_Vibration padded to three digits (10 gives "010"), record numbers 0 to
    // 63 and group calls 0 to 15 without leading zeros, and repeater replies that depend on
    // repeaterPresent.
    const std::vector<ReadCase> cases = {
        {[](auto& s) { s.versionReply = "KR-B7 V2.3"; }, ">@", "KR-B7 V2.3"},
        {[](auto& s) { s.remoteEraseMode = 6; }, ">List Modus_Fernloeschung", "Modus_Fernloeschung:6\r\n"},
        {[](auto&) {}, ">List Text_Fernloeschung", "Text_Fernloeschung:   Fernl\xF6schung  \r\n"},
        {[](auto&) {}, ">List Text_Prefix1", "Text_Prefix1: links\r\n"},
        {[](auto&) {}, ">List Text_Prefix2", "Text_Prefix2: rechts\r\n"},
        {[](auto&) {}, ">List Adresstext", "Adresstext: Pager:A\r\n"},
        {[](auto& s) { s.threeChannel = 1; }, ">List Modus_Dreikanal", "Modus_Dreikanal:1\r\n"},
        {[](auto& s) { s.batteryDisplay = 1; }, ">List Debug", "Debug:1\r\n"},
        {[](auto& s) { s.signalBits = 10; }, ">List E_Vibration", "E_Vibration:010\r\n"},
        {[](auto& s) { s.configBits = 5; }, ">List Konfiguration", "Konfiguration:5\r\n"},
        {[](auto&) {}, ">Lese:0", "Pos:0 Text:Tisch 1\x03 001 002 003 004 005 Ende"},
        {[](auto& s) { s.records[12] = {"", {0, 0, 0, 0, 0}}; }, ">Lese:12", "Pos:12 Text:\x03 000 000 000 000 000 Ende"},
        {[](auto&) {}, ">Le-Kueche:4", "Pos:4 Text:Gruppe 5\x03 001 005 Ende"},
        {[](auto&) {}, ">Lese:64", "Ungueltiger Wert"},
        {[](auto&) {}, ">Lese:07", "Ungueltiger Wert"},
        {[](auto&) {}, ">Le-Kueche:16", "Ungueltiger Wert"},
        {[](auto& s) { s.repeaterPresent = true; }, ">Lese Repeaterstatus", "Repeaterstatus aktuell:  1 08:30"},
        {[](auto&) {}, ">Lese Repeaterstatus", "Repeaterstatus: kein Repeater"},
        {[](auto& s) { s.repeaterPresent = true; }, ">Setze Repeatertest:1", "Repeatertest uebernommen"},
        {[](auto&) {}, ">Setze Repeatertest:1", "Repeatertest: kein Repeater"},
    };
    for (const ReadCase& c : cases) {
        sim::reset();
        sim::PagerState state = sim::baseline();
        // The change goes into the copy before plug, so the pager starts with it; editing after
        // plug would need sim::state().
        c.setUp(state);
        sim::plug(state);
        Client client;
        ASSERT_TRUE(client.open());
        EXPECT_EQ(client.exchange(c.command), c.reply) << c.command;
    }
}

TEST_F(Sim, ValuesSitWhereTheToolReadsThem) {
    sim::PagerState state = sim::baseline();
    state.prefixLeft = "a:b";
    state.signalBits = 7;
    state.repeaterPresent = true;
    state.repeaterHour = 7;
    state.repeaterMinute = 5;
    // Gives the longest record reply: "Pos:63 Text:" (12) plus 26 text bytes plus ETX (1) plus
    // five " 255" fields (20) plus " Ende" (5) makes exactly 64 bytes, leaving no room for a NUL.
    state.records[63] = {std::string(26, 'Z'), {255, 255, 255, 255, 255}};
    // Reads back below as 016 then 064, so the third value (the station) comes first in the reply
    // and the second (the key) follows.
    state.groupCalls[15] = {"G", 64, 16};
    sim::plug(state);
    Client client;
    ASSERT_TRUE(client.open());

    // Text value: from the second character after the first colon up to "\r".
    std::string text = client.exchange(">List Text_Prefix1").value_or("");
    std::size_t colon = text.find(':');
    ASSERT_NE(colon, std::string::npos);
    // In "Text_Prefix1: a:b\r\n" the first colon is at 12, so the value runs from 14 up to '\r'
    // and yields "a:b"; colons inside the value do not matter.
    EXPECT_EQ(text.substr(colon + 2, text.find('\r', colon) - colon - 2), "a:b");

    // E_Vibration: three characters after the colon, the last digit in the third.
    std::string vibration = client.exchange(">List E_Vibration").value_or("");
    // signalBits 7 comes out as "007", so the digit the tool wants sits three characters after the
    // colon.
    EXPECT_EQ(std::string({afterColon(vibration, 1), afterColon(vibration, 2), afterColon(vibration, 3)}), "007");

    // Record 63 with a 26-character text fills the report: 64 bytes, no NUL.
    std::string record = client.exchange(">Lese:63").value_or("");
    // The 64-byte reply fills the whole report without a NUL, so receive() takes all 64 bytes
    // read.
    EXPECT_EQ(client.lastRead(), 64);
    ASSERT_EQ(record.size(), 64u);
    std::size_t etx = record.find('\x03');
    ASSERT_NE(etx, std::string::npos);
    EXPECT_EQ(record.substr(record.find("Text:") + 5, etx - record.find("Text:") - 5), std::string(26, 'Z'));
    // Each field is a blank followed by three digits, so the fields start 2, 6, 10, 14 and 18
    // bytes after the ETX.
    for (std::size_t offset : {2u, 6u, 10u, 14u, 18u}) EXPECT_EQ(record.substr(etx + offset, 3), "255") << offset;
    EXPECT_EQ(record.substr(record.size() - 4), "Ende");

    std::string group = client.exchange(">Le-Kueche:15").value_or("");
    std::size_t groupEtx = group.find('\x03');
    ASSERT_NE(groupEtx, std::string::npos);
    // Station before key, even though the state was written with the key first.
    EXPECT_EQ(group.substr(groupEtx + 2, 3), "016");  // station first
    EXPECT_EQ(group.substr(groupEtx + 6, 3), "064");

    // Repeater status: '1' at distance 3 from the colon, hour at 5-6, minute at 8-9.
    std::string status = client.exchange(">Lese Repeaterstatus").value_or("");
    // In "Repeaterstatus aktuell:  1 07:05" two blanks follow the colon, so '1' is at distance 3,
    // the hour at 5 and 6, and the minute at 8 and 9.
    EXPECT_NE(status.find("aktuell"), std::string::npos);
    EXPECT_EQ(afterColon(status, 3), '1');
    EXPECT_EQ(std::string({afterColon(status, 5), afterColon(status, 6)}), "07");
    EXPECT_EQ(std::string({afterColon(status, 8), afterColon(status, 9)}), "05");

    // The clock command sets the repeater's clock.
    client.exchange(">Setze Repeateruhrzeit:23.59;58 12/31/09");
    // After the clock command the status reports the hour and minute from the value before ';', so
    // "23.59;..." reads as 23:59.
    status = client.exchange(">Lese Repeaterstatus").value_or("");
    // Distance 7 is the colon between hour and minute, so five characters give "23:59".
    EXPECT_EQ(std::string({afterColon(status, 5), afterColon(status, 6), afterColon(status, 7),
                           afterColon(status, 8), afterColon(status, 9)}),
              "23:59");
}

TEST_F(Sim, RecordWritesAreStoredAndReadBack) {
    sim::plug();
    Client client;
    ASSERT_TRUE(client.open());

    const std::string text26(26, 'x');
    // ">Setze:63 \x02" is 11 bytes, the text 26, and the ETX with fields and " Ende" another 26,
    // so 63 bytes in all: the longest record write still ends with a NUL in the 64-byte report.
    const std::string longest = ">Setze:63 \x02" + text26 + "\x03 255 001 000 000 007 Ende";
    ASSERT_EQ(longest.size(), 63u);
    EXPECT_EQ(client.exchange(longest), "Pos:63 uebernommen");
    EXPECT_EQ(sim::state().records[63].text, text26);
    EXPECT_EQ(sim::state().records[63].id, (std::array<uint8_t, 5>{255, 1, 0, 0, 7}));
    EXPECT_EQ(client.exchange(">Lese:63"), "Pos:63 Text:" + text26 + "\x03 255 001 000 000 007 Ende");

    // An empty text and all-zero fields are accepted and stored as such.
    EXPECT_EQ(client.exchange(">Setze:0 \x02\x03 000 000 000 000 000 Ende"), "Pos:0 uebernommen");
    EXPECT_EQ(sim::state().records[0].text, "");
    EXPECT_EQ(sim::state().records[0].id, (std::array<uint8_t, 5>{}));

    // The literal is split after \xFC because a hex escape would otherwise swallow the following
    // hex digit 'c'. The first field is taken as the station and the second as the key.
    EXPECT_EQ(client.exchange(">Se-Kueche:15 \x02K\xFC" "che\x03 016 064 Ende"), "Pos:15 uebernommen");
    EXPECT_EQ(sim::state().groupCalls[15].text, "K\xFC" "che");
    EXPECT_EQ(sim::state().groupCalls[15].station, 16);
    EXPECT_EQ(sim::state().groupCalls[15].key, 64);
    EXPECT_EQ(client.exchange(">Le-Kueche:15"), "Pos:15 Text:K\xFC" "che\x03 016 064 Ende");
}

TEST_F(Sim, MalformedRecordWritesAreRefusedAndChangeNothing) {
    // Each command targets record 5 or group call 5 (or an index out of range), so finding their
    // baseline texts unchanged afterwards proves the write was refused and not applied.
    const std::vector<std::string> malformed = {
        ">Setze:5 \x02T\x03 001 002 003 004 005",          // no " Ende"
        ">Setze:5 \x02T\x03 001 002 003 004 Ende",         // four fields
        ">Setze:5 \x02T\x03 001 002 003 004 05 Ende",      // a field of two digits
        ">Setze:5 \x02T\x03 001 002 003 004 256 Ende",     // not a byte
        ">Setze:64 \x02T\x03 001 002 003 004 005 Ende",    // no such record
        ">Setze:05 \x02T\x03 001 002 003 004 005 Ende",    // leading zero
        ">Setze:5 T\x03 001 002 003 004 005 Ende",         // no 0x02
        ">Setze:5 \x02T 001 002 003 004 005 Ende",         // no 0x03
        ">Setze:5 \x02" + std::string(27, 'T') + "\x03 001 002 003 004 005 Ende",  // text too long
        ">Se-Kueche:16 \x02T\x03 001 002 Ende",            // no such group call
        ">Se-Kueche:5 \x02T\x03 001 002 003 004 005 Ende",  // record fields in a group call
    };
    for (const std::string& command : malformed) {
        sim::reset();
        sim::plug();
        Client client;
        ASSERT_TRUE(client.open());
        std::optional<std::string> reply = client.exchange(command);
        ASSERT_TRUE(reply.has_value());
        // Only the absence of "uebern" is checked, because the exact refusal text differs between
        // these cases.
        EXPECT_EQ(reply->find("uebern"), std::string::npos) << command;
        EXPECT_EQ(sim::state().records[5].text, "Tisch 6") << command;
        EXPECT_EQ(sim::state().groupCalls[5].text, "Gruppe 6") << command;
    }
}

TEST_F(Sim, TextSettingsSendOneFurtherReportALittleLater) {
    struct TextCase {
        std::string key;
        std::string sim::PagerState::*field;
        bool further;
    };
    // The member pointer picks the state field each key writes; further says whether a second
    // report "<key>: <value>" follows the confirmation.
    const std::vector<TextCase> cases = {
        {"Text_Fernloeschung", &sim::PagerState::remoteEraseText, true},
        {"Text_Prefix1", &sim::PagerState::prefixLeft, true},
        {"Text_Prefix2", &sim::PagerState::prefixRight, true},
        {"Adresstext", &sim::PagerState::pagerName, false},
    };
    for (const TextCase& c : cases) {
        sim::reset();
        sim::plug();
        Client client;
        ASSERT_TRUE(client.open());
        // Taken before the write, so the elapsed time checked below is a lower bound on the delay
        // of the further report.
        const auto written = Clock::now();
        EXPECT_EQ(client.exchange(">Setze " + c.key + ":Gr\xFC\xDF" "e"), "Setze " + c.key + " uebernommen");
        EXPECT_EQ(sim::state().*c.field, "Gr\xFC\xDF" "e");
        if (c.further) {
            EXPECT_EQ(client.receive(), c.key + ": Gr\xFC\xDF" "e");
            EXPECT_GE(Clock::now() - written, sim::kFurtherReportDelay);
        }
        // A 50 ms read that returns 0 shows no further report is queued, including for Adresstext,
        // which sends none.
        EXPECT_EQ(client.receive(50), std::nullopt) << c.key;
        EXPECT_EQ(client.lastRead(), 0);
    }
}

TEST_F(Sim, LatencyIsHonouredByTimedAndNonBlockingReads) {
    sim::plug();
    Client client;
    ASSERT_TRUE(client.open());
    unsigned char buffer[65];

    // With a 10 s latency the reply cannot arrive during this part: the non-blocking read returns
    // 0 at once, and the 30 ms timed read returns 0 only after waiting out its timeout.
    sim::setLatency(10s);
    client.send(">@");
    EXPECT_EQ(hid_read(client.device(), buffer, sizeof buffer), 0);
    auto start = Clock::now();
    EXPECT_EQ(hid_read_timeout(client.device(), buffer, sizeof buffer, 30), 0);
    EXPECT_GE(Clock::now() - start, 30ms);  // it really waited

    // The reset discards the reply still pending from the 10 s latency, so the second client
    // starts with an empty queue.
    sim::reset();
    sim::plug();
    Client second;
    ASSERT_TRUE(second.open());
    sim::setLatency(40ms);
    auto written = Clock::now();
    second.send(">@");
    // The timed read blocks until the reply is due, after 40 ms, and returns the 64 bytes.
    EXPECT_EQ(hid_read_timeout(second.device(), buffer, sizeof buffer, 2000), 64);
    EXPECT_GE(Clock::now() - written, 40ms);

    written = Clock::now();
    second.send(">@");
    int polls = 0;
    while (hid_read(second.device(), buffer, sizeof buffer) == 0 && Clock::now() - written < 2s) ++polls;
    // The loop ends either when a reply arrives or after 2 s; at least one poll must have returned
    // 0 before the reply was due.
    EXPECT_GE(Clock::now() - written, 40ms);
    EXPECT_GT(polls, 0);

    // A blocking read waits for the reply too.
    hid_set_nonblocking(second.device(), 0);
    // In blocking mode hid_read waits the 40 ms latency and then returns the reply.
    written = Clock::now();
    second.send(">@");
    EXPECT_EQ(hid_read(second.device(), buffer, sizeof buffer), 64);
    EXPECT_GE(Clock::now() - written, 40ms);
}

TEST_F(Sim, StaleReportsComeFirstInTheOrderTheyAreDue) {
    sim::plug();
    Client client;
    ASSERT_TRUE(client.open());
    sim::queueReport("alt 1");
    sim::queueReport("alt 2");
    sim::setLatency(20ms);
    client.send(">@");
    // Queued while the 20 ms reply is still pending, this report is due earlier and so arrives
    // before the reply.
    sim::queueReport("dazwischen");  // waiting now, before the reply is due
    EXPECT_EQ(client.receive(), "alt 1");
    EXPECT_EQ(client.receive(), "alt 2");
    EXPECT_EQ(client.receive(), "dazwischen");
    EXPECT_EQ(client.receive(), "Telvanor KR-A7 V2.4");
    // A zero timeout returning nothing shows the queue is empty after the four reports.
    EXPECT_EQ(client.receive(0), std::nullopt);
}

TEST_F(Sim, SilenceFromACommandOn) {
    sim::plug();
    Client client;
    ASSERT_TRUE(client.open());
    // From command index 1 on, commands are still logged but get no reply, and, as the state check
    // shows, they are not carried out either.
    sim::silenceFrom(1);
    EXPECT_EQ(client.exchange(">@"), "Telvanor KR-A7 V2.4");
    EXPECT_EQ(client.send(">Setze Debug:001"), 65);
    EXPECT_EQ(client.receive(50), std::nullopt);
    EXPECT_EQ(client.lastRead(), 0);
    EXPECT_EQ(client.send(">@"), 65);
    EXPECT_EQ(client.receive(50), std::nullopt);
    EXPECT_EQ(sim::commandLog(), (std::vector<std::string>{">@", ">Setze Debug:001", ">@"}));
    EXPECT_EQ(sim::state().batteryDisplay, 0);
}

TEST_F(Sim, FailedWriteIsOneShotAndNotReceived) {
    sim::plug();
    Client client;
    ASSERT_TRUE(client.open());
    // Only command index 1 fails: its write returns -1, it gets no reply, is not logged and is not
    // carried out. commandCount() still counts it, which is why the count is 3 while the log holds
    // 2 entries.
    sim::failWriteAt(1);
    EXPECT_EQ(client.exchange(">@"), "Telvanor KR-A7 V2.4");
    EXPECT_EQ(client.send(">Setze Debug:001"), -1);
    EXPECT_STRNE(hid_error(client.device()), L"Success");
    EXPECT_EQ(client.receive(0), std::nullopt);
    EXPECT_EQ(sim::state().batteryDisplay, 0);
    // The same command sent again succeeds, so the failure happens once only.
    EXPECT_EQ(client.exchange(">Setze Debug:001"), "Debug:001 uebernommen");
    EXPECT_EQ(sim::commandLog(), (std::vector<std::string>{">@", ">Setze Debug:001"}));
    EXPECT_EQ(sim::commandCount(), 3u);
}

TEST_F(Sim, UnplugAtACommandTakesThePagerAwayAfterTheWrite) {
    sim::plug();
    Client client;
    ASSERT_TRUE(client.open());
    // Command index 1 is written and logged, then the pager disappears: reads give -1, writes
    // fail, and enumeration is empty.
    sim::unplugAt(1);
    EXPECT_EQ(client.exchange(">@"), "Telvanor KR-A7 V2.4");
    EXPECT_EQ(client.send(">Lese:0"), 65);
    EXPECT_EQ(client.receive(0), std::nullopt);
    EXPECT_EQ(client.lastRead(), -1);
    EXPECT_EQ(client.send(">@"), -1);
    EXPECT_EQ(enumerated(), 0);
    EXPECT_EQ(sim::commandLog(), (std::vector<std::string>{">@", ">Lese:0"}));
}

TEST_F(Sim, ReplacedReplyIsSentForThatCommandOnly) {
    sim::plug();
    Client client;
    ASSERT_TRUE(client.open());
    // Replacement applies by command index: index 1 gets this text instead of its confirmation but
    // is still carried out.
    sim::replaceReply(1, "Pos:3 Text:abc");
    const std::string full(64, 'R');
    // The text longer than 64 bytes is cut to the 64 R's. The text with an embedded NUL is sent as
    // raw bytes, and receive() stops at the NUL while lastReport() still holds the bytes after it.
    sim::replaceReply(2, full + "cut off");
    sim::replaceReply(3, std::string("vor\0nach", 8));
    EXPECT_EQ(client.exchange(">Setze Debug:001"), "Debug:001 uebernommen");
    EXPECT_EQ(client.exchange(">Setze GRTS:001"), "Pos:3 Text:abc");
    EXPECT_EQ(sim::state().grts, 1);  // executed all the same
    EXPECT_EQ(client.exchange(">@"), full);
    EXPECT_EQ(client.lastRead(), 64);
    EXPECT_EQ(client.exchange(">@"), "vor");
    EXPECT_EQ(std::memcmp(client.lastReport().data(), "vor\0nach", 8), 0);
    // Index 4 has no replacement, so the normal reply returns.
    EXPECT_EQ(client.exchange(">@"), "Telvanor KR-A7 V2.4");
}

TEST_F(Sim, UnplugAndReplug) {
    sim::plug();
    Client client;
    ASSERT_TRUE(client.open());
    EXPECT_EQ(client.exchange(">Setze E_Vibration:005"), "E_Vibration:005 uebernommen");
    // This report is still queued at the unplug and must not survive it.
    sim::queueReport("verloren");

    sim::unplug();
    EXPECT_EQ(enumerated(), 0);
    EXPECT_EQ(hid_open(kVendor, kProduct, nullptr), nullptr);
    EXPECT_EQ(client.send(">@"), -1);
    EXPECT_EQ(client.receive(0), std::nullopt);
    EXPECT_EQ(client.lastRead(), -1);

    // Replugging keeps the pager's state and command log but drops queued reports, and handles
    // from before the unplug stay dead.
    sim::replug();
    EXPECT_EQ(enumerated(), 1);
    EXPECT_EQ(client.send(">@"), -1);  // the old handle stays dead
    Client again;
    ASSERT_TRUE(again.open());
    EXPECT_EQ(again.receive(0), std::nullopt);  // what waited at the unplug is gone
    EXPECT_EQ(again.exchange(">List E_Vibration"), "E_Vibration:005\r\n");
    EXPECT_EQ(sim::commandLog(), (std::vector<std::string>{">Setze E_Vibration:005", ">List E_Vibration"}));
    // Calls through a handle of an unplugged pager fail without being counted as invalid handle
    // calls.
    EXPECT_EQ(sim::invalidHandleCalls(), 0);
}

TEST_F(Sim, TwoPagersAreSeparateDevices) {
    sim::PagerState first = sim::baseline(), second = sim::baseline();
    first.versionReply = "KR-A7 V2.3";
    second.versionReply = "KR-B7 V2.4";
    // plug returns the new pager's index; the enumeration lists the pagers in plug order, so
    // hid_open picks index 0 and the second path opens index 1.
    EXPECT_EQ(sim::plug(first), 0);
    EXPECT_EQ(sim::plug(second), 1);

    hid_device_info* list = hid_enumerate(kVendor, kProduct);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->next, nullptr);
    EXPECT_EQ(list->next->next, nullptr);
    Client viaPath(hid_open_path(list->next->path));
    EXPECT_STRNE(list->path, list->next->path);
    hid_free_enumeration(list);

    Client firstFound;
    ASSERT_TRUE(firstFound.open());
    ASSERT_TRUE(viaPath.open());
    EXPECT_EQ(firstFound.exchange(">@"), "KR-A7 V2.3");
    EXPECT_EQ(viaPath.exchange(">Setze Debug:001"), "Debug:001 uebernommen");
    // Command logs and state are kept per pager index.
    EXPECT_EQ(sim::commandLog(0), std::vector<std::string>{">@"});
    EXPECT_EQ(sim::commandLog(1), std::vector<std::string>{">Setze Debug:001"});
    EXPECT_EQ(sim::state(0).batteryDisplay, 0);
    EXPECT_EQ(sim::state(1).batteryDisplay, 1);

    // Unplugging index 0 lets hid_open find the other pager, and the handle opened by path to it
    // keeps working.
    sim::unplug(0);
    Client remaining;
    ASSERT_TRUE(remaining.open());
    EXPECT_EQ(remaining.exchange(">@"), "KR-B7 V2.4");
    EXPECT_EQ(viaPath.exchange(">@"), "KR-B7 V2.4");
    // Asking for a pager index that does not exist throws std::out_of_range.
    EXPECT_THROW(sim::state(2), std::out_of_range);
}

TEST_F(Sim, LearnReportOnlyInLearnMode) {
    sim::plug();
    Client client;
    ASSERT_TRUE(client.open());
    // Outside learn mode a press produces no report.
    sim::pressCallButton({1, 2, 3, 4, 5});
    EXPECT_EQ(client.receive(0), std::nullopt);

    EXPECT_EQ(client.exchange(">Setze Lernmodus:1"), "Lernmodus : 1 uebernommen");
    sim::pressCallButton({1, 2, 3, 4, 255});
    std::string report = client.receive().value_or("");
    EXPECT_NE(report.find("empfangen"), std::string::npos);
    EXPECT_NE(report.find("Adresse:"), std::string::npos);
    // The numbers begin two characters after the first colon, one blank apart.
    EXPECT_EQ(report.substr(report.find(':') + 2), "001 002 003 004 255");

    EXPECT_EQ(client.exchange(">Setze Lernmodus:0"), "Lernmodus : 0 uebernommen");
    EXPECT_FALSE(sim::state().learnMode);
    sim::pressCallButton({1, 2, 3, 4, 5});
    EXPECT_EQ(client.receive(0), std::nullopt);
}

// A press while a command waits for its reply: the learn report comes
// first, the reply behind it; outside learn mode only the reply.
TEST_F(Sim, CallButtonPressedWhileACommandWaitsForItsReply) {
    // pressCallButtonAt(commandCount(), …) schedules the press for the next command sent, that is,
    // while that command waits for its reply.
    sim::plug();
    Client client;
    ASSERT_TRUE(client.open());
    sim::pressCallButtonAt(sim::commandCount(), {1, 2, 3, 4, 5});
    EXPECT_EQ(client.exchange(">Setze Debug:001"), "Debug:001 uebernommen");

    EXPECT_EQ(client.exchange(">Setze Lernmodus:1"), "Lernmodus : 1 uebernommen");
    sim::pressCallButtonAt(sim::commandCount(), {1, 2, 3, 4, 9});
    ASSERT_EQ(client.send(">Setze GRTS:001"), 65);
    const std::string report = client.receive().value_or("");
    EXPECT_EQ(report.substr(report.find(':') + 2), "001 002 003 004 009");
    // In learn mode the learn report comes first and the reply second, and nothing follows them.
    EXPECT_EQ(client.receive(), "GRTS:001 uebernommen");
    EXPECT_EQ(client.receive(0), std::nullopt);
}

TEST_F(Sim, HandlesThatAreClosedOrFromBeforeAResetAreRefused) {
    sim::plug();
    hid_device* device = hid_open(kVendor, kProduct, nullptr);
    ASSERT_NE(device, nullptr);
    // The second close and the write after it both use a closed handle; each counts as one invalid
    // handle call, and only the first close counts as a close.
    hid_close(device);
    hid_close(device);
    unsigned char buffer[65] = {};
    EXPECT_EQ(hid_write(device, buffer, sizeof buffer), -1);
    EXPECT_EQ(sim::invalidHandleCalls(), 2);
    EXPECT_EQ(sim::counters().closes, 1);

    Client old;
    ASSERT_TRUE(old.open());
    // After a reset, a handle opened before it is refused even though a pager is plugged again,
    // and its write never reaches the command log.
    sim::reset();
    sim::plug();
    EXPECT_EQ(old.send(">@"), -1);
    EXPECT_TRUE(sim::commandLog().empty());
}

TEST_F(Sim, ReopenedPagerCanGetTheAddressOfTheClosedHandle) {
    sim::plug();
    // With reuse on, a new open may return the address of a closed handle; calls through it then
    // count for the new open and not as invalid.
    sim::reuseClosedHandles();
    hid_device* first = hid_open(kVendor, kProduct, nullptr);
    ASSERT_NE(first, nullptr);
    hid_close(first);
    hid_device* second = hid_open(kVendor, kProduct, nullptr);
    EXPECT_EQ(second, first);
    unsigned char report[65] = {0, '>', '@'};
    EXPECT_EQ(hid_write(second, report, sizeof report), 65);
    hid_close(second);
    EXPECT_EQ(sim::counters().opens, 2);
    EXPECT_EQ(sim::counters().closes, 2);
    EXPECT_EQ(sim::invalidHandleCalls(), 0);
}

// --- Environment --------------------------------------------------------------

TEST(SimEnvironment, ParsesEveryVariableAndIgnoresWhatItCannotRead) {
    // One readable value for each variable the parser knows.
    const std::map<std::string, std::string> all = {
        {"TELVANOR_SIM_FIRMWARE", "KR-B7 V2.3"},    {"TELVANOR_SIM_PLUGGED", "0"},
        {"TELVANOR_SIM_PLUG_FILE", "/tmp/plug"},    {"TELVANOR_SIM_REPEATER", "07:05"},
        {"TELVANOR_SIM_LATENCY_US", "2500"},        {"TELVANOR_SIM_LOG", "/tmp/log"},
        {"TELVANOR_SIM_REFUSE_FILE", "/tmp/refuse"}, {"TELVANOR_SIM_ENUMERATION_LOG", "/tmp/listed"},
    };
    // The returned lookup holds a reference to the map, so the map must outlive the
    // parseEnvironment call; every call here parses at once.
    auto lookupIn = [](const std::map<std::string, std::string>& variables) {
        return [&variables](const char* name) -> const char* {
            auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        };
    };
    sim::EnvironmentConfig config = sim::parseEnvironment(lookupIn(all));
    EXPECT_EQ(config.firmware, "KR-B7 V2.3");
    EXPECT_FALSE(config.plugged);
    EXPECT_EQ(config.plugFile, "/tmp/plug");
    EXPECT_TRUE(config.repeaterPresent);
    // "07:05" gives hour 7 and minute 5 and turns the repeater on.
    EXPECT_EQ(config.repeaterHour, 7u);
    EXPECT_EQ(config.repeaterMinute, 5u);
    // The value is read as microseconds, so "2500" gives 2500 us.
    EXPECT_EQ(config.latency, 2500us);
    EXPECT_EQ(config.logFile, "/tmp/log");
    EXPECT_EQ(config.refuseFile, "/tmp/refuse");
    EXPECT_EQ(config.enumerationLogFile, "/tmp/listed");
    EXPECT_TRUE(config.problems.empty());

    const std::map<std::string, std::string> none;
    // With nothing set, the defaults are no firmware override, plugged, no repeater and no
    // latency.
    config = sim::parseEnvironment(lookupIn(none));
    EXPECT_FALSE(config.firmware.has_value());
    EXPECT_TRUE(config.plugged);
    EXPECT_FALSE(config.repeaterPresent);
    EXPECT_EQ(config.latency, 0us);

    for (const auto& [name, value] : std::map<std::string, std::string>{{"TELVANOR_SIM_PLUGGED", "nein"},
                                                                        {"TELVANOR_SIM_REPEATER", "8:30"},
                                                                        {"TELVANOR_SIM_LATENCY_US", "-5"}}) {
        // Each unreadable value ("nein", a one-digit hour "8:30", a negative latency) adds exactly
        // one problem and leaves the defaults in place.
        const std::map<std::string, std::string> bad = {{name, value}};
        config = sim::parseEnvironment(lookupIn(bad));
        EXPECT_EQ(config.problems.size(), 1u) << name;
        EXPECT_TRUE(config.plugged);
        EXPECT_FALSE(config.repeaterPresent);
        EXPECT_EQ(config.latency, 0us);
    }
    const std::map<std::string, std::string> lateRepeater = {{"TELVANOR_SIM_REPEATER", "24:00"}};
    // An hour of 24 is out of range, so the repeater stays absent.
    EXPECT_FALSE(sim::parseEnvironment(lookupIn(lateRepeater)).repeaterPresent);
}

TEST(SimEnvironment, LogLinesEscapeEveryByteOutsidePrintableAscii) {
    // Bytes below 0x20, from 0x7F up, and the backslash become \xHH with uppercase hex: 0x02
    // becomes \x02, '\\' becomes \x5C, 0xF6 becomes \xF6.
    EXPECT_EQ(sim::logLine(">Setze:0 \x02" "a\\b\xF6\x7F\x03 000 Ende"),
              ">Setze:0 \\x02a\\x5Cb\\xF6\\x7F\\x03 000 Ende");
    EXPECT_EQ(sim::logLine(">@"), ">@");
}

class SimFromEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        // A directory named after the process id keeps runs in different processes from sharing
        // files; leftover files from an earlier run are removed below.
        directory_ = ::testing::TempDir() + "telvanor_sim_" + std::to_string(::getpid());
        ::mkdir(directory_.c_str(), 0700);
        plugFile_ = directory_ + "/plugged";
        logFile_ = directory_ + "/commands.log";
        enumerationLogFile_ = directory_ + "/listed.log";
        for (const std::string* file : {&plugFile_, &logFile_, &enumerationLogFile_}) std::remove(file->c_str());
    }
    void TearDown() override {
        // The sim variables set by these tests are cleared, and the simulator is reset, so later
        // tests start without them.
        for (const char* name : {"TELVANOR_SIM_FIRMWARE", "TELVANOR_SIM_PLUGGED", "TELVANOR_SIM_PLUG_FILE",
                                 "TELVANOR_SIM_REPEATER", "TELVANOR_SIM_LATENCY_US", "TELVANOR_SIM_LOG",
                                 "TELVANOR_SIM_ENUMERATION_LOG"})
            ::unsetenv(name);
        sim::reset();
        for (const std::string* file : {&plugFile_, &logFile_, &enumerationLogFile_}) std::remove(file->c_str());
        ::rmdir(directory_.c_str());
    }
    // The pager counts as plugged while this file exists; one byte is written to create it.
    void touchPlugFile() { std::ofstream(plugFile_).put('1'); }

    // Returns the whole file as bytes, or an empty string when it cannot be opened.
    static std::string contentsOf(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream lines;
        lines << file.rdbuf();
        return lines.str();
    }

    std::string directory_, plugFile_, logFile_, enumerationLogFile_;
};

TEST_F(SimFromEnvironment, PlugFileDecidesWhetherThePagerIsThere) {
    ::setenv("TELVANOR_SIM_FIRMWARE", "KR-B7 V2.3 Umgebung", 1);
    ::setenv("TELVANOR_SIM_REPEATER", "17:45", 1);
    ::setenv("TELVANOR_SIM_PLUG_FILE", plugFile_.c_str(), 1);
    ::setenv("TELVANOR_SIM_LOG", logFile_.c_str(), 1);
    ::setenv("TELVANOR_SIM_ENUMERATION_LOG", enumerationLogFile_.c_str(), 1);
    // Reads the variables set just above. The plug file does not exist yet, so the first
    // enumeration finds no pager.
    sim::applyEnvironment();

    EXPECT_EQ(enumerated(), 0);
    touchPlugFile();
    EXPECT_EQ(enumerated(), 1);
    // Each enumeration appends "listed <count>" to the enumeration log, here once with none found
    // and once with one.
    EXPECT_EQ(contentsOf(enumerationLogFile_), "listed 0\nlisted 1\n");
    {
        Client client;
        ASSERT_TRUE(client.open());
        EXPECT_EQ(client.exchange(">@"), "KR-B7 V2.3 Umgebung");
        EXPECT_EQ(client.exchange(">Lese Repeaterstatus"), "Repeaterstatus aktuell:  1 17:45");
        // Split after \xC4 so the hex escape does not take the 'r'; the backslash and the
        // non-ASCII byte show up escaped in the command log below.
        EXPECT_EQ(client.exchange(">Setze:1 \x02\xC4" "rger\\\x03 001 002 003 004 005 Ende"), "Pos:1 uebernommen");

        // Removing the plug file unplugs the pager: the open handle's next read returns -1, and
        // recreating the file does not revive that handle.
        std::remove(plugFile_.c_str());
        EXPECT_EQ(client.receive(0), std::nullopt);
        EXPECT_EQ(client.lastRead(), -1);
        touchPlugFile();
        EXPECT_EQ(client.send(">@"), -1);  // a new open is needed
    }
    Client again;
    ASSERT_TRUE(again.open());
    // The record written before the unplug survives into the new open.
    EXPECT_EQ(again.exchange(">Lese:1"), "Pos:1 Text:\xC4" "rger\\\x03 001 002 003 004 005 Ende");

    EXPECT_EQ(contentsOf(logFile_),
              ">@\n"
              ">Lese Repeaterstatus\n"
              ">Setze:1 \\x02\\xC4rger\\x5C\\x03 001 002 003 004 005 Ende\n"
              ">Lese:1\n");
}

TEST_F(SimFromEnvironment, StartsUnpluggedOrWithLatencyWhenAsked) {
    ::setenv("TELVANOR_SIM_PLUGGED", "0", 1);
    // TELVANOR_SIM_PLUGGED=0 starts with the pager away, and replug() brings it back.
    sim::applyEnvironment();
    EXPECT_EQ(enumerated(), 0);
    sim::replug();
    EXPECT_EQ(enumerated(), 1);

    ::unsetenv("TELVANOR_SIM_PLUGGED");
    ::setenv("TELVANOR_SIM_LATENCY_US", "30000", 1);
    // Applying again with 30000 us gives a 30 ms latency, so a zero-timeout read returns 0 and a 2
    // s read gets the reply.
    sim::applyEnvironment();
    Client client;
    ASSERT_TRUE(client.open());
    EXPECT_EQ(client.send(">@"), 65);
    EXPECT_EQ(client.receive(0), std::nullopt);
    EXPECT_EQ(client.lastRead(), 0);
    EXPECT_EQ(client.receive(2000), "Telvanor KR-A7 V2.4");
}

TEST_F(SimFromEnvironment, SaysOnceThatItsLogCannotBeWritten) {
    // A folder cannot be opened for writing, by root neither.
    ::setenv("TELVANOR_SIM_LOG", directory_.c_str(), 1);
    // A directory as the log path cannot be opened for writing; commands are still answered, and
    // the warning goes to stderr only once across both commands.
    sim::applyEnvironment();
    Client client;
    ASSERT_TRUE(client.open());
    testing::internal::CaptureStderr();
    EXPECT_EQ(client.exchange(">@"), "Telvanor KR-A7 V2.4");
    EXPECT_EQ(client.exchange(">@"), "Telvanor KR-A7 V2.4");
    const std::string said = testing::internal::GetCapturedStderr();
    // The reason in parentheses is the system's text for the error, here "Is a directory".
    EXPECT_EQ(said, "telvanor_sim: cannot write TELVANOR_SIM_LOG=" + directory_ +
                        " (Is a directory); nothing is logged there\n");
}

// --- Preloaded into a program linked against the system's hidapi ---------------

struct ProbeRun {
    // Stays -1 when the pipe or the spawn fails, or when the probe does not exit normally.
    int exitStatus = -1;
    std::string output;
};

// Builds the probe's environment from the current one without TELVANOR_SIM_ entries or LD_PRELOAD,
// adds the given variables and LD_PRELOAD=SIM_PRELOAD, runs SIM_PROBE with the arguments, and
// collects its stdout through a pipe.
ProbeRun runProbe(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& variables) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        // rfind with position 0 only matches at the start, so this is a prefix test.
        if (name.rfind("TELVANOR_SIM_", 0) == 0 || name == "LD_PRELOAD") continue;
        environment.push_back(text);
    }
    for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
    environment.push_back(std::string("LD_PRELOAD=") + SIM_PRELOAD);

    // argv[0] is the probe's path, followed by the test's arguments.
    std::vector<std::string> argumentTexts = {SIM_PROBE};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv, envp;
    // The pointers point into argumentTexts and environment, which must stay unchanged and alive
    // until posix_spawn has used them.
    for (std::string& text : argumentTexts) argv.push_back(text.data());
    argv.push_back(nullptr);
    for (std::string& text : environment) envp.push_back(text.data());
    envp.push_back(nullptr);

    ProbeRun run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdout becomes the pipe's write end, and both original pipe ends are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, SIM_PROBE, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // The parent's write end is closed above, so read returns 0 once the probe exits; with it left
    // open the read loop would never end.
    if (spawned == 0) {
        char buffer[512];
        ssize_t count;
        while ((count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, std::size_t(count));
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The probe's own exit code, or -1 if it was ended by a signal.
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(pipeEnds[0]);
    return run;
}

TEST_F(SimFromEnvironment, PreloadedItStandsInForTheSystemHidapi) {
    // Each argument is sent as a command; the repeater and firmware come from the variables, and
    // the commands are logged to logFile_.
    ProbeRun run = runProbe({">@", ">Setze Adresstext:Taste\xE4", ">List Adresstext", ">Lese Repeaterstatus"},
                            {{"TELVANOR_SIM_FIRMWARE", "KR-A7 V2.3 vorgeladen"},
                             {"TELVANOR_SIM_REPEATER", "06:07"},
                             {"TELVANOR_SIM_LOG", logFile_}});
    EXPECT_EQ(run.exitStatus, 0);
    // What the probe would hand on keeps the sanitizer runtime, never the pager.
    EXPECT_EQ(run.output,
              SIM_PROBE_PRELOAD_LINE "\n"
              "devices 1\n"
              "open ok\n"
              "reply KR-A7 V2.3 vorgeladen\n"
              "reply Setze Adresstext uebernommen\n"
              "reply Adresstext: Taste\\xE4\\x0D\\x0A\n"
              "reply Repeaterstatus aktuell:  1 06:07\n");
    // The log writes the 0xE4 byte as \xE4, like the probe does in its output.
    EXPECT_EQ(contentsOf(logFile_), ">@\n>Setze Adresstext:Taste\\xE4\n>List Adresstext\n>Lese Repeaterstatus\n");

    // With the pager unplugged the probe finds no device, fails to open, and returns before
    // sending its command, so no reply line follows.
    run = runProbe({">@"}, {{"TELVANOR_SIM_PLUGGED", "0"}});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, SIM_PROBE_PRELOAD_LINE "\ndevices 0\nopen failed\n");
}

}  // namespace
