// Saving a file so that a failed save never costs the old content, and so
// that a file the user may not write stays as it is.
#pragma once

#include <string>
#include <string_view>

// What a save came to: error 0 when the path holds the content, otherwise the
// system's error number (errno) of the step that failed.
struct SaveOutcome {
    int error = 0;
    explicit operator bool() const { return error == 0; }
};

// Writes content to path as the system lets this user write it: a file the
// user may not write is refused. The user's own file under one name is
// replaced by a complete temporary file beside it that takes its group,
// permissions and extended attributes (an ACL is one), so that a crash leaves
// the old or the new file whole. A target whose properties a new file cannot
// carry (another user's file, one of several hard links, a group the user
// cannot give, an attribute that cannot be copied, a mount point, a file in a
// folder that takes no new file or keeps every name it gets) is written in
// place, and only once the whole content is sure to fit. A target that is not
// a plain file (a FIFO, a device) is written only while it takes the bytes
// without waiting. A new file gets what the system gives any new file there.
// A link is followed to its file, which is created when it does not exist. No
// temporary file is left behind by a save that ends.
SaveOutcome saveFile(const std::string& path, std::string_view content);

// A write beyond the process's file-size limit, or into a pipe whose reader
// is gone, then fails with an error instead of ending the program. Called
// once at start-up.
void ignoreWriteSignals();
