// A huge ".pag" file, a valid one followed by junk lines, and the peak
// memory that loading it costs. Shared by the window test and the benchmark.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// Lines that hold no key (every key starts with a capital letter), some of
// them longer than a line the reader takes at once.
inline std::string junkPagLines(std::size_t count) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789 :\t\xE4";
    std::string lines;
    uint32_t random = 12345;
    for (std::size_t n = 0; n < count; ++n) {
        random = random * 1103515245u + 12345u;
        const std::size_t length = (random >> 8) % (n % 50 == 0 ? 1500 : 120);
        for (std::size_t i = 0; i < length; ++i) {
            random = random * 1103515245u + 12345u;
            lines += letters[(random >> 16) % letters.size()];
        }
        lines += "\r\n";
    }
    return lines;
}

// Writes valid, then junk over and over until the file holds at least size
// bytes; false when the file could not be written whole.
inline bool writeBigPagFile(const std::string& path, const std::string& valid, const std::string& junk,
                            std::size_t size) {
    std::ofstream file(path, std::ios::binary);
    file << valid;
    for (std::size_t written = valid.size(); written < size; written += junk.size()) file << junk;
    file.close();
    return bool(file);
}

// The peak resident memory of this process from the mark on, beyond what it
// held at the mark; -1 where the system does not tell.
class PeakMemoryGrowth {
public:
    PeakMemoryGrowth() {
        // "5" resets the peak to what is resident now.
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = statusKb("VmRSS:");
    }
    long kb() const {
        const long peak = statusKb("VmHWM:");
        return peak < 0 || start_ < 0 ? -1 : peak - start_;
    }

private:
    static long statusKb(const std::string& key) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
        return -1;
    }
    long start_ = -1;
};
