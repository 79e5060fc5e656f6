// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/files/AtomicFile.h"
#include "core/files/FileIdentity.h"
#include "core/outline/OutlineSnapshot.h"
#include "core/recovery/DocumentRecovery.h"
#include "core/recovery/RecoverySchedule.h"
#include "core/recovery/RecoveryStore.h"
#include "core/settings/StateFolder.h"
#include "support/OutlineLines.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_lines::build;
using testing_lines::lines;

namespace {

using TimePoint = RecoverySchedule::TimePoint;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A timer and a problem display for tests: the test fires the timer itself, on a clock it
// moves by hand.
struct FakeHost : RecoveryHost {
    std::vector<std::chrono::milliseconds> timers;
    std::vector<std::string> problems;
    void startRecoveryTimer(std::chrono::milliseconds delay) override { timers.push_back(delay); }
    void showRecoveryProblem(const Message& message) override {
        problems.push_back(message.text());
    }
};

// A document with its recovery, on a clock of the test's.
struct Session {
    explicit Session(RecoveryStore& store)
        : recovery(doc, store, host, RecoveryTiming{}, [this] { return now; }) {}
    // Lets the quiet time pass, fires the timer and waits for the copy to be on disk.
    void copyNow() {
        now += 10s;
        recovery.onTimer();
        recovery.waitIdle();
        now += 1s;
        recovery.onTimer();  // collects the result
    }
    Document doc;
    FakeHost host;
    TimePoint now{};
    DocumentRecovery recovery;
};

class RecoveryTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "parvelin-recovery-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        dir_ = base_ / "parvelin" / "recovery";
    }
    void TearDown() override {
        setSaveFaultHook(nullptr);
        fs::remove_all(base_);
    }

    // Leaves a copy of lines in dir_ as an instance that has ended abruptly would.
    std::string leaveCopy(const std::vector<std::string>& lines, const std::string& original) {
        RecoveryStore store(dir_.string());
        auto session = std::make_unique<Session>(store);
        build(session->doc.outline(), lines);
        session->doc.setFileName(original);
        session->doc.markUnsaved();
        session->doc.outline().node(1).setText(lines.front());  // a change
        session->copyNow();
        EXPECT_TRUE(fs::exists(session->recovery.copyPath()));
        const std::string id = store.instance();
        session.reset();  // no discard: the copy stays
        return id;
    }

    fs::path base_;
    fs::path dir_;
};

}  // namespace

TEST(RecoverySchedule, CopiesAfterAPauseAndEveryIntervalWhileChangesGoOn) {
    const TimePoint t0{};
    RecoverySchedule s(RecoveryTiming{2000ms, 5000ms});
    EXPECT_FALSE(s.pending());
    s.noteChange(t0);
    EXPECT_EQ(s.dueAt(), t0 + 2s);  // the pause after a single change
    s.noteChange(t0 + 1s);
    s.noteChange(t0 + 2500ms);
    EXPECT_EQ(s.dueAt(), t0 + 4500ms);
    s.noteChange(t0 + 4s);
    EXPECT_EQ(s.dueAt(), t0 + 5s);  // changes without a pause: the interval from the first
    EXPECT_FALSE(s.due(t0 + 4999ms));
    EXPECT_TRUE(s.due(t0 + 5s));
    s.started(t0 + 5s);
    EXPECT_FALSE(s.pending());
    s.noteChange(t0 + 5100ms);
    EXPECT_EQ(s.dueAt(), t0 + 10s);  // never closer than the interval to the last copy
    s.started(t0 + 10s);
    s.noteChange(t0 + 30s);
    EXPECT_EQ(s.dueAt(), t0 + 32s);  // long after: the pause again
    s.clear();
    EXPECT_FALSE(s.due(t0 + 60s));
}

TEST_F(RecoveryTest, CopyIsWrittenListedLoadedAndDiscarded) {
    const std::vector<std::string> written = {"Plan", "\tWeek \xC3\xA9t\xC3\xA9", "\t\tDay",
                                              "Notes"};
    const std::string id = leaveCopy(written, "/home/u/plan.tre");

    RecoveryStore next(dir_.string());
    RecoveryListing listing = next.findOrphans();
    EXPECT_TRUE(listing.problems.empty());
    ASSERT_EQ(listing.copies.size(), 1u);
    const RecoveryCopy& copy = listing.copies[0];
    EXPECT_EQ(copy.originalPath, "/home/u/plan.tre");
    EXPECT_EQ(copy.instance, id);
    EXPECT_LT(std::chrono::system_clock::now() - copy.time, 1min);
    // A tree file a user could open by hand.
    EXPECT_EQ(readAll(copy.path), "Plan\r\n\tWeek \xC3\xA9t\xC3\xA9\r\n\t\tDay\r\nNotes\r\n");
    Outline loaded;
    RecoveryStore::load(copy, loaded);
    EXPECT_EQ(lines(loaded), written);

    next.discard(copy);
    EXPECT_EQ(names(dir_), std::vector<std::string>{next.instance() + ".lock"});
    EXPECT_TRUE(next.findOrphans().copies.empty());
}

TEST_F(RecoveryTest, SavingDiscardingAndANormalEndRemoveTheCopy) {
    {
        RecoveryStore store(dir_.string());
        Session s(store);
        build(s.doc.outline(), {"A"});
        s.doc.outline().add(1, "B");
        EXPECT_EQ(s.host.timers, std::vector<std::chrono::milliseconds>{2000ms});
        s.doc.outline().add(1, "C");  // the timer set already fires early enough
        EXPECT_EQ(s.host.timers.size(), 1u);
        s.copyNow();
        ASSERT_TRUE(fs::exists(s.recovery.copyPath()));
        s.doc.markSaved();
        s.recovery.waitIdle();
        EXPECT_FALSE(fs::exists(s.recovery.copyPath()));

        s.doc.outline().add(1, "D");
        s.copyNow();
        ASSERT_TRUE(fs::exists(s.recovery.copyPath()));
        s.recovery.discard();  // closing without saving
        s.recovery.waitIdle();
        EXPECT_FALSE(fs::exists(s.recovery.copyPath()));
    }
    EXPECT_EQ(names(dir_), std::vector<std::string>{});  // the lock file went with the store
}

// The modified state follows the undo history: a copy exists exactly while the document is
// away from its saved state, also when an undo or redo takes it there or back.
TEST_F(RecoveryTest, UndoAndRedoKeepTheCopyWithTheModifiedState) {
    RecoveryStore store(dir_.string());
    Session s(store);
    build(s.doc.outline(), {"A"});
    s.doc.clearHistory();
    s.doc.markSaved();
    s.doc.outline().add(1, "B");
    s.copyNow();
    EXPECT_EQ(readAll(s.recovery.copyPath()), "A\r\nB\r\n");
    s.doc.undo();  // back to the saved state
    s.copyNow();
    EXPECT_FALSE(fs::exists(s.recovery.copyPath()));
    s.doc.redo();  // away from it again
    s.copyNow();
    EXPECT_EQ(readAll(s.recovery.copyPath()), "A\r\nB\r\n");
    s.doc.markSaved();
    s.doc.undo();  // before the save: unsaved too
    s.copyNow();
    EXPECT_EQ(readAll(s.recovery.copyPath()), "A\r\n");
}

TEST_F(RecoveryTest, RunningInstancesNeverTakeEachOthersCopies) {
    RecoveryStore first(dir_.string());
    Session s(first);
    build(s.doc.outline(), {"mine"});
    s.doc.outline().add(1, "more");
    s.copyNow();

    RecoveryStore second(dir_.string());
    EXPECT_TRUE(second.findOrphans().copies.empty());  // first still runs

    // A dead instance's copy goes to the first instance that lists it, not to both.
    leaveCopy({"lost"}, "");
    RecoveryStore third(dir_.string());
    ASSERT_EQ(second.findOrphans().copies.size(), 1u);
    EXPECT_TRUE(third.findOrphans().copies.empty());
    second.releaseOrphans();  // Later: it is offered at the next start
    EXPECT_EQ(third.findOrphans().copies.size(), 1u);
    EXPECT_TRUE(fs::exists(s.recovery.copyPath()));
}

TEST_F(RecoveryTest, CopiesAreListedNewestFirst) {
    const std::string a = leaveCopy({"a"}, "/a.tre");
    const std::string b = leaveCopy({"b"}, "");
    const std::string c = leaveCopy({"c"}, "/c.tre");
    // Modification times: b newest, then a, then c.
    auto setTime = [&](const std::string& id, long seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ / (id + "-1.tre")).c_str(), times, 0), 0);
    };
    setTime(a, 2000000000);
    setTime(b, 2000000100);
    setTime(c, 1000000000);
    RecoveryStore next(dir_.string());
    const RecoveryListing listing = next.findOrphans();
    ASSERT_EQ(listing.copies.size(), 3u);
    EXPECT_EQ(listing.copies[0].instance, b);
    EXPECT_EQ(listing.copies[0].originalPath, "");  // untitled
    EXPECT_EQ(listing.copies[1].instance, a);
    EXPECT_EQ(listing.copies[2].instance, c);
    EXPECT_EQ(std::chrono::system_clock::to_time_t(listing.copies[0].time), 2000000100);
}

TEST_F(RecoveryTest, DamagedCopiesAreReportedAndLeftWhereTheyAre) {
    fs::create_directories(dir_);
    // A dead instance (its lock file is free) left a tree that skips a level, and a copy
    // whose description is not one.
    std::ofstream(dir_ / "7-deadbeef.lock");
    std::ofstream(dir_ / "7-deadbeef-1.tre", std::ios::binary) << "A\r\n\t\t\tB\r\n";
    std::ofstream(dir_ / "7-deadbeef-2.tre", std::ios::binary) << "A\r\n";
    std::ofstream(dir_ / "7-deadbeef-2.info", std::ios::binary) << "something else\n";
    std::ofstream(dir_ / "notes.lock");  // not an instance's: left alone
    ASSERT_EQ(::mkfifo((dir_ / "7-deadbeef-3.tre").c_str(), 0600), 0);  // nothing to wait for
    const auto before = names(dir_);

    RecoveryStore next(dir_.string());
    const RecoveryListing listing = next.findOrphans();
    EXPECT_TRUE(listing.copies.empty());
    ASSERT_EQ(listing.problems.size(), 3u);
    EXPECT_NE(
        listing.problems[0].text().find("7-deadbeef-1.tre cannot be read (Line 2: indented more "
                                        "than one level below the line before)"),
        std::string::npos)
        << listing.problems[0].text();
    EXPECT_NE(listing.problems[1].text().find("7-deadbeef-2.info is damaged"), std::string::npos)
        << listing.problems[1].text();
    EXPECT_NE(
        listing.problems[2].text().find("7-deadbeef-3.tre cannot be read (not a regular file)"),
        std::string::npos)
        << listing.problems[2].text();
    next.releaseOrphans();
    auto after = names(dir_);
    std::erase(after, next.instance() + ".lock");
    EXPECT_EQ(after, before);

    // Loading one that went bad after listing leaves the outline as it was.
    Outline outline;
    build(outline, {"kept"});
    EXPECT_THROW(RecoveryStore::load(
                     RecoveryCopy{(dir_ / "7-deadbeef-1.tre").string(), "", {}, "", {}}, outline),
                 RecoveryError);
    EXPECT_EQ(lines(outline), std::vector<std::string>{"kept"});
}

TEST_F(RecoveryTest, RestoreAdoptsTheCopyUntilTheDocumentIsSaved) {
    leaveCopy({"Plan", "\tStep"}, "/home/u/plan.tre");
    RecoveryStore next(dir_.string());
    Session s(next);
    build(s.doc.outline(), {"sample"});
    s.doc.markSaved();
    const RecoveryListing listing = next.findOrphans();
    ASSERT_EQ(listing.copies.size(), 1u);
    s.recovery.restore(listing.copies[0]);
    EXPECT_EQ(lines(s.doc.outline()), (std::vector<std::string>{"Plan", "\tStep"}));
    EXPECT_EQ(s.doc.fileName(), "/home/u/plan.tre");
    EXPECT_TRUE(s.doc.modified());
    // The copy is this instance's now: a crash still finds it, the dead instance's files are
    // gone, and saving removes it.
    EXPECT_EQ(names(dir_),
              (std::vector<std::string>{next.instance() + "-1.info", next.instance() + "-1.tre",
                                        next.instance() + ".lock"}));
    EXPECT_EQ(readAll(s.recovery.copyPath()), "Plan\r\n\tStep\r\n");
    {
        RecoveryStore other(dir_.string());
        EXPECT_TRUE(other.findOrphans().copies.empty());
    }
    s.doc.markSaved();
    s.recovery.waitIdle();
    EXPECT_FALSE(fs::exists(s.recovery.copyPath()));
}

TEST_F(RecoveryTest, AFolderThatCannotBeMadeIsReportedOnceAndRetried) {
    // The folder's place is taken by a file.
    fs::create_directories(dir_.parent_path());
    std::ofstream(dir_) << "in the way";
    RecoveryStore store(dir_.string());
    const RecoveryListing listing = store.findOrphans();
    ASSERT_EQ(listing.problems.size(), 1u);
    EXPECT_NE(listing.problems[0].text().find("Recovery copies cannot be kept in " + dir_.string() +
                                              " (Not a directory)"),
              std::string::npos)
        << listing.problems[0].text();

    Session s(store);
    build(s.doc.outline(), {"A"});
    s.doc.outline().add(1, "B");
    s.copyNow();
    s.doc.outline().add(1, "C");
    s.copyNow();
    EXPECT_TRUE(s.host.problems.empty());  // the same problem, already shown
    EXPECT_TRUE(s.doc.modified());

    // It works again once the folder can be made; a later fault is a new problem.
    fs::remove(dir_);
    s.copyNow();
    EXPECT_EQ(readAll(s.recovery.copyPath()), "A\r\nB\r\nC\r\n");
    setSaveFaultHook([](SaveStep step) {
        return step == SaveStep::CreateNameless || step == SaveStep::CreateNamed ? EROFS : 0;
    });
    s.doc.outline().add(1, "D");
    s.copyNow();
    ASSERT_EQ(s.host.problems.size(), 1u);
    EXPECT_NE(s.host.problems[0].find("(Read-only file system)"), std::string::npos)
        << s.host.problems[0];
    EXPECT_EQ(readAll(s.recovery.copyPath()), "A\r\nB\r\nC\r\n");
    // Retried while the changes are unsaved, without a second message.
    s.copyNow();
    EXPECT_EQ(s.host.problems.size(), 1u);
    setSaveFaultHook(nullptr);
    s.copyNow();
    EXPECT_EQ(readAll(s.recovery.copyPath()), "A\r\nB\r\nC\r\nD\r\n");
}

TEST_F(RecoveryTest, AFullDiskKeepsThePreviousCopyAndLeavesNoPartialOne) {
    fs::create_directories(dir_);
    if (::geteuid() != 0 || ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    struct Unmount {
        std::string dir;
        ~Unmount() { ::umount2(dir.c_str(), MNT_DETACH); }
    } unmount{dir_.string()};

    RecoveryStore store(dir_.string());
    Session s(store);
    build(s.doc.outline(), {"small"});
    s.doc.outline().add(1, "change");
    s.copyNow();
    const std::string good = readAll(s.recovery.copyPath());
    ASSERT_EQ(good, "small\r\nchange\r\n");
    const auto files = names(dir_);

    const std::string text(200, 'x');
    s.doc.outline().beginUpdate();
    for (int i = 0; i < 1000; ++i) s.doc.outline().add(1, text);  // 200 kB: more than fits
    s.doc.outline().endUpdate();
    s.copyNow();
    ASSERT_EQ(s.host.problems.size(), 1u);
    EXPECT_NE(s.host.problems[0].find("No space left on device"), std::string::npos)
        << s.host.problems[0];
    EXPECT_EQ(readAll(s.recovery.copyPath()), good);
    EXPECT_EQ(names(dir_), files);
    EXPECT_EQ(s.doc.outline().itemCount(), 1002);

    s.doc.outline().clear();
    s.doc.outline().appendLoaded(1, "fits again");
    s.doc.outline().endLoad();
    s.copyNow();
    EXPECT_EQ(readAll(s.recovery.copyPath()), "fits again\r\n");
}

// A process that keeps a copy ends abruptly: killed after the copy was written, or killed
// part way through writing a newer one. The next start lists the copy, and it loads as the
// outline the process had when the last complete copy was taken.
TEST_F(RecoveryTest, ACopySurvivesAnAbruptEnd) {
    enum class End { KilledAfterCopy, ExitedMidWrite };
    for (const End end : {End::KilledAfterCopy, End::ExitedMidWrite}) {
        const fs::path runDir = dir_ / std::to_string(static_cast<int>(end));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RecoveryStore store(runDir.string());
            Session s(store);
            build(s.doc.outline(), {"One", "\tTwo"});
            s.doc.setFileName("/work/notes.tre");
            s.doc.outline().addChild(2, "Three");
            s.doc.outline().node(1).setText("Uno");
            s.copyNow();
            if (end == End::ExitedMidWrite) {
                setSaveFaultHook([](SaveStep step) {
                    if (step == SaveStep::ContentsWritten) ::_exit(0);
                    return 0;
                });
                s.doc.outline().deleteItem(2);
                s.copyNow();
            }
            ::raise(SIGKILL);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0) << status;

        RecoveryStore next(runDir.string());
        const RecoveryListing listing = next.findOrphans();
        ASSERT_EQ(listing.copies.size(), 1u);
        EXPECT_EQ(listing.copies[0].originalPath, "/work/notes.tre");
        Outline loaded;
        RecoveryStore::load(listing.copies[0], loaded);
        EXPECT_EQ(lines(loaded), (std::vector<std::string>{"Uno", "\tTwo", "\t\tThree"}));
    }
}

// Where files cannot be made nameless, a copy and its description are written under hidden
// names first. An instance killed while writing its first description or its first copy leaves
// such a part written file, with no copy of its own beside it; the next start clears it away.
TEST_F(RecoveryTest, PartWrittenFilesOfAKilledInstanceAreClearedAtTheNextStart) {
    static int writesBeforeEnd;
    for (const int writes : {1, 2}) {  // ended in the description's write, in the copy's
        SCOPED_TRACE(writes == 1 ? "description" : "copy");
        fs::remove_all(dir_);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            writesBeforeEnd = writes;
            setSaveFaultHook([](SaveStep step) {
                if (step == SaveStep::CreateNameless) return EOPNOTSUPP;
                if (step == SaveStep::ContentsWritten && --writesBeforeEnd == 0) ::_exit(0);
                return 0;
            });
            RecoveryStore store(dir_.string());
            Session s(store);
            build(s.doc.outline(), {"Mine"});
            s.doc.setFileName("/work/notes.tre");
            s.doc.outline().add(1, "changed");
            s.copyNow();
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const auto hidden = [this] {
            const auto all = names(dir_);
            return std::count_if(all.begin(), all.end(), [](const std::string& n) {
                return n.rfind(".parvelin-save-", 0) == 0;
            });
        };
        ASSERT_EQ(hidden(), 1);

        RecoveryStore next(dir_.string());
        EXPECT_TRUE(next.findOrphans().copies.empty());
        EXPECT_EQ(hidden(), 0);
    }
}

TEST(RecoveryStore, DefaultFolderIsInTheStateHome) {
    const char* oldState = std::getenv("XDG_STATE_HOME");
    const std::string saved = oldState ? oldState : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", "/home/u", 1);
    struct Case {
        const char* state;  // nullptr: unset
        const char* expected;
    } cases[] = {
        {"/var/state", "/var/state/parvelin/recovery"},
        {"/var/state/", "/var/state/parvelin/recovery"},
        {nullptr, "/home/u/.local/state/parvelin/recovery"},
        {"relative/state", "/home/u/.local/state/parvelin/recovery"},  // must be absolute
    };
    for (const Case& c : cases) {
        if (c.state)
            ::setenv("XDG_STATE_HOME", c.state, 1);
        else
            ::unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(RecoveryStore::defaultDirectory(), c.expected) << (c.state ? c.state : "unset");
    }
    if (oldState)
        ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

namespace {

constexpr uid_t kOtherUser = 65534;

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

}  // namespace

// Copies hold the user's work: whatever the umask, the document's mode and the folder found,
// the folders are 0700 and the copy and its description 0600.
TEST_F(RecoveryTest, FoldersAndCopiesAreTheUsersAlone) {
    fs::create_directories(dir_);
    fs::permissions(base_, fs::perms(0755));
    fs::permissions(dir_.parent_path(), fs::perms(0755));
    fs::permissions(dir_, fs::perms(0755));  // found open to others
    const mode_t oldMask = ::umask(022);
    leaveCopy({"Secret"}, (base_ / "notes.tre").string());
    ::umask(oldMask);
    EXPECT_EQ(modeOf(dir_), 0700u);
    EXPECT_EQ(modeOf(dir_.parent_path()), 0700u);
    EXPECT_EQ(modeOf(base_), 0755u) << "the folder above the state folder is left as it was";
    // A folder that is not in the program's state folder (as /tmp/x) changes nothing above it.
    const fs::path shared = base_ / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms(01777));
    bool refused = true;
    EXPECT_EQ(preparePrivateFolder((shared / "copies").string(), refused).text(), "");
    EXPECT_FALSE(refused);
    EXPECT_EQ(modeOf(shared), 01777u);
    EXPECT_EQ(modeOf(shared / "copies"), 0700u);
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().extension() != ".lock") {
            EXPECT_EQ(modeOf(e.path()), 0600u) << e.path();
        }
}

// A recovery folder that is a link, or that belongs to another user, is refused with one
// message and nothing is written to it or read from it.
TEST_F(RecoveryTest, AFolderThatIsALinkOrAnotherUsersIsRefused) {
    const bool root = ::geteuid() == 0;
    for (const bool link : {true, false}) {
        if (!link && !root) continue;  // another user's folder needs chown
        SCOPED_TRACE(link ? "a link" : "another user's");
        fs::remove_all(base_ / "parvelin");
        const fs::path foreign = base_ / "foreign";
        fs::remove_all(foreign);
        fs::create_directories(foreign);
        fs::permissions(foreign, fs::perms(0777));
        if (root) {
            ASSERT_EQ(::chown(foreign.c_str(), kOtherUser, kOtherUser), 0);
        }
        // A copy planted there by the other user.
        std::ofstream(foreign / "1-planted-1.tre") << "Planted\r\n";
        std::ofstream(foreign / "1-planted-1.info") << "parvelin recovery 1\npath=/x.tre\n";
        fs::create_directories(dir_.parent_path());
        if (link)
            fs::create_directory_symlink(foreign, dir_);
        else
            fs::rename(foreign, dir_);
        const fs::path target = link ? foreign : dir_;
        const auto before = names(target);

        RecoveryStore store(dir_.string());
        RecoveryListing listing = store.findOrphans();
        EXPECT_TRUE(listing.copies.empty());
        ASSERT_EQ(listing.problems.size(), 1u);
        EXPECT_EQ(listing.problems[0].text(),
                  "The folder " + dir_.string() +
                      (link ? " is a symbolic link" : " belongs to another user") +
                      ". Parvelin keeps no recovery copies until it is started again.");
        Session s(store);
        build(s.doc.outline(), {"Mine"});
        s.doc.outline().add(1, "changed");
        s.copyNow();
        s.doc.outline().add(1, "again");
        s.copyNow();
        EXPECT_TRUE(s.host.problems.empty()) << "the problem was shown once, at the listing";
        EXPECT_EQ(names(target), before) << "nothing is written there";
        EXPECT_EQ(modeOf(target), 0777u) << "nor is its mode changed";
    }
}

TEST_F(RecoveryTest, CopiesAndDescriptionsOfAnotherUserAreNeverOffered) {
    if (::geteuid() != 0) GTEST_SKIP() << "files of another user need chown, which needs root";
    leaveCopy({"Planted by the copy's owner"}, "/home/u/a.tre");
    leaveCopy({"Planted by the description's owner"}, "/home/u/b.tre");
    leaveCopy({"Mine"}, "/home/u/c.tre");
    for (const auto& e : fs::directory_iterator(dir_)) {
        const std::string text = readAll(e.path());
        const bool plantedCopy = text.rfind("Planted by the copy's", 0) == 0;
        const bool plantedInfo =
            e.path().extension() == ".info" && text.find("b.tre") != std::string::npos;
        if (plantedCopy || plantedInfo) {
            ASSERT_EQ(::chown(e.path().c_str(), kOtherUser, kOtherUser), 0);
        }
    }
    RecoveryStore store(dir_.string());
    RecoveryListing listing = store.findOrphans();
    EXPECT_TRUE(listing.problems.empty());
    ASSERT_EQ(listing.copies.size(), 1u);
    EXPECT_EQ(listing.copies[0].originalPath, "/home/u/c.tre");
}

// The description records the file as the document last loaded or saved it, not as it is when
// the copy is written; a description without it (older versions) still loads.
TEST_F(RecoveryTest, TheDescriptionRecordsTheFileAsLoaded) {
    const fs::path file = base_ / "notes.tre";
    std::ofstream(file) << "Saved\r\n";
    FileIdentity loaded;
    {
        RecoveryStore store(dir_.string());
        Session s(store);
        build(s.doc.outline(), {"Saved"});
        s.doc.clearHistory();
        s.doc.setFileName(file.string());
        s.doc.markSaved();
        loaded = identityOf(file.string());
        std::ofstream(file, std::ios::app) << "Added elsewhere\r\n";  // another program
        s.doc.outline().add(1, "Mine");
        s.copyNow();
    }  // ended without discarding: the copy stays
    {
        RecoveryStore next(dir_.string());
        RecoveryListing listing = next.findOrphans();
        ASSERT_EQ(listing.copies.size(), 1u);
        ASSERT_TRUE(listing.copies[0].identity.has_value());
        EXPECT_EQ(*listing.copies[0].identity, loaded);
        EXPECT_NE(*listing.copies[0].identity, identityOf(file.string()));
        next.releaseOrphans();
    }
    // As an older version wrote it.
    for (const auto& e : fs::directory_iterator(dir_)) {
        if (e.path().extension() == ".info")
            std::ofstream(e.path(), std::ios::trunc)
                << "parvelin recovery 1\npath=" << file.string() << "\n";
    }
    RecoveryStore store(dir_.string());
    RecoveryListing listing = store.findOrphans();
    EXPECT_TRUE(listing.problems.empty());
    ASSERT_EQ(listing.copies.size(), 1u);
    EXPECT_EQ(listing.copies[0].originalPath, file.string());
    EXPECT_FALSE(listing.copies[0].identity.has_value());
}

// Restoring a copy of a file that a running instance has open would make two instances edit
// one file: such a copy waits until that instance has ended.
TEST_F(RecoveryTest, ACopyOfAFileOpenInARunningInstanceIsNotOffered) {
    leaveCopy({"Killed while editing"}, "/home/u/a.tre");
    leaveCopy({"Other"}, "/home/u/b.tre");
    {
        RecoveryStore running(dir_.string());
        Session s(running);
        build(s.doc.outline(), {"Opened again"});
        s.doc.clearHistory();
        s.doc.setFileName("/home/u/a.tre");
        s.doc.markSaved();  // open and unchanged: no copy of its own

        RecoveryStore starting(dir_.string());
        RecoveryListing listing = starting.findOrphans();
        ASSERT_EQ(listing.copies.size(), 1u);
        EXPECT_EQ(listing.copies[0].originalPath, "/home/u/b.tre");
    }
    RecoveryStore later(dir_.string());
    EXPECT_EQ(later.findOrphans().copies.size(), 2u);
}

// When the document turns to another file (its changes thrown away, another file opened),
// the copy of the old changes goes before the description names the new file: a crash in
// between must never offer the old changes as changes to the new file.
TEST_F(RecoveryTest, ACopyNeverStandsUnderAnotherFilesDescription) {
    const fs::path a = base_ / "a.tre";
    const fs::path b = base_ / "b.tre";
    std::ofstream(a) << "A\r\n";
    std::ofstream(b) << "B\r\n";
    {
        RecoveryStore store(dir_.string());
        const int slot = store.newSlot();
        Outline changed;
        build(changed, {"A", "Changed in a"});
        store.writeCopy(slot, OutlineSnapshot(changed), a.string(), identityOf(a.string()));
        store.noteFile(slot, b.string(), identityOf(b.string()));
    }  // ended abruptly, before the old copy was discarded
    RecoveryStore next(dir_.string());
    RecoveryListing listing = next.findOrphans();
    for (const RecoveryCopy& copy : listing.copies) EXPECT_NE(copy.originalPath, b.string());
    next.releaseOrphans();
}
