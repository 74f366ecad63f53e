/*
 * Carries out the atomic-save steps with POSIX calls. A path that is a symbolic link resolves to
 * the file it points to. The temporary file is made with mkstemp in the target's own folder, so
 * the final rename stays within one filesystem. It takes the target's mode and owner, is written
 * in a loop that retries on EINTR, and is fsynced before rename swaps it in. The folder is fsynced
 * last so the rename itself lasts.
 */
#include "config/atomic_file_platform.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace atomic_file_platform {

namespace {

// For example, "a/b.pag" gives "a", "b.pag" gives "." and "/b.pag" gives "/".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable; a folder that cannot be synced loses
// nothing that the rename has not already put in place.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string saveTarget(const std::string& path) {
    struct stat info;
    // Only a link is resolved: a missing path or a regular file comes back unchanged. If realpath
    // fails, for instance on a dangling link, the rename replaces the link itself.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

bool createTempBeside(const std::string& target, TempFile& temp) {
    // mkstemp replaces the six X's in place, so it needs a writable, NUL-terminated buffer rather
    // than the string's own data.
    std::string pattern = target + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    temp.path = name.data();
    temp.handle = fd;

    struct stat info;
    // Only an existing regular file passes on its mode; otherwise the file gets 0666 minus the
    // umask. The umask can be read only by setting it, so it is put back at once; with umask 022
    // the mode is 0644.
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        ::fchmod(fd, info.st_mode & 07777);
        // Keeps the owner when an administrator saves over a user's file;
        // fails harmlessly for everyone else.
        [[maybe_unused]] const int ownerKept = ::fchown(fd, info.st_uid, info.st_gid);
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    return true;
}

bool writeSyncClose(TempFile& temp, std::string_view bytes) {
    const int fd = int(temp.handle);
    bool ok = true;
    // write may accept only part of the bytes; the loop drops what was written and goes on. A
    // return of 0 counts as failure so the loop cannot spin forever.
    while (ok && !bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            ok = false;
        } else {
            bytes.remove_prefix(std::size_t(written));
        }
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    // close runs even after a failed write or sync, and the handle is set to -1 so that removeTemp
    // does not close it a second time.
    if (::close(fd) != 0) ok = false;
    temp.handle = -1;
    return ok;
}

bool replaceTarget(const TempFile& temp, const std::string& target) {
    // On failure the temporary file is left in place for the caller to remove.
    if (::rename(temp.path.c_str(), target.c_str()) != 0) return false;
    syncFolder(folderOf(target));
    return true;
}

void removeTemp(TempFile& temp) {
    if (temp.handle != -1) {
        ::close(int(temp.handle));
        temp.handle = -1;
    }
    if (!temp.path.empty()) ::unlink(temp.path.c_str());
}

}  // namespace atomic_file_platform
