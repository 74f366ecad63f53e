/*
 * Registers each property check under the name of its fuzz executable and corpus folder.
 * findTarget compares names exactly and returns null when none matches.
 */
#include "checks.h"

namespace fuzzcheck {

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"fuzz_record_reply", checkRecordReply},
        {"fuzz_list_values", checkListValues},
        {"fuzz_learn_report", checkLearnReport},
        {"fuzz_repeater_status", checkRepeaterStatus},
        {"fuzz_firmware", checkFirmware},
        {"fuzz_pag_reader", checkPagReader},
    };
    return all;
}

const Target* findTarget(std::string_view name) {
    for (const Target& target : targets())
        if (name == target.name) return &target;
    return nullptr;
}

}  // namespace fuzzcheck
