/*
 * Checks callButtonIdText. The first four id bytes form a little-endian number, printed
 * right-aligned in eight columns and followed by the fifth byte in decimal. For example, 2, 1, 0,
 * 0 gives 258, and then comes 7.
 */
#include "config/id_text.h"

#include <gtest/gtest.h>

TEST(IdText, EightDigitsRightAlignedThenTheDigit) {
    struct Case { std::array<uint8_t, 5> bytes; const char* text; };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, "       00"},
        {{42, 0, 0, 0, 7}, "      427"},
        {{2, 1, 0, 0, 7}, "     2587"},
        {{0x00, 0xE1, 0xF5, 0x05, 9}, "1000000009"},  // nine digits take the whole width
        {{0xFF, 0xFF, 0xFF, 0xFF, 255}, "4294967295255"},
    };
    for (const Case& c : cases) {
        TableTransmitterRecord record;
        record.idBytes = c.bytes;
        EXPECT_EQ(callButtonIdText(record), c.text);
    }
}
