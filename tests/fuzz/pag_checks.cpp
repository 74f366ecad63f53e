/*
 * Property check for the .pag reader. The same file bytes are loaded under each of several model
 * profiles, each time into a freshly prepared record, and the result is compared with that record
 * as it was before loading. The prepared record marks what a load must leave alone: entries beyond
 * RecordCount and the upper ConfigBits. The checks then require bounded string lengths,
 * NUL-terminated text fields, small flag values, an unchanged model profile and a buzzer choice
 * within its items. Findings keeps only the first failure, prefixed with its profile index.
 */
#include <algorithm>

#include "check_support.h"
#include "checks.h"
#include "config/config_record.h"
#include "config/pag_reader.h"
#include "protocol/firmware.h"

namespace fuzzcheck {

namespace {

// One profile of each kind that changes how a file is read: the oldest
// firmware (32 entries, texts of 18), version-only, and the two model
// families (64 entries, texts of 26), one with the three-channel transmitter.
constexpr uint8_t kProfiles[] = {0, 2, 21, 33};

// Bits 3 to 7 are set before loading, and checkLoaded fails if a load clears any of them.
constexpr uint8_t kUpperConfigBits = 0xF8;

ConfigRecord recordBeforeLoading(uint8_t firmwareIndex) {
    ConfigRecord config;
    // The defaults are applied first, so the profile fields set next are not overwritten by them.
    applyConstructionDefaults(config);
    firmware::ModelProfile profile = firmware::profileFor(firmwareIndex);
    config.FirmwareIndex = firmwareIndex;
    config.RecordCount = profile.recordCount;
    config.TextLength = profile.textLength;
    // Contents a load must leave alone where the file does not reach.
    for (TableTransmitterRecord& entry : config.TableTransmitterRecords) {
        setRecordText(entry.messageText, "alt");
        entry.idBytes = {1, 2, 3, 4, 5};
    }
    config.ConfigBits = kUpperConfigBits;
    return config;
}

bool nulTerminated(const RecordText& field) {
    return std::find(field.begin(), field.end(), uint8_t(0)) != field.end();
}

bool sameEntry(const TableTransmitterRecord& a, const TableTransmitterRecord& b) {
    return a.messageText == b.messageText && a.idBytes == b.idBytes;
}

void checkLoaded(Findings& findings, const ConfigRecord& before, const ConfigRecord& after,
                 const PagLoadResult& result) {
    findings.expect(after.PagerName.size() <= kMaxPagerNameLength, "PagerName longer than 45");
    findings.expect(after.RemoteEraseText.size() <= kMaxRemoteEraseTextLength, "RemoteEraseText longer than 37");
    findings.expect(after.PrefixLeft.size() <= kMaxPrefixLength, "PrefixLeft longer than 43");
    findings.expect(after.PrefixRight.size() <= kMaxPrefixLength, "PrefixRight longer than 43");

    // Texts must fit the profile's TextLength, capped at kMaxRecordTextLength. For example, the
    // limit is 18 under profile 0 and 26 under profile 21.
    const std::size_t textLength = std::min<std::size_t>(before.TextLength, kMaxRecordTextLength);
    for (std::size_t i = 0; i < after.TableTransmitterRecords.size(); ++i) {
        const RecordText& text = after.TableTransmitterRecords[i].messageText;
        findings.expect(nulTerminated(text), "entry text not NUL-terminated within 30 bytes");
        findings.expect(recordTextOf(text).size() <= textLength, "entry text longer than TextLength");
        // Entries from RecordCount upward lie outside this profile's table, for example from index
        // 32 under profile 0. They must still hold the "alt" text and the 1 to 5 id set up before
        // loading.
        if (i >= before.RecordCount)
            findings.expect(sameEntry(after.TableTransmitterRecords[i], before.TableTransmitterRecords[i]),
                            "entry beyond RecordCount changed");
    }
    for (const GroupCallRecord& group : after.GroupCallRecords) {
        findings.expect(nulTerminated(group.messageText), "group-call text not NUL-terminated within 30 bytes");
        findings.expect(recordTextOf(group.messageText).size() <= textLength, "group-call text longer than TextLength");
    }

    findings.expect(after.SignalBits <= 15, "SignalBits above 15");
    findings.expect((after.ConfigBits & kUpperConfigBits) == kUpperConfigBits, "ConfigBits 3 to 7 changed");
    findings.expect(after.ThreeChannel <= 1, "ThreeChannel neither 0 nor 1");
    findings.expect(after.RemoteEraseFlag4 == 0 || after.RemoteEraseFlag4 == 1, "RemoteEraseFlag4 neither 0 nor 1");
    findings.expect(after.FirmwareIndex == before.FirmwareIndex && after.RecordCount == before.RecordCount &&
                        after.TextLength == before.TextLength,
                    "the file changed the model profile");
    // The buzzer choice is optional. When the file yields one, it must index one of three items, 0
    // to 2.
    const std::optional<int>& choice = result.controls.buzzerChoice;
    findings.expect(!choice || (*choice >= 0 && *choice <= 2), "buzzer choice outside its three items");
}

}  // namespace

std::string checkPagReader(std::string_view input) {
    Findings findings;
    ExactBytes file(input);
    // Each profile starts from a new copy of its prepared record, so one load cannot influence the
    // next. The same exactly-sized file block is read every time.
    for (uint8_t index : kProfiles) {
        findings.setWhere("profile " + std::to_string(index) + ": ");
        const ConfigRecord before = recordBeforeLoading(index);
        ConfigRecord after = before;
        PagLoadResult result = readPag(file.view(), after);
        checkLoaded(findings, before, after, result);
    }
    return findings.result();
}

}  // namespace fuzzcheck
