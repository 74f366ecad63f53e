// CPU time of a process from the text of its /proc/PID/stat.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>

namespace bench {

// utime + stime (all threads, in clock ticks); -1 when the text is not a
// stat line. The command name in parentheses may hold blanks and parentheses
// itself, so the fields are counted from the last ')'.
inline long long cpuTicksFromStat(const std::string& content) {
    const std::size_t close = content.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(content.substr(close + 1));
    std::string field;
    long long utime = -1, stime = -1;
    // The third field (the state) follows the name; utime is the 14th, stime the 15th.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        char* end = nullptr;
        const long long value = std::strtoll(field.c_str(), &end, 10);
        if (number == 14) utime = *end == '\0' ? value : -1;
        if (number == 15) stime = *end == '\0' ? value : -1;
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

}  // namespace bench
