/*
 * Tests the bit helpers for the pager's direct-setting bytes. withBits sets or clears a mask and
 * keeps every other bit, even ones no setting uses. signalBitsForBuzzerChoice writes a buzzer
 * choice as the loud and quiet bits, and buzzerChoiceFor reads the choice back.
 */
#include "protocol/direct_values.h"

#include <gtest/gtest.h>

using namespace direct;

TEST(DirectValues, TogglesChangeOnlyTheirBits) {
    struct Case {
        uint8_t before, mask;
        bool on;
        uint8_t after;
    } cases[] = {
        {0x02, kVibration, true, 0x03},
        {0x03, kVibration, false, 0x02},
        {0x0B, kLeds, true, 0x0F},
        {0x03, kStayOnAfterCharging, false, 0x01},
        {0x00, kGroupMode, true, 0x04},
        {0xF0, kBuzzerLoud, true, 0xF2},  // bits no setting uses are kept
        {0x04, kLeds, true, 0x04},
        {0x00, kReceiveWhileCharging, false, 0x00},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withBits(c.before, c.mask, c.on), c.after)
            << int(c.before) << " mask " << int(c.mask) << " on " << c.on;
}

TEST(DirectValues, BuzzerChoiceSetsLoudOrQuietOrNeither) {
    // 0x07 → 0x0D clears 0x02 and sets 0x08; a choice of -1 clears both bits, like Off; 0xFA →
    // 0xF0 keeps the high bits.
    EXPECT_EQ(signalBitsForBuzzerChoice(0x07, kBuzzerChoiceQuiet), 0x0D);
    EXPECT_EQ(signalBitsForBuzzerChoice(0x0D, kBuzzerChoiceOff), 0x05);
    EXPECT_EQ(signalBitsForBuzzerChoice(0x0D, kBuzzerChoiceLoud), 0x07);
    EXPECT_EQ(signalBitsForBuzzerChoice(0x0F, -1), 0x05);
    EXPECT_EQ(signalBitsForBuzzerChoice(0xFA, kBuzzerChoiceOff), 0xF0);
}

TEST(DirectValues, ChoiceShownForSignalBits) {
    EXPECT_EQ(buzzerChoiceFor(0x0A), kBuzzerChoiceLoud);  // loud wins over quiet
    EXPECT_EQ(buzzerChoiceFor(0x08), kBuzzerChoiceQuiet);
    EXPECT_EQ(buzzerChoiceFor(0x05), kBuzzerChoiceOff);
    // The round trip must hold whatever bits stood there before, from none to all four low bits.
    for (int selection : {kBuzzerChoiceLoud, kBuzzerChoiceQuiet, kBuzzerChoiceOff})
        for (uint8_t bits : {0x00, 0x0F, 0x05})
            EXPECT_EQ(buzzerChoiceFor(signalBitsForBuzzerChoice(bits, selection)), selection);
}
