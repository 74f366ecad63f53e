/*
 * Turns pager replies into record and setting values and builds the commands that write them back,
 * without touching the window. Record reads parse the reply with protocol::parseRecordReply and
 * store its text and fields. Each SettingRead maps to a list command, a key word its reply must
 * hold, and a way to store the value in ConfigRecord. Writes go the other way: settingsWrites
 * lists them, and settingWrite merges window state into the config bytes where needed before
 * formatting the command and its expected reply words.
 */
#include "pager/transfer_values.h"

#include <algorithm>

#include "pager/protocol.h"

namespace transfer {

namespace {

// Clears the text as far as the model's texts reach, then stores what the
// reply carries. False when the reply carries no record.
bool applyReplyText(RecordText& text, const protocol::RecordReply& parsed,
                    std::size_t textLength) {
    // Without both position and end marker the reply holds no record, and the text is left
    // untouched.
    if (!parsed.hasPosAndEnde) return false;
    // Only the first textLength bytes are cleared, capped at the buffer size; a textLength of 40
    // clears bytes 0 to 39 of a longer buffer and keeps the rest.
    const std::size_t cleared = std::min(textLength, text.size());
    std::fill_n(text.begin(), cleared, uint8_t(0));
    // The text is already cleared here, so a reply with markers but no text or no end-of-text
    // leaves an empty text and reports failure.
    if (!parsed.hasText || !parsed.hasEtx) return false;
    // The stored length is capped both by the model's text length and by kMaxRecordTextLength.
    setRecordText(text, parsed.text, std::min(textLength, kMaxRecordTextLength));
    return true;
}

std::string_view bounded(std::string_view text, std::size_t limit) {
    return text.substr(0, limit);
}

}  // namespace

bool applyRecordReply(TableTransmitterRecord& record, std::string_view reply,
                      std::size_t textLength) {
    const protocol::RecordReply parsed = protocol::parseRecordReply(reply, textLength);
    // On failure the id bytes keep their old values, though the text may already be cleared.
    if (!applyReplyText(record.messageText, parsed, textLength)) return false;
    record.idBytes = parsed.fields;
    return true;
}

bool applyGroupCallReply(GroupCallRecord& group, std::string_view reply,
                         std::size_t textLength) {
    const protocol::RecordReply parsed = protocol::parseRecordReply(reply, textLength);
    if (!applyReplyText(group.messageText, parsed, textLength)) return false;
    // Only the first two parsed fields are used for a group call.
    group.stationNumber = parsed.fields[0];
    group.keyNumber = parsed.fields[1];
    return true;
}

std::vector<SettingRead> settingsReads(uint8_t firmwareIndex) {
    std::vector<SettingRead> reads{SettingRead::RemoteEraseMode, SettingRead::ConfigBits,
                                   SettingRead::RemoteEraseText};
    if (isThreeChannelModel(firmwareIndex)) {
        reads.insert(reads.end(),
                     {SettingRead::ThreeChannel, SettingRead::PrefixLeft, SettingRead::PrefixRight});
    }
    reads.insert(reads.end(),
                 {SettingRead::PagerName, SettingRead::BatteryDisplay, SettingRead::SignalBits});
    return reads;
}

// Holds the same reads as settingsReads, except that ConfigBits comes last instead of second.
std::vector<SettingRead> readBackReads(uint8_t firmwareIndex) {
    std::vector<SettingRead> reads{SettingRead::RemoteEraseMode, SettingRead::RemoteEraseText};
    if (isThreeChannelModel(firmwareIndex)) {
        reads.insert(reads.end(),
                     {SettingRead::ThreeChannel, SettingRead::PrefixLeft, SettingRead::PrefixRight});
    }
    reads.insert(reads.end(), {SettingRead::PagerName, SettingRead::BatteryDisplay,
                               SettingRead::SignalBits, SettingRead::ConfigBits});
    return reads;
}

const char* readCommand(SettingRead read) {
    switch (read) {
    case SettingRead::RemoteEraseMode: return protocol::kListRemoteEraseMode;
    case SettingRead::ConfigBits: return protocol::kListConfigBits;
    case SettingRead::RemoteEraseText: return protocol::kListRemoteEraseText;
    case SettingRead::ThreeChannel: return protocol::kListThreeChannel;
    case SettingRead::PrefixLeft: return protocol::kListPrefixLeft;
    case SettingRead::PrefixRight: return protocol::kListPrefixRight;
    case SettingRead::PagerName: return protocol::kListPagerName;
    case SettingRead::BatteryDisplay: return protocol::kListBatteryDisplay;
    case SettingRead::SignalBits: return protocol::kListSignalBits;
    }
    return "";
}

// A read counts as answered when its reply holds the key word; SignalBits also needs a value that
// signalBitsValueValid accepts.
bool readReplyValid(SettingRead read, std::string_view reply) {
    switch (read) {
    case SettingRead::RemoteEraseMode: return protocol::replyContains(reply, "Fernloeschung");
    case SettingRead::ConfigBits: return protocol::replyContains(reply, "Konfiguration");
    case SettingRead::RemoteEraseText: return protocol::replyContains(reply, "Text_Fernloeschung");
    case SettingRead::ThreeChannel: return protocol::replyContains(reply, "Dreikanal");
    case SettingRead::PrefixLeft: return protocol::replyContains(reply, "Text_Prefix1");
    case SettingRead::PrefixRight: return protocol::replyContains(reply, "Text_Prefix2");
    case SettingRead::PagerName: return protocol::replyContains(reply, "Adresstext");
    case SettingRead::BatteryDisplay: return protocol::replyContains(reply, "Debug");
    case SettingRead::SignalBits:
        return protocol::replyContains(reply, "E_Vibration") &&
               protocol::signalBitsValueValid(reply);
    }
    return false;
}

// Stores a reply without testing its key word, so the caller checks readReplyValid first.
void applySettingRead(SettingRead read, std::string_view reply, ConfigRecord& config) {
    switch (read) {
    case SettingRead::RemoteEraseMode:
        config.RemoteEraseFlag4 =
            protocol::decodeRemoteEraseMode(protocol::valueDigit(reply)).flag4;
        break;
    case SettingRead::ConfigBits:
        // Only the low three bits come from the digit; for example, stored 0x18 with digit 5 gives
        // 0x1D.
        config.ConfigBits =
            uint8_t((config.ConfigBits & ~7u) | (unsigned(protocol::valueDigit(reply)) & 7u));
        break;
    case SettingRead::RemoteEraseText:
        config.RemoteEraseText = protocol::textValue(reply, kMaxRemoteEraseTextLength);
        break;
    case SettingRead::ThreeChannel:
        config.ThreeChannel = uint8_t(protocol::valueDigit(reply) & 1);
        break;
    case SettingRead::PrefixLeft:
        config.PrefixLeft = protocol::textValue(reply, kMaxPrefixLength);
        break;
    case SettingRead::PrefixRight:
        config.PrefixRight = protocol::textValue(reply, kMaxPrefixLength);
        break;
    case SettingRead::PagerName:
        config.PagerName = protocol::textValue(reply, kMaxPagerNameLength);
        break;
    // The battery display has no field in the record here.
    case SettingRead::BatteryDisplay:
        break;
    case SettingRead::SignalBits:
        config.SignalBits = protocol::numberValue(reply);
        break;
    }
}

// Returns the character three places after the first colon, or '\0' when there is no colon or the
// reply ends too soon; for "x:ab7" that is '7'.
char signalBitsEcho(std::string_view reply) {
    const std::size_t colon = reply.find(':');
    if (colon == std::string_view::npos || colon + 3 >= reply.size()) return '\0';
    return reply[colon + 3];
}

// Merges the window's signal settings into previous and keeps every bit it does not own.
uint8_t signalBitsFrom(uint8_t previous, uint8_t firmwareIndex, const WindowSettings& window) {
    unsigned bits = previous;
    if (isVersionOnlyFirmware(firmwareIndex)) {
        bits = window.buzzerBox ? (bits | 2u) : (bits & ~2u);
    } else {
        // Both buzzer masks (2 and 8) are cleared first; then choice 1 sets 8, choice 2 sets
        // neither, and any other selection sets 2. For example, 0x0F with choice 1, vibration off
        // and LEDs on gives 0x05, then 0x0D, then 0x0C.
        bits &= ~(2u | 8u);
        if (window.buzzerChoice == 1) {
            bits |= 8u;
        } else if (window.buzzerChoice != 2) {
            bits |= 2u;
        }
    }
    bits = window.vibration ? (bits | 1u) : (bits & ~1u);
    bits = window.leds ? (bits | 4u) : (bits & ~4u);
    return uint8_t(bits);
}

uint8_t configBitsFrom(uint8_t previous, const WindowSettings& window) {
    // Bits above the low three survive, and the three boxes set masks 1, 2 and 4 from scratch.
    unsigned bits = previous & ~7u;
    if (window.chargingReception) bits |= 1u;
    if (window.stayOn) bits |= 2u;
    if (window.groupMode) bits |= 4u;
    return uint8_t(bits);
}

// Write order: battery display, signal bits, remote-erase mode, configuration bits except on
// firmware index 0, remote-erase text, the three-channel block on three-channel models, and the
// pager name last.
std::vector<SettingWrite> settingsWrites(uint8_t firmwareIndex) {
    std::vector<SettingWrite> writes{SettingWrite::BatteryDisplay, SettingWrite::SignalBits,
                                     SettingWrite::RemoteEraseMode};
    // The oldest firmware knows no configuration bits.
    if (firmwareIndex != 0) writes.push_back(SettingWrite::ConfigBits);
    writes.push_back(SettingWrite::RemoteEraseText);
    if (isThreeChannelModel(firmwareIndex)) {
        writes.insert(writes.end(),
                      {SettingWrite::ThreeChannel, SettingWrite::PrefixLeft, SettingWrite::PrefixRight});
    }
    writes.push_back(SettingWrite::PagerName);
    return writes;
}

namespace {

// Sends the stored text cut to limit and expects "uebern" plus the key's own reply word.
SettingCommand textWrite(protocol::TextKey key, std::string_view text, std::size_t limit,
                         bool followedByReport) {
    SettingCommand command;
    command.command = protocol::formatTextSet(key, bounded(text, limit));
    command.replyWords = {"uebern", protocol::textSetReplyWord(key)};
    command.followedByReport = followedByReport;
    return command;
}

}  // namespace

// For SignalBits, ConfigBits and ThreeChannel the config byte is updated from the window before
// formatting, so the record holds the new value whatever the pager answers.
SettingCommand settingWrite(SettingWrite write, const WindowSettings& window,
                            ConfigRecord& config) {
    SettingCommand command;
    switch (write) {
    case SettingWrite::BatteryDisplay:
        command.command = protocol::formatBatteryDisplay(window.batteryDisplay);
        command.replyWords = {"uebern", "Debug"};
        break;
    case SettingWrite::SignalBits:
        config.SignalBits = signalBitsFrom(config.SignalBits, config.FirmwareIndex, window);
        command.command = protocol::formatSignalBits(config.SignalBits);
        command.replyWords = {"uebern", "E_Vibration"};
        break;
    case SettingWrite::RemoteEraseMode:
        // The mode is composed from the three remote-erase boxes and the flag4 value kept from the
        // last read.
        command.command = protocol::formatRemoteEraseMode(composeRemoteEraseMode(
            window.remoteErase, window.remoteEraseReceive, window.remoteEraseSend,
            config.RemoteEraseFlag4));
        command.replyWords = {"uebern", "Modus_Fernloeschung"};
        break;
    case SettingWrite::ConfigBits:
        config.ConfigBits = configBitsFrom(config.ConfigBits, window);
        command.command = protocol::formatConfigBits(config.ConfigBits);
        // Only the configuration and three-channel writes set refusalReportedAtOnce, and the
        // configuration reply needs only "Konfiguration".
        command.replyWords = {"Konfiguration"};
        command.refusalReportedAtOnce = true;
        break;
    // Texts come from the record, not the window, so the record's texts must be current before
    // this call.
    case SettingWrite::RemoteEraseText:
        return textWrite(protocol::TextKey::RemoteEraseText, config.RemoteEraseText,
                         kMaxRemoteEraseTextLength, true);
    case SettingWrite::ThreeChannel:
        config.ThreeChannel = window.threeChannel ? 1 : 0;
        command.command = protocol::formatThreeChannelTransfer(config.ThreeChannel);
        command.replyWords = {"uebern", "Dreikanal"};
        command.refusalReportedAtOnce = true;
        break;
    case SettingWrite::PrefixLeft:
        return textWrite(protocol::TextKey::PrefixLeft, config.PrefixLeft, kMaxPrefixLength, true);
    case SettingWrite::PrefixRight:
        return textWrite(protocol::TextKey::PrefixRight, config.PrefixRight, kMaxPrefixLength, true);
    case SettingWrite::PagerName:
        // The pager name is the only text write without followedByReport.
        return textWrite(protocol::TextKey::PagerName, config.PagerName, kMaxPagerNameLength, false);
    }
    return command;
}

// Works on a copy whose text is re-set from itself with the kMaxRecordTextLength limit before
// formatting, so the caller's record stays as given.
std::string recordWriteCommand(unsigned index, const TableTransmitterRecord& record) {
    TableTransmitterRecord sent = record;
    setRecordText(sent.messageText, recordTextOf(record.messageText), kMaxRecordTextLength);
    return protocol::formatRecordWrite(index, sent);
}

std::string groupCallWriteCommand(unsigned index, const GroupCallRecord& group) {
    GroupCallRecord sent = group;
    setRecordText(sent.messageText, recordTextOf(group.messageText), kMaxRecordTextLength);
    return protocol::formatGroupCallWrite(index, sent);
}

}  // namespace transfer
