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

// The reply text the link makes of an input report whose data bytes are the
// input's first 64 (zero-filled behind), read with the input's length as the
// count of bytes delivered.
ExactBytes replyAsReceived(std::string_view input);

// The text up to its first NUL, as a C string would end.
inline std::string_view upToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Runs checkView(findings, reply) on the two views of one reply that every
// parser must survive: the input as any string_view, and the reply text the
// link makes of it.
template <typename CheckView>
std::string forEachView(std::string_view input, CheckView checkView) {
    Findings findings;
    ExactBytes raw(input);
    findings.setWhere("raw view: ");
    checkView(findings, raw.view());
    ExactBytes received = replyAsReceived(input);
    const std::string_view reply = received.view();
    findings.setWhere("report view: ");
    findings.expect(reply == upToNul(input.substr(0, 64)),
                    "received text is not the report's text up to its NUL");
    checkView(findings, reply);
    return findings.result();
}

}  // namespace fuzzcheck
