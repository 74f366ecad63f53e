// Reading a ".pag" pager file into the configuration record.
//
// The reader is line-based and lenient: it looks for a known key anywhere in
// a line, takes the text behind the line's first colon as the value and fills
// table-transmitter entries and group calls in the order their lines appear.
// Lines are read as a 512-byte line buffer would hold them: a line of more
// than 511 characters arrives as several pieces. CR LF and a lone LF end a
// line alike.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "config/config_record.h"
#include "config/setting_boxes.h"

struct PagLoadResult {
    // What the file sets in the window's boxes besides the record.
    SettingBoxChanges controls;
    // Bytes to append to the receive log: every line read and what the reader
    // made of it, lines ending in LF or CR. Only the newest logLinesKept lines
    // where the reader is given that bound.
    std::string log;
};

// Applies the file's lines to config under its model profile (FirmwareIndex,
// RecordCount and TextLength, which a file never sets). Bytes already in
// memory, with the whole log.
PagLoadResult readPag(std::string_view fileBytes, ConfigRecord& config);

// Opens path and reads it as above, as it streams in, so that its size costs
// no memory beyond the log lines kept; false, with config untouched, when the
// file cannot be opened (a folder included).
bool readPagFile(const std::string& path, ConfigRecord& config, PagLoadResult& result, std::size_t logLinesKept);
