// Timing and summaries shared by the benchmark programs: a monotonic clock,
// repeated samples with their minimum and median, and the one-line report
// format "name: value unit" that bench/run collects.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Samples of one figure. The median is what bench/run reports (robust against
// the odd slow run on a shared machine); the minimum shows the best case.
class Samples {
public:
    void add(double value) { values_.push_back(value); }
    bool empty() const { return values_.empty(); }
    std::size_t size() const { return values_.size(); }

    double min() const { return values_.empty() ? 0.0 : *std::min_element(values_.begin(), values_.end()); }

    double median() const {
        if (values_.empty()) return 0.0;
        std::vector<double> sorted = values_;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t middle = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.0;
    }

private:
    std::vector<double> values_;
};

// One figure as bench/run prints it, with three or four significant digits
// and no exponent.
inline void report(const char* name, double value, const char* unit) {
    const int decimals = value >= 100 ? 1 : value >= 1 ? 2 : 3;
    std::printf("%s: %.*f %s\n", name, decimals, value, unit);
    std::fflush(stdout);
}

// A line that explains the figures; bench/run shows these below them.
__attribute__((format(printf, 1, 2))) inline void note(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::printf("# ");
    std::vprintf(format, args);
    std::printf("\n");
    std::fflush(stdout);
    va_end(args);
}

}  // namespace bench
