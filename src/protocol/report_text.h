// The text of one input report as the link reads it.
#pragma once

#include <cstddef>
#include <string>

namespace protocol {

// The report's text: its data bytes up to the first NUL, never more than the
// `count` bytes the read delivered nor the 64 data bytes of a report. A count
// of 0 or less gives the empty text.
std::string reportText(const unsigned char* data, int count);

}  // namespace protocol
