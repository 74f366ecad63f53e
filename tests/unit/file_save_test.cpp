#include "config/file_save.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

class FileSave : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "file-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        for (const std::string& mounted : mounts_) ::umount(mounted.c_str());
        fs::remove_all(folder);
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    static std::string contentOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void put(const std::string& file, const std::string& content) {
        std::ofstream(file, std::ios::binary) << content;
    }
    // Every name in the folder, so that a leftover temporary file shows.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& item : fs::directory_iterator(folder)) result.push_back(item.path().filename().string());
        std::sort(result.begin(), result.end());
        return result;
    }

    fs::path folder;
    const std::string content = std::string(4096, 'n') + "\r\nEnde\r\n";
    std::vector<std::string> mounts_;
};

// The user who saves: "nobody" where the tests run as root, so that the
// system's permission checks apply; the tests' own user otherwise.
struct User {
    uid_t uid;
    gid_t gid;
};
const bool kRoot = ::geteuid() == 0;
const User kSaver = kRoot ? User{65534, 65534} : User{::getuid(), ::getgid()};
const User kOtherUser{1, 1};

// Saves as kSaver in a child process, as the program does it: write signals
// ignored from the start, under a file-size limit when one is given. A child
// killed by a signal fails the test.
bool saveAsUser(const std::string& path, const std::string& content, rlim_t fileSizeLimit = RLIM_INFINITY) {
    const pid_t child = ::fork();
    if (child == 0) {
        ignoreWriteSignals();
        if (kRoot && (::setgroups(0, nullptr) != 0 || ::setgid(kSaver.gid) != 0 || ::setuid(kSaver.uid) != 0))
            ::_exit(3);
        const rlimit limit{fileSizeLimit, RLIM_INFINITY};
        if (fileSizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(4);
        ::_exit(saveFile(path, content) ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "no child process";
        return false;
    }
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the save was killed by signal " << WTERMSIG(status);
        return false;
    }
    EXPECT_LE(WEXITSTATUS(status), 1) << "the child could not become the saving user";
    return WEXITSTATUS(status) == 0;
}

void own(const std::string& path, const User& user, mode_t mode) {
    ASSERT_EQ(::lchown(path.c_str(), user.uid, user.gid), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

struct stat statOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

}  // namespace

TEST_F(FileSave, CreatesOrReplacesTheTarget) {
    EXPECT_TRUE(saveFile(path("new.pag"), content));
    EXPECT_EQ(contentOf(path("new.pag")), content);

    put(path("old.pag"), "old content that is longer than the new one\n");
    ASSERT_EQ(::chmod(path("old.pag").c_str(), 0640), 0);
    EXPECT_TRUE(saveFile(path("old.pag"), "new\r\n"));
    EXPECT_EQ(contentOf(path("old.pag")), "new\r\n");
    EXPECT_EQ(fs::status(path("old.pag")).permissions(), fs::perms(0640));  // kept from the old file
    EXPECT_EQ(names(), (std::vector<std::string>{"new.pag", "old.pag"}));
}

TEST_F(FileSave, NewFileGetsTheUsualPermissions) {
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
    EXPECT_EQ(names(), (std::vector<std::string>{"link.pag", "real.pag"}));
}

TEST_F(FileSave, FolderThatDoesNotExist) {
    EXPECT_FALSE(saveFile(path("missing/x.pag"), content));
    EXPECT_TRUE(names().empty());
}

TEST_F(FileSave, PathThatIsAFolder) {
    fs::create_directory(path("taken.pag"));
    put(path("taken.pag") + "/inside", "kept");
    EXPECT_FALSE(saveFile(path("taken.pag"), content));
    EXPECT_TRUE(fs::is_directory(path("taken.pag")));
    EXPECT_EQ(contentOf(path("taken.pag") + "/inside"), "kept");
    EXPECT_EQ(names(), std::vector<std::string>{"taken.pag"});
}

// A file-size limit makes the real write fail part-way, as a full disk would.
TEST_F(FileSave, WriteErrorLeavesTheOldFile) {
    put(path("old.pag"), "old content\r\n");
    put(path("other"), "unrelated");

    FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.active());
    const bool saved_ok = saveFile(path("old.pag"), content);
    const bool new_ok = saveFile(path("new.pag"), content);
    limit.restore();

    EXPECT_FALSE(saved_ok);
    EXPECT_FALSE(new_ok);
    EXPECT_EQ(contentOf(path("old.pag")), "old content\r\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"old.pag", "other"}));
}

// Whatever the target, the user gets what a careful program gives: a file
// they may not write stays as it is, one they may write gets the content, and
// a failure leaves the old content and no temporary file.
TEST_F(FileSave, TargetsAsTheUserFindsThem) {
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const std::string old = "old content\r\n";
    const std::string longName = std::string(250, 'l') + ".pag";
    struct Case {
        const char* name;
        bool needsRoot;  // files of another user
        std::function<void(const std::string& dir)> setUp;
        std::string target;
        bool saved;
        mode_t mode;  // of the target after, 0 for not checked
        rlim_t fileSizeLimit = RLIM_INFINITY;
        std::function<void(const std::string& dir)> check = {};
    };
    const Case cases[] = {
        {"own file", false, [&](auto& d) { put(d + "/t.pag", old); own(d + "/t.pag", kSaver, 0640); },
         "t.pag", true, 0640},
        {"own read-only file", false, [&](auto& d) { put(d + "/t.pag", old); own(d + "/t.pag", kSaver, 0444); },
         "t.pag", false, 0444},
        {"own file with set-id bits", false,
         [&](auto& d) { put(d + "/t.pag", old); own(d + "/t.pag", kSaver, 06754); }, "t.pag", true, 06754},
        {"writable file in a read-only folder", false,
         [&](auto& d) {
             put(d + "/t.pag", old);
             own(d + "/t.pag", kSaver, 0644);
             own(d, kSaver, 0555);
         },
         "t.pag", true, 0644},
        {"another user's file in a shared writable folder", true,
         [&](auto& d) {
             put(d + "/t.pag", old);
             own(d + "/t.pag", kOtherUser, 0644);
             own(d, kOtherUser, 0777);
         },
         "t.pag", false, 0644,
         RLIM_INFINITY, [](auto& d) { EXPECT_EQ(statOf(d + "/t.pag").st_uid, kOtherUser.uid); }},
        {"another user's writable file in a sticky folder", true,
         [&](auto& d) {
             put(d + "/t.pag", old);
             own(d + "/t.pag", kOtherUser, 0666);
             own(d, kOtherUser, 01777);
         },
         "t.pag", true, 0666,
         RLIM_INFINITY, [](auto& d) { EXPECT_EQ(statOf(d + "/t.pag").st_uid, kOtherUser.uid); }},
        {"one of two hard links", false,
         [&](auto& d) {
             put(d + "/t.pag", old);
             own(d + "/t.pag", kSaver, 0644);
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
             fs::create_hard_link(d + "/t.pag", d + "/other-name.pag");
         },
         "t.pag", false, 0640, 1000},
        {"file-size limit, new file", false, [](auto&) {}, "t.pag", false, 0, 1000,
         [](auto& d) { EXPECT_FALSE(fs::exists(d + "/t.pag")); }},
    };

    int caseNumber = 0;
    std::vector<std::string> skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !kRoot) {
            skipped.push_back(c.name);
            continue;
        }
        const std::string dir = path("case" + std::to_string(++caseNumber));
        fs::create_directory(dir);
        own(dir, kSaver, 0755);
        c.setUp(dir);
        const bool existed = fs::exists(dir + "/" + c.target);
        std::vector<std::string> namesBefore;
        for (const auto& item : fs::directory_iterator(dir)) namesBefore.push_back(item.path().filename().string());

        EXPECT_EQ(saveAsUser(dir + "/" + c.target, content, c.fileSizeLimit), c.saved);
        if (c.saved) {
            EXPECT_EQ(contentOf(dir + "/" + c.target), content);
        } else if (existed) {
            EXPECT_EQ(contentOf(dir + "/" + c.target), old);
        }
        if (c.mode != 0) {
            EXPECT_EQ(statOf(dir + "/" + c.target).st_mode & 07777, c.mode);
        }
        for (const auto& item : fs::directory_iterator(dir)) {
            const std::string name = item.path().filename().string();
            EXPECT_TRUE(std::find(namesBefore.begin(), namesBefore.end(), name) != namesBefore.end() ||
                        (c.saved && (name == c.target || name == "made.pag")))
                << "left behind: " << name;
        }
        if (c.check) c.check(dir);
        ::chmod(dir.c_str(), 0755);
    }
    if (!skipped.empty()) GTEST_SKIP() << skipped.size() << " cases need root to make files of another user";
}

// A FIFO or device is written, not replaced by a plain file; with nobody to
// read, the save fails at once instead of waiting.
TEST_F(FileSave, TargetsThatAreNoPlainFile) {
    ASSERT_EQ(::mkfifo(path("fifo.pag").c_str(), 0666), 0);
    EXPECT_FALSE(saveFile(path("fifo.pag"), content));
    EXPECT_TRUE(fs::is_fifo(path("fifo.pag")));

    std::string received;
    const pid_t reader = ::fork();
    if (reader == 0) {
        std::ifstream in(path("fifo.pag"), std::ios::binary);
        std::ofstream(path("received"), std::ios::binary) << in.rdbuf();
        ::_exit(0);
    }
    // The reader opens the FIFO in its own time.
    bool saved = false;
    for (int attempt = 0; attempt < 500 && !saved; ++attempt) {
        saved = saveFile(path("fifo.pag"), content);
        if (!saved) ::usleep(10000);
    }
    int status = 0;
    ::waitpid(reader, &status, 0);
    EXPECT_TRUE(saved);
    EXPECT_EQ(contentOf(path("received")), content);
    EXPECT_TRUE(fs::is_fifo(path("fifo.pag")));

    // The machine's own devices, saved to by a user who may not change /dev,
    // so that a save which wrongly replaced them could not do so here.
    EXPECT_TRUE(saveAsUser("/dev/null", content));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_FALSE(saveAsUser("/dev/full", content));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A full disk, on a small file system of its own: the save fails and the old
// file stays, whether it was to be replaced or written in place.
TEST_F(FileSave, FullDisk) {
    const std::string disk = path("disk");
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights): " << std::strerror(errno);
    mounts_.push_back(disk);
    put(disk + "/replaced.pag", "old\r\n");
    put(disk + "/in-place.pag", "old\r\n");
    fs::create_hard_link(disk + "/in-place.pag", disk + "/second-name.pag");
    {
        // Fill the disk up to the last block.
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) filler.flush();
    }
    for (const char* name : {"replaced.pag", "in-place.pag"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(saveFile(disk + "/" + name, content));
        EXPECT_EQ(contentOf(disk + "/" + name), "old\r\n");
    }
    EXPECT_FALSE(saveFile(disk + "/new.pag", content));
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(disk)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "in-place.pag", "replaced.pag", "second-name.pag"}));
}
