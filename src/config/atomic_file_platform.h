// The steps of an atomic save that differ between platforms; one source file
// per platform implements them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace atomic_file_platform {

struct TempFile {
    std::string path;
    std::intptr_t handle = -1;  // open while not -1
};

// The file a save to path replaces: the file a symbolic link points to, so
// that saving through a link keeps the link.
std::string saveTarget(const std::string& path);

// Creates a new, empty file in target's folder with target's permissions (or
// the default ones when target does not exist yet).
bool createTempBeside(const std::string& target, TempFile& temp);

// Writes all bytes, flushes them to the disk and closes the file; the file is
// closed also when a step fails.
bool writeSyncClose(TempFile& temp, std::string_view bytes);

// Puts the complete temporary file in place of target in one step.
bool replaceTarget(const TempFile& temp, const std::string& target);

// Closes the file if it is open and deletes it.
void removeTemp(TempFile& temp);

}  // namespace atomic_file_platform
