/*
 * Carries settings and records between the pager's replies and the config record. settingsReads,
 * readBackReads and settingsWrites give the order of the per-setting steps for a firmware. For
 * each read, readCommand gives the ">List" command, readReplyValid checks that the reply has its
 * form, and applySettingRead stores the value. readValue then gives the boxes their value, taking
 * some values from the config stored just before. For each write, settingWrite builds the command
 * and the words its reply must hold, and stores some computed values back into the config.
 */
#include "protocol/transfer_values.h"

#include <algorithm>

#include "protocol/protocol.h"

namespace transfer {

namespace {

// Clears the text as far as the model's texts reach, then stores what the
// reply carries. False when the reply carries no record.
bool applyReplyText(RecordText& text, const protocol::RecordReply& parsed,
                    std::size_t textLength) {
    // Without "Pos:" and "Ende" the text is left untouched. With them but without "Text:" or 0x03,
    // the text is cleared and false is still returned.
    if (!parsed.hasPosAndEnde) return false;
    // Only bytes up to textLength are zeroed; with textLength 18, bytes from 18 on keep what they
    // held.
    const std::size_t cleared = std::min(textLength, text.size());
    std::fill_n(text.begin(), cleared, uint8_t(0));
    if (!parsed.hasText || !parsed.hasEtx) return false;
    setRecordText(text, parsed.text, std::min(textLength, kMaxRecordTextLength));
    return true;
}

// substr stops at the view's end, so a text shorter than limit passes whole.
std::string_view bounded(std::string_view text, std::size_t limit) {
    return text.substr(0, limit);
}

}  // namespace

bool applyRecordReply(TableTransmitterRecord& record, std::string_view reply,
                      std::size_t textLength) {
    const protocol::RecordReply parsed = protocol::parseRecordReply(reply, textLength);
    if (!applyReplyText(record.messageText, parsed, textLength)) return false;
    // The id bytes are assigned only after the text step succeeded, so a reply that fails leaves
    // them as they were.
    record.idBytes = parsed.fields;
    return true;
}

bool applyGroupCallReply(GroupCallRecord& group, std::string_view reply,
                         std::size_t textLength) {
    const protocol::RecordReply parsed = protocol::parseRecordReply(reply, textLength);
    if (!applyReplyText(group.messageText, parsed, textLength)) return false;
    // A group call uses only the first two fields, at 2 and 6 after the 0x03, in the
    // station-then-key order that formatGroupCallWrite sends.
    group.stationNumber = parsed.fields[0];
    group.keyNumber = parsed.fields[1];
    return true;
}

// Here ConfigBits is read second, while readBackReads reads it last. The three-channel and prefix
// reads are added only for three-channel models.
std::vector<Setting> settingsReads(uint8_t firmwareIndex) {
    std::vector<Setting> reads{Setting::RemoteEraseMode, Setting::ConfigBits,
                                   Setting::RemoteEraseText};
    if (isThreeChannelModel(firmwareIndex)) {
        reads.insert(reads.end(),
                     {Setting::ThreeChannel, Setting::PrefixLeft, Setting::PrefixRight});
    }
    reads.insert(reads.end(),
                 {Setting::PagerName, Setting::BatteryDisplay, Setting::SignalBits});
    return reads;
}

std::vector<Setting> readBackReads(uint8_t firmwareIndex) {
    std::vector<Setting> reads{Setting::RemoteEraseMode, Setting::RemoteEraseText};
    if (isThreeChannelModel(firmwareIndex)) {
        reads.insert(reads.end(),
                     {Setting::ThreeChannel, Setting::PrefixLeft, Setting::PrefixRight});
    }
    reads.insert(reads.end(), {Setting::PagerName, Setting::BatteryDisplay,
                               Setting::SignalBits, Setting::ConfigBits});
    return reads;
}

// The empty fallback is reached only for a value outside the enum, and answersCommand returns
// false for an empty command.
const char* readCommand(Setting read) {
    switch (read) {
    case Setting::RemoteEraseMode: return protocol::kListRemoteEraseMode;
    case Setting::ConfigBits: return protocol::kListConfigBits;
    case Setting::RemoteEraseText: return protocol::kListRemoteEraseText;
    case Setting::ThreeChannel: return protocol::kListThreeChannel;
    case Setting::PrefixLeft: return protocol::kListPrefixLeft;
    case Setting::PrefixRight: return protocol::kListPrefixRight;
    case Setting::PagerName: return protocol::kListPagerName;
    case Setting::BatteryDisplay: return protocol::kListBatteryDisplay;
    case Setting::SignalBits: return protocol::kListSignalBits;
    }
    return "";
}

// This is the test that matches any report to its command; for SignalBits it also needs a
// printable third character after the colon.
bool readReplyValid(Setting read, std::string_view reply) {
    return protocol::answersCommand(readCommand(read), reply);
}

void applySettingRead(Setting read, std::string_view reply, ConfigRecord& config) {
    switch (read) {
    // Only flag4 is stored from the mode digit; for example, digit 6 gives flag4 1. The on/off and
    // box bits are not kept in the config.
    case Setting::RemoteEraseMode:
        config.RemoteEraseFlag4 =
            protocol::decodeRemoteEraseMode(protocol::valueDigit(reply)).flag4;
        break;
    case Setting::ConfigBits:
        // Only the low three bits come from the reply, and the higher stored bits are kept. For
        // example, stored 0xF8 with digit 5 gives 0xFD.
        config.ConfigBits =
            uint8_t((config.ConfigBits & ~7u) | (unsigned(protocol::valueDigit(reply)) & 7u));
        break;
    case Setting::RemoteEraseText:
        config.RemoteEraseText = protocol::textValue(reply, kMaxRemoteEraseTextLength);
        break;
    case Setting::ThreeChannel:
        // The digit is reduced to its low bit, so '2' reads as 0.
        config.ThreeChannel = uint8_t(protocol::valueDigit(reply) & 1);
        break;
    case Setting::PrefixLeft:
        config.PrefixLeft = protocol::textValue(reply, kMaxPrefixLength);
        break;
    case Setting::PrefixRight:
        config.PrefixRight = protocol::textValue(reply, kMaxPrefixLength);
        break;
    case Setting::PagerName:
        config.PagerName = protocol::textValue(reply, kMaxPagerNameLength);
        break;
    // The battery display is not stored in the config; readValue takes it from the reply digit.
    case Setting::BatteryDisplay:
        break;
    case Setting::SignalBits:
        config.SignalBits = protocol::numberValue(reply);
        break;
    }
}

// Reads the character where signalBitsValueValid looks, three after the first colon. It gives '\0'
// when there is no colon or the reply ends before that character.
char signalBitsEcho(std::string_view reply) {
    const std::size_t colon = reply.find(':');
    if (colon == std::string_view::npos || colon + 3 >= reply.size()) return '\0';
    return reply[colon + 3];
}

uint8_t signalBitsFrom(uint8_t previous, uint8_t firmwareIndex, const SettingBoxes& boxes) {
    return valueFromBoxes(PagerValue::SignalBits, previous, firmwareIndex, boxes);
}

// The configuration bits pass firmware index 0 to valueFromBoxes, while the signal bits pass the
// real index.
uint8_t configBitsFrom(uint8_t previous, const SettingBoxes& boxes) {
    return valueFromBoxes(PagerValue::ConfigBits, previous, 0, boxes);
}

// Only settings that have boxes map to a PagerValue; the four text settings give nullopt.
std::optional<PagerValue> boxValueOf(Setting setting) {
    switch (setting) {
    case Setting::RemoteEraseMode: return PagerValue::RemoteEraseMode;
    case Setting::ConfigBits: return PagerValue::ConfigBits;
    case Setting::ThreeChannel: return PagerValue::ThreeChannel;
    case Setting::BatteryDisplay: return PagerValue::BatteryDisplay;
    case Setting::SignalBits: return PagerValue::SignalBits;
    default: return std::nullopt;
    }
}

// Signal bits, configuration bits and three-channel come from the config, so applySettingRead must
// run first. Every other setting takes the reply's digit.
uint8_t readValue(Setting read, std::string_view reply, const ConfigRecord& config) {
    switch (read) {
    case Setting::SignalBits: return config.SignalBits;
    case Setting::ConfigBits: return config.ConfigBits;
    case Setting::ThreeChannel: return config.ThreeChannel;
    default: return uint8_t(protocol::valueDigit(reply));
    }
}

// The write order differs from both read orders: battery display and signal bits go first, and the
// pager name goes last.
std::vector<Setting> settingsWrites(uint8_t firmwareIndex) {
    std::vector<Setting> writes{Setting::BatteryDisplay, Setting::SignalBits,
                                     Setting::RemoteEraseMode};
    // The oldest firmware knows no configuration bits.
    if (firmwareIndex != 0) writes.push_back(Setting::ConfigBits);
    writes.push_back(Setting::RemoteEraseText);
    if (isThreeChannelModel(firmwareIndex)) {
        writes.insert(writes.end(),
                      {Setting::ThreeChannel, Setting::PrefixLeft, Setting::PrefixRight});
    }
    writes.push_back(Setting::PagerName);
    return writes;
}

namespace {

// bounded cuts the text to the config limit before formatTextSet cuts it to its own limit. The
// reply must hold "uebern" and the key word, for example "Setze Adresstext".
SettingCommand textWrite(protocol::TextKey key, std::string_view text, std::size_t limit,
                         bool followedByReport) {
    SettingCommand command;
    command.command = protocol::formatTextSet(key, bounded(text, limit));
    command.replyWords = {"uebern", protocol::textSetReplyWord(key)};
    command.followedByReport = followedByReport;
    return command;
}

}  // namespace

// Signal bits, configuration bits and three-channel store their computed value into the config
// before it is formatted, so the config holds what was sent. Battery display and remote-erase mode
// leave the config as it is.
SettingCommand settingWrite(Setting write, const SettingBoxes& boxes,
                            ConfigRecord& config) {
    SettingCommand command;
    switch (write) {
    case Setting::BatteryDisplay:
        command.command = protocol::formatBatteryDisplay(
            valueFromBoxes(PagerValue::BatteryDisplay, 0, config.FirmwareIndex, boxes) != 0);
        command.replyWords = {"uebern", "Debug"};
        break;
    case Setting::SignalBits:
        config.SignalBits = signalBitsFrom(config.SignalBits, config.FirmwareIndex, boxes);
        command.command = protocol::formatSignalBits(config.SignalBits);
        command.replyWords = {"uebern", "E_Vibration"};
        break;
    case Setting::RemoteEraseMode:
        command.command = protocol::formatRemoteEraseMode(remoteEraseMode(boxes, config.RemoteEraseFlag4));
        command.replyWords = {"uebern", "Modus_Fernloeschung"};
        break;
    case Setting::ConfigBits:
        config.ConfigBits = configBitsFrom(config.ConfigBits, boxes);
        command.command = protocol::formatConfigBits(config.ConfigBits);
        // This reply is matched by its key alone, without "uebern".
        command.replyWords = {"Konfiguration"};
        command.refusalReportedAtOnce = true;
        break;
    case Setting::RemoteEraseText:
        return textWrite(protocol::TextKey::RemoteEraseText, config.RemoteEraseText,
                         kMaxRemoteEraseTextLength, true);
    case Setting::ThreeChannel:
        config.ThreeChannel = valueFromBoxes(PagerValue::ThreeChannel, 0, config.FirmwareIndex, boxes);
        // The transfer uses the unpadded form, so 1 gives ">Setze Dreikanal:1".
        command.command = protocol::formatThreeChannelTransfer(config.ThreeChannel);
        command.replyWords = {"uebern", "Dreikanal"};
        command.refusalReportedAtOnce = true;
        break;
    case Setting::PrefixLeft:
        return textWrite(protocol::TextKey::PrefixLeft, config.PrefixLeft, kMaxPrefixLength, true);
    case Setting::PrefixRight:
        return textWrite(protocol::TextKey::PrefixRight, config.PrefixRight, kMaxPrefixLength, true);
    // The pager name is the one text write whose followedByReport is false.
    case Setting::PagerName:
        return textWrite(protocol::TextKey::PagerName, config.PagerName, kMaxPagerNameLength, false);
    }
    return command;
}

std::string recordWriteCommand(unsigned index, const TableTransmitterRecord& record) {
    // The text is stored again on a copy with the limit kMaxRecordTextLength before formatting, so
    // the caller's record is not changed.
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
