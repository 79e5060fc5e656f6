// SPDX-License-Identifier: GPL-3.0-or-later
// The sort command with the real sorter and with fake ones (shell scripts installed as
// PARVSORT.X in the test's directory, which the test makes the sorter's directory). The
// system's temporary folder is a folder of the test's own, so that what a sort leaves
// there can be seen.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "gui/common/MessageBox.h"
#include "gui/outline/SortCommand.h"
#include "gui/outline/SortWaitWindow.h"
#include "support/FileTestSupport.h"
#include "support/GuiTest.h"

namespace fs = std::filesystem;

namespace {

// Expected text of the box shown when no sorter is found, compared whole, so the CR LF pairs and
// the padding spaces must match exactly.
const char* const kMissingText =
    "\r\n    File PARVSORT.X is missing!    \r\n    Unable to sort your data tree.";

// Each test gets a sorter directory of tempDir and a fresh, empty TMPDIR under it, so exchange
// files left by a sort can be found by the checks below; TearDown puts the old environment back.
class SortCommand : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        app->commands().sort.setSorterDirectory(QString::fromStdString(tempDir.string()));
        // Saved before the override so TearDown can tell "was unset" (nullopt) from "was set" and
        // restore exactly that.
        if (const char* old = std::getenv("TMPDIR")) oldTmp_ = old;
        systemTemp_ = tempDir / "system-temp";
        fs::create_directory(systemTemp_);
        // The overwrite flag of 1 replaces any inherited TMPDIR, so every temporary file the sort
        // makes lands in systemTemp_.
        setenv("TMPDIR", systemTemp_.c_str(), 1);
    }
    void TearDown() override {
        // Restores TMPDIR before the base teardown, so a later test does not inherit a folder
        // inside this test's directory.
        if (oldTmp_)
            setenv("TMPDIR", oldTmp_->c_str(), 1);
        else
            unsetenv("TMPDIR");
        GuiTest::TearDown();
    }
    // Reads the file as raw bytes, so CR LF pairs survive the comparison; for a missing file the
    // stream fails and the result is an empty string.
    static std::string read(const char* name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stream is a temporary that is flushed and closed at the end of the statement, so the
    // file is complete before any sort reads it; an existing file is truncated.
    static void write(const char* name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static bool exists(const char* name) { return fs::exists(name); }

    // A fake sorter: a shell script run in the test's directory.
    static void installScript(const std::string& body, fs::perms perms = fs::perms::owner_all) {
        write("PARVSORT.X", "#!/bin/sh\n" + body + "\n");
        // The owner_all default makes the script executable; a case passes read and write only to
        // get a sorter that exists but cannot be started.
        fs::permissions("PARVSORT.X", perms);
    }
    // With default copy options copy_file throws if PARVSORT.X already exists, so this must run
    // before any script is installed.
    static void installRealSorter() { fs::copy_file(PARVSORT_PATH, "PARVSORT.X"); }

    void sort() {
        // sortEntireList returns only when the sort has ended, so callers can check the outline
        // and the boxes right after this call.
        runGuarded([this] { app->commands().sort.sortEntireList(); });
    }

    // Every sort, whatever its end, leaves the sorter in place and no exchange file, neither
    // in the current directory nor in the temporary folder.
    void expectSorterAtRest() {
        // "$$TEMP$$" is the input the sort writes and "-$TEMP$-" the result the sorter writes, as
        // the fake scripts show by copying one to the other.
        EXPECT_TRUE(exists("PARVSORT.X"));
        expectNoExchangeFiles();
    }
    void expectNoExchangeFiles() {
        EXPECT_FALSE(exists("$$TEMP$$"));
        EXPECT_FALSE(exists("-$TEMP$-"));
        // The streamed path is evaluated only when the check fails, so begin() is never
        // dereferenced on an empty folder.
        EXPECT_TRUE(fs::is_empty(systemTemp_))
            << fs::begin(fs::directory_iterator(systemTemp_))->path();
    }
    fs::path systemTemp_;

private:
    std::optional<std::string> oldTmp_;

protected:
    // The sort's wait window while it is shown.
    static SortWaitWindow* waitWindow() {
        // Returns the first SortWaitWindow among the top-level widgets, or null once the command
        // has closed it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* wait = qobject_cast<SortWaitWindow*>(w)) return wait;
        return nullptr;
    }
    // The command has undone its own state.
    void expectCommandOver() {
        EXPECT_EQ(waitWindow(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(win->isEnabled());
    }
};

TEST_F(SortCommand, MissingSorterLeavesTheOutlineAndSaysSo) {
    // The failed sort must leave the unsaved flag as it found it, so both starting states are
    // tried.
    for (const bool modified : {false, true}) {
        modal::reset();
        setOutline({"b", "\tc", "a"});
        if (modified)
            app->document().markUnsaved();
        else
            app->document().markSaved();
        // Cleared first: a successful sort sets it, so still being false shows the failure left it
        // alone.
        commands().items.setExpandAllNext(false);
        // A stale result file already in the current directory, which the missing-sorter path must
        // not read, rename or delete.
        write("-$TEMP$-", "stale\r\n");
        bool waitShown = false, hourglass = false;
        // The answer callback runs while the box is up, so it records whether the wait window and
        // the wait cursor are shown at that moment.
        modal::answer([&](QDialog&) {
            waitShown = waitWindow() && waitWindow()->isVisible();
            hourglass = QApplication::overrideCursor() != nullptr;
            return ModalResult::Ok;
        });
        sort();
        ASSERT_EQ(modal::shownWindows().size(), 1u);
        EXPECT_EQ(modal::shownWindows()[0].title, QStringLiteral("Confirm"));
        EXPECT_EQ(modal::shownWindows()[0].text, QString::fromLatin1(kMissingText));
        EXPECT_TRUE(waitShown && hourglass) << "the box shows while the sort is under way";
        EXPECT_EQ(lines(), (std::vector<std::string>{"b", "\tc", "a"}));
        EXPECT_EQ(app->document().modified(), modified);
        EXPECT_FALSE(commands().items.expandAllNext());
        EXPECT_EQ(read("-$TEMP$-"), "stale\r\n") << "a file of the user's is left alone";
        fs::remove("-$TEMP$-");
        expectNoExchangeFiles();
        expectCommandOver();
    }
}

TEST_F(SortCommand, RealSorterSortsTheOutline) {
    installRealSorter();
    // Worked order: "A", "b", "B" come out in that order, so case is folded and the equal pair
    // keeps its order; "item 2" lands before "Item 10", so the sorter does not use plain character
    // order. Children are sorted within their parent and move with it.
    setOutline({"b", "\tz", "\ty", "\t\tItem 10", "\t\titem 2", "A", "B"});
    write("-$TEMP$-", "stale\r\n");  // must not be taken for the result
    app->document().markSaved();
    commands().items.setExpandAllNext(false);
    sort();
    EXPECT_TRUE(modal::shownWindows().empty());
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"A", "b", "\ty", "\t\titem 2", "\t\tItem 10", "\tz", "B"}));
    // Three rows means only the top-level items are visible, so the sorted tree was loaded
    // collapsed.
    EXPECT_EQ(app->document().outline().rowCount(), 3) << "loaded collapsed";
    EXPECT_EQ(app->document().outline().selectedItem(), 1);
    EXPECT_TRUE(app->document().modified());
    EXPECT_TRUE(commands().items.expandAllNext());
    EXPECT_EQ(read("-$TEMP$-"), "stale\r\n");
    fs::remove("-$TEMP$-");
    expectSorterAtRest();
    expectCommandOver();

    // Already in order: still counts as a change.
    app->document().markSaved();
    sort();
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"A", "b", "\ty", "\t\titem 2", "\t\tItem 10", "\tz", "B"}));
    EXPECT_TRUE(app->document().modified());
    expectSorterAtRest();
}

// The sorter waits for a file the test creates while the command waits, so the test can
// look at the program in the middle of a sort. It notes where it ran.
TEST_F(SortCommand, WaitShowsTheWindowAndRefusesInput) {
    // Absolute paths, because the script runs in a private directory, where relative names would
    // land.
    const std::string go = (tempDir / "go").string();
    const std::string where = (tempDir / "where").string();
    // The script blocks until "go" exists, then records its directory, that directory's mode and
    // listing, and copies the input to the result through a rename, so the result file appears
    // whole.
    installScript("while [ ! -e '" + go + "' ]; do sleep 0.01; done\n" +
                  "{ pwd; stat -c %a .; ls -A; } >'" + where + "'\n" +
                  "cp '$$TEMP$$' part && mv -- part '-$TEMP$-'");
    setOutline({"b", "a"});
    int keysSeen = 0;
    win->outlineView->setKeyFilter([&](int&, Qt::KeyboardModifiers) { ++keysSeen; });
    bool checked = false;
    // The sort's wait keeps the event loop running, so this 5 ms timer fires mid-sort; it checks
    // once, when the main window first becomes disabled, and then releases the script.
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (checked || win->isEnabled()) return;  // not yet waiting for the sorter
        checked = true;
        ASSERT_NE(waitWindow(), nullptr);
        EXPECT_TRUE(waitWindow()->isVisible());
        EXPECT_EQ(waitWindow()->frameGeometry().size(), QSize(299, 136));
        EXPECT_TRUE(waitWindow()->windowTitle().trimmed().isEmpty());
        EXPECT_FALSE(
            waitWindow()->windowFlags() &
            (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
        // close() returns false when the close is refused.
        EXPECT_FALSE(waitWindow()->close()) << "the wait window offers no way to close it";
        EXPECT_EQ(waitWindow()->waitLabel->text(), QStringLiteral("Please wait..."));
        EXPECT_EQ(waitWindow()->sortingLabel->text(), QStringLiteral("Sorting in progress!"));
        EXPECT_EQ(waitWindow()->waitLabel->pos(), QPoint(97, 28));
        EXPECT_EQ(waitWindow()->sortingLabel->pos(), QPoint(97, 56));
        EXPECT_EQ(waitWindow()->hourglassLabel->geometry(), QRect(34, 34, 39, 37));
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        SortWaitWindow* const shown = waitWindow();
        // Called again while the first sort waits: the same wait window must remain, so no second
        // sort started.
        app->commands().sort.sortEntireList();  // a second sort does not start
        EXPECT_EQ(waitWindow(), shown);
        QTest::keyClick(win->outlineView, Qt::Key_Insert);
        EXPECT_EQ(keysSeen, 0) << "the outline takes no keys during the sort";
        EXPECT_FALSE(win->close()) << "the main window stays open during the sort";
        // Creating "go" lets the script finish; without it sort() would never return.
        write("go", "");
    });
    probe.start();
    sort();
    EXPECT_TRUE(checked);
    EXPECT_EQ(lines(), (std::vector<std::string>{"b", "a"}));
    // The sorter ran in a private directory of the temporary folder, holding the input and
    // its index only, which is gone now.
    std::istringstream ran(read(where.c_str()));
    std::string dir, mode, files;
    std::getline(ran, dir);
    std::getline(ran, mode);
    std::getline(ran, files, '\0');
    EXPECT_EQ(fs::path(dir).parent_path(), systemTemp_);
    EXPECT_EQ(mode, "700");
    EXPECT_EQ(files, "$$TEMP$$\n$$TEMP$$.IDX\n");
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(app->document().modified());
    expectSorterAtRest();
    expectCommandOver();
}

TEST_F(SortCommand, FailedSorterLeavesTheOutline) {
    struct Case {
        const char* name;
        const char* script;
        fs::perms perms;
        const char* title;
        const char* fragment;
    };
    const Case cases[] = {
        {"ends with an error", "echo 'disk on fire' >&2; exit 3", fs::perms::owner_all, "Error",
         "disk on fire"},
        {"ends quietly without output", "exit 0", fs::perms::owner_all, "Error", "exit code 0"},
        {"cannot be started", "exit 0", fs::perms::owner_read | fs::perms::owner_write, "Error",
         "could not be started"},
        {"writes a malformed tree",
         "printf 'top\\r\\n\\t\\t\\tdeep\\r\\n' >part; mv -- part '-$TEMP$-'", fs::perms::owner_all,
         "Parvelin", "Line 2: indented more than one level below the line before."},
    };
    // Removing and reinstalling each time gives every case only its own script and permissions.
    for (const Case& c : cases) {
        modal::reset();
        fs::remove("PARVSORT.X");
        installScript(c.script, c.perms);
        setOutline({"b", "\tc", "a"});
        app->document().markSaved();
        commands().items.setExpandAllNext(false);
        modal::answerWith(ModalResult::Ok);
        sort();
        ASSERT_EQ(modal::shownWindows().size(), 1u) << c.name;
        EXPECT_EQ(modal::shownWindows()[0].title, QString::fromUtf8(c.title)) << c.name;
        const QString text = modal::shownWindows()[0].text;
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.fragment)))
            << c.name << ": " << text.toStdString();
        EXPECT_EQ(lines(), (std::vector<std::string>{"b", "\tc", "a"})) << c.name;
        // A failed sort leaves the unsaved flag false, as set before the sort.
        EXPECT_FALSE(app->document().modified()) << c.name;
        EXPECT_FALSE(commands().items.expandAllNext()) << c.name;
        expectSorterAtRest();
        expectCommandOver();
    }
}

TEST_F(SortCommand, InputThatCannotBeWrittenEndsTheCommand) {
    installRealSorter();
    setOutline({"b", "a"});

    // A temporary folder that is full.
    filetest::SmallTmpfs disk(systemTemp_);
    // Without root the small file system cannot be mounted, so the test is skipped rather than
    // failed.
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    {
        // Fills the folder in 4096-byte blocks until a write fails; the scope closes the file
        // before the sort, so the sort finds the folder full.
        std::ofstream filler(systemTemp_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    modal::answerWith(ModalResult::Ok);
    sort();
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(modal::shownWindows()[0].title, QStringLiteral("Parvelin"));
    EXPECT_EQ(modal::shownWindows()[0].text, QStringLiteral("Stream write error."));
    EXPECT_EQ(lines(), (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(app->document().modified());
    // Removes the filler so that the empty-folder check in expectSorterAtRest can pass.
    fs::remove(systemTemp_ / "filler");
    expectSorterAtRest();
    expectCommandOver();
}

TEST_F(SortCommand, ASorterInTheCurrentDirectoryIsNeverRun) {
    // The current directory follows the folders the user browses; a PARVSORT.X found there
    // must not run. The sorter's own directory has none here.
    fs::create_directory("program");
    // The sorter directory is an empty "program" folder, while the script is installed in the
    // current directory; the "ran" marker would show it had been started.
    app->commands().sort.setSorterDirectory(QString::fromStdString((tempDir / "program").string()));
    installScript("touch ran; cp '$$TEMP$$' part && mv -- part '-$TEMP$-'");
    setOutline({"b", "a"});
    modal::answerWith(ModalResult::Ok);
    sort();
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(modal::shownWindows()[0].text, QString::fromLatin1(kMissingText));
    EXPECT_FALSE(exists("ran"));
    EXPECT_EQ(lines(), (std::vector<std::string>{"b", "a"}));
    expectCommandOver();
}

TEST(SortWaitWindow, PictureUsesSixteenColours) {
    const QImage img = SortWaitWindow::hourglassPicture();
    // A colour count of 16 means an indexed image with a 16-entry palette; the loop then checks
    // that at least four distinct colours are used.
    EXPECT_EQ(img.size(), QSize(33, 33));
    EXPECT_EQ(img.colorCount(), 16);
    QSet<QRgb> used;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) used.insert(img.pixel(x, y));
    EXPECT_GE(used.size(), 4) << "a picture, not a blank";
}

}  // namespace
