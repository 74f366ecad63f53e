// The properties behind the fuzz targets. Each check feeds one input to a
// parser the way it reaches the program and returns a description of the
// first property that failed, empty when all held. The fuzz targets abort on
// a failure; the unit tests replay saved inputs through the same checks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzzcheck {

using Check = std::string (*)(std::string_view input);

struct Target {
    const char* name;  // executable and corpus folder
    Check check;
};

const std::vector<Target>& targets();
const Target* findTarget(std::string_view name);

// The input's first byte picks the text length (odd 26, even 18); the rest is
// a ">Lese:%u" or ">Le-Kueche:%u" reply.
std::string checkRecordReply(std::string_view input);
// A ">List ..." reply through every value reader.
std::string checkListValues(std::string_view input);
// A report that may be the learn report.
std::string checkLearnReport(std::string_view input);
// A ">Lese Repeaterstatus" reply.
std::string checkRepeaterStatus(std::string_view input);
// A ">@" reply, and the profile of every index.
std::string checkFirmware(std::string_view input);
// A ".pag" file, read under several model profiles.
std::string checkPagReader(std::string_view input);

}  // namespace fuzzcheck
