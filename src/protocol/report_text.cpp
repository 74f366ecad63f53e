/*
 * Turns the raw bytes of one read into text, stopping at the first NUL, the read count or 64
 * bytes.
 */
#include "protocol/report_text.h"

#include <algorithm>
#include <cstring>

#include "protocol/protocol.h"

namespace protocol {

std::string reportText(const unsigned char* data, int count) {
    if (count <= 0) return {};
    // memchr searches only within this limit, so a report with no NUL is never read past.
    const std::size_t limit = std::min<std::size_t>(static_cast<std::size_t>(count), kReportLength - 1);
    const auto* begin = reinterpret_cast<const char*>(data);
    const auto* nul = static_cast<const char*>(std::memchr(begin, '\0', limit));
    return std::string(begin, nul ? static_cast<std::size_t>(nul - begin) : limit);
}

}  // namespace protocol
