#include "config/cp1252.h"

#include <array>

namespace cp1252 {

namespace {

// 0x80..0x9F; the undefined bytes keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t toCodePoint(uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

std::optional<uint8_t> fromCodePoint(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return uint8_t(codePoint);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == codePoint) return uint8_t(0x80 + i);
    }
    return std::nullopt;
}

EnteredText enteredText(std::u32string_view offered) {
    EnteredText entered;
    for (char32_t c : offered) {
        if (c == U'\n' || c == U'\r') break;
        // C0 and C1 controls and DEL: the bytes of the C1 controls that the
        // code page leaves undefined can be stored, but nobody types them.
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        if (!control && fromCodePoint(c)) {
            entered.text.push_back(c);
        } else {
            entered.refused = true;
        }
    }
    return entered;
}

}  // namespace cp1252
