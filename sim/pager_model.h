// What a pager does with one command: its state change and its replies.
// Pure code, no timing and no transport.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "sim/sim_pager.h"

namespace sim {

struct Response {
    Response(std::string replyText, std::optional<std::string> furtherReport = std::nullopt)
        : reply(std::move(replyText)), further(std::move(furtherReport)) {}
    std::string reply;                    // every command gets one
    std::optional<std::string> further;   // the report that follows a text setting
};

Response respond(PagerState& state, const std::string& command);

// The report a pager in learn mode sends when a call button is pressed.
std::string learnReport(const std::array<uint8_t, 5>& id);

}  // namespace sim
