#include "config/file_save.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace {

// errno of a call that failed, never 0: a write that took no byte reports
// none of its own.
int lastError() { return errno != 0 ? errno : EIO; }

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

// An append-only folder takes a new name but never gives one up: a
// temporary file there could neither be renamed nor removed.
bool keepsEveryName(const std::string& folder) {
#ifdef __linux__
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    const bool appendOnly = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
    ::close(fd);
    return appendOnly;
#else
    (void)folder;
    return false;
#endif
}

// For a descriptor opened without waiting, a target that would make the
// write wait ends it with EAGAIN.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        errno = 0;
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return lastError();
        bytes.remove_prefix(std::size_t(written));
    }
    return 0;
}

int writeAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        errno = 0;
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return lastError();
        bytes.remove_prefix(std::size_t(written));
        offset += off_t(written);
    }
    return 0;
}

bool beyondFileSizeLimit(std::size_t size) {
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur;
}

// A second descriptor on the same file that may also read: the C library's
// reservation for file systems without one of their own reads each block
// before it writes it.
int readWriteDescriptor(const std::string& path, const struct stat& info) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    struct stat now;
    if (fd >= 0 && (::fstat(fd, &now) != 0 || now.st_dev != info.st_dev || now.st_ino != info.st_ino)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Claims room for size bytes; an error when the old content could not stay
// whole through the write. A file system that cannot reserve at all is
// trusted only for a file that keeps or loses length and has no holes: its
// blocks are already there (copy-on-write file systems such as btrfs and
// ZFS, and network file systems, may still fail such a write part-way).
int reserveRoom(int fd, int readWriteFd, const struct stat& before, std::size_t size) {
    if (size == 0) return 0;
    const int error = ::posix_fallocate(readWriteFd >= 0 ? readWriteFd : fd, 0, off_t(size));
    if (error == 0) return 0;
    struct stat now;
    // A reservation that got part of the way may have grown the file.
    if (::fstat(fd, &now) == 0 && now.st_size != before.st_size) {
        [[maybe_unused]] const int sizeKept = ::ftruncate(fd, before.st_size);
    }
    const bool blocksInPlace = off_t(size) <= before.st_size && before.st_blocks * 512 >= before.st_size;
    return blocksInPlace && error != ENOSPC && error != EDQUOT && error != EFBIG ? 0 : error;
}

// Writes content over the open file from its start and closes it. Content
// that the file-size limit or the disk cannot take is refused before the
// first byte; the part beyond the old end goes first, so that a late failure
// there still leaves the old content whole.
int writeInPlace(int fd, const std::string& path, const struct stat& before, std::string_view content) {
    int error = 0;
    if (S_ISREG(before.st_mode)) {
        if (beyondFileSizeLimit(content.size())) error = EFBIG;
        if (!error) {
            const int readWriteFd = readWriteDescriptor(path, before);
            error = reserveRoom(fd, readWriteFd, before, content.size());
            if (readWriteFd >= 0) ::close(readWriteFd);
        }
        const std::size_t oldSize = std::size_t(before.st_size);
        if (!error && content.size() > oldSize) {
            error = writeAllAt(fd, content.substr(oldSize), before.st_size);
            if (error) {
                [[maybe_unused]] const int sizeKept = ::ftruncate(fd, before.st_size);
            }
        }
        if (!error) error = writeAllAt(fd, content.substr(0, oldSize), 0);
        if (!error && ::ftruncate(fd, off_t(content.size())) != 0) error = lastError();
        if (!error && ::fsync(fd) != 0) error = lastError();
    } else {
        // Opened without waiting, and written so: a FIFO whose reader does
        // not read, or a device that is not ready, fails the save instead of
        // holding the window.
        error = writeAll(fd, content);
    }
    if (::close(fd) != 0 && !error) error = lastError();
    return error;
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

// The names of the file's extended attributes (an ACL is one); nullopt when
// they cannot be listed.
std::optional<std::vector<std::string>> attributeNames(int fd) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) return std::vector<std::string>{};
            return std::nullopt;
        }
        std::vector<char> list(static_cast<std::size_t>(size));
        const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            std::vector<std::string> names;
            for (const char* name = list.data(); name < list.data() + got; name += names.back().size() + 1)
                names.emplace_back(name);
            return names;
        }
        if (errno != ERANGE) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> attributeValue(int fd, const std::string& name) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(std::size_t(got));
            return value;
        }
        if (errno != ERANGE) return std::nullopt;
    }
    return std::nullopt;
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Every extended attribute of the file with its value; nullopt when one
// cannot be read.
std::optional<Attributes> attributesOf(int fd) {
    const auto names = attributeNames(fd);
    if (!names) return std::nullopt;
    Attributes attributes;
    for (const std::string& name : *names) {
        auto value = attributeValue(fd, name);
        if (!value) return std::nullopt;
        attributes.emplace_back(name, std::move(*value));
    }
    return attributes;
}

// A new file next to target under a name of its own, created with mode and
// whatever the system adds to a new file there (umask, a default ACL).
std::optional<std::string> createBeside(const std::string& target, mode_t mode, int& fd) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long seed = (unsigned long long)now.tv_nsec ^ ((unsigned long long)::getpid() << 32) ^
                              (unsigned long long)(std::uintptr_t)&now;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = target + ".tmp-";
        for (int i = 0; i < 6; ++i) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            name += letters[(seed >> 33) % (sizeof letters - 1)];
        }
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0) return name;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

// Gives the new file what the old one had: its extended attributes (an ACL
// among them) and no other, then its group and mode. False when the user
// cannot, so that the old file is written in place instead.
bool takeOver(int fd, const Attributes& oldAttributes, const struct stat& old) {
    const auto given = attributesOf(fd);
    if (!given) return false;
    // What the folder handed down (a default ACL) and the old file lacks.
    for (const auto& [name, value] : *given) {
        const bool oldHasIt = std::any_of(oldAttributes.begin(), oldAttributes.end(),
                                          [&name = name](const auto& attribute) { return attribute.first == name; });
        if (!oldHasIt && ::fremovexattr(fd, name.c_str()) != 0) return false;
    }
    for (const auto& attribute : oldAttributes) {
        // One the system gave the same already (a security label) is left
        // alone: setting it may need rights the user lacks.
        if (std::find(given->begin(), given->end(), attribute) != given->end()) continue;
        if (::fsetxattr(fd, attribute.first.c_str(), attribute.second.data(), attribute.second.size(), 0) != 0)
            return false;
    }
    // After the writes and in this order: a write, and a change of owner or
    // group, clear set-id bits. The mode's group bits and the ACL's mask
    // are one value, so the old mode keeps the old ACL.
    struct stat now;
    if (::fstat(fd, &now) != 0) return false;
    if (now.st_gid != old.st_gid && ::fchown(fd, uid_t(-1), old.st_gid) != 0) return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// yes: target holds content. failed: the new content could not be written,
// target is as it was. notReplaced: the system or the old file's properties
// do not allow a replacement; nothing changed.
enum class Replaced { yes, failed, notReplaced };
struct Replacement {
    Replaced how;
    int error = 0;
};

// Writes content to a new file beside target and renames it over target.
// The new file takes the old one's properties (old and its attributes), or,
// without old, those the system gives a new file in that folder.
Replacement replaceByRename(const std::string& target, const struct stat* old, const Attributes& oldAttributes,
                            std::string_view content) {
    int fd = -1;
    // A folder that takes no new file, or a name too long for the suffix.
    const auto temp = createBeside(target, old ? 0600 : 0666, fd);
    if (!temp) return {Replaced::notReplaced};

    Replacement outcome{Replaced::failed, writeAll(fd, content)};
    if (!outcome.error && old && !takeOver(fd, oldAttributes, *old)) outcome = {Replaced::notReplaced, EPERM};
    if (!outcome.error && ::fsync(fd) != 0) outcome.error = lastError();
    if (::close(fd) != 0 && !outcome.error) outcome.error = lastError();
    if (!outcome.error) {
        if (::rename(temp->c_str(), target.c_str()) == 0) {
            syncFolder(folderOf(target));
            return {Replaced::yes};
        }
        // A mount point, a file the system protects from being replaced.
        outcome = {Replaced::notReplaced, lastError()};
    }
    ::unlink(temp->c_str());
    return outcome;
}

// Creates path and writes content into it; a failed write takes the new file
// away again.
int createAndWrite(const std::string& path, int flags, std::string_view content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | flags, 0666);
    if (fd < 0) return lastError();
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        const int error = lastError();
        ::close(fd);
        return error;
    }
    const int error = writeInPlace(fd, path, info, content);
    if (error == 0) return 0;
    if (const auto created = realPathOf(path, info)) ::unlink(created->c_str());
    return error;
}

int saveNewFile(const std::string& path, std::string_view content) {
    struct stat link;
    // A link to a file that does not exist yet: created through the link, as
    // any program's write would, under the system's rules for links.
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return createAndWrite(path, 0, content);
    if (!keepsEveryName(folderOf(path))) {
        const Replacement replaced = replaceByRename(path, nullptr, {}, content);
        if (replaced.how != Replaced::notReplaced) return replaced.error;
    }
    return createAndWrite(path, O_EXCL, content);
}

// A plain file of the user's own under one name may be replaced by a new
// one; any other file is written in place, as careful editors do.
bool replaceable(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1;
}

}  // namespace

SaveOutcome saveFile(const std::string& path, std::string_view content) {
    // Opening changes nothing yet, and the system decides as it does for any
    // write: permissions, a read-only file system, protected links.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {errno == ENOENT ? saveNewFile(path, content) : lastError()};

    struct stat info;
    if (::fstat(fd, &info) != 0) {
        const int error = lastError();
        ::close(fd);
        return {error};
    }
    if (replaceable(info)) {
        const auto target = realPathOf(path, info);
        const auto attributes = attributesOf(fd);
        if (target && attributes && !keepsEveryName(folderOf(*target))) {
            const Replacement replaced = replaceByRename(*target, &info, *attributes, content);
            if (replaced.how != Replaced::notReplaced) {
                ::close(fd);
                return {replaced.error};
            }
        }
    }
    return {writeInPlace(fd, path, info, content)};
}

void ignoreWriteSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}
