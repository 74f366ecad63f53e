// The ".pag" reader alone on 100 MB files of different shapes: its time per
// MB for each shape against that for a realistic file (a valid file over and
// over).
//
// Prints, as "name: value unit":
//   load_worst_shape_ratio     the slowest shape's time per MB over the
//                              realistic file's (medians of the repetitions)
// and a line per shape.
//
// Usage: telvanor_reader_bench VALID_PAG_FILE [REPETITIONS]   (default 3)
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "config/pag_reader.h"
#include "stats.h"

namespace {

constexpr std::size_t kSize = std::size_t(100) << 20;
constexpr std::size_t kLogLinesKept = 100;  // as the window's receive view

// Writes the file in blocks made by `block`, until it holds kSize bytes.
bool writeShape(const std::string& path, const std::function<std::string()>& block) {
    std::ofstream file(path, std::ios::binary);
    for (std::size_t written = 0; written < kSize && file;) {
        const std::string bytes = block();
        const std::size_t n = std::min(bytes.size(), kSize - written);
        file.write(bytes.data(), std::streamsize(n));
        written += n;
    }
    file.close();
    return bool(file);
}

double msPerMb(const std::string& path) {
    ConfigRecord config;
    config.FirmwareIndex = 23;
    config.RecordCount = 64;
    config.TextLength = 26;
    PagLoadResult result;
    const auto start = bench::Clock::now();
    if (!readPagFile(path, config, result, kLogLinesKept)) return -1;
    return bench::millisecondsSince(start) / double(kSize >> 20);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        bench::note("usage: telvanor_reader_bench VALID_PAG_FILE [REPETITIONS]");
        return 1;
    }
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::ifstream validFile(argv[1], std::ios::binary);
    const std::string valid(std::istreambuf_iterator<char>(validFile), {});
    if (valid.empty()) return 1;

    uint32_t random = 12345;
    const std::vector<std::pair<std::string, std::function<std::string()>>> shapes = {
        {"realistic", [&] { return valid; }},
        {"bare_line_ends", [] { return std::string(1 << 20, '\n'); }},
        {"nul_bytes", [] { return std::string(1 << 20, '\0'); }},
        {"one_long_line", [] { return std::string(1 << 20, 'x'); }},
        {"short_lines",
         [] {
             std::string lines;
             for (int n = 0; n < (1 << 18); ++n) lines += n % 2 ? "a\n" : "b:\n";
             return lines;
         }},
        {"random_bytes",
         [&] {
             std::string bytes(1 << 20, '\0');
             for (char& c : bytes) {
                 random = random * 1103515245u + 12345u;
                 c = char(random >> 24);
             }
             return bytes;
         }},
    };

    std::string folder = (std::filesystem::temp_directory_path() / "telvanor-reader-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    for (const auto& [name, block] : shapes) {
        if (!writeShape(folder + "/" + name + ".pag", block)) {
            bench::note("reader: the 100 MB files could not be written");
            std::filesystem::remove_all(folder);
            return 1;
        }
    }
    // Shape after shape in each round, so that a change in the machine's load
    // falls on all of them alike.
    std::vector<bench::Samples> samples(shapes.size());
    for (int r = 0; r < repetitions; ++r)
        for (std::size_t s = 0; s < shapes.size(); ++s) samples[s].add(msPerMb(folder + "/" + shapes[s].first + ".pag"));
    double realistic = samples[0].median(), worst = 0;
    std::string worstShape;
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        bench::note("reader, %s: %.2f ms per MB", shapes[s].first.c_str(), samples[s].median());
        if (s > 0 && samples[s].median() / realistic > worst) {
            worst = samples[s].median() / realistic;
            worstShape = shapes[s].first;
        }
    }
    const int status = realistic > 0 ? 0 : 1;
    std::filesystem::remove_all(folder);
    if (status == 0) {
        bench::report("load_worst_shape_ratio", worst, "x");
        bench::note("load_worst_shape_ratio: %s over the realistic file", worstShape.c_str());
    }
    return status;
}
