// Preloaded into a save: kills the process just before its N-th call that
// changes something on disk (N from TELVANOR_STOP_AT), as a crash or a kill
// at that point would. Without the variable it only passes calls on.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Stays negative until the first counted call reads the variable; after that it holds how many
// counted calls remain before the kill.
long callsLeft = -1;

// Reads TELVANOR_STOP_AT only once. A missing, zero, negative or unparsable value becomes
// 0x7FFFFFFF, so a run with fewer counted calls than that is never stopped. With
// TELVANOR_STOP_AT=3, the first call leaves 2, the second 1, and the third reaches 0 and raises
// the kill.
void countCall() {
    if (callsLeft < 0) {
        const char* stopAt = getenv("TELVANOR_STOP_AT");
        callsLeft = stopAt ? atol(stopAt) : 0;
        if (callsLeft <= 0) callsLeft = 0x7FFFFFFF;
    }
    // SIGKILL cannot be caught, so the save gets no chance to tidy up. It is raised before
    // forwarding, so the N-th call itself never reaches the disk.
    if (--callsLeft == 0) raise(SIGKILL);
}

// RTLD_NEXT finds the same symbol in the libraries loaded after this one, so each wrapper forwards
// to the real function instead of calling itself.
template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// O_RDONLY is zero, so a read-only open matches none of these flags and passes uncounted.
bool changes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; }

// The mode follows only where the flags create a file.
int countedOpen(const char* name, const char* path, int flags, va_list arguments) {
    // Reading the mode when the caller passed none would take an argument that is not there. The
    // real open ignores the 0 forwarded otherwise.
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(arguments, mode_t) : 0;
    if (changes(flags)) countCall();
    return next<int (*)(const char*, int, ...)>(name)(path, flags, mode);
}

}  // namespace

extern "C" {

// The variadic arguments are handed on as a va_list, which must be closed with va_end before
// returning.
int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const int fd = countedOpen("open", path, flags, arguments);
    va_end(arguments);
    return fd;
}

// Both names are wrapped, since an open can reach either symbol.
int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const int fd = countedOpen("open64", path, flags, arguments);
    va_end(arguments);
    return fd;
}

// Counted for every descriptor, not only the saved file.
ssize_t write(int fd, const void* bytes, size_t size) {
    countCall();
    return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, bytes, size);
}

ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) {
    countCall();
    return next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, bytes, size, offset);
}

ssize_t pwrite64(int fd, const void* bytes, size_t size, off_t offset) {
    countCall();
    return next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64")(fd, bytes, size, offset);
}

int ftruncate(int fd, off_t length) {
    countCall();
    return next<int (*)(int, off_t)>("ftruncate")(fd, length);
}

int ftruncate64(int fd, off_t length) {
    countCall();
    return next<int (*)(int, off_t)>("ftruncate64")(fd, length);
}

int posix_fallocate(int fd, off_t offset, off_t length) {
    countCall();
    return next<int (*)(int, off_t, off_t)>("posix_fallocate")(fd, offset, length);
}

int posix_fallocate64(int fd, off_t offset, off_t length) {
    countCall();
    return next<int (*)(int, off_t, off_t)>("posix_fallocate64")(fd, offset, length);
}

// Syncs count as their own steps, so N can fall between writing the data and syncing it.
int fsync(int fd) {
    countCall();
    return next<int (*)(int)>("fsync")(fd);
}

int fchown(int fd, uid_t owner, gid_t group) {
    countCall();
    return next<int (*)(int, uid_t, gid_t)>("fchown")(fd, owner, group);
}

int fchmod(int fd, mode_t mode) {
    countCall();
    return next<int (*)(int, mode_t)>("fchmod")(fd, mode);
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    countCall();
    return next<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr")(fd, name, value, size, flags);
}

int fremovexattr(int fd, const char* name) {
    countCall();
    return next<int (*)(int, const char*)>("fremovexattr")(fd, name);
}

// Counted like any write, so a stop can land just before the rename or just after it.
int rename(const char* from, const char* to) {
    countCall();
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int unlink(const char* path) {
    countCall();
    return next<int (*)(const char*)>("unlink")(path);
}

}  // extern "C"
