// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/files/AtomicFile.h"
#include "core/files/FileIdentity.h"
#include "core/files/TreeFileSave.h"
#include "core/outline/Outline.h"
#include "core/text/Errors.h"

namespace {

namespace fs = std::filesystem;

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/parvelin-backup-XXXXXX";
        dir_ = ::mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Every name in the directory, to see that no temporary file is left behind.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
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
    for (const auto& c : cases) EXPECT_EQ(backupFileName(c.name), c.backup) << c.name;
}

TEST_F(BackupTest, CopyFileExactCopiesBytesAndRefusesTheSameFile) {
    const std::string src = path("a.tre"), dst = path("a.BAK");
    const std::string bytes("one\r\n\0\xff\x1a tail", 13);
    write(src, bytes);
    write(dst, "old backup, longer than the new one");
    EXPECT_TRUE(copyFileExact(src, dst));
    EXPECT_EQ(read(dst), bytes);

    EXPECT_FALSE(copyFileExact(src, src));
    // Another name of the same file counts as the same file.
    ASSERT_EQ(::link(src.c_str(), path("b.tre").c_str()), 0);
    EXPECT_FALSE(copyFileExact(src, path("b.tre")));
    EXPECT_EQ(read(src), bytes);

    try {
        copyFileExact(path("missing.tre"), dst);
        FAIL();
    } catch (const FileOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + path("missing.tre"));
    }
    try {
        copyFileExact(src, path("no/such.BAK"));
        FAIL();
    } catch (const FileCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path("no/such.BAK"));
    }
    EXPECT_EQ(names(), (V{"a.BAK", "a.tre", "b.tre"}));
}

TEST_F(BackupTest, SaveKeepsThePreviousVersionAsBackup) {
    Outline doc;
    doc.add(0, "first");
    const std::string file = path("n.tre");
    ASSERT_TRUE(saveTreeFile(doc, file, BackupBy::Link));
    EXPECT_EQ(names(), (V{"n.tre"}));  // a new file has no backup
    doc.add(1, "second");
    ASSERT_TRUE(saveTreeFile(doc, file, BackupBy::Link));
    EXPECT_EQ(read(file), "first\r\nsecond\r\n");
    EXPECT_EQ(read(path("n.BAK")), "first\r\n");
    doc.add(1, "third");
    ASSERT_TRUE(saveTreeFile(doc, file, BackupBy::Copy));
    EXPECT_EQ(read(path("n.BAK")), "first\r\nsecond\r\n");
    EXPECT_EQ(names(), (V{"n.BAK", "n.tre"}));
}

TEST_F(BackupTest, AFileThatIsItsOwnBackup) {
    Outline doc;
    doc.add(0, "new");
    const std::string file = path("X.BAK");
    write(file, "old\r\n");
    // Save writes it in place, never deleting it first.
    EXPECT_TRUE(saveTreeFile(doc, file, BackupBy::Link));
    EXPECT_EQ(read(file), "new\r\n");
    // Save As reports that no backup can be made, and writes nothing.
    doc.add(1, "newer");
    EXPECT_FALSE(saveTreeFile(doc, file, BackupBy::Copy));
    EXPECT_EQ(read(file), "new\r\n");
    EXPECT_EQ(names(), (V{"X.BAK"}));
}

TEST_F(BackupTest, SavingKeepsSymbolicLinksAndPermissions) {
    fs::create_directory(dir_ / "real");
    const std::string real = path("real/n.tre");
    write(real, "old\r\n");
    ::chmod(real.c_str(), 0640);
    fs::create_symlink(real, dir_ / "link.tre");
    Outline doc;
    doc.add(0, "new");
    ASSERT_TRUE(saveTreeFile(doc, path("link.tre"), BackupBy::Link));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.tre"));
    EXPECT_EQ(read(real), "new\r\n");
    EXPECT_EQ(read(path("link.BAK")), "old\r\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

namespace {

// What the child process that saves is told: the step at which it dies, and which faults
// force the other ways of saving.
SaveStep g_killAt;
bool g_noNameless, g_noNamed, g_noLink, g_noSwap;

int killingHook(SaveStep step) {
    if (step == g_killAt) ::_exit(9);
    if (step == SaveStep::CreateNameless && g_noNameless) return EOPNOTSUPP;
    if (step == SaveStep::CreateNamed && g_noNamed) return ENOSPC;
    if (step == SaveStep::BackupLink && g_noLink) return EPERM;
    if (step == SaveStep::InPlaceSwap && g_noSwap) return EXDEV;
    return 0;
}

pid_t deadPid() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

}  // namespace

// A save killed at each of its steps, for each way of saving: the file holds its old or its
// new contents, the backup is whole and holds the old contents once the new are in place, and
// the next save leaves nothing else in the folder.
TEST_F(BackupTest, ASaveKilledAtAnyStepLeavesTheFileAndItsBackupWhole) {
    const struct {
        const char* name;
        BackupBy by;
        bool noNameless, noNamed, noLink, noSwap;
    } modes[] = {
        {"save", BackupBy::Link, false, false, false, false},
        {"save, no nameless files", BackupBy::Link, true, false, false, false},
        {"save, no hard links", BackupBy::Link, false, false, true, false},
        {"save as", BackupBy::Copy, false, false, false, false},
        {"save in place", BackupBy::Link, true, true, false, false},
        {"save in place, names cannot trade", BackupBy::Link, true, true, false, true},
    };
    const SaveStep steps[] = {
        SaveStep::CreateNameless, SaveStep::CreateNamed,  SaveStep::ContentsWritten,
        SaveStep::ContentsNamed,  SaveStep::BackupLink,   SaveStep::BackupNamed,
        SaveStep::BackupInPlace,  SaveStep::Replaced,     SaveStep::InPlaceSwap,
        SaveStep::InPlaceBackup,  SaveStep::InPlaceWrite,
    };
    const std::string file = path("n.tre"), bak = path("n.BAK");
    const std::string older = "older\r\n", old = "old\r\n", fresh = "new\r\n";
    Outline doc;
    doc.add(0, "new");
    bool sawLeftover = false;
    for (const auto& m : modes) {
        for (const SaveStep step : steps) {
            SCOPED_TRACE(std::string(m.name) + ", killed at step " +
                         std::to_string(static_cast<int>(step)));
            fs::remove_all(dir_);
            fs::create_directory(dir_);
            write(file, old);
            write(bak, older);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                g_killAt = step;
                g_noNameless = m.noNameless, g_noNamed = m.noNamed, g_noLink = m.noLink;
                g_noSwap = m.noSwap;
                setSaveFaultHook(killingHook);
                try {
                    ::_exit(saveTreeFile(doc, file, m.by) ? 0 : 1);
                } catch (...) {
                    ::_exit(2);
                }
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            const int code = WEXITSTATUS(status);
            ASSERT_TRUE(code == 0 || code == 9) << code;
            const std::string nowFile = read(file), nowBak = read(bak);
            EXPECT_TRUE(nowFile == old || nowFile == fresh) << nowFile;
            // Without a temporary file the backup's file holds the new contents for a moment
            // before it trades names with the file.
            const bool swapping = m.noNamed && nowFile == old && nowBak == fresh;
            EXPECT_TRUE(nowBak == older || nowBak == old || swapping) << nowBak;
            if (nowFile == fresh) {
                EXPECT_EQ(nowBak, old);
            }
            if (code == 0) {
                EXPECT_EQ(nowFile, fresh);
            }
            sawLeftover = sawLeftover || names().size() > 2;

            // The next save clears what the killed one left.
            Outline next;
            next.add(0, "next");
            ASSERT_TRUE(saveTreeFile(next, file, BackupBy::Link));
            EXPECT_EQ(read(file), "next\r\n");
            EXPECT_EQ(read(bak), nowFile);
            EXPECT_EQ(names(), (V{"n.BAK", "n.tre"}));
        }
    }
    EXPECT_TRUE(sawLeftover) << "no kill left a hidden file for the next save to clear";
}

// Only the leftovers of killed saves of the same file go: not another file's, not a running
// writer's (its pid is alive, or it holds the file's lock), not what older versions left.
TEST_F(BackupTest, ASaveRemovesOnlyTheLeftoversOfKilledSavesOfTheSameFile) {
    const std::string mine = leftoverPrefix(path("n.tre"));
    const std::string dead = std::to_string(deadPid());
    const std::string alive = std::to_string(::getpid());
    write(path(mine + dead + "-a1"), "killed\r\n");
    write(path(mine + alive + "-a2"), "running\r\n");
    write(path(mine + dead + "-a3"), "locked\r\n");
    write(path(leftoverPrefix("other.tre") + dead + "-a4"), "other file\r\n");
    write(path(".parvelin-save-Ab12Cd"), "from an older version\r\n");
    const int locked = ::open(path(mine + dead + "-a3").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);
    Outline doc;
    doc.add(0, "new");
    ASSERT_TRUE(saveTreeFile(doc, path("n.tre"), BackupBy::Link));
    ::close(locked);
    auto left = names();
    EXPECT_EQ(std::count(left.begin(), left.end(), mine + dead + "-a1"), 0);
    EXPECT_EQ(left.size(), 5u);  // the four kept, and the file
}

// Where no temporary file can be made beside the file (no free inode), Save writes the
// backup as a byte copy, flushed, and then the file in place; without room for the backup
// it refuses, leaving the file as it was.
TEST_F(BackupTest, WithoutRoomForATemporaryFileTheBackupIsACopy) {
    if (::geteuid() != 0 || ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "nr_inodes=8") != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    struct Unmount {
        std::string dir;
        ~Unmount() { ::umount2(dir.c_str(), MNT_DETACH); }
    } unmount{dir_.string()};
    const auto fill = [this] {
        for (int i = 0; write(path("fill" + std::to_string(i)), ""),
                 fs::exists(path("fill" + std::to_string(i)));
             ++i) {
        }
    };
    write(path("n.tre"), "old\r\n");
    write(path("n.BAK"), "older\r\n");
    fill();
    Outline doc;
    doc.add(0, "new");
    for (const BackupBy by : {BackupBy::Link, BackupBy::Copy}) {
        ASSERT_TRUE(saveTreeFile(doc, path("n.tre"), by));
        EXPECT_EQ(read(path("n.tre")), "new\r\n");
        EXPECT_EQ(read(path("n.BAK")), by == BackupBy::Link ? "old\r\n" : "new\r\n");
        EXPECT_FALSE(sameFile(path("n.tre"), path("n.BAK")));
    }
    fs::remove(path("n.BAK"));
    fill();
    doc.add(1, "newer");
    EXPECT_FALSE(saveTreeFile(doc, path("n.tre"), BackupBy::Link));
    EXPECT_EQ(read(path("n.tre")), "new\r\n");
    EXPECT_FALSE(fs::exists(path("n.BAK")));
}

namespace {

// A small file system mounted on dir for a test, to run out of room or of inodes. Mounting
// needs root; mounted() tells whether it worked.
class TinyDisk {
public:
    TinyDisk(const fs::path& dir, const char* options) : dir_(dir) {
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options) == 0;
    }
    ~TinyDisk() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Takes every free inode with empty files.
    void useAllInodes() const {
        for (int i = 0;; ++i) {
            const fs::path name = dir_ / ("inode" + std::to_string(i));
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (fd < 0) break;
            ::close(fd);
        }
    }
    // Fills the disk up to leave bytes free.
    void leaveFree(std::size_t bytes) const {
        struct statvfs fs {};
        ::statvfs(dir_.c_str(), &fs);
        const auto free = static_cast<std::size_t>(fs.f_bavail) * fs.f_frsize;
        if (free > bytes)
            std::ofstream(dir_ / "filler", std::ios::binary) << std::string(free - bytes, 'x');
    }

private:
    fs::path dir_;
    bool mounted_ = false;
};

// An outline of items top-level items, each holding text.
std::unique_ptr<Outline> outlineOf(int items, const std::string& text) {
    auto doc = std::make_unique<Outline>();
    doc->beginUpdate();
    for (int i = 0; i < items; ++i) doc->add(0, text);
    doc->endUpdate();
    return doc;
}

// The faults that make a save take the in-place way (no temporary file), or copy its backup.
bool g_forceInPlace = false, g_forceCopy = false;
int forcingHook(SaveStep step) {
    if (g_forceInPlace && (step == SaveStep::CreateNameless || step == SaveStep::CreateNamed))
        return ENOSPC;
    if (g_forceCopy && step == SaveStep::BackupLink) return EPERM;
    return 0;
}
struct ForcedWay {
    ForcedWay(bool inPlace, bool copy) {
        g_forceInPlace = inPlace, g_forceCopy = copy;
        setSaveFaultHook(forcingHook);
    }
    ~ForcedWay() { setSaveFaultHook(nullptr); }
};

}  // namespace

// No free inode and too little room for the backup copy: the save is refused before the old
// backup changes, and the file and the backup stay byte for byte as they were.
TEST_F(BackupTest, ARefusedInPlaceSaveKeepsTheOldBackup) {
    TinyDisk disk(dir_, "size=256k,nr_inodes=64");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    const std::string old = [] {
        std::string s;
        for (int i = 0; i < 20000; ++i) s += "item\r\n";
        return s;
    }();
    write(path("n.tre"), old);
    write(path("n.BAK"), "older\r\n");
    disk.leaveFree(20 * 1024);
    disk.useAllInodes();
    const auto doc = outlineOf(20000, "new");
    bool saved = true;
    try {
        saved = saveTreeFile(*doc, path("n.tre"), BackupBy::Link);
    } catch (const SaveError&) {
        saved = false;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(read(path("n.tre")), old);
    EXPECT_EQ(read(path("n.BAK")), "older\r\n");
}

// With no free inode and the backup name a symbolic link, the save never writes the file the
// link points to: it is refused.
TEST_F(BackupTest, TheInPlaceSaveNeverWritesThroughALinkedBackup) {
    char outside[] = "/tmp/parvelin-outside-XXXXXX";
    ASSERT_NE(::mkdtemp(outside), nullptr);
    struct Remove {
        std::string dir;
        ~Remove() { fs::remove_all(dir); }
    } remove{outside};
    const std::string precious = std::string(outside) + "/precious";
    write(precious, "precious\r\n");
    TinyDisk disk(dir_, "nr_inodes=16");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    write(path("n.tre"), "old\r\n");
    fs::create_symlink(precious, path("n.BAK"));
    disk.useAllInodes();
    for (const BackupBy by : {BackupBy::Link, BackupBy::Copy}) {
        EXPECT_FALSE(saveTreeFile(*outlineOf(1, "new"), path("n.tre"), by));
        EXPECT_EQ(read(precious), "precious\r\n");
        EXPECT_EQ(read(path("n.tre")), "old\r\n");
        EXPECT_TRUE(fs::is_symlink(path("n.BAK")));
    }
}

namespace {
const struct {
    const char* name;
    BackupBy by;
    bool inPlace, copy;
} kWays[] = {
    {"save", BackupBy::Link, false, false},
    {"save as", BackupBy::Copy, false, false},
    {"save, no hard links", BackupBy::Link, false, true},
    {"save in place", BackupBy::Link, true, false},
};
}  // namespace

// Every way of saving: the new file keeps the document's permissions, and the backup is never
// more readable than the document, whatever an older backup allowed.
TEST_F(BackupTest, ABackupIsNeverMoreReadableThanItsDocument) {
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.name);
        write(path("n.tre"), "old\r\n");
        write(path("n.BAK"), "older\r\n");
        ::chmod(path("n.tre").c_str(), 0600);
        ::chmod(path("n.BAK").c_str(), 0644);
        {
            ForcedWay forced(way.inPlace, way.copy);
            ASSERT_TRUE(saveTreeFile(*outlineOf(1, "new"), path("n.tre"), way.by));
        }
        EXPECT_EQ(read(path("n.tre")), "new\r\n");
        EXPECT_EQ(read(path("n.BAK")), "old\r\n");
        EXPECT_EQ(fs::status(path("n.tre")).permissions(), fs::perms(0600));
        EXPECT_EQ(fs::status(path("n.BAK")).permissions() & fs::perms(0177), fs::perms::none);
        EXPECT_EQ(names(), (V{"n.BAK", "n.tre"}));
    }
}

// Saved by root, another user's document stays that user's, and so does its backup.
TEST_F(BackupTest, ADocumentOfAnotherUserStaysThatUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root";
    const uid_t other = 65534;
    const gid_t group = 65534;
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.name);
        write(path("n.tre"), "old\r\n");
        write(path("n.BAK"), "older\r\n");
        ASSERT_EQ(::chown(path("n.tre").c_str(), other, group), 0);
        ::chmod(path("n.tre").c_str(), 0640);
        {
            ForcedWay forced(way.inPlace, way.copy);
            ASSERT_TRUE(saveTreeFile(*outlineOf(1, "new"), path("n.tre"), way.by));
        }
        EXPECT_EQ(read(path("n.tre")), "new\r\n");
        for (const char* name : {"n.tre", "n.BAK"}) {
            struct stat st {};
            ASSERT_EQ(::stat(path(name).c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, other) << name;
            EXPECT_EQ(st.st_gid, group) << name;
            EXPECT_EQ(st.st_mode & 07777, 0640u) << name;
        }
    }
}

namespace {
int g_failWith = 0;
SaveStep g_failAt;
int failingHook(SaveStep step) {
    if (g_forceInPlace && (step == SaveStep::CreateNameless || step == SaveStep::CreateNamed))
        return ENOSPC;
    if (g_forceInPlace && step == SaveStep::InPlaceSwap) return EXDEV;  // to write in place
    return step == g_failAt ? g_failWith : 0;
}
}  // namespace

// A save that fails names the file and the system's reason, and leaves the file and its
// backup as they were.
TEST_F(BackupTest, AFailedSaveNamesTheFileAndTheReason) {
    const struct {
        const char* name;
        BackupBy by;
        bool inPlace;
        SaveStep step;
        int error;
        const char* file;  // the file the message names
    } cases[] = {
        {"save onto a full disk", BackupBy::Link, false, SaveStep::ContentsWritten, ENOSPC,
         "n.tre"},
        {"save as onto a full disk", BackupBy::Copy, false, SaveStep::ContentsWritten, ENOSPC,
         "n.tre"},
        {"naming the new contents", BackupBy::Link, false, SaveStep::ContentsNamed, EDQUOT,
         "n.tre"},
        {"writing in place", BackupBy::Link, true, SaveStep::InPlaceWrite, EIO, "n.tre"},
        {"a folder in the file's place", BackupBy::Link, false, SaveStep::Replaced, 0, "dir.tre"},
        {"a folder in the file's place, save as", BackupBy::Copy, false, SaveStep::Replaced, 0,
         "dir.tre"},
        {"a missing folder", BackupBy::Link, false, SaveStep::Replaced, 0, "no/such.tre"},
    };
    fs::create_directory(dir_ / "dir.tre");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(path("n.tre"), "old\r\n");
        write(path("n.BAK"), "older\r\n");
        g_forceInPlace = c.inPlace, g_failAt = c.step, g_failWith = c.error;
        setSaveFaultHook(failingHook);
        std::string message;
        try {
            saveTreeFile(*outlineOf(1, "new"), path(c.file), c.by);
        } catch (const SaveError& e) {
            message = e.what();
        }
        setSaveFaultHook(nullptr);
        const int reason = c.error != 0                       ? c.error
                           : std::string(c.file) == "dir.tre" ? EISDIR
                                                              : ENOENT;
        EXPECT_EQ(message, "Cannot save " + path(c.file) + ": " + std::strerror(reason));
        EXPECT_EQ(read(path("n.tre")), "old\r\n");
        // Writing in place fails after its backup copy is complete.
        EXPECT_EQ(read(path("n.BAK")), c.inPlace ? "old\r\n" : "older\r\n");
        EXPECT_EQ(names(), (V{"dir.tre", "n.BAK", "n.tre"}));
    }
}
