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
