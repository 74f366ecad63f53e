// Saving a file so that it is never left half-written: the content goes to a
// temporary file beside the target, which replaces the target only once it is
// complete and on disk.
#pragma once

#include <string>
#include <string_view>

// True when path now holds content. On false the file at path (if any) is as
// it was and no temporary file is left behind.
bool saveFileAtomically(const std::string& path, std::string_view content);
