#include "check_support.h"

#include <algorithm>

namespace fuzzcheck {

ExactBytes::ExactBytes(std::string_view bytes, std::size_t size)
    : data_(new char[size]), size_(size) {
    std::size_t n = std::min(bytes.size(), size);
    std::copy_n(bytes.data(), n, data_.get());
    std::fill(data_.get() + n, data_.get() + size, '\0');
}

}  // namespace fuzzcheck
