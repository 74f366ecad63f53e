// The Windows-1252 code page, one byte to one character and back.
//
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// stand for the C1 control characters of the same value, so every byte
// 0x00-0xFF has a character and comes back unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp1252 {

// The Unicode code point of a byte.
char32_t toCodePoint(uint8_t byte);

// The byte of a code point; nullopt when the code page cannot hold it.
std::optional<uint8_t> fromCodePoint(char32_t codePoint);

// The byte that stands in for a character the code page cannot hold.
constexpr uint8_t kReplacement = '?';

// What a text field takes of what the user enters (typed, pasted, dropped):
// the text up to its first line end, as a single-line field takes a pasted
// line, without control characters and characters that have no byte, so
// that what the field shows is what is stored and sent.
struct EnteredText {
    std::u32string text;
    bool refused = false;  // a character before the line end was left out
};
EnteredText enteredText(std::u32string_view offered);

}  // namespace cp1252
