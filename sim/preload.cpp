// Preloaded into a program, the simulated pager is that program's alone: the
// programs it starts do not inherit it. A sanitizer's symbolizer, for one,
// cannot even load a sanitizer build of this library.
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

bool sameFile(const std::string& a, const char* b) {
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

__attribute__((constructor)) void keepThePreloadToThisProgram() {
    char* value = std::getenv("LD_PRELOAD");
    Dl_info self{};
    if (value == nullptr ||
        ::dladdr(reinterpret_cast<void*>(&keepThePreloadToThisProgram), &self) == 0 || self.dli_fname == nullptr)
        return;
    std::string kept;
    const char* rest = value;
    while (*rest != '\0') {
        const std::size_t length = std::strcspn(rest, ": \t\n");
        const std::string entry(rest, length);
        if (!entry.empty() && !sameFile(entry, self.dli_fname)) kept += (kept.empty() ? "" : ":") + entry;
        rest += length;
        if (*rest != '\0') ++rest;
    }
    // Shortened in place rather than set anew: the sanitizers start their
    // helpers with the environment block the process began with.
    std::memcpy(value, kept.c_str(), kept.size() + 1);
}

}  // namespace
