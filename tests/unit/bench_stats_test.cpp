// The summaries the benchmarks report: a wrong median or a misread CPU time
// would make every figure of bench/run wrong without anyone noticing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/proc_stat.h"
#include "bench/stats.h"

namespace {

bench::Samples samplesOf(const std::vector<double>& values) {
    bench::Samples samples;
    for (double value : values) samples.add(value);
    return samples;
}

TEST(BenchSamples, MedianAndMinimumOfUnorderedSamples) {
    struct Case {
        std::vector<double> values;
        double median, min;
    };
    const Case cases[] = {
        {{}, 0.0, 0.0},
        {{7.0}, 7.0, 7.0},
        {{5.0, 1.0, 3.0}, 3.0, 1.0},
        {{4.0, 1.0, 3.0, 2.0}, 2.5, 1.0},
        {{9.0, 9.0, 1.0, 100.0, 2.0}, 9.0, 1.0},
    };
    for (const Case& c : cases) {
        const bench::Samples samples = samplesOf(c.values);
        EXPECT_DOUBLE_EQ(samples.median(), c.median) << c.values.size() << " values";
        EXPECT_DOUBLE_EQ(samples.min(), c.min) << c.values.size() << " values";
    }
}

TEST(BenchProcStat, CpuTicksAreUtimePlusStime) {
    const std::string tail = " S 1 4242 4242 0 -1 4194560 2300 0 0 0 150 25 0 0 20 0 4 0 9000 123456 789\n";
    EXPECT_EQ(bench::cpuTicksFromStat("4242 (telvanor)" + tail), 175);
    // A name with blanks and parentheses does not shift the fields.
    EXPECT_EQ(bench::cpuTicksFromStat("4242 (a) S (b) 1 2)" + tail), 175);
}

TEST(BenchProcStat, TextThatIsNoStatLineGivesMinusOne) {
    EXPECT_EQ(bench::cpuTicksFromStat(""), -1);
    EXPECT_EQ(bench::cpuTicksFromStat("4242 telvanor S 1 2 3"), -1);
    EXPECT_EQ(bench::cpuTicksFromStat("4242 (telvanor) S 1 4242 4242 0 -1 4194560 2300 0 0 0 150"), -1);
    EXPECT_EQ(bench::cpuTicksFromStat("4242 (telvanor) S 1 4242 4242 0 -1 4194560 2300 0 0 0 15x 25 0"), -1);
}

}  // namespace
