// One libFuzzer target: TELVANOR_FUZZ_TARGET names the check it runs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "checks.h"

// Finds the check named by TELVANOR_FUZZ_TARGET once and keeps it in a static, aborting if no
// check has that name. For each input, a non-empty failure description is printed and the process
// aborts, so libFuzzer keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzcheck::Target* target = fuzzcheck::findTarget(TELVANOR_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no check named %s\n", TELVANOR_FUZZ_TARGET);
        std::abort();
    }
    std::string failure = target->check({reinterpret_cast<const char*>(data), size});
    if (!failure.empty()) {
        std::fprintf(stderr, "%s: %s\n", target->name, failure.c_str());
        std::abort();
    }
    return 0;
}
