/*
 * Bit helpers: withBits sets or clears a mask and keeps every other bit, and the buzzer choice
 * clears both buzzer bits, then sets the selected one.
 */
#include "pager/direct_values.h"

namespace direct {

uint8_t withBits(uint8_t value, uint8_t mask, bool on) {
    return on ? uint8_t(value | mask) : uint8_t(value & ~mask);
}

uint8_t signalBitsForBuzzerChoice(uint8_t signalBits, int selection) {
    uint8_t bits = withBits(signalBits, kBuzzerLoud | kBuzzerQuiet, false);
    if (selection == kBuzzerChoiceLoud) return uint8_t(bits | kBuzzerLoud);
    if (selection == kBuzzerChoiceQuiet) return uint8_t(bits | kBuzzerQuiet);
    return bits;
}

}  // namespace direct
