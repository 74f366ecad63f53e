/*
 * Helpers over ConfigRecord: the byte layout of call-button ids, reading and writing
 * NUL-terminated 30-byte text fields, the defaults set at window construction, and the mapping of
 * check boxes and bits to mode digits and choice items.
 */
#include "config/config_record.h"

#include <algorithm>
#include <cstdio>

uint32_t TableTransmitterRecord::callButtonId() const {
    // Least significant byte first: id bytes {0x01, 0x02, 0x03, 0x04, d} give 0x04030201; byte 4
    // is the digit and stays out.
    return uint32_t(idBytes[0]) | uint32_t(idBytes[1]) << 8 | uint32_t(idBytes[2]) << 16 |
           uint32_t(idBytes[3]) << 24;
}

bool TableTransmitterRecord::isEmpty() const {
    return std::all_of(idBytes.begin(), idBytes.end(), [](uint8_t b) { return b == 0; });
}

std::string recordTextOf(const RecordText& field) {
    auto end = std::find(field.begin(), field.end(), uint8_t(0));
    return std::string(field.begin(), end);
}

void setRecordText(RecordText& field, std::string_view text, std::size_t maxLength) {
    // The field's last byte is kept for the NUL, so at most 29 bytes fit; the default limit is 26.
    std::size_t n = std::min({text.size(), maxLength, field.size() - 1});
    // A NUL inside the text ends it, as it would in the field.
    n = std::min(n, text.substr(0, n).find('\0'));
    std::copy_n(text.begin(), n, field.begin());
    std::fill(field.begin() + n, field.end(), uint8_t(0));
}

std::string blankControlBytes(std::string_view text) {
    std::string blanked(text.substr(0, text.find('\0')));
    // Casting to unsigned char keeps bytes from 0x80 up, which are negative as plain char, from
    // being blanked.
    std::replace_if(blanked.begin(), blanked.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return blanked;
}

void applyConstructionDefaults(ConfigRecord& config) {
    for (std::size_t i = 0; i < config.GroupCallRecords.size(); ++i) {
        GroupCallRecord& group = config.GroupCallRecords[i];
        char text[16];
        // "Station 16" is 10 characters plus the NUL, which fits the 16-byte buffer.
        std::snprintf(text, sizeof text, "Station %i", int(i + 1));
        setRecordText(group.messageText, text);
        group.keyNumber = uint8_t(i + 1);
        group.stationNumber = 1;
    }
    for (TableTransmitterRecord& entry : config.TableTransmitterRecords) {
        entry.idBytes.fill(0);
        entry.messageText.fill(0);
    }
}

unsigned PageBase(const std::array<int, 3>& pageFlags) {
    // Tested in order, so {0, 1, 1} gives 32.
    if (pageFlags[0] == 1) return 16;
    if (pageFlags[1] == 1) return 32;
    if (pageFlags[2] == 1) return 48;
    return 0;
}

int composeRemoteEraseMode(bool remoteEraseOn, bool receiveBox, bool sendBox, int flag4) {
    // Remote erase on with both boxes and the flag set gives 4 + 1 + 2 = 7; remote erase off with
    // the flag set gives 4.
    int mode = flag4 != 0 ? 4 : 0;
    if (remoteEraseOn) mode += (receiveBox ? 1 : 0) + (sendBox ? 2 : 0);
    return mode;
}

int buzzerChoiceFor(uint8_t signalBits) {
    // For 0x0A both buzzer bits are set, and loud gives 0.
    if (signalBits & 0x02) return 0;
    if (signalBits & 0x08) return 1;
    return 2;
}
