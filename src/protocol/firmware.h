// Firmware detection: the version reply becomes a FirmwareIndex by an ordered
// table of version texts, and each index has a model profile.
#pragma once

#include <cstdint>
#include <string_view>

namespace firmware {

struct VersionEntry {
    const char* text;
    uint8_t index;
};

// The 24 entries in the order they are tried; the first one found anywhere in
// the reply wins.
extern const VersionEntry kVersionTable[24];

// 0 when no entry occurs in the reply.
uint8_t detectFirmwareIndex(std::string_view reply);

// What the window and the record take from a FirmwareIndex. The setting
// boxes' rows say what each profile does to them (config/setting_boxes.h).
struct ModelProfile {
    uint32_t recordCount;
    uint8_t textLength;
    int gaugeRange;
    bool upperPagesShown;   // page buttons 33..48 and 49..64
    bool prefixesEnabled;   // WxEditPre1/2 enabled (else unchanged)
    bool threeChannelGroupShown;  // else unchanged
};

// Ranges decide: 3..19 get the profile of 2, 20..29 that of 20, 30 and above
// that of 30; the three-channel models show their group besides.
ModelProfile profileFor(uint8_t firmwareIndex);

}  // namespace firmware
