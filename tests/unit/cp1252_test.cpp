#include "config/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteRoundTrips) {
    for (int byte = 1; byte <= 0xFF; ++byte) {
        char32_t cp = cp1252::toCodePoint(uint8_t(byte));
        auto back = cp1252::fromCodePoint(cp);
        ASSERT_TRUE(back.has_value()) << "byte " << byte;
        EXPECT_EQ(*back, byte) << "byte " << byte;
    }
}

TEST(Cp1252, KnownCharacters) {
    struct Case { uint8_t byte; char32_t cp; };
    const Case cases[] = {
        {'A', U'A'},     {0x80, U'\u20AC'}, {0x8A, U'\u0160'}, {0x9F, U'\u0178'},
        {0xF6, U'\u00F6'}, {0xDF, U'\u00DF'}, {0xA0, U'\u00A0'},
        // the undefined bytes stand for the C1 controls of the same value
        {0x81, U'\u0081'}, {0x8D, U'\u008D'}, {0x8F, U'\u008F'}, {0x90, U'\u0090'}, {0x9D, U'\u009D'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252::toCodePoint(c.byte), c.cp) << int(c.byte);
        EXPECT_EQ(cp1252::fromCodePoint(c.cp), c.byte) << int(c.byte);
    }
}

TEST(Cp1252, CharactersOutsideHaveNoByte) {
    // C1 controls that Windows-1252 uses for printable characters, and
    // characters beyond the code page
    for (char32_t cp : {U'\u0080', U'\u0085', U'\u009F', U'\u0100', U'\u20AD', U'\u4E2D', U'\U0001F600',
                        char32_t(0x110000)}) {
        EXPECT_FALSE(cp1252::fromCodePoint(cp).has_value()) << std::hex << uint32_t(cp);
    }
}

// What a field takes of entered text: up to the first line end, without
// controls and characters that have no byte; the rest in its order.
TEST(Cp1252, EnteredText) {
    struct Case {
        std::u32string offered, taken;
        bool refused;
    };
    const Case cases[] = {
        {U"K\u00FCche \u20AC5", U"K\u00FCche \u20AC5", false},
        {U"Kasse\r\nBar", U"Kasse", false},
        {U"Kasse\nBar", U"Kasse", false},
        {U"\nKasse", U"", false},
        {U"a\tb", U"ab", true},
        {U"x\u0003y\u0002\u001B\u007F", U"xy", true},
        {U"\u0081\u0085\u009D!", U"!", true},  // C1 controls, stored or not
        {U"\u0141\u00F3d\u017A\u017E", U"\u00F3d\u017E", true},  // Ł and ź have no byte, ž (0x9E) has
        {U"Cafe\u0301", U"Cafe", true},  // a lone combining accent has no byte
        {U"\U0001F600ok", U"ok", true},
        {U"x\u0003\nmore\u0003", U"x", true},  // only what stands before the line end counts
    };
    for (const Case& c : cases) {
        const cp1252::EnteredText entered = cp1252::enteredText(c.offered);
        EXPECT_EQ(entered.text, c.taken) << c.offered.size();
        EXPECT_EQ(entered.refused, c.refused) << c.offered.size();
    }
}
