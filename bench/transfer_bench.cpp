// The tool's main work, timed in process against the simulated pager: the
// real TelvanorFrm on an X display, its transfer handlers called as a click
// would call them, the closing box answered with OK.
//
// Prints, as "name: value unit":
//   pc_to_pager_ms, pc_to_pager_floor_ratio, pager_to_pc_ms,
//   pager_to_pc_floor_ratio   full transfers of a 64-record three-channel
//                             model at 1 ms reply latency, against the
//                             exchanges' latency plus the fixed pauses
//   exchange_overhead_us, exchange_overhead_ratio
//                             the tool's own cost per exchange at latency 0,
//                             against a bare hid_write/hid_read_timeout loop
//   log_growth_ratio          the 20th of 20 consecutive "Pager -> PC"
//                             transfers against the 1st (medians over
//                             several windows)
// A figure whose transfer does not end as a successful one is not printed; a
// "#" line says why, and the program ends with status 1.
//
// Usage: telvanor_bench [REPETITIONS [SEQUENCES]]   (defaults 11 and 5)
#include <algorithm>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/TelvanorFrmApp.h"
#include "bare_loop.h"
#include "sim/sim_pager.h"
#include "stats.h"
#include "window/TelvanorFrm.h"

namespace {

using namespace std::chrono_literals;

// Every box the transfers show, answered with OK at once.
class AnswerOk : public wxModalDialogHook {
public:
    std::vector<std::string> Titles;

protected:
    int Enter(wxDialog* dialog) override {
        Titles.push_back(dialog->GetTitle().utf8_string());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// 64 records and the three-channel items: the longest transfers there are.
sim::PagerState threeChannelModel() {
    sim::PagerState state = sim::baseline();
    state.versionReply = "Telvanor KR-A7 V2.3";
    return state;
}

// Lets the display catch up: map, paint, pending events.
void settleDisplay() {
    for (int round = 0; round < 20; ++round) {
        wxYield();
        wxMilliSleep(10);
    }
}

enum class Direction { PagerToPc, PcToPager };

struct Transfer {
    double ms = 0;
    std::size_t exchanges = 0;
    std::string failure;  // empty when it ended as a successful transfer does
};

// One main window with a fresh pager at the given latency, brought to the
// state it has five seconds after a connect (both runs of the query timer).
class Session {
public:
    Session(AnswerOk& answers, std::chrono::microseconds latency) : Answers(answers) {
        sim::reset();
        sim::plug(threeChannelModel());
        sim::setLatency(latency);
        Frame = new TelvanorFrm(nullptr);
        Frame->Show(true);
        for (int run = 0; run < 2; ++run) {
            Frame->WxTimerAbfrage->Stop();
            wxTimerEvent tick(*Frame->WxTimerAbfrage);
            Frame->WxTimerAbfrageTimer(tick);
        }
        settleDisplay();
    }

    ~Session() {
        Frame->Close(true);
        wxTheApp->ProcessIdle();  // deletes the closed window
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Transfer run(Direction direction) {
        Transfer result;
        Answers.Titles.clear();
        const std::size_t before = sim::commandCount();
        const bench::Clock::time_point start = bench::Clock::now();
        if (direction == Direction::PagerToPc) {
            wxCommandEvent click(wxEVT_BUTTON, Frame->WxButtonPagerPc->GetId());
            Frame->WxButtonPagerPcClick(click);
        } else {
            wxCommandEvent click(wxEVT_BUTTON, Frame->WxButtonPcPager->GetId());
            Frame->WxButtonPcPagerClick(click);
        }
        result.ms = bench::millisecondsSince(start);
        result.exchanges = sim::commandCount() - before;

        const std::vector<std::string> expected =
            direction == Direction::PcToPager ? std::vector<std::string>{"Erfolg"} : std::vector<std::string>{};
        if (Frame->Link.PagerDevice == nullptr)
            result.failure = "the link was lost";
        else if (result.exchanges == 0)
            result.failure = "nothing reached the pager";
        else if (Answers.Titles != expected)
            result.failure = Answers.Titles.empty() ? "no success box" : "box \"" + Answers.Titles.front() + "\"";
        return result;
    }

private:
    AnswerOk& Answers;
    TelvanorFrm* Frame = nullptr;
};

const char* nameOf(Direction direction) { return direction == Direction::PagerToPc ? "Pager -> PC" : "PC -> Pager"; }

struct Options {
    int repetitions = 11;
    int sequences = 5;
};

class Benchmarks {
public:
    Benchmarks(AnswerOk& answers, Options options) : Answers(answers), Opts(options) {}

    bool runAll() {
        const double bare = bareLoop();
        fullTransfers();
        exchangeOverhead(bare);
        logGrowth();
        return Complete;
    }

private:
    bool check(const Transfer& transfer, Direction direction, const char* figure) {
        if (transfer.failure.empty()) return true;
        bench::note("%s not measured: \"%s\" did not succeed (%s)", figure, nameOf(direction),
                    transfer.failure.c_str());
        Complete = false;
        return false;
    }

    double bareLoop() {
        sim::reset();
        sim::plug(threeChannelModel());
        sim::setLatency(0us);
        const double us = bench::bareExchangeMicroseconds(Opts.repetitions, 2000);
        if (us > 0) bench::note("bare hid_write + hid_read_timeout exchange: %.2f us", us);
        // At 1 ms the simulated pager's own wake-up is part of every exchange.
        sim::setLatency(1000us);
        const double atOneMs = bench::bareExchangeMicroseconds(Opts.repetitions, 200);
        if (atOneMs > 0) bench::note("bare exchange at 1 ms latency: %.1f us", atOneMs);
        return us;
    }

    // Figure 1: both directions at 1 ms, alternately on one window.
    void fullTransfers() {
        constexpr double kLatencyMs = 1.0;
        constexpr double kTextPausesMs = 3 * 50.0;
        Session session(Answers, 1000us);
        bench::Samples in, out;
        std::size_t exchangesIn = 0, exchangesOut = 0;
        for (int run = -2; run < Opts.repetitions; ++run) {  // two warm-up rounds
            const Transfer a = session.run(Direction::PcToPager);
            if (!check(a, Direction::PcToPager, "pc_to_pager_ms")) return;
            const Transfer b = session.run(Direction::PagerToPc);
            if (!check(b, Direction::PagerToPc, "pager_to_pc_ms")) return;
            if (run < 0) continue;
            out.add(a.ms);
            in.add(b.ms);
            exchangesOut = a.exchanges;
            exchangesIn = b.exchanges;
        }
        const double floorOut = double(exchangesOut) * kLatencyMs + kTextPausesMs;
        const double floorIn = double(exchangesIn) * kLatencyMs;
        bench::report("pc_to_pager_ms", out.median(), "ms");
        bench::report("pc_to_pager_floor_ratio", out.median() / floorOut, "x");
        bench::report("pager_to_pc_ms", in.median(), "ms");
        bench::report("pager_to_pc_floor_ratio", in.median() / floorIn, "x");
        bench::note("PC -> Pager: %zu exchanges, floor %.0f ms, min %.1f ms", exchangesOut, floorOut, out.min());
        bench::note("Pager -> PC: %zu exchanges, floor %.0f ms, min %.1f ms", exchangesIn, floorIn, in.min());
    }

    // Figure 2: "Pager -> PC" at latency 0 is the tool's own work alone.
    void exchangeOverhead(double bare) {
        Session session(Answers, 0us);
        bench::Samples perExchange;
        for (int run = -2; run < Opts.repetitions; ++run) {
            const Transfer t = session.run(Direction::PagerToPc);
            if (!check(t, Direction::PagerToPc, "exchange_overhead_us")) return;
            if (run >= 0) perExchange.add(1000.0 * t.ms / double(t.exchanges));
        }
        bench::report("exchange_overhead_us", perExchange.median(), "us");
        if (bare > 0) bench::report("exchange_overhead_ratio", perExchange.median() / bare, "x");
        bench::note("exchange at latency 0: min %.1f us", perExchange.min());
    }

    // Figure 3: a fresh window per sequence, so that its log views start
    // empty. A single transfer varies by more than the growth looked for on
    // a busy machine, so the figure compares the medians over the sequences.
    void logGrowth() {
        constexpr int kTransfers = 20;
        bench::Samples first, second, last;
        for (int sequence = 0; sequence < Opts.sequences; ++sequence) {
            Session session(Answers, 1000us);
            for (int n = 1; n <= kTransfers; ++n) {
                const Transfer t = session.run(Direction::PagerToPc);
                if (!check(t, Direction::PagerToPc, "log_growth_ratio")) return;
                if (n == 1) first.add(t.ms);
                if (n == 2) second.add(t.ms);
                if (n == kTransfers) last.add(t.ms);
            }
        }
        bench::report("log_growth_ratio", last.median() / first.median(), "x");
        bench::note("log growth: 1st transfer median %.1f ms (min %.1f), 2nd %.1f ms, 20th %.1f ms (min %.1f), "
                    "%zu sequences", first.median(), first.min(), second.median(), last.median(), last.min(),
                    first.size());
    }

    AnswerOk& Answers;
    Options Opts;
    bool Complete = true;
};

class BenchApp : public wxApp {
public:
    bool OnInit() override {
        if (argc > 1) Opts.repetitions = std::max(1, wxAtoi(argv[1]));
        if (argc > 2) Opts.sequences = std::max(1, wxAtoi(argv[2]));
        LimitIdleEvents();  // as the tool's application does
        // Inside the running event loop, as a click would run.
        CallAfter([this] {
            Answers.Register();
            Benchmarks benchmarks(Answers, Opts);
            Status = benchmarks.runAll() ? 0 : 1;
            Answers.Unregister();
            ExitMainLoop();
        });
        return true;
    }

    int OnRun() override {
        wxApp::OnRun();
        return Status;
    }

private:
    AnswerOk Answers;
    Options Opts;
    int Status = 1;
};

}  // namespace

wxIMPLEMENT_APP(BenchApp);
