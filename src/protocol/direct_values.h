// The setting bytes that the direct-setting controls change, worked out
// without the window: which bits a toggle or the buzzer choice leaves behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/config_record.h"
#include "config/setting_boxes.h"

namespace direct {

// Bits of SignalBits and ConfigBits.
constexpr uint8_t kVibration = 0x01;
constexpr uint8_t kBuzzerLoud = 0x02;
constexpr uint8_t kLeds = 0x04;
constexpr uint8_t kBuzzerQuiet = 0x08;
constexpr uint8_t kReceiveWhileCharging = 0x01;
constexpr uint8_t kStayOnAfterCharging = 0x02;
constexpr uint8_t kGroupMode = 0x04;

// The items of the buzzer choice.
constexpr int kBuzzerChoiceLoud = 0;
constexpr int kBuzzerChoiceQuiet = 1;
constexpr int kBuzzerChoiceOff = 2;

// value with the bits of mask set (on) or cleared; all other bits kept.
uint8_t withBits(uint8_t value, uint8_t mask, bool on);

// SignalBits after the buzzer choice took a selection: loud and quiet cleared,
// then the selected one set. "Summer aus" and no selection (-1) set neither.
uint8_t signalBitsForBuzzerChoice(uint8_t signalBits, int selection);

struct DirectCommand {
    std::string command;
    std::string_view replyWord;  // the reply must hold it
};

// A setting box changed by the user to value (0/1 for a check box, the
// selection of the choice, the composed mode for the remote-erase boxes):
// its mirror in config takes the change at once, whatever the pager answers,
// and the command that tells the pager follows. "auto Update" changes only
// the tool, so it sends nothing.
std::optional<DirectCommand> directCommand(const SettingBoxRow& row, int value, ConfigRecord& config);

}  // namespace direct
