#include "config/id_text.h"

#include <cstdio>

std::string callButtonIdText(const TableTransmitterRecord& record) {
    char text[16];  // at most 10 + 3 digits and the NUL
    std::snprintf(text, sizeof text, "%8u%1u", unsigned(record.callButtonId()), unsigned(record.callButtonDigit()));
    return text;
}
