// Shared by the ".pag" reader and writer tests: a record set to one model,
// and the stored sample files.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "config/config_record.h"

// A record as the window builds it, with one model's firmware, record count
// and text length.
inline ConfigRecord profile(uint8_t firmwareIndex, uint32_t recordCount, uint8_t textLength) {
    ConfigRecord config;
    applyConstructionDefaults(config);
    config.FirmwareIndex = firmwareIndex;
    config.RecordCount = recordCount;
    config.TextLength = textLength;
    return config;
}

// The bytes of a sample file under tests/fixtures/pag.
inline std::string fixture(const std::string& name) {
    std::ifstream file(std::string(TELVANOR_FIXTURES) + "/pag/" + name, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << name;
    return std::string(std::istreambuf_iterator<char>(file), {});
}
