#include "config/file_save.h"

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

bool writeAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(std::size_t(written));
        offset += off_t(written);
    }
    return true;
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

// Claims room for size bytes; false when the old content could not stay
// whole through the write. A file system that cannot reserve at all is
// trusted only for a file that keeps or loses length and has no holes: its
// blocks are already there (copy-on-write file systems such as btrfs and
// ZFS, and network file systems, may still fail such a write part-way).
bool reserveRoom(int fd, int readWriteFd, const struct stat& before, std::size_t size) {
    if (size == 0) return true;
    const int error = ::posix_fallocate(readWriteFd >= 0 ? readWriteFd : fd, 0, off_t(size));
    if (error == 0) return true;
    struct stat now;
    // A reservation that got part of the way may have grown the file.
    if (::fstat(fd, &now) == 0 && now.st_size != before.st_size) {
        [[maybe_unused]] const int sizeKept = ::ftruncate(fd, before.st_size);
    }
    const bool blocksInPlace = off_t(size) <= before.st_size && before.st_blocks * 512 >= before.st_size;
    return blocksInPlace && error != ENOSPC && error != EDQUOT && error != EFBIG;
}

// Writes content over the open file from its start and closes it. Content
// that the file-size limit or the disk cannot take is refused before the
// first byte; the part beyond the old end goes first, so that a late failure
// there still leaves the old content whole.
bool writeInPlace(int fd, const std::string& path, const struct stat& before, std::string_view content) {
    bool ok = true;
    if (S_ISREG(before.st_mode)) {
        const int readWriteFd = readWriteDescriptor(path, before);
        ok = !beyondFileSizeLimit(content.size()) && reserveRoom(fd, readWriteFd, before, content.size());
        if (readWriteFd >= 0) ::close(readWriteFd);
        const std::size_t oldSize = std::size_t(before.st_size);
        if (ok && content.size() > oldSize && !writeAllAt(fd, content.substr(oldSize), before.st_size)) {
            [[maybe_unused]] const int sizeKept = ::ftruncate(fd, before.st_size);
            ok = false;
        }
        ok = ok && writeAllAt(fd, content.substr(0, oldSize), 0) && ::ftruncate(fd, off_t(content.size())) == 0 &&
             ::fsync(fd) == 0;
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

// The names of the file's extended attributes (an ACL is one), each ended by
// a NUL; nullopt when they cannot be listed.
std::optional<std::vector<char>> attributeNames(int fd) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) return std::vector<char>{};
            return std::nullopt;
        }
        std::vector<char> names(static_cast<std::size_t>(size));
        const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(std::size_t(got));
            return names;
        }
        if (errno != ERANGE) return std::nullopt;
    }
    return std::nullopt;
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

// Gives the new file what the old one had: its group and mode and no
// attribute the folder handed down (a default ACL). False when the user
// cannot, so that the old file is written in place instead.
bool takeOver(int fd, const struct stat& old) {
    const auto inherited = attributeNames(fd);
    if (!inherited) return false;
    for (const char* name = inherited->data(); name < inherited->data() + inherited->size();
         name += std::char_traits<char>::length(name) + 1)
        if (::fremovexattr(fd, name) != 0) return false;
    // After the writes and in this order: a write, and a change of owner or
    // group, clear set-id bits.
    struct stat now;
    if (::fstat(fd, &now) != 0) return false;
    if (now.st_gid != old.st_gid && ::fchown(fd, uid_t(-1), old.st_gid) != 0) return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// yes: target holds content. failed: the new content could not be written,
// target is as it was. notReplaced: the system or the old file's properties
// do not allow a replacement; nothing changed.
enum class Replaced { yes, failed, notReplaced };

// Writes content to a new file beside target and renames it over target.
// The new file takes old's group and permissions, or, without old, those the
// system gives a new file in that folder.
Replaced replaceByRename(const std::string& target, const struct stat* old, std::string_view content) {
    int fd = -1;
    // A folder that takes no new file, or a name too long for the suffix.
    const auto temp = createBeside(target, old ? 0600 : 0666, fd);
    if (!temp) return Replaced::notReplaced;

    Replaced outcome = Replaced::failed;
    bool ok = writeAll(fd, content);
    if (ok && old && !takeOver(fd, *old)) outcome = Replaced::notReplaced, ok = false;
    ok = ok && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) {
        if (::rename(temp->c_str(), target.c_str()) == 0) {
            syncFolder(folderOf(target));
            return Replaced::yes;
        }
        // A mount point, a file the system protects from being replaced.
        outcome = Replaced::notReplaced;
    }
    ::unlink(temp->c_str());
    return outcome;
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
    if (writeInPlace(fd, path, info, content)) return true;
    if (const auto created = realPathOf(path, info)) ::unlink(created->c_str());
    return false;
}

bool saveNewFile(const std::string& path, std::string_view content) {
    struct stat link;
    // A link to a file that does not exist yet: created through the link, as
    // any program's write would, under the system's rules for links.
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return createAndWrite(path, 0, content);
    const Replaced replaced = replaceByRename(path, nullptr, content);
    if (replaced != Replaced::notReplaced) return replaced == Replaced::yes;
    return createAndWrite(path, O_EXCL, content);
}

// True when a new file can stand in for the old one with nothing lost: a
// plain file of the user's own, under one name, without an ACL or other
// extended attributes. Any other file is written in place, as careful
// editors do.
bool replaceable(int fd, const struct stat& info) {
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1) return false;
    const auto names = attributeNames(fd);
    return names && names->empty();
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
    if (replaceable(fd, info)) {
        if (const auto target = realPathOf(path, info)) {
            const Replaced replaced = replaceByRename(*target, &info, content);
            if (replaced != Replaced::notReplaced) {
                ::close(fd);
                return replaced == Replaced::yes;
            }
        }
    }
    return writeInPlace(fd, path, info, content);
}

void ignoreWriteSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}
