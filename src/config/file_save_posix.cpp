#include "config/file_save.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename itself durable; a folder that cannot be synced loses
// nothing that the rename has not already put in place.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

// Writes content over the open file from its start and closes it. Room for
// the whole content is claimed first, so that a full disk or a file-size
// limit leaves the old content whole.
bool writeInPlace(int fd, const struct stat& before, std::string_view content) {
    bool ok = true;
    if (S_ISREG(before.st_mode)) {
        if (!content.empty()) {
            const int error = ::posix_fallocate(fd, 0, off_t(content.size()));
            // Other answers say only that the file system cannot reserve.
            if (error == ENOSPC || error == EFBIG || error == EDQUOT) {
                // A reservation that got part of the way may have grown the file.
                [[maybe_unused]] const int sizeKept = ::ftruncate(fd, before.st_size);
                ok = false;
            }
        }
        ok = ok && writeAll(fd, content) && ::ftruncate(fd, off_t(content.size())) == 0 && ::fsync(fd) == 0;
    } else {
        // Opened without waiting for a reader; the writes wait for it.
        const int flags = ::fcntl(fd, F_GETFL);
        ok = flags != -1 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && writeAll(fd, content);
    }
    if (::close(fd) != 0) ok = false;
    return ok;
}

// The file behind path, links followed, when it is still the one described
// by info.
std::optional<std::string> realPathOf(const std::string& path, const struct stat& info) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return std::nullopt;
    std::string real(resolved);
    std::free(resolved);
    struct stat now;
    if (::stat(real.c_str(), &now) != 0 || now.st_dev != info.st_dev || now.st_ino != info.st_ino) return std::nullopt;
    return real;
}

enum class Replaced { yes, failed, noTemporaryFile };

// Writes content to a new file beside target and renames it over target.
// The new file takes old's owner and permissions, or the usual ones for a
// new file.
Replaced replaceByRename(const std::string& target, const struct stat* old, std::string_view content) {
    std::string pattern = target + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    // A folder that takes no new file, or a name too long for the suffix.
    if (fd < 0) return Replaced::noTemporaryFile;
    const std::string temp = name.data();

    bool ok = writeAll(fd, content);
    // After the writes and in this order: a write, and a change of owner or
    // group, clear set-id bits.
    if (old) {
        [[maybe_unused]] const int groupKept = ::fchown(fd, old->st_uid, old->st_gid);
        ::fchmod(fd, old->st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    ok = ok && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0) {
        syncFolder(folderOf(target));
        return Replaced::yes;
    }
    ::unlink(temp.c_str());
    return Replaced::failed;
}

// Creates path and writes content into it; a failed write takes the new file
// away again.
bool createAndWrite(const std::string& path, int flags, std::string_view content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | flags, 0666);
    if (fd < 0) return false;
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return false;
    }
    if (writeInPlace(fd, info, content)) return true;
    if (const auto created = realPathOf(path, info)) ::unlink(created->c_str());
    return false;
}

bool saveNewFile(const std::string& path, std::string_view content) {
    struct stat link;
    // A link to a file that does not exist yet: created through the link, as
    // any program's write would, under the system's rules for links.
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return createAndWrite(path, 0, content);
    const Replaced replaced = replaceByRename(path, nullptr, content);
    if (replaced != Replaced::noTemporaryFile) return replaced == Replaced::yes;
    return createAndWrite(path, O_EXCL, content);
}

}  // namespace

bool saveFile(const std::string& path, std::string_view content) {
    // Opening changes nothing yet, and the system decides as it does for any
    // write: permissions, a read-only file system, protected links.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT && saveNewFile(path, content);

    struct stat info;
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return false;
    }
    // Only a plain file of the user's own, under one name, can be replaced by
    // a new file without changing its owner or parting its other names.
    if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1) {
        if (const auto target = realPathOf(path, info)) {
            const Replaced replaced = replaceByRename(*target, &info, content);
            if (replaced != Replaced::noTemporaryFile) {
                ::close(fd);
                return replaced == Replaced::yes;
            }
        }
    }
    return writeInPlace(fd, info, content);
}

void ignoreWriteSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}
