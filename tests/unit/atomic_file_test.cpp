/*
 * Tests saveFileAtomically inside a private folder that mkdtemp creates for each test and TearDown
 * removes. Each test saves through the helper, then checks the target's bytes, its permissions or
 * symlink, and the sorted listing of the whole folder, so any extra file left behind fails the
 * test. The failing cases are a missing folder, a path that is a folder, and a write cut short by
 * a file-size limit. In each of them the call must return false and leave the folder as it was.
 */
#include "config/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "tests/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "atomic-file-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in the buffer, so pattern holds the real folder name
        // afterwards; the ASSERT stops SetUp if no folder could be made.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    static std::string contentOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        // Binary mode with istreambuf_iterator keeps every byte, \r\n included; a file that cannot
        // be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void put(const std::string& file, const std::string& content) {
        std::ofstream(file, std::ios::binary) << content;
    }
    // Every name in the folder, so that a leftover temporary file shows.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& item : fs::directory_iterator(folder)) result.push_back(item.path().filename().string());
        // directory_iterator gives no fixed order, so sorting lets the tests compare against
        // literal lists.
        std::sort(result.begin(), result.end());
        return result;
    }

    fs::path folder;
    // 4096 + 8 = 4104 bytes with CRLF endings, larger than the 1000-byte limit in
    // WriteErrorLeavesTheOldFile.
    const std::string content = std::string(4096, 'n') + "\r\nEnde\r\n";
};

}  // namespace

TEST_F(AtomicFile, CreatesOrReplacesTheTarget) {
    EXPECT_TRUE(saveFileAtomically(path("new.pag"), content));
    EXPECT_EQ(contentOf(path("new.pag")), content);

    // The old text is longer than "new\r\n", so a stale tail would show if the file were not fully
    // replaced.
    put(path("old.pag"), "old content that is longer than the new one\n");
    ASSERT_EQ(::chmod(path("old.pag").c_str(), 0640), 0);
    EXPECT_TRUE(saveFileAtomically(path("old.pag"), "new\r\n"));
    EXPECT_EQ(contentOf(path("old.pag")), "new\r\n");
    EXPECT_EQ(fs::status(path("old.pag")).permissions(), fs::perms(0640));  // kept from the old file
    EXPECT_EQ(names(), (std::vector<std::string>{"new.pag", "old.pag"}));
}

TEST_F(AtomicFile, NewFileGetsTheUsualPermissions) {
    // umask is per process and is put back right after the one call, so other tests see the
    // original mask.
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(saveFileAtomically(path("new.pag"), content));
    ::umask(mask);
    EXPECT_EQ(fs::status(path("new.pag")).permissions(), fs::perms(0644));
}

TEST_F(AtomicFile, SavingThroughALinkKeepsTheLink) {
    put(path("real.pag"), "old");
    fs::create_symlink(path("real.pag"), path("link.pag"));
    EXPECT_TRUE(saveFileAtomically(path("link.pag"), content));
    // The link itself must survive, not be replaced by a regular file, while its target gets the
    // content.
    EXPECT_TRUE(fs::is_symlink(path("link.pag")));
    EXPECT_EQ(contentOf(path("real.pag")), content);
    EXPECT_EQ(names(), (std::vector<std::string>{"link.pag", "real.pag"}));
}

TEST_F(AtomicFile, FolderThatDoesNotExist) {
    // The missing subfolder must not be created, and no stray file may appear in the parent.
    EXPECT_FALSE(saveFileAtomically(path("missing/x.pag"), content));
    EXPECT_TRUE(names().empty());
}

TEST_F(AtomicFile, PathThatIsAFolder) {
    fs::create_directory(path("taken.pag"));
    put(path("taken.pag") + "/inside", "kept");
    EXPECT_FALSE(saveFileAtomically(path("taken.pag"), content));
    EXPECT_TRUE(fs::is_directory(path("taken.pag")));
    EXPECT_EQ(contentOf(path("taken.pag") + "/inside"), "kept");
    EXPECT_EQ(names(), std::vector<std::string>{"taken.pag"});
}

// A file-size limit makes the real write fail part-way, as a full disk would.
TEST_F(AtomicFile, WriteErrorLeavesTheOldFile) {
    put(path("old.pag"), "old content\r\n");
    put(path("other"), "unrelated");

    // With the limit not in force the saves could succeed, so ASSERT ends the test instead of
    // reporting misleading results.
    FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.active());
    const bool saved_ok = saveFileAtomically(path("old.pag"), content);
    const bool new_ok = saveFileAtomically(path("new.pag"), content);
    // Lifted right after the two calls, so only they run under the limit.
    limit.restore();

    EXPECT_FALSE(saved_ok);
    EXPECT_FALSE(new_ok);
    EXPECT_EQ(contentOf(path("old.pag")), "old content\r\n");
    // Neither failed save may leave a partial new.pag or any other extra file.
    EXPECT_EQ(names(), (std::vector<std::string>{"old.pag", "other"}));
}
