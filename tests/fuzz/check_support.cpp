/*
 * Copies inputs into heap blocks of exactly their size, so AddressSanitizer can catch over-reads.
 * Also turns a fuzz input into the reply text that protocol::reportText makes of one received
 * report.
 */
#include "check_support.h"

#include <algorithm>

#include "protocol/protocol.h"
#include "protocol/report_text.h"

namespace fuzzcheck {

ExactBytes::ExactBytes(std::string_view bytes, std::size_t size)
    : data_(new char[size]), size_(size) {
    std::size_t n = std::min(bytes.size(), size);
    std::copy_n(bytes.data(), n, data_.get());
    // When the input is shorter than the block, the rest is zeroed, so a short input reads like a
    // report whose unused bytes are NUL.
    std::fill(data_.get() + n, data_.get() + size, '\0');
}

ExactBytes replyAsReceived(std::string_view input) {
    constexpr std::size_t kDataLength = protocol::kReportLength - 1;
    ExactBytes data(input.substr(0, kDataLength), kDataLength);
    const int count = int(std::min(input.size(), kDataLength));
    return ExactBytes(protocol::reportText(reinterpret_cast<const unsigned char*>(data.view().data()), count));
}

}  // namespace fuzzcheck
