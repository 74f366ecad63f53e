// Helpers of the property checks: collecting failures and presenting an input
// as the program sees it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace fuzzcheck {

// Keeps the first failed property, prefixed with where it failed.
class Findings {
public:
    explicit Findings(std::string where = {}) : where_(std::move(where)) {}
    void expect(bool holds, std::string_view property) {
        if (!holds && first_.empty()) first_ = where_ + std::string(property);
    }
    void setWhere(std::string where) { where_ = std::move(where); }
    const std::string& result() const { return first_; }

private:
    std::string where_;
    std::string first_;
};

// Bytes in a heap block of exactly their size, so that AddressSanitizer
// reports a read one byte past the end.
class ExactBytes {
public:
    ExactBytes(std::string_view bytes, std::size_t size);
    explicit ExactBytes(std::string_view bytes) : ExactBytes(bytes, bytes.size()) {}
    std::string_view view() const { return {data_.get(), size_}; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_;
};

// The 64 data bytes of the input report a reply arrives in: the input's first
// 64 bytes, zero-filled behind.
constexpr std::size_t kReportDataLength = 64;
inline ExactBytes reportData(std::string_view input) {
    return ExactBytes(input.substr(0, kReportDataLength), kReportDataLength);
}

// The text up to its first NUL, as a C string would end.
inline std::string_view upToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace fuzzcheck
