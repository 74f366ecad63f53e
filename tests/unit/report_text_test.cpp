#include "protocol/report_text.h"

#include <array>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// A 65-byte read target as the link uses it, filled with a non-NUL byte so
// that a text running past what was read would show.
std::array<unsigned char, 65> reportOf(const std::string& data) {
    std::array<unsigned char, 65> report;
    report.fill('#');
    std::memcpy(report.data(), data.data(), data.size());
    return report;
}

TEST(ReportText, EndsAtTheFirstNul) {
    auto report = reportOf(std::string("Repeater ok\0rest", 16));
    EXPECT_EQ(protocol::reportText(report.data(), 64), "Repeater ok");
}

TEST(ReportText, WithoutNulTakesTheSixtyFourDataBytesOnly) {
    const std::string data(64, 'x');
    auto report = reportOf(data);
    report[64] = 'y';  // the 65th byte is no data byte
    EXPECT_EQ(protocol::reportText(report.data(), 65), data);
    EXPECT_EQ(protocol::reportText(report.data(), 64), data);
}

TEST(ReportText, NeverReadsPastTheBytesDelivered) {
    auto report = reportOf("abc");  // no NUL within the three bytes read
    EXPECT_EQ(protocol::reportText(report.data(), 3), "abc");
    EXPECT_EQ(protocol::reportText(report.data(), 0), "");
    EXPECT_EQ(protocol::reportText(report.data(), -1), "");
}

TEST(ReportText, KeepsHighBytesAsTheyAre) {
    auto report = reportOf(std::string("Text:\xE4\x81\xFF\0", 9));
    EXPECT_EQ(protocol::reportText(report.data(), 64), "Text:\xE4\x81\xFF");
}

}  // namespace
