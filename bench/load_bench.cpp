// Loading a 100 MB ".pag" file in the real TelvanorFrm on an X display: a
// valid file followed by junk lines, chosen in the open dialog as a click
// would, the window in the state a three-channel model leaves it.
//
// Prints, as "name: value unit":
//   load_100mb_s               seconds from the click to the loaded window
//                              (median of the repetitions)
//   load_100mb_peak_growth_mb  the process's peak resident memory during a
//                              load beyond what it held before (the largest)
//
// Usage: telvanor_load_bench VALID_PAG_FILE [REPETITIONS]   (default 3)
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/utils.h>

#include "sim/sim_pager.h"
#include "stats.h"
#include "tests/big_pag_file.h"
#include "window/TelvanorFrm.h"

namespace {

// The open dialog, answered with the file at once.
class ChooseFile : public wxModalDialogHook {
public:
    explicit ChooseFile(wxString path) : Path(std::move(path)) {}
    bool Chosen = false;

protected:
    int Enter(wxDialog* dialog) override {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files) return wxID_CANCEL;
        files->SetPath(Path);
        Chosen = true;
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    wxString Path;
};

}  // namespace

class LoadBenchApp : public wxApp {
public:
    bool OnInit() override { return true; }

    int OnRun() override {
        if (argc < 2) {
            bench::note("usage: telvanor_load_bench VALID_PAG_FILE [REPETITIONS]");
            return 1;
        }
        const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2].c_str())) : 3;
        std::ifstream validFile(argv[1].ToStdString(), std::ios::binary);
        const std::string valid(std::istreambuf_iterator<char>(validFile), {});

        std::string folder = (std::filesystem::temp_directory_path() / "telvanor-load-XXXXXX").string();
        if (!::mkdtemp(folder.data())) return 1;
        const std::string path = folder + "/big.pag";
        const bool written = writeBigPagFile(path, valid, junkPagLines(2000), std::size_t(100) << 20);
        const int status = written ? measure(path, repetitions) : 1;
        if (!written) bench::note("load: the 100 MB file could not be written");
        std::filesystem::remove_all(folder);
        return status;
    }

private:
    static int measure(const std::string& path, int repetitions) {
        sim::reset();  // no pager: nothing but the load runs
        auto* frame = new TelvanorFrm(nullptr);
        frame->Show(true);
        frame->Config.FirmwareIndex = 23;
        frame->Config.RecordCount = 64;
        frame->Config.TextLength = 26;
        for (int round = 0; round < 20; ++round) {
            wxYield();
            wxMilliSleep(10);
        }
        ChooseFile choose{wxString(path)};
        choose.Register();
        bench::Samples seconds;
        long peakGrowthKb = 0;
        for (int run = 0; run < repetitions; ++run) {
            const PeakMemoryGrowth growth;
            const bench::Clock::time_point start = bench::Clock::now();
            wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonOeffnen->GetId());
            frame->WxButtonOeffnenClick(click);
            seconds.add(bench::millisecondsSince(start) / 1000.0);
            peakGrowthKb = std::max(peakGrowthKb, growth.kb());
        }
        choose.Unregister();
        const bool loaded = choose.Chosen && frame->WxEditPagername->GetValue() != wxT("Pager:A");
        frame->Close(true);
        wxTheApp->ProcessIdle();
        if (!loaded) {
            bench::note("load: the file was not loaded");
            return 1;
        }
        bench::report("load_100mb_s", seconds.median(), "s");
        bench::report("load_100mb_peak_growth_mb", peakGrowthKb / 1024.0, "MB");
        bench::note("load: %d loads of a 100 MB file (a valid file, then junk lines) in the real window, fastest %.2f s",
                    repetitions, seconds.min());
        return 0;
    }
};

wxDECLARE_APP(LoadBenchApp);
wxIMPLEMENT_APP(LoadBenchApp);
