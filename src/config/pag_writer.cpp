#include "config/pag_writer.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

constexpr const char* kLineEnd = "\r\n";

// A text as "%s" writes it: up to its first NUL.
std::string_view untilNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// A text as it goes into a line: a line end or tab in it, which only a
// hostile file or pager can have put into the record, goes as a blank, so
// that it neither splits the line nor the record text from its numbers.
// Every other byte is kept as it is.
std::string lineText(std::string_view text) {
    std::string out(untilNul(text));
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    return out;
}

void addLine(std::string& out, std::string_view key, std::string_view value) {
    out.append(key);
    out.append(lineText(value));
    out.append(kLineEnd);
}

std::string threeDigits(unsigned value) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03u", value);
    return digits;
}

}  // namespace

std::string buildPagFile(const ConfigRecord& config, const SettingBoxes& boxes) {
    std::string out;
    addLine(out, "Pagername:", config.PagerName);
    addLine(out, "Fernloeschung:", config.RemoteEraseText);
    addLine(out, "Prefix1:", config.PrefixLeft);
    addLine(out, "Prefix2:", config.PrefixRight);
    for (const SettingLine& line : kSettingLines)
        if (writtenFor(line, config.FirmwareIndex))
            addLine(out, line.key, std::to_string(line.write(line, config, boxes)));

    const std::size_t entries = std::min<std::size_t>(config.RecordCount, config.TableTransmitterRecords.size());
    for (std::size_t i = 0; i < entries; ++i) {
        const TableTransmitterRecord& entry = config.TableTransmitterRecords[i];
        out += "Eintrag:" + threeDigits(unsigned(i)) + " " + lineText(recordTextOf(entry.messageText)) + "\t";
        for (std::size_t k = 0; k < entry.idBytes.size(); ++k) {
            if (k > 0) out += ' ';
            out += threeDigits(entry.idBytes[k]);
        }
        out += kLineEnd;
    }
    for (std::size_t i = 0; i < config.GroupCallRecords.size(); ++i) {
        const GroupCallRecord& group = config.GroupCallRecords[i];
        out += "Sonder:" + threeDigits(unsigned(i)) + " " + lineText(recordTextOf(group.messageText)) + "\t" +
               threeDigits(group.keyNumber) + " " + threeDigits(group.stationNumber) + " " + kLineEnd;
    }
    return out;
}
