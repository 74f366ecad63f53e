/*
 * Turns a changed direct-setting box into the command for the pager. The box's config mirror is
 * updated first, so the bit-valued commands format the new byte. The other commands format the box
 * value itself.
 */
#include "protocol/direct_values.h"

#include "protocol/protocol.h"

namespace direct {

uint8_t withBits(uint8_t value, uint8_t mask, bool on) {
    return on ? uint8_t(value | mask) : uint8_t(value & ~mask);
}

uint8_t signalBitsForBuzzerChoice(uint8_t signalBits, int selection) {
    // Clearing both buzzer masks first keeps loud and quiet from both being set; for example, 0x0F
    // with quiet selected gives 0x0D.
    uint8_t bits = withBits(signalBits, kBuzzerLoud | kBuzzerQuiet, false);
    if (selection == kBuzzerChoiceLoud) return uint8_t(bits | kBuzzerLoud);
    if (selection == kBuzzerChoiceQuiet) return uint8_t(bits | kBuzzerQuiet);
    return bits;
}

namespace {

constexpr std::string_view kAccepted = "uebernommen";

}  // namespace

std::optional<DirectCommand> directCommand(const SettingBoxRow& row, int value, ConfigRecord& config) {
    // When mirrorOf gives a byte, the choice row goes through the buzzer rule and other rows set
    // or clear row.bit.
    if (uint8_t* mirror = mirrorOf(config, row.value))
        *mirror = isChoice(row) ? signalBitsForBuzzerChoice(*mirror, value) : withBits(*mirror, row.bit, value != 0);
    switch (row.value) {
    case PagerValue::SignalBits: return DirectCommand{protocol::formatSignalBits(config.SignalBits), kAccepted};
    // Only the configuration write waits for "Konfiguration"; the others expect kAccepted.
    case PagerValue::ConfigBits: return DirectCommand{protocol::formatConfigBits(config.ConfigBits), "Konfiguration"};
    case PagerValue::ThreeChannel:
        return DirectCommand{protocol::formatThreeChannelDirect(config.ThreeChannel), kAccepted};
    case PagerValue::RemoteEraseMode: return DirectCommand{protocol::formatRemoteEraseMode(value), kAccepted};
    case PagerValue::BatteryDisplay: return DirectCommand{protocol::formatBatteryDisplay(value != 0), kAccepted};
    case PagerValue::GroupCallsAsTableCalls:
        return DirectCommand{protocol::formatGroupCallsAsTableCalls(value != 0), kAccepted};
    case PagerValue::AutoUpdate: config.AutoUpdate = value != 0 ? 1 : 0; return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace direct
