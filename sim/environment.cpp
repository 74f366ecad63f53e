/*
 * Turns the TELVANOR_SIM_* variables into an EnvironmentConfig through a lookup supplied by the
 * caller, and formats commands as log lines. Every variable is optional. An unset variable keeps
 * its default. A value that cannot be read is recorded in problems as name=value and is otherwise
 * ignored, so the default stays.
 */
#include "sim/environment.h"

#include <cstdio>
#include <string_view>

namespace sim {
namespace {

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<unsigned long long> parseCount(std::string_view s) {
    // At most twelve digits keep the value below 10^12, so the loop cannot overflow. Signs, blanks
    // and empty strings are rejected.
    if (!allDigits(s) || s.size() > 12) return std::nullopt;
    unsigned long long value = 0;
    for (char c : s) value = value * 10 + unsigned(c - '0');
    return value;
}

}  // namespace

EnvironmentConfig parseEnvironment(const std::function<const char*(const char*)>& lookup) {
    EnvironmentConfig config;
    auto problem = [&config](const char* name, std::string_view value) {
        config.problems.push_back(std::string(name) + "=" + std::string(value));
    };

    if (const char* firmware = lookup("TELVANOR_SIM_FIRMWARE")) config.firmware = firmware;

    if (const char* plugged = lookup("TELVANOR_SIM_PLUGGED")) {
        std::string_view value = plugged;
        // Only "0" and "1" are accepted; "1" just keeps the default.
        if (value == "0") config.plugged = false;
        else if (value != "1") problem("TELVANOR_SIM_PLUGGED", value);
    }

    if (const char* plugFile = lookup("TELVANOR_SIM_PLUG_FILE")) config.plugFile = plugFile;
    if (const char* refuseFile = lookup("TELVANOR_SIM_REFUSE_FILE")) config.refuseFile = refuseFile;

    if (const char* repeater = lookup("TELVANOR_SIM_REPEATER")) {
        std::string_view value = repeater;
        // The value must be exactly "HH:MM". For example, "07:30" gives hour 7 and minute 30.
        // "7:30" or "24:00" becomes a problem and leaves the repeater absent.
        auto hour = value.size() == 5 && value[2] == ':' ? parseCount(value.substr(0, 2)) : std::nullopt;
        auto minute = value.size() == 5 && value[2] == ':' ? parseCount(value.substr(3, 2)) : std::nullopt;
        if (hour && minute && *hour < 24 && *minute < 60) {
            config.repeaterPresent = true;
            config.repeaterHour = unsigned(*hour);
            config.repeaterMinute = unsigned(*minute);
        } else {
            problem("TELVANOR_SIM_REPEATER", value);
        }
    }

    if (const char* latency = lookup("TELVANOR_SIM_LATENCY_US")) {
        // For example, "1500" gives 1.5 ms per reply, while "-1" or "1e3" is recorded as a
        // problem.
        if (auto micros = parseCount(latency)) config.latency = std::chrono::microseconds(*micros);
        else problem("TELVANOR_SIM_LATENCY_US", latency);
    }

    if (const char* log = lookup("TELVANOR_SIM_LOG")) config.logFile = log;
    if (const char* log = lookup("TELVANOR_SIM_ENUMERATION_LOG")) config.enumerationLogFile = log;
    return config;
}

std::string logLine(const std::string& command) {
    std::string line;
    for (unsigned char byte : command) {
        // Control bytes, bytes from 0x7F up, and the backslash become \xNN in upper-case hex. This
        // keeps each log line printable ASCII, and a backslash always starts an escape. Example: a
        // carriage return becomes \x0D and a backslash becomes \x5C.
        if (byte < 0x20 || byte >= 0x7F || byte == '\\') {
            char escaped[5];
            // Five characters hold the four-character escape plus the terminator.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(byte));
            line += escaped;
        } else {
            line += char(byte);
        }
    }
    return line;
}

}  // namespace sim
