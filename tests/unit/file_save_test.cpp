/*
 * Tests saveFile, which writes a string to a path and returns an outcome that reads as a bool and
 * carries an errno value in error. Each test works in a fresh folder from the FileSave fixture.
 * Saves that must run as an ordinary user go through saveAsUser, which forks, drops to kSaver and
 * applies any file-size limit before saving. The checks look at the file before and after a save:
 * its content, mode, owner, inode, extended attributes and the folder's names. Together they cover
 * when a target is replaced, when it is written in place, and when the save refuses, fails
 * part-way or is killed.
 */
#include "config/file_save.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <array>
#include <cstdint>

#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "tests/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

// Mounts and append-only folders made during a test are recorded in mounts_ and appendOnly_, so
// that TearDown can undo them.
class FileSave : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place and creates the folder with mode 0700. Tests that
        // save as another user therefore chmod it to 0755 first.
        std::string pattern = (fs::temp_directory_path() / "file-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // The order matters. A mount still in place would put remove_all inside the mounted file
        // system, and an append-only folder refuses to drop its entries, so both are undone before
        // the folder is deleted.
        for (const std::string& mounted : mounts_) ::umount(mounted.c_str());
        for (const std::string& dir : appendOnly_) setAppendOnly(dir, false);
        fs::remove_all(folder);
    }

    // chattr +a / -a; false where the file system or the user cannot.
    static bool setAppendOnly(const std::string& dir, bool on) {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        // The current flags are read first, so writing them back changes only FS_APPEND_FL and
        // leaves any other inode flag as it was.
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        // The result is false if the open fails or either ioctl fails.
        return done;
    }
    void makeAppendOnly(const std::string& dir) {
        // Only folders whose flag was really set are recorded, so TearDown never clears a flag it
        // did not set.
        ASSERT_TRUE(setAppendOnly(dir, true)) << std::strerror(errno);
        appendOnly_.push_back(dir);
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    static std::string contentOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        // Reads raw bytes with no newline translation, so "\r\n" compares exactly. A missing file
        // gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void put(const std::string& file, const std::string& content) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the next line runs.
        std::ofstream(file, std::ios::binary) << content;
    }
    // Every name in the folder, so that a leftover temporary file shows.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& item : fs::directory_iterator(folder)) result.push_back(item.path().filename().string());
        // Sorted, so the result compares equal to a sorted vector literal whatever order the
        // directory yields.
        std::sort(result.begin(), result.end());
        return result;
    }

    fs::path folder;
    // 4096 bytes of 'n' plus the 8-byte tail, 4104 bytes in all. That is more than the 1000-byte
    // file-size limits used below and more than one 4096-byte block.
    const std::string content = std::string(4096, 'n') + "\r\nEnde\r\n";
    std::vector<std::string> mounts_;
    std::vector<std::string> appendOnly_;
};

// The user who saves: "nobody" where the tests run as root, so that the
// system's permission checks apply; the tests' own user otherwise.
struct User {
    uid_t uid;
    gid_t gid;
};
const bool kRoot = ::geteuid() == 0;
// When not root, own() below hands files to the user who already owns them, so it needs no
// privilege.
const User kSaver = kRoot ? User{65534, 65534} : User{::getuid(), ::getgid()};
// Making this pair a file's owner needs root, which is why the cases that do so are marked
// needsRoot. As an id inside ACL entries it needs nothing.
const User kOtherUser{1, 1};

// Saves as kSaver in a child process, as the program does it: write signals
// ignored from the start, under a file-size limit when one is given. A child
// killed by a signal fails the test.
bool saveAsUser(const std::string& path, const std::string& content, rlim_t fileSizeLimit = RLIM_INFINITY) {
    // Forking keeps the dropped privileges and the file-size limit inside the child, leaving the
    // test process unchanged.
    const pid_t child = ::fork();
    if (child == 0) {
        ignoreWriteSignals();
        // setgroups and setgid must come before setuid: once the uid is no longer root, the
        // process may not change its groups. Any failure here exits with 3.
        if (kRoot && (::setgroups(0, nullptr) != 0 || ::setgid(kSaver.gid) != 0 || ::setuid(kSaver.uid) != 0))
            ::_exit(3);
        // Only the soft limit takes the given size; the hard limit stays infinite. Exit code 4
        // means setrlimit refused.
        const rlimit limit{fileSizeLimit, RLIM_INFINITY};
        if (fileSizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(4);
        ::_exit(saveFile(path, content) ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "no child process";
        return false;
    }
    // A death by signal counts as a test failure, not as a save that returned false.
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the save was killed by signal " << WTERMSIG(status);
        return false;
    }
    // Exit codes 3 and 4 come from the setup steps in the child, not from saveFile, so they fail
    // the test besides returning false.
    EXPECT_LE(WEXITSTATUS(status), 1) << "the child could not become the saving user";
    return WEXITSTATUS(status) == 0;
}

void own(const std::string& path, const User& user, mode_t mode) {
    // lchown changes a symlink itself rather than following it. The mode is set after the owner
    // because chown can clear set-id bits, which would break the 06754 case.
    ASSERT_EQ(::lchown(path.c_str(), user.uid, user.gid), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

struct stat statOf(const std::string& path) {
    // Zero-initialised, so a failed stat returns zeros (st_ino 0) with the failure already
    // recorded.
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// Every extended attribute of the file with its value; an ACL is one.
std::map<std::string, std::string> attributesOf(const std::string& path) {
    std::map<std::string, std::string> result;
    std::vector<char> names(65536);
    const ssize_t size = ::listxattr(path.c_str(), names.data(), names.size());
    // The list holds NUL-terminated names back to back, and each step skips one name and its
    // terminator: "user.comment" advances 13. For a missing file size is -1, so the map stays
    // empty.
    for (ssize_t at = 0; at < size; at += ssize_t(std::strlen(names.data() + at)) + 1) {
        const char* name = names.data() + at;
        std::string value(65536, '\0');
        const ssize_t length = ::getxattr(path.c_str(), name, value.data(), value.size());
        // A failed getxattr leaves an empty value instead of resizing to a negative length.
        value.resize(length < 0 ? 0 : std::size_t(length));
        result[name] = value;
    }
    return result;
}

// An ACL as the kernel stores it: (tag, permissions, id) entries in order.
std::string aclBytes(std::initializer_list<std::array<uint32_t, 3>> entries) {
    std::string bytes;
    auto add = [&](uint32_t value, int size) {
        // Little-endian, low byte first: add(6, 2) appends the bytes 06 00.
        for (int i = 0; i < size; ++i) bytes.push_back(char((value >> (8 * i)) & 0xFF));
    };
    // A four-byte header word of 2 comes first, then 8 bytes per entry, so five entries make 4 +
    // 40 = 44 bytes.
    add(2, 4);
    for (const auto& [tag, permissions, id] : entries) {
        add(tag, 2);
        add(permissions, 2);
        add(id, 4);
    }
    return bytes;
}
constexpr uint32_t kUserObj = 0x01, kNamedUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
// Used as the id of entries that name no particular user or group.
constexpr uint32_t kNoId = 0xFFFFFFFF;

void setAttribute(const std::string& path, const char* name, const std::string& value) {
    // Flags 0 create the attribute or replace an existing one.
    ASSERT_EQ(::setxattr(path.c_str(), name, value.data(), value.size(), 0), 0) << name << ": " << std::strerror(errno);
}

bool canMount() {
    // A static local, so the probe runs once per process. A 64k tmpfs is mounted on a fresh
    // directory and unmounted at once.
    static const bool can = [] {
        std::string probe = (fs::temp_directory_path() / "mount-probe-XXXXXX").string();
        if (!::mkdtemp(probe.data())) return false;
        const bool mounted = ::mount("tmpfs", probe.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (mounted) ::umount(probe.c_str());
        ::rmdir(probe.c_str());
        return mounted;
    }();
    return can;
}

// Append-only folders need root (CAP_LINUX_IMMUTABLE) and an ext-like file
// system under the test folder.
bool canMakeAppendOnly() {
    static const bool can = [] {
        std::string probe = (fs::temp_directory_path() / "append-probe-XXXXXX").string();
        if (!::mkdtemp(probe.data())) return false;
        const int fd = ::open(probe.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        bool made = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        const int on = flags | FS_APPEND_FL;
        made = made && ::ioctl(fd, FS_IOC_SETFLAGS, &on) == 0;
        // The old flags are put back before rmdir, because an append-only folder cannot itself be
        // removed.
        if (made) ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        if (fd >= 0) ::close(fd);
        ::rmdir(probe.c_str());
        return made;
    }();
    return can;
}

}  // namespace

TEST_F(FileSave, CreatesOrReplacesTheTarget) {
    EXPECT_TRUE(saveFile(path("new.pag"), content));
    EXPECT_EQ(contentOf(path("new.pag")), content);

    // The old content is longer than the new, so a save that wrote without truncating would leave
    // a tail behind.
    put(path("old.pag"), "old content that is longer than the new one\n");
    ASSERT_EQ(::chmod(path("old.pag").c_str(), 0640), 0);
    EXPECT_TRUE(saveFile(path("old.pag"), "new\r\n"));
    EXPECT_EQ(contentOf(path("old.pag")), "new\r\n");
    EXPECT_EQ(fs::status(path("old.pag")).permissions(), fs::perms(0640));  // kept from the old file
    // No temporary file is left next to either target.
    EXPECT_EQ(names(), (std::vector<std::string>{"new.pag", "old.pag"}));
}

TEST_F(FileSave, NewFileGetsTheUsualPermissions) {
    // With umask 022 a file created with mode 0666 ends up 0644. The old mask is restored before
    // the check.
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(saveFile(path("new.pag"), content));
    ::umask(mask);
    EXPECT_EQ(fs::status(path("new.pag")).permissions(), fs::perms(0644));
}

TEST_F(FileSave, SavingThroughALinkKeepsTheLink) {
    put(path("real.pag"), "old");
    fs::create_symlink(path("real.pag"), path("link.pag"));
    EXPECT_TRUE(saveFile(path("link.pag"), content));
    EXPECT_TRUE(fs::is_symlink(path("link.pag")));
    EXPECT_EQ(contentOf(path("real.pag")), content);
    // The save went through the link to its target, and no temporary name remains beside them.
    EXPECT_EQ(names(), (std::vector<std::string>{"link.pag", "real.pag"}));
}

TEST_F(FileSave, FolderThatDoesNotExist) {
    EXPECT_FALSE(saveFile(path("missing/x.pag"), content));
    EXPECT_TRUE(names().empty());
}

TEST_F(FileSave, PathThatIsAFolder) {
    fs::create_directory(path("taken.pag"));
    put(path("taken.pag") + "/inside", "kept");
    // A folder at the target path is neither replaced nor emptied.
    EXPECT_FALSE(saveFile(path("taken.pag"), content));
    EXPECT_TRUE(fs::is_directory(path("taken.pag")));
    EXPECT_EQ(contentOf(path("taken.pag") + "/inside"), "kept");
    EXPECT_EQ(names(), std::vector<std::string>{"taken.pag"});
}

// A file-size limit makes the real write fail part-way, as a full disk would.
TEST_F(FileSave, WriteErrorLeavesTheOldFile) {
    put(path("old.pag"), "old content\r\n");
    put(path("other"), "unrelated");

    // The limit is active only for the two saves and is restored before any check reads files.
    FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.active());
    const SaveOutcome savedOld = saveFile(path("old.pag"), content);
    const SaveOutcome savedNew = saveFile(path("new.pag"), content);
    limit.restore();

    // A replaced file and a new file must both report EFBIG, the error of a write past the limit.
    EXPECT_EQ(savedOld.error, EFBIG);
    EXPECT_EQ(savedNew.error, EFBIG);
    EXPECT_EQ(contentOf(path("old.pag")), "old content\r\n");
    // new.pag was never created and no temporary file was left; the unrelated file is untouched.
    EXPECT_EQ(names(), (std::vector<std::string>{"old.pag", "other"}));
}

// Whatever the target, the user gets what a careful program gives: a file
// they may not write stays as it is, one they may write gets the content, and
// a failure leaves the old content and no temporary file.
TEST_F(FileSave, TargetsAsTheUserFindsThem) {
    // The saver, who is nobody under root, must be able to enter the 0700 folder made by mkdtemp.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const std::string old = "old content\r\n";
    // 254 bytes, just under the usual 255-byte name limit, so a temporary name made by appending
    // to it would not fit.
    const std::string longName = std::string(250, 'l') + ".pag";
    // Cases are filled in by position. For example "…, inPlace, 0, false, true" means check =
    // inPlace, savedSize 0, needsMount false and needsAppendOnly true.
    struct Case {
        const char* name;
        bool needsRoot;  // files of another user
        std::function<void(const std::string& dir)> setUp;
        std::string target;
        bool saved;
        mode_t mode;  // of the target after, 0 for not checked
        rlim_t fileSizeLimit = RLIM_INFINITY;
        std::function<void(const std::string& dir)> check = {};
        std::size_t savedSize = 0;  // of the content saved, 0 for the usual content
        bool needsMount = false;
        bool needsAppendOnly = false;
    };
    // The target's inode before the save: a replaced file has a new one.
    ino_t inodeBefore = 0;
    // Both lambdas read inodeBefore by reference. The loop sets it just before each save, so they
    // always compare against the current case's target.
    auto replaced = [&](auto& d) { EXPECT_NE(statOf(d + "/t.pag").st_ino, inodeBefore) << "not replaced"; };
    auto inPlace = [&](auto& d) { EXPECT_EQ(statOf(d + "/t.pag").st_ino, inodeBefore) << "not written in place"; };
    // The mask entry grants rw (6). Setting this ACL turns a 0640 file's group bits into 6, which
    // is why these cases expect 0660.
    const std::string acl = aclBytes({{kUserObj, 6, kNoId}, {kNamedUser, 6, kOtherUser.uid}, {kGroupObj, 4, kNoId},
                                      {kMask, 6, kNoId}, {kOther, 0, kNoId}});
    const std::string defaultAcl = aclBytes({{kUserObj, 7, kNoId}, {kNamedUser, 6, kOtherUser.uid},
                                             {kGroupObj, 5, kNoId}, {kMask, 7, kNoId}, {kOther, 5, kNoId}});
    const Case cases[] = {
        {"own file", false, [&](auto& d) { put(d + "/t.pag", old); own(d + "/t.pag", kSaver, 0640); },
         "t.pag", true, 0640, RLIM_INFINITY, replaced},
        {"own read-only file", false, [&](auto& d) { put(d + "/t.pag", old); own(d + "/t.pag", kSaver, 0444); },
         "t.pag", false, 0444},
        {"own file with set-id bits", false,
         [&](auto& d) { put(d + "/t.pag", old); own(d + "/t.pag", kSaver, 06754); }, "t.pag", true, 06754},
        {"writable file in a read-only folder", false,
         [&](auto& d) {
             put(d + "/t.pag", old);
             own(d + "/t.pag", kSaver, 0644);
             // The folder turns read-only only after the file is prepared. No new file can appear
             // in it, yet the save must still succeed.
             own(d, kSaver, 0555);
         },
         "t.pag", true, 0644},
        {"another user's file in a shared writable folder", true,
         [&](auto& d) {
             put(d + "/t.pag", old);
             own(d + "/t.pag", kOtherUser, 0644);
             // The saver may write the folder but not the file. A rename would let them replace it
             // anyway, so the save must fail and the owner must stay.
             own(d, kOtherUser, 0777);
         },
         "t.pag", false, 0644,
         RLIM_INFINITY, [](auto& d) { EXPECT_EQ(statOf(d + "/t.pag").st_uid, kOtherUser.uid); }},
        {"another user's writable file in a sticky folder", true,
         [&](auto& d) {
             put(d + "/t.pag", old);
             own(d + "/t.pag", kOtherUser, 0666);
             // The saver may write the file, but the sticky bit stops them renaming over another
             // user's entry. The content must land while the owner stays.
             own(d, kOtherUser, 01777);
         },
         "t.pag", true, 0666,
         RLIM_INFINITY, [](auto& d) { EXPECT_EQ(statOf(d + "/t.pag").st_uid, kOtherUser.uid); }},
        {"one of two hard links", false,
         [&](auto& d) {
             put(d + "/t.pag", old);
             own(d + "/t.pag", kSaver, 0644);
             // The second name must see the new content and keep sharing the inode, so the file
             // cannot be swapped for a new one.
             fs::create_hard_link(d + "/t.pag", d + "/other-name.pag");
         },
         "t.pag", true, 0644, RLIM_INFINITY,
         [&](auto& d) {
             EXPECT_EQ(contentOf(d + "/other-name.pag"), content);
             EXPECT_EQ(statOf(d + "/t.pag").st_ino, statOf(d + "/other-name.pag").st_ino);
         }},
        {"dangling link", false, [&](auto& d) { fs::create_symlink("made.pag", d + "/t.pag"); }, "t.pag", true, 0,
         RLIM_INFINITY,
         [&](auto& d) {
             // The link survives, and the file it named comes into being with the content.
             EXPECT_TRUE(fs::is_symlink(d + "/t.pag"));
             EXPECT_EQ(contentOf(d + "/made.pag"), content);
         }},
        {"link to a file", false,
         [&](auto& d) {
             put(d + "/real.pag", old);
             own(d + "/real.pag", kSaver, 0600);
             fs::create_symlink("real.pag", d + "/t.pag");
         },
         "t.pag", true, 0600, RLIM_INFINITY, [](auto& d) { EXPECT_TRUE(fs::is_symlink(d + "/t.pag")); }},
        {"long name, new file", false, [](auto&) {}, longName, true, 0},
        {"long name, own file", false, [&](auto& d) { put(d + "/" + longName, old); own(d + "/" + longName, kSaver, 0600); },
         longName, true, 0600},
        {"file-size limit", false, [&](auto& d) { put(d + "/t.pag", old); own(d + "/t.pag", kSaver, 0640); },
         "t.pag", false, 0640, 1000},
        {"file-size limit, written in place", false,
         [&](auto& d) {
             put(d + "/t.pag", old);
             own(d + "/t.pag", kSaver, 0640);
             // The second name makes this an in-place case; the 1000-byte limit is below the 4104
             // bytes being saved.
             fs::create_hard_link(d + "/t.pag", d + "/other-name.pag");
         },
         "t.pag", false, 0640, 1000},
        {"file-size limit, new file", false, [](auto&) {}, "t.pag", false, 0, 1000,
         [](auto& d) { EXPECT_FALSE(fs::exists(d + "/t.pag")); }},
        {"file-size limit below the old size, another user's file", true,
         [&](auto& d) {
             put(d + "/t.pag", std::string(12600, 'o'));
             own(d + "/t.pag", kOtherUser, 0666);
             // The old file is 12600 bytes and the new content 8000, with a 4096-byte limit. A
             // write stopped at the limit must not leave the old file shortened or mixed.
             own(d, kOtherUser, 01777);
         },
         "t.pag", false, 0666, 4096, {}, 8000},
        {"file-size limit below the old size, one of two hard links", false,
         [&](auto& d) {
             put(d + "/t.pag", std::string(12600, 'o'));
             own(d + "/t.pag", kSaver, 0644);
             fs::create_hard_link(d + "/t.pag", d + "/other-name.pag");
         },
         "t.pag", false, 0644, 4096, {}, 8000},
        {"own file with an ACL and an attribute", false,
         [&](auto& d) {
             put(d + "/t.pag", old);
             own(d + "/t.pag", kSaver, 0640);
             setAttribute(d + "/t.pag", "system.posix_acl_access", acl);
             // This file is replaced, yet both the ACL and the user attribute must come back
             // unchanged.
             setAttribute(d + "/t.pag", "user.comment", "kept");
         },
         "t.pag", true, 0660, RLIM_INFINITY,
         [&](auto& d) {
             replaced(d);
             EXPECT_EQ(attributesOf(d + "/t.pag"),
                       (std::map<std::string, std::string>{{"system.posix_acl_access", acl}, {"user.comment", "kept"}}));
         }},
        {"own file with an ACL and an attribute in a folder with a default ACL", false,
         [&](auto& d) {
             setAttribute(d, "system.posix_acl_default", defaultAcl);
             put(d + "/t.pag", old);
             own(d + "/t.pag", kSaver, 0640);
             setAttribute(d + "/t.pag", "system.posix_acl_access", acl);
             // The folder's default ACL comes first, so any new file made there starts with an
             // inherited ACL. The result must still carry the file's own ACL, not the inherited
             // one.
             setAttribute(d + "/t.pag", "user.comment", "kept");
         },
         "t.pag", true, 0660, RLIM_INFINITY,
         [&](auto& d) {
             replaced(d);
             EXPECT_EQ(attributesOf(d + "/t.pag"),
                       (std::map<std::string, std::string>{{"system.posix_acl_access", acl}, {"user.comment", "kept"}}));
         }},
        {"own plain file in a folder with a default ACL", false,
         [&](auto& d) {
             put(d + "/t.pag", old);
             own(d + "/t.pag", kSaver, 0640);
             // The default ACL arrives after the file was made, so the file has none. Its
             // replacement must not pick one up from the folder.
             setAttribute(d, "system.posix_acl_default", defaultAcl);
         },
         "t.pag", true, 0640, RLIM_INFINITY,
         [&](auto& d) {
             replaced(d);
             EXPECT_TRUE(attributesOf(d + "/t.pag").empty());
         }},
        {"own file in an append-only folder", true,
         [&](auto& d) {
             put(d + "/t.pag", old);
             own(d + "/t.pag", kSaver, 0640);
             // An append-only folder forbids renaming over or removing its entries, so inPlace
             // checks that the inode stayed.
             makeAppendOnly(d);
         },
         "t.pag", true, 0640, RLIM_INFINITY, inPlace, 0, false, true},
        {"new file in an append-only folder", true, [&](auto& d) { makeAppendOnly(d); }, "t.pag", true, 0,
         RLIM_INFINITY, {}, 0, false, true},
        {"file-size limit, own file in an append-only folder", true,
         [&](auto& d) {
             put(d + "/t.pag", old);
             own(d + "/t.pag", kSaver, 0640);
             // Writing in place under a 1000-byte limit must fail and leave the old 13 bytes.
             makeAppendOnly(d);
         },
         "t.pag", false, 0640, 1000, inPlace, 0, false, true},
        {"own file in a group the user is not in", true,
         [&](auto& d) {
             put(d + "/t.pag", old);
             // The saver is not in kOtherUser's group, yet after the save the file must still
             // belong to that group.
             own(d + "/t.pag", User{kSaver.uid, kOtherUser.gid}, 0640);
         },
         "t.pag", true, 0640, RLIM_INFINITY,
         [](auto& d) { EXPECT_EQ(statOf(d + "/t.pag").st_gid, kOtherUser.gid); }},
        {"bind-mounted file", true,
         [&](auto& d) {
             put(d + "/t.pag", old);
             put(d + "/mounted.pag", old);
             own(d + "/t.pag", kSaver, 0644);
             own(d + "/mounted.pag", kSaver, 0644);
             // A file bind-mounted over t.pag cannot be renamed over. The save must land in the
             // mounted file, which the check reads after unmounting.
             ASSERT_EQ(::mount((d + "/mounted.pag").c_str(), (d + "/t.pag").c_str(), nullptr, MS_BIND, nullptr), 0)
                 << std::strerror(errno);
             // Recorded so that TearDown unmounts it even if the check never runs.
             mounts_.push_back(d + "/t.pag");
         },
         "t.pag", true, 0644, RLIM_INFINITY,
         [&](auto& d) {
             ::umount((d + "/t.pag").c_str());
             EXPECT_EQ(contentOf(d + "/mounted.pag"), content);
         },
         0, true},
        {"new file in a folder with a default ACL", false,
         [&](auto& d) { setAttribute(d, "system.posix_acl_default", defaultAcl); }, "t.pag", true, 0,
         RLIM_INFINITY,
         [&](auto& d) {
             // What any program's new file gets there.
             const int fd = ::open((d + "/reference").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
             ASSERT_GE(fd, 0);
             ::close(fd);
             // A file made by plain open with mode 0666 in the same folder is the reference. The
             // saved file must match its mode and attributes, inherited access ACL included.
             EXPECT_EQ(statOf(d + "/t.pag").st_mode, statOf(d + "/reference").st_mode);
             EXPECT_EQ(attributesOf(d + "/t.pag"), attributesOf(d + "/reference"));
             EXPECT_EQ(attributesOf(d + "/t.pag").count("system.posix_acl_access"), 1u);
         }},
    };

    int caseNumber = 0;
    std::vector<std::string> skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases needing root, a mount or an append-only folder are listed and skipped, and the
        // rest still run.
        if ((c.needsRoot && !kRoot) || (c.needsMount && !canMount()) ||
            (c.needsAppendOnly && !canMakeAppendOnly())) {
            skipped.push_back(c.name);
            continue;
        }
        // Each run case gets a fresh folder, numbered only among the cases that run.
        const std::string dir = path("case" + std::to_string(++caseNumber));
        const std::string target = dir + "/" + c.target;
        fs::create_directory(dir);
        own(dir, kSaver, 0755);
        c.setUp(dir);
        // An ASSERT inside setUp only returns from the lambda, so a fatal failure there is caught
        // here and the case is dropped.
        if (::testing::Test::HasFatalFailure()) continue;
        const bool existed = fs::exists(target);
        const std::string before = existed ? contentOf(target) : "";
        // A target that did not exist gives a zero stat, so inodeBefore is 0 for new files.
        const struct stat infoBefore = existed ? statOf(target) : (struct stat){};
        inodeBefore = infoBefore.st_ino;
        // Empty for a missing target, since listxattr fails there.
        const auto attributesBefore = attributesOf(target);
        std::vector<std::string> namesBefore;
        for (const auto& item : fs::directory_iterator(dir)) namesBefore.push_back(item.path().filename().string());

        // savedSize 0 means the usual 4104-byte content.
        const std::string saving = c.savedSize ? std::string(c.savedSize, 'n') : content;
        EXPECT_EQ(saveAsUser(target, saving, c.fileSizeLimit), c.saved);
        if (c.saved) {
            EXPECT_EQ(contentOf(target), saving);
        } else if (existed) {
            EXPECT_EQ(contentOf(target), before);
        }
        if (c.mode != 0) {
            // Only the permission, set-id and sticky bits are compared; the file-type bits are
            // masked off.
            EXPECT_EQ(statOf(target).st_mode & 07777, c.mode);
        }
        // Owner, group and attributes must survive whether the save succeeded or not.
        if (existed) {
            EXPECT_EQ(statOf(target).st_uid, infoBefore.st_uid);
            EXPECT_EQ(statOf(target).st_gid, infoBefore.st_gid);
            EXPECT_EQ(attributesOf(target), attributesBefore);
        }
        for (const auto& item : fs::directory_iterator(dir)) {
            const std::string name = item.path().filename().string();
            // Every name in the folder must have been there before. The only exceptions are the
            // target and the file made through the dangling link, and only after a successful
            // save.
            EXPECT_TRUE(std::find(namesBefore.begin(), namesBefore.end(), name) != namesBefore.end() ||
                        (c.saved && (name == c.target || name == "made.pag")))
                << "left behind: " << name;
        }
        if (c.check) c.check(dir);
        ::chmod(dir.c_str(), 0755);
    }
    // The runnable cases have all been checked by now; the skip only reports which ones were left
    // out.
    if (!skipped.empty())
        GTEST_SKIP() << skipped.size()
                     << " cases need root (files of another user, a bind mount, an append-only folder on ext4): "
                     << ::testing::PrintToString(skipped);
}

// A FIFO or device is written, not replaced by a plain file; with nobody to
// read, the save fails at once instead of waiting.
TEST_F(FileSave, TargetsThatAreNoPlainFile) {
    ASSERT_EQ(::mkfifo(path("fifo.pag").c_str(), 0666), 0);
    // No reader is there yet. The save must fail and return instead of blocking, and the FIFO must
    // stay.
    EXPECT_FALSE(saveFile(path("fifo.pag"), content));
    EXPECT_TRUE(fs::is_fifo(path("fifo.pag")));

    std::string received;
    const pid_t reader = ::fork();
    // The child's blocking open waits for a writer, then copies everything it reads into
    // "received" until end of file.
    if (reader == 0) {
        std::ifstream in(path("fifo.pag"), std::ios::binary);
        std::ofstream(path("received"), std::ios::binary) << in.rdbuf();
        ::_exit(0);
    }
    // The reader opens the FIFO in its own time.
    bool saved = false;
    // Up to 500 tries 10 ms apart, about five seconds, for the reader to open its end.
    for (int attempt = 0; attempt < 500 && !saved; ++attempt) {
        saved = bool(saveFile(path("fifo.pag"), content));
        if (!saved) ::usleep(10000);
    }
    int status = 0;
    ::waitpid(reader, &status, 0);
    EXPECT_TRUE(saved);
    EXPECT_EQ(contentOf(path("received")), content);
    // The FIFO stays a FIFO rather than being replaced by a plain file.
    EXPECT_TRUE(fs::is_fifo(path("fifo.pag")));

    // A reader that never reads and a pipe that is full: the save fails at
    // once instead of waiting for it.
    const int stuckReader = ::open(path("fifo.pag").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(stuckReader, 0);
    // The non-blocking write end opens only because a reader exists. The loop then writes until
    // the pipe is full and write returns -1.
    const int filler = ::open(path("fifo.pag").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'f');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    // With the pipe full, the save must report EAGAIN instead of waiting for room.
    EXPECT_EQ(saveFile(path("fifo.pag"), content).error, EAGAIN);
    EXPECT_TRUE(fs::is_fifo(path("fifo.pag")));
    ::close(filler);
    ::close(stuckReader);

    // The machine's own devices, saved to by a user who may not change /dev,
    // so that a save which wrongly replaced them could not do so here.
    EXPECT_TRUE(saveAsUser("/dev/null", content));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // Writes to /dev/full fail, so the save fails and the device stays.
    EXPECT_FALSE(saveAsUser("/dev/full", content));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A full disk, on a small file system of its own: the save fails and the old
// file stays, whether it was to be replaced or written in place.
TEST_F(FileSave, FullDisk) {
    const std::string disk = path("disk");
    fs::create_directory(disk);
    // A 64k tmpfs, so filling it takes only a few writes.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights): " << std::strerror(errno);
    mounts_.push_back(disk);
    put(disk + "/replaced.pag", "old\r\n");
    put(disk + "/in-place.pag", "old\r\n");
    // A second name makes in-place.pag a file that must be written in place, unlike replaced.pag.
    fs::create_hard_link(disk + "/in-place.pag", disk + "/second-name.pag");
    {
        // Fill the disk up to the last block.
        std::ofstream filler(disk + "/filler", std::ios::binary);
        // Each block is flushed, so the loop stops at the first write the disk can no longer take.
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) filler.flush();
    }
    for (const char* name : {"replaced.pag", "in-place.pag"}) {
        SCOPED_TRACE(name);
        // Both the replace path and the in-place path must fail and keep "old\r\n".
        EXPECT_FALSE(saveFile(disk + "/" + name, content));
        EXPECT_EQ(contentOf(disk + "/" + name), "old\r\n");
    }
    EXPECT_FALSE(saveFile(disk + "/new.pag", content));
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(disk)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    // The failed new file and any temporary files are all gone.
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "in-place.pag", "replaced.pag", "second-name.pag"}));
}

// ext2 cannot reserve room itself; the C library then claims it block by
// block, which needs a descriptor that reads. Saved in place (two names) by
// the unprivileged user: a full disk and a file-size limit leave the old file
// whole, and a save that fits lands.
TEST_F(FileSave, FileSystemWithoutReservation) {
    if (!canMount()) GTEST_SKIP() << "cannot mount a loop image here (needs root and mount rights)";
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const std::string image = path("ext2.img");
    const std::string disk = path("ext2");
    fs::create_directory(disk);
    {
        // One byte is written, then resize_file extends the image to 1 MiB (1048576 bytes).
        std::ofstream(image, std::ios::binary).put('\0');
    }
    fs::resize_file(image, 1 << 20);
    // -m 0 reserves no blocks for root and -b 1024 uses 1 KiB blocks, so the filler below can use
    // up every free block.
    const std::string make = "mkfs.ext2 -q -F -m 0 -b 1024 '" + image + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "mkfs.ext2 is not available";
    const std::string mount = "mount -o loop '" + image + "' '" + disk + "' 2>/dev/null";
    if (std::system(mount.c_str()) != 0) GTEST_SKIP() << "no loop device to mount an ext2 image on";
    mounts_.push_back(disk);
    // The saver owns the new file system's root folder.
    own(disk, kSaver, 0755);

    std::string old;
    // 300 lines of 35 to 37 bytes: 10×35 + 90×36 + 200×37 = 10990 bytes.
    for (int line = 0; line < 300; ++line) old += "Eintrag:" + std::to_string(line) + " old\t000 000 000 000 000\r\n";
    // 10990 + 20000 = 30990 bytes.
    const std::string longer = old + std::string(20000, 'n');
    auto prepare = [&](const std::string& name) {
        put(disk + "/" + name, old);
        own(disk + "/" + name, kSaver, 0644);
        // The second name forces the save to write in place.
        fs::create_hard_link(disk + "/" + name, disk + "/" + name + ".second");
    };
    prepare("limit.pag");
    // A limit of 16384 bytes: the old 10990 fit under it, the longer 30990 do not.
    EXPECT_FALSE(saveAsUser(disk + "/limit.pag", longer, 16 * 1024));
    EXPECT_TRUE(contentOf(disk + "/limit.pag") == old);

    prepare("fits.pag");
    EXPECT_TRUE(saveAsUser(disk + "/fits.pag", longer));
    // Reading through the second name shows the content went into the shared inode.
    EXPECT_TRUE(contentOf(disk + "/fits.pag.second") == longer);

    prepare("full.pag");
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        // The filler writes in 1024-byte blocks, the file system's block size, so it can take the
        // last free block too.
        const std::string block(1024, 'f');
        while (filler.write(block.data(), block.size())) filler.flush();
    }
    EXPECT_FALSE(saveAsUser(disk + "/full.pag", longer));
    EXPECT_TRUE(contentOf(disk + "/full.pag") == old);
    // The size must still be 10990, with no growth left from the failed save.
    EXPECT_EQ(fs::file_size(disk + "/full.pag"), old.size());
}

// A save killed at each of its calls that change the disk, for files that
// are replaced by rename although they carry an ACL and an attribute: the
// file is always the old or the new content whole, with its ACL, attribute,
// mode and owner. At most the killed save's temporary file is left over.
TEST_F(FileSave, RenameKilledAtEveryStep) {
    // The saver must be able to enter the 0700 folder.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const std::string acl = aclBytes({{kUserObj, 6, kNoId}, {kNamedUser, 6, kOtherUser.uid}, {kGroupObj, 4, kNoId},
                                      {kMask, 6, kNoId}, {kOther, 0, kNoId}});
    const std::string defaultAcl = aclBytes({{kUserObj, 7, kNoId}, {kNamedUser, 4, kOtherUser.uid},
                                             {kGroupObj, 5, kNoId}, {kMask, 7, kNoId}, {kOther, 5, kNoId}});
    std::string old;
    for (int line = 0; line < 150; ++line) old += "Eintrag:" + std::to_string(line) + " alt\t000 000 000 000 001\r\n";
    // 15 + 2800 + 2 = 2817 bytes, shorter than the 5440-byte old content.
    const std::string shorter = "Pagername:neu\r\n" + std::string(2800, 'n') + "\r\n";
    // 9017 bytes, longer than the old content. Together the two sizes catch a file that was
    // truncated or only partly overwritten.
    const std::string longer = "Pagername:neu\r\n" + std::string(9000, 'n') + "\r\n";
    put(path("shorter"), shorter);
    put(path("longer"), longer);
    struct Case {
        const char* name;
        bool defaultAclFolder;
        const char* contentFile;
        const std::string* content;
    };
    const Case cases[] = {{"shorter content", false, "shorter", &shorter},
                          {"longer content", false, "longer", &longer},
                          {"shorter content, folder with a default ACL", true, "shorter", &shorter},
                          {"longer content, folder with a default ACL", true, "longer", &longer}};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool completed = false, sawOld = false, sawNew = false;
        // Each run stops at a later call, in a fresh folder, until a run ends without SIGKILL.
        // That run is the complete save.
        for (int stopAt = 1; stopAt < 100 && !completed; ++stopAt) {
            SCOPED_TRACE("stopped at call " + std::to_string(stopAt));
            const std::string dir = path("run" + std::to_string(++run));
            const std::string target = dir + "/t.pag";
            fs::create_directory(dir);
            own(dir, kSaver, 0755);
            if (c.defaultAclFolder) setAttribute(dir, "system.posix_acl_default", defaultAcl);
            put(target, old);
            own(target, kSaver, 0640);
            setAttribute(target, "system.posix_acl_access", acl);
            setAttribute(target, "user.xdg.origin.url", "https://example.org/konfig.pag");
            // A failed setup assertion ends the whole test.
            if (HasFatalFailure()) return;
            const auto attributesBefore = attributesOf(target);
            const struct stat before = statOf(target);

            const pid_t child = ::fork();
            if (child == 0) {
                // Privileges are dropped as in saveAsUser; exit 3 means that failed.
                if (kRoot && (::setgroups(0, nullptr) != 0 || ::setgid(kSaver.gid) != 0 || ::setuid(kSaver.uid) != 0))
                    ::_exit(3);
                // The program TELVANOR_SAVE_ONCE runs with only these two environment entries: the
                // stop count in TELVANOR_STOP_AT and TELVANOR_STOP_AT_CALL preloaded. Exit 4 means
                // execve failed.
                const std::string stop = "TELVANOR_STOP_AT=" + std::to_string(stopAt);
                const std::string preload = std::string("LD_PRELOAD=") + TELVANOR_STOP_AT_CALL;
                char* const environment[] = {const_cast<char*>(stop.c_str()), const_cast<char*>(preload.c_str()),
                                             nullptr};
                const std::string contentFile = path(c.contentFile);
                char* const arguments[] = {const_cast<char*>(TELVANOR_SAVE_ONCE), const_cast<char*>(target.c_str()),
                                           const_cast<char*>(contentFile.c_str()), nullptr};
                ::execve(TELVANOR_SAVE_ONCE, arguments, environment);
                ::_exit(4);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            // Only a SIGKILL death or a clean exit 0 is accepted.
            ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "status " << status;
            completed = !killed;

            const std::string after = contentOf(target);
            // Sizes are printed rather than the contents, which can run to thousands of bytes.
            EXPECT_TRUE(after == old || after == *c.content) << after.size() << " bytes, neither old nor new";
            sawOld = sawOld || after == old;
            sawNew = sawNew || after == *c.content;
            EXPECT_EQ(attributesOf(target), attributesBefore);
            const struct stat now = statOf(target);
            EXPECT_EQ(now.st_mode, before.st_mode);
            EXPECT_EQ(now.st_uid, before.st_uid);
            EXPECT_EQ(now.st_gid, before.st_gid);
            std::vector<std::string> others;
            for (const auto& item : fs::directory_iterator(dir))
                if (item.path().filename() != "t.pag") others.push_back(item.path().filename().string());
            if (completed) {
                EXPECT_EQ(after, *c.content);
                // A completed save must have replaced the file with a new inode.
                EXPECT_NE(now.st_ino, before.st_ino) << "written in place, not replaced";
                EXPECT_TRUE(others.empty()) << "left behind: " << ::testing::PrintToString(others);
            } else {
                EXPECT_LE(others.size(), 1u) << ::testing::PrintToString(others);
                // A killed run may leave at most one file, and its name must start with
                // "t.pag.tmp-".
                for (const std::string& name : others) EXPECT_EQ(name.rfind("t.pag.tmp-", 0), 0u) << name;
            }
        }
        EXPECT_TRUE(completed);
        // sawOld and sawNew prove that stops landed both before and after the content changed.
        EXPECT_TRUE(sawOld);
        // The folder's sync after the rename is a call of its own.
        EXPECT_TRUE(sawNew);
    }
}
