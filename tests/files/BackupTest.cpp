/*
 * Checks how backup names are formed, how files are copied byte for byte, and how saving a tree
 * file keeps the previous version as a backup. Each test works in its own new directory under
 * /tmp, made in SetUp and removed with everything in it in TearDown. Names() lists what the
 * directory holds at the end, so a test can see that no temporary or stray file was left behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/Backup.h"
#include "outline/Outline.h"
#include "text/Exceptions.h"

namespace {

namespace fs = std::filesystem;

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the trailing XXXXXX in place, so the template must be a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/parvelin-backup-XXXXXX";
        dir_ = ::mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static void Write(const std::string& path, const std::string& bytes) {
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the caller reads or saves over it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        // Reading through rdbuf takes every byte, including NUL and CR, which the exact-copy
        // checks rely on.
        ss << in.rdbuf();
        return ss.str();
    }
    // Every name in the directory, to see that no temporary file is left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
        // directory_iterator gives no fixed order, so the names are sorted to compare them with a
        // sorted list.
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir_;
};

using V = std::vector<std::string>;

}  // namespace

TEST(BackupFileNameTest, ReplacesTheExtensionOfTheFilesOwnName) {
    const struct {
        const char* name;
        const char* backup;
    } cases[] = {
        {"/home/ann/notes/pets.tre", "/home/ann/notes/pets.BAK"},
        {"PETS.TRE", "PETS.BAK"},
        {"a.b.tre", "a.b.BAK"},
        {"/home/ann/v1.2/pets", "/home/ann/v1.2/pets.BAK"},  // not the directory's dot
        {"pets", "pets.BAK"},
        {"/home/ann/.notes", "/home/ann/.notes.BAK"},  // a hidden name has no extension
        {"X.BAK", "X.BAK"},
        {"x.bak", "x.BAK"},
    };
    // Streaming the input name into the failure message shows which case failed.
    for (const auto& c : cases) EXPECT_EQ(BackupFileName(c.name), c.backup) << c.name;
}

TEST_F(BackupTest, CopyFileExactCopiesBytesAndRefusesTheSameFile) {
    const std::string src = Path("a.tre"), dst = Path("a.BAK");
    // The length 13 is given so the embedded NUL and everything after it stay in the string.
    const std::string bytes("one\r\n\0\xff\x1a tail", 13);
    Write(src, bytes);
    // The old backup is longer than the new bytes, so the check below also shows the copy cuts the
    // file down to the new length.
    Write(dst, "old backup, longer than the new one");
    EXPECT_TRUE(CopyFileExact(src, dst));
    EXPECT_EQ(Read(dst), bytes);

    EXPECT_FALSE(CopyFileExact(src, src));
    // Another name of the same file counts as the same file.
    ASSERT_EQ(::link(src.c_str(), Path("b.tre").c_str()), 0);
    // b.tre is a hard link to a.tre made just above, so copying between the two names must be
    // refused.
    EXPECT_FALSE(CopyFileExact(src, Path("b.tre")));
    // The refused copies must leave the source unchanged.
    EXPECT_EQ(Read(src), bytes);

    try {
        CopyFileExact(Path("missing.tre"), dst);
        // Reached only if no exception was thrown.
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + Path("missing.tre"));
    }
    try {
        CopyFileExact(src, Path("no/such.BAK"));
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + Path("no/such.BAK"));
    }
    // b.tre is still listed because the hard link stays, and no other name is left over from the
    // failed copies.
    EXPECT_EQ(Names(), (V{"a.BAK", "a.tre", "b.tre"}));
}

TEST_F(BackupTest, SaveKeepsThePreviousVersionAsBackup) {
    TOutline doc;
    doc.Add(0, "first");
    const std::string file = Path("n.tre");
    ASSERT_TRUE(SaveTreeFile(doc, file, BackupBy::Link));
    EXPECT_EQ(Names(), (V{"n.tre"}));  // a new file has no backup
    doc.Add(1, "second");
    ASSERT_TRUE(SaveTreeFile(doc, file, BackupBy::Link));
    EXPECT_EQ(Read(file), "first\r\nsecond\r\n");
    EXPECT_EQ(Read(Path("n.BAK")), "first\r\n");
    doc.Add(1, "third");
    // With Copy, the backup still receives the version that was on disk before this save.
    ASSERT_TRUE(SaveTreeFile(doc, file, BackupBy::Copy));
    EXPECT_EQ(Read(Path("n.BAK")), "first\r\nsecond\r\n");
    EXPECT_EQ(Names(), (V{"n.BAK", "n.tre"}));
}

// The backup name of X.BAK is X.BAK itself, as the naming cases show.
TEST_F(BackupTest, AFileThatIsItsOwnBackup) {
    TOutline doc;
    doc.Add(0, "new");
    const std::string file = Path("X.BAK");
    Write(file, "old\r\n");
    // Save writes it in place, never deleting it first.
    EXPECT_TRUE(SaveTreeFile(doc, file, BackupBy::Link));
    EXPECT_EQ(Read(file), "new\r\n");
    // Save As reports that no backup can be made, and writes nothing.
    doc.Add(1, "newer");
    EXPECT_FALSE(SaveTreeFile(doc, file, BackupBy::Copy));
    EXPECT_EQ(Read(file), "new\r\n");
    EXPECT_EQ(Names(), (V{"X.BAK"}));
}

TEST_F(BackupTest, SavingKeepsSymbolicLinksAndPermissions) {
    fs::create_directory(dir_ / "real");
    const std::string real = Path("real/n.tre");
    Write(real, "old\r\n");
    ::chmod(real.c_str(), 0640);
    fs::create_symlink(real, dir_ / "link.tre");
    TOutline doc;
    doc.Add(0, "new");
    // The save goes through the symbolic link and must leave the link in place.
    ASSERT_TRUE(SaveTreeFile(doc, Path("link.tre"), BackupBy::Link));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.tre"));
    EXPECT_EQ(Read(real), "new\r\n");
    // The backup is named after the link and placed beside it, not beside the real file.
    EXPECT_EQ(Read(Path("link.BAK")), "old\r\n");
    // 0640 set above is owner read and write plus group read; masking with perms::all keeps only
    // the permission bits.
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
