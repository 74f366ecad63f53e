// The content of a ".pag" pager file: the four texts, the setting lines, one
// line per table-transmitter entry in use and the 16 group calls. Every line
// ends with CR LF; texts are written as their bytes, but for a line end or a
// tab, which goes as a blank.
#pragma once

#include <string>

#include "config/config_record.h"
#include "config/setting_boxes.h"

// The whole file, under the record's model profile. Some settings come from
// the window's boxes rather than from the record.
std::string buildPagFile(const ConfigRecord& config, const SettingBoxes& boxes);
