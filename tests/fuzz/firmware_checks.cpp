/*
 * Property check for firmware detection. Both views of a reply must detect one of the indexes
 * listed below. Bytes after the first NUL must not change which index is found. The detected index
 * must give a model profile whose counts fit the record tables. A second pass checks the profile
 * of whatever index the input's first byte names, including indexes that detection never returns.
 */
#include <algorithm>
#include <array>

#include "check_support.h"
#include "checks.h"
#include "config/config_record.h"
#include "protocol/firmware.h"

namespace fuzzcheck {

namespace {

constexpr std::array<uint8_t, 9> kIndexesThatOccur = {0, 1, 2, 20, 21, 23, 30, 31, 33};

void checkProfile(Findings& findings, uint8_t index) {
    firmware::ModelProfile profile = firmware::profileFor(index);
    findings.expect(profile.recordCount == 32 || profile.recordCount == 64, "record count not 32 or 64");
    findings.expect(profile.recordCount <= kTableTransmitterCount, "record count beyond the record table");
    findings.expect(profile.textLength == 18 || profile.textLength == 26, "text length not 18 or 26");
    findings.expect(profile.textLength <= kMaxRecordTextLength, "text length beyond a record text");
    // The gauge takes one step per record and one per group call, so a 32-record profile needs a
    // range of 32 plus kGroupCallCount.
    findings.expect(profile.gaugeRange == int(profile.recordCount + kGroupCallCount),
                    "gauge range is not records plus group calls");
}

}  // namespace

std::string checkFirmware(std::string_view input) {
    std::string result = forEachView(input, [](Findings& findings, std::string_view reply) {
        uint8_t index = firmware::detectFirmwareIndex(reply);
        findings.expect(std::find(kIndexesThatOccur.begin(), kIndexesThatOccur.end(), index) !=
                            kIndexesThatOccur.end(),
                        "firmware index that never occurs");
        findings.expect(index == firmware::detectFirmwareIndex(upToNul(reply)),
                        "bytes behind the NUL changed the index");
        checkProfile(findings, index);
    });
    // A failure from the views is returned first. An empty input has no first byte to pick a
    // profile with.
    if (!result.empty() || input.empty()) return result;
    // The profile of any index, not only of those detection gives.
    Findings findings("profile: ");
    checkProfile(findings, uint8_t(input[0]));
    return findings.result();
}

}  // namespace fuzzcheck
