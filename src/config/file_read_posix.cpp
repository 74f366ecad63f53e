#include "config/file_read.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool readPlainFile(const std::string& path, const std::function<void(const ByteFill& fill)>& read) {
    // Opened without waiting and then asked what it is: a FIFO or a device
    // such as /dev/zero would block or never end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    read([fd](char* buffer, std::size_t room) {
        for (;;) {
            const ssize_t got = ::read(fd, buffer, room);
            if (got < 0 && errno == EINTR) continue;
            return got > 0 ? std::size_t(got) : std::size_t(0);
        }
    });
    ::close(fd);
    return true;
}
