// A few hundred transfers against one window, each with a fault drawn at
// random for a random exchange (fixed seed): the pager pulled out, a write
// that fails, a reply bent into garbage, stale reports piled up before a
// command, or no fault at all; the link check and the post-connect query tick
// between commands. After each transfer the pager is found again if it went;
// every so often a clean read and a clean write prove that the tool still
// moves the whole configuration. Memory may grow only by a bound from the
// end of the warm-up to the end of the run.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <random>

#include "sweep_fixture.h"

// Under AddressSanitizer the resident size also holds its quarantine, up to
// 256 MB of freed memory kept to catch a late use; its allocator tells the
// memory still in use instead.
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif
#ifdef SOAK_UNDER_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

constexpr int kDrawnTransfers = 200;
constexpr int kCheckEvery = 25;  // a clean read and a clean write after so many drawn ones

// Memory growth allowed after the warm-up (the first 25 drawn transfers and
// one clean read and write, which fill the log views and the toolkit's
// caches): resident size, or under AddressSanitizer the memory in use. A run
// grows by less than 1 MB; log views that kept every line, as they once did,
// grew it by about 4 MB a transfer.
constexpr long kGrowthBoundKb = 16 * 1024;

enum class Fault { None, WriteFails, Unplugged, BadReply, StaleReports, Count };

const char* const kErrorText = "Die Datenübertragung ist fehlgeschlagen";
const char* const kSuccessText = "Die Daten wurden erfolgreich übertragen.";

// Every message box, answered with OK and remembered; any other dialog fails.
class BoxRecorder : public wxModalDialogHook {
public:
    std::vector<std::string> titles;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box) {
            ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle().utf8_string();
            return wxID_CANCEL;
        }
        const std::string title = box->GetTitle().utf8_string();
        const std::string text = box->GetMessage().utf8_string();
        if (!(title == "Fehler" && text == kErrorText) && !(title == "Erfolg" && text == kSuccessText))
            ADD_FAILURE() << "unexpected box " << title << ": " << text;
        titles.push_back(title);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// Replies no pager should send: cut short, overlong, without their markers,
// numbers out of range, a learn report out of turn, and random bytes.
std::string badReply(std::mt19937& random) {
    static const std::vector<std::string> crafted = {
        "",
        ":",
        "Pos:1 Ende Text:" + std::string(47, 'A'),
        "Pos: Ende Text:\x03",
        "Pos:9 Ende Text:\x03 1",
        "Pos:3 Ende Text:\x02\x03\x03\x03 999 -12 +7 abc 2\xFF\xFF",
        "Text_Fernloeschung:" + std::string(45, 'x'),
        "Adresstext:" + std::string(53, 'y'),
        "Text_Prefix1: \r\r\r",
        "E_Vibration:1",
        "E_Vibration:\x01\x02\x03",
        "Konfiguration:9",
        "Modus_Fernloeschung:9",
        "Modus_Dreikanal:x",
        "uebernommen Pos",
        "Taste empfangen Adresse: 999 999 999 999 999 999",
    };
    std::uniform_int_distribution<std::size_t> pick(0, crafted.size());
    const std::size_t choice = pick(random);
    if (choice < crafted.size()) return crafted[choice];
    std::uniform_int_distribution<int> length(1, 64), byte(1, 255);
    std::string bytes(std::size_t(length(random)), ' ');
    for (char& c : bytes) c = char(byte(random));
    return bytes;
}

struct Memory {
    long peakKb = -1, residentKb = -1;
    long inUseKb = -1;  // only under AddressSanitizer

    // What the bound applies to.
    long measuredKb() const { return inUseKb >= 0 ? inUseKb : residentKb; }
};

Memory memoryNow() {
    Memory memory;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) memory.peakKb = std::stol(line.substr(6));
        if (line.rfind("VmRSS:", 0) == 0) memory.residentKb = std::stol(line.substr(6));
    }
#ifdef SOAK_UNDER_ASAN
    memory.inUseKb = long(__sanitizer_get_current_allocated_bytes() / 1024);
#endif
    return memory;
}

class Soak : public SweepTest {
protected:
    Memory report(const char* when, int transfers) {
        const Memory memory = memoryNow();
        std::printf("soak %s: %d transfers, VmHWM %ld kB, VmRSS %ld kB", when, transfers, memory.peakKb,
                    memory.residentKb);
        if (memory.inUseKb >= 0) std::printf(", in use %ld kB", memory.inUseKb);
        std::printf("\n");
        std::fflush(stdout);
        RecordProperty(std::string("VmHWM_kB_") + when, int(memory.peakKb));
        RecordProperty(std::string("VmRSS_kB_") + when, int(memory.residentKb));
        return memory;
    }

    // The invariants every transfer leaves behind, faulty or not.
    ::testing::AssertionResult settled() {
        const sim::Counters counters = sim::counters();
        const int open = frame->Link.PagerDevice ? 1 : 0;
        if (counters.opens - counters.closes != open)
            return ::testing::AssertionFailure() << counters.opens << " opens, " << counters.closes << " closes";
        if (sim::invalidHandleCalls() != 0) return ::testing::AssertionFailure() << "call on a dead handle";
        if (frame->Link.ExchangeBusy != 0 || frame->TransferOwnsLink())
            return ::testing::AssertionFailure() << "still busy";
        if (frame->WxGaugeDaten->GetValue() != 0) return ::testing::AssertionFailure() << "gauge not back at 0";
        if (!open) return linkDown();
        return ::testing::AssertionSuccess();
    }

    // Waiting reports left by a fault go, as the link check would take them.
    void drainReports() {
        for (int i = 0; i < 10; ++i) linkCheckTick();
    }

    void recover(std::mt19937& random, bool pulledOut) {
        if (pulledOut) sim::replug();
        if (frame->Link.PagerDevice) return;
        tickConnectTimer();
        ASSERT_NE(frame->Link.PagerDevice, nullptr) << "pager not found again";
        // Now and then the post-connect query runs before the next transfer.
        if (random() % 4 == 0) {
            queryTick();
            queryTick();
        }
    }

    void drawnTransfer(std::mt19937& random, int number) {
        const bool reading = random() % 2 == 0;
        const Fault fault = Fault(random() % unsigned(Fault::Count));
        const std::size_t position = random() % kSweepExchanges;
        const std::size_t base = sim::commandCount();
        SCOPED_TRACE("transfer " + std::to_string(number) + (reading ? " read" : " write") + ", fault " +
                     std::to_string(int(fault)) + " at " + std::to_string(position));
        if (!reading) showRound(unsigned(number), roundWindow(unsigned(number)));
        if (fault == Fault::WriteFails) sim::failWriteAt(base + position);
        if (fault == Fault::BadReply) sim::replaceReply(base + position, badReply(random));
        const int staleReports = 1 + int(random() % 8);
        const unsigned tickEvery = 3 + random() % 20;

        bool pulledOut = false;
        BoxRecorder boxes;
        boxes.Register();
        {
            YieldWatcher watcher(*frame, [&](int yield) {
                if (std::size_t(yield) == position) {
                    if (fault == Fault::Unplugged) {
                        sim::unplug();
                        pulledOut = true;
                    }
                    if (fault == Fault::StaleReports)
                        for (int i = 0; i < staleReports; ++i) sim::queueReport("Pos:99 Text:alt\x03 Ende");
                }
                if (unsigned(yield) % tickEvery == 0) linkCheckTick();
                if (unsigned(yield) % (tickEvery * 3) == 1) queryTick();
            });
            if (reading) {
                pagerToPc();
            } else {
                pcToPager();
            }
        }
        boxes.Unregister();
        ++faults[std::size_t(fault)];
        errorBoxes += int(std::count(boxes.titles.begin(), boxes.titles.end(), "Fehler"));
        if (!frame->Link.PagerDevice) ++reconnects;

        EXPECT_TRUE(settled());
        const auto count = [&](const char* title) {
            return std::count(boxes.titles.begin(), boxes.titles.end(), title);
        };
        if (fault == Fault::WriteFails || fault == Fault::Unplugged) {
            EXPECT_GE(count("Fehler"), 1);
            EXPECT_LE(count("Fehler"), 2);  // a refusal reported at once, then the end
            EXPECT_EQ(count("Erfolg"), 0);
        }
        if (fault == Fault::None) {
            EXPECT_EQ(boxes.titles, reading ? std::vector<std::string>{} : std::vector<std::string>{"Erfolg"});
        }
        recover(random, pulledOut);
    }

    // A clean read of a new pager configuration, then a clean write of a new
    // window: both complete.
    void cleanReadAndWrite(unsigned round) {
        SCOPED_TRACE("clean transfers, round " + std::to_string(round));
        drainReports();
        const sim::PagerState pager = roundPager(round);
        sim::state() = pager;
        const ConfigRecord before = frame->Config;
        sim::clearLog();
        pagerToPc();
        EXPECT_EQ(sim::commandLog(), sweepReadCommands());
        EXPECT_TRUE(sameRecord(frame->Config, expectedAfterRead(before, pager, kSweepExchanges)));

        const RoundWindow w = roundWindow(round);
        showRound(round, w);
        const sim::PagerState pagerBefore = sim::state();
        wxTEST_DIALOG(pcToPager(), SuccessBox());
        EXPECT_TRUE(samePager(sim::state(), expectedAfterWrite(pagerBefore, frame->Config, w, kSweepExchanges)));
    }

    std::array<int, std::size_t(Fault::Count)> faults{};
    int errorBoxes = 0;
    int reconnects = 0;
};

}  // namespace

TEST_F(Soak, HundredsOfFaultyTransfersLeaveTheToolWorkingAndItsMemorySteady) {
    connectSweepPager();
    report("start", 0);
    std::mt19937 random(20261214);
    int transfers = 0;
    Memory warm;
    for (int number = 1; number <= kDrawnTransfers && !HasFailure(); ++number) {
        drawnTransfer(random, number);
        ++transfers;
        if (number % kCheckEvery == 0 && !HasFailure()) {
            cleanReadAndWrite(1000 + unsigned(number));
            transfers += 2;
        }
        if (number == kCheckEvery) warm = report("warm", transfers);
    }
    const Memory end = report("end", transfers);
    const int faulted = faults[1] + faults[2] + faults[3] + faults[4];
    const int drawn = faulted + faults[0];
    std::printf("soak: %d transfers: %d with a fault (%d failed writes, %d pulled out, %d bad replies, "
                "%d stale-report piles), %d drawn without one, %d clean; %d error boxes, %d reconnects\n",
                transfers, faulted, faults[1], faults[2], faults[3], faults[4], faults[0], transfers - drawn,
                errorBoxes, reconnects);
    EXPECT_EQ(sim::invalidHandleCalls(), 0);
    ASSERT_GT(warm.measuredKb(), 0) << "no memory figure after the warm-up";
    ASSERT_GT(end.measuredKb(), 0) << "no memory figure at the end";
    const long growthKb = end.measuredKb() - warm.measuredKb();
    std::printf("soak: %s growth after the warm-up %ld kB (bound %ld kB)\n",
                end.inUseKb >= 0 ? "in-use" : "resident", growthKb, kGrowthBoundKb);
    EXPECT_LT(growthKb, kGrowthBoundKb);
}
