// How the window shows a table-transmitter entry's five id bytes.
#pragma once

#include <string>

#include "config/config_record.h"

// "%8u%1u": callButtonId right-aligned in eight characters, then
// callButtonDigit with no blank between ("       00" for an empty entry).
std::string callButtonIdText(const TableTransmitterRecord& record);
