#include "protocol/firmware.h"

#include "config/config_record.h"

namespace firmware {

// Order matters: model entries come before the bare versions, so that a reply
// naming a model never falls through to "V1.0".
const VersionEntry kVersionTable[24] = {
    {"KR-B6 V2.0", 30}, {"KR-A7 V2.0", 20}, {"KR-B6 V2.1", 31}, {"KR-A7 V2.1", 21},
    {"KR-A7 V2.2", 21}, {"KR-A7 V2.3", 23}, {"KR-A7 V2.4", 21}, {"KR-A7 V2.5", 21},
    {"KR-A7 V2.6", 21}, {"KR-A7 V2.7", 21}, {"KR-B7 V1.0", 30}, {"KR-B7 V1.1", 30},
    {"KR-B7 V2.1", 31}, {"KR-B7 V2.2", 31}, {"KR-B7 V2.3", 33}, {"KR-B7 V2.4", 31},
    {"KR-B7 V2.5", 31}, {"KR-B7 V2.6", 31}, {"KR-B7 V2.7", 31}, {"V1.0", 0},
    {"V1.1", 1},        {"V1.2", 1},        {"V1.3", 2},        {"V1.4", 2},
};

uint8_t detectFirmwareIndex(std::string_view reply) {
    reply = reply.substr(0, reply.find('\0'));
    for (const VersionEntry& entry : kVersionTable) {
        if (reply.find(entry.text) != std::string_view::npos) return entry.index;
    }
    return 0;
}

ModelProfile profileFor(uint8_t firmwareIndex) {
    ModelProfile p{};
    p.recordCount = 32;
    p.gaugeRange = 48;
    p.textLength = firmwareIndex == 0 ? 18 : 26;
    // 3..19 never occur; they are version-only firmware like 2 (the text
    // limits treat 1..19 alike as well).
    if (firmwareIndex <= 19) return p;

    p.recordCount = 64;
    p.gaugeRange = 80;
    p.upperPagesShown = true;
    p.prefixesEnabled = true;
    p.threeChannelGroupShown = isThreeChannelModel(firmwareIndex);
    return p;
}

}  // namespace firmware
