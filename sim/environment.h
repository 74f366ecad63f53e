// The TELVANOR_SIM_* variables that configure a preloaded simulation, and the
// line format of its command log file.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct EnvironmentConfig {
    std::optional<std::string> firmware;  // reply to ">@"
    bool plugged = true;
    std::string plugFile;                 // empty: not used
    std::string refuseFile;               // empty: not used
    bool repeaterPresent = false;
    unsigned repeaterHour = 0, repeaterMinute = 0;
    std::chrono::microseconds latency{0};
    std::string logFile;                  // empty: no log file
    std::string enumerationLogFile;       // empty: no enumeration log
    std::vector<std::string> problems;    // variables whose value was not understood (and ignored)
};

// `lookup` returns a variable's value or nullptr, as getenv does.
EnvironmentConfig parseEnvironment(const std::function<const char*(const char*)>& lookup);

// One command as a line of the log file, without the line end.
std::string logLine(const std::string& command);

}  // namespace sim
