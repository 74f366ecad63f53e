// Telling the user once why a pager that is plugged in cannot be opened:
// without the udev rule its hidraw node is root's only, and the window can
// show nothing but "nicht verbunden".
#pragma once

#include <optional>
#include <string>

class OpenRefusalNotice {
public:
    // The pager listed at `path` could not be opened for `reason`: the line to
    // print, or nothing when that pager was reported since it was plugged in.
    std::optional<std::string> refused(const std::string& path, const std::string& reason);
    // No pager listed any more, or one opened: a later refusal is news again.
    void forget() { reportedPath_.reset(); }

private:
    std::optional<std::string> reportedPath_;
};

// The one line, without its line end.
std::string openRefusalLine(const std::string& path, const std::string& reason);
