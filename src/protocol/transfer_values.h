// The byte work of the whole-configuration transfers: storing record replies,
// the settings values taken from the window, and the settings commands in the
// order the pager gets or answers them. Plain data in, plain data out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_record.h"
#include "config/setting_boxes.h"

namespace transfer {

// ---- Pager -> PC -------------------------------------------------------------

// Stores a ">Lese:%u" / ">Le-Kueche:%u" reply in its item; false when the item
// failed. A failed item keeps its numbers; its text is emptied once the reply
// held "Pos:" and "Ende". Texts are cut to textLength characters.
bool applyRecordReply(TableTransmitterRecord& record, std::string_view reply,
                      std::size_t textLength);
bool applyGroupCallReply(GroupCallRecord& group, std::string_view reply,
                         std::size_t textLength);

// The pager's single settings, which both transfers carry after the records.
enum class Setting {
    RemoteEraseMode,
    ConfigBits,
    RemoteEraseText,
    ThreeChannel,
    PrefixLeft,
    PrefixRight,
    PagerName,
    BatteryDisplay,
    SignalBits,
};

// The settings read after the records, in the order they are read.
std::vector<Setting> settingsReads(uint8_t firmwareIndex);
// The same settings in the order the read-back after a connect asks for them.
std::vector<Setting> readBackReads(uint8_t firmwareIndex);
const char* readCommand(Setting read);

// Whether the reply carries the setting: its word, and for the signal bits a
// printable third character after the colon.
bool readReplyValid(Setting read, std::string_view reply);

// Stores what a valid reply holds in the record (the remote-erase flag, the
// configuration bits 0..2, a text cut to its limit, the three-channel switch,
// the signal bits). The battery display has no field in the record.
void applySettingRead(Setting read, std::string_view reply, ConfigRecord& config);

// The value of the setting boxes that a setting carries, if any, and that
// value as a valid reply gave it (after applySettingRead stored it).
std::optional<PagerValue> boxValueOf(Setting setting);
uint8_t readValue(Setting read, std::string_view reply, const ConfigRecord& config);

// The character the receive log echoes after "v:" for a valid signal-bits
// reply: the third after the colon.
char signalBitsEcho(std::string_view reply);

// ---- PC -> Pager -------------------------------------------------------------

// The write takes a check box by its value alone, shown or not, enabled or not.
uint8_t signalBitsFrom(uint8_t previous, uint8_t firmwareIndex, const SettingBoxes& boxes);
uint8_t configBitsFrom(uint8_t previous, const SettingBoxes& boxes);

// The settings written after the records, in the order they are sent.
std::vector<Setting> settingsWrites(uint8_t firmwareIndex);

struct SettingCommand {
    std::string command;
    std::vector<std::string_view> replyWords;  // all must be in the reply
    // Refused: its own error box at once, and the transfer goes on.
    bool refusalReportedAtOnce = false;
    // The pager sends one further report after the reply.
    bool followedByReport = false;
};

// The command of one step. The signal bits, the configuration bits and the
// three-channel switch are computed from the window here and stored in the
// record, so they keep the new value whether or not the pager takes it.
SettingCommand settingWrite(Setting write, const SettingBoxes& boxes, ConfigRecord& config);

// A record write with its text kept within the 26 characters that fit one
// report.
std::string recordWriteCommand(unsigned index, const TableTransmitterRecord& record);
std::string groupCallWriteCommand(unsigned index, const GroupCallRecord& group);

}  // namespace transfer
