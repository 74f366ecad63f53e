/*
 * Runs the platform steps of an atomic save in order: find the target, create a temporary file
 * beside it, write and sync it, then rename it over the target.
 */
#include "config/atomic_file.h"

#include "config/atomic_file_platform.h"

bool saveFileAtomically(const std::string& path, std::string_view content) {
    using namespace atomic_file_platform;
    const std::string target = saveTarget(path);
    TempFile temp;
    if (!createTempBeside(target, temp)) return false;
    // When the write fails, replaceTarget is never called, and removeTemp then deletes the
    // temporary file.
    if (writeSyncClose(temp, content) && replaceTarget(temp, target)) return true;
    removeTemp(temp);
    return false;
}
