// Saving a file so that a failed save never costs the old content, and so
// that a file the user may not write stays as it is.
#pragma once

#include <string>
#include <string_view>

// True when path now holds content. The target is written as the system
// lets this user write it: a file the user may not write is refused. The
// user's own plain file under one name, carrying no ACL or other extended
// attribute, is replaced by a complete temporary file beside it that takes
// its group and permissions; any other target (another user's file, one of
// several hard links, a file with an ACL, a group the user cannot give, a
// device, a file in a folder that takes no new file, a mount point) is
// written in place, and only once the whole content is sure to fit. A new
// file gets what the system gives any new file there. A link is followed to
// its file, which is created when it does not exist. No temporary file is
// left behind.
bool saveFile(const std::string& path, std::string_view content);

// A write beyond the process's file-size limit, or into a pipe whose reader
// is gone, then fails with an error instead of ending the program. Called
// once at start-up.
void ignoreWriteSignals();
