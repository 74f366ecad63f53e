// Every input a fuzz target once failed on (tests/fuzz/regressions/<target>/)
// and every seed replays through that target's checks, so that normal builds,
// the sanitizer build included, keep them fixed without libFuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "checks.h"

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replays the files of one folder; how many there were.
int replay(const fuzzcheck::Target& target, const fs::path& folder) {
    if (!fs::is_directory(folder)) return 0;
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(target.check(readBytes(entry.path())), "") << entry.path();
        ++count;
    }
    return count;
}

}  // namespace

TEST(FuzzReplay, RegressionsAndSeedsKeepEveryProperty) {
    const fs::path fuzzDir = TELVANOR_FUZZ_DIR;
    for (const fuzzcheck::Target& target : fuzzcheck::targets()) {
        replay(target, fuzzDir / "regressions" / target.name);
        // A missing seed folder would leave the target's checks unreplayed.
        EXPECT_GT(replay(target, fuzzDir / "corpus" / target.name), 0) << target.name;
    }
}

TEST(FuzzReplay, PagerFileFixturesKeepEveryProperty) {
    const fuzzcheck::Target* reader = fuzzcheck::findTarget("fuzz_pag_reader");
    ASSERT_NE(reader, nullptr);
    EXPECT_GT(replay(*reader, fs::path(TELVANOR_FIXTURES) / "pag"), 0);
}
