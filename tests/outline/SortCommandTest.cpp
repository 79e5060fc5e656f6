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

#include "files/FileTestSupport.h"
#include "gui/common/MessageDlg.h"
#include "gui/outline/SortCommand.h"
#include "gui/outline/SortWaitWindow.h"
#include "support/GuiTest.h"

namespace fs = std::filesystem;

namespace {

// The exact box text expected when the sorter's directory has no PARVSORT.X, with CR LF line
// breaks.
const char* const kMissingText =
    "\r\n    File PARVSORT.X is missing!    \r\n    Unable to sort your data tree.";

// The sorter's directory is set to the test's directory, where the fake sorter scripts are
// written. TMPDIR points to a folder inside it for the length of each test, so that anything a
// sort leaves there can be found.
class SortCommand : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        app->commands().sort.setSorterDirectory(QString::fromStdString(tempDir.string()));
        // An unset TMPDIR leaves oldTmp_ empty, and TearDown then unsets the variable instead of
        // restoring a value.
        if (const char* old = std::getenv("TMPDIR")) oldTmp_ = old;
        systemTemp = tempDir / "system-temp";
        fs::create_directory(systemTemp);
        setenv("TMPDIR", systemTemp.c_str(), 1);
    }
    void TearDown() override {
        if (oldTmp_)
            setenv("TMPDIR", oldTmp_->c_str(), 1);
        else
            unsetenv("TMPDIR");
        GuiTest::TearDown();
    }
    // Reads the whole file as raw bytes.
    static std::string Read(const char* name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Writes the bytes exactly as given, replacing any file of that name.
    static void Write(const char* name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static bool Exists(const char* name) { return fs::exists(name); }

    // A fake sorter: a shell script run in the test's directory.
    static void InstallScript(const std::string& body, fs::perms perms = fs::perms::owner_all) {
        // With the default owner_all, the script can be executed. A mode without execute makes it
        // impossible to start.
        Write("PARVSORT.X", "#!/bin/sh\n" + body + "\n");
        fs::permissions("PARVSORT.X", perms);
    }
    // copy_file with default options throws if PARVSORT.X already exists.
    static void InstallRealSorter() { fs::copy_file(PARVSORT_PATH, "PARVSORT.X"); }

    // Runs the whole sort command, and the tests look at its results once it returns.
    void Sort() {
        RunGuarded([this] { app->commands().sort.sortEntireList(); });
    }

    // Every sort, whatever its end, leaves the sorter in place and no exchange file, neither
    // in the current directory nor in the temporary folder.
    void ExpectSorterAtRest() {
        // From the scripts, $$TEMP$$ is the file handed to the sorter and −$TEMP$− is the file it
        // writes back.
        EXPECT_TRUE(Exists("PARVSORT.X"));
        ExpectNoExchangeFiles();
    }
    void ExpectNoExchangeFiles() {
        EXPECT_FALSE(Exists("$$TEMP$$"));
        EXPECT_FALSE(Exists("-$TEMP$-"));
        // The leftover path is streamed only when the check fails, so the iterator is dereferenced
        // only when the folder has an entry.
        EXPECT_TRUE(fs::is_empty(systemTemp))
            << fs::begin(fs::directory_iterator(systemTemp))->path();
    }
    fs::path systemTemp;

private:
    std::optional<std::string> oldTmp_;

protected:
    // The sort's wait window while it is shown.
    static SortWaitWindow* WaitWindow() {
        // Looks among the top-level widgets for the wait window, and returns null once it is gone.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* wait = qobject_cast<SortWaitWindow*>(w)) return wait;
        return nullptr;
    }
    // The command has undone its own state.
    void ExpectCommandOver() {
        // No wait window and no override cursor remain, and the main window is enabled again.
        EXPECT_EQ(WaitWindow(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(win->isEnabled());
    }
};

// Runs once with a saved document and once with a modified one. The missing sorter changes neither
// the lines nor the modified flag, nor the expand-all-next setting, nor a stale −$TEMP$− left by
// the user.
TEST_F(SortCommand, MissingSorterLeavesTheOutlineAndSaysSo) {
    for (const bool modified : {false, true}) {
        modal::Reset();
        SetOutline({"b", "\tc", "a"});
        if (modified)
            app->document().markModified();
        else
            app->document().markSaved();
        win->outlineView->setExpandAllNext(false);
        Write("-$TEMP$-", "stale\r\n");
        bool waitShown = false, hourglass = false;
        // Runs while the box is up, so it records whether the wait window and the override cursor
        // are showing at that moment.
        modal::Answer([&](QDialog&) {
            waitShown = WaitWindow() && WaitWindow()->isVisible();
            hourglass = QApplication::overrideCursor() != nullptr;
            return mrOk;
        });
        Sort();
        ASSERT_EQ(modal::ShownWindows().size(), 1u);
        EXPECT_EQ(modal::ShownWindows()[0].title, QStringLiteral("Confirm"));
        EXPECT_EQ(modal::ShownWindows()[0].text, QString::fromLatin1(kMissingText));
        EXPECT_TRUE(waitShown && hourglass) << "the box shows while the sort is under way";
        EXPECT_EQ(Lines(), (std::vector<std::string>{"b", "\tc", "a"}));
        EXPECT_EQ(app->document().modified(), modified);
        EXPECT_FALSE(win->outlineView->expandAllNext());
        EXPECT_EQ(Read("-$TEMP$-"), "stale\r\n") << "a file of the user's is left alone";
        fs::remove("-$TEMP$-");
        ExpectNoExchangeFiles();
        ExpectCommandOver();
    }
}

// Children stay under their own parent in the expected order. The result is loaded collapsed, with
// 3 top-level rows, item 1 selected and expand-all-next set.
TEST_F(SortCommand, RealSorterSortsTheOutline) {
    InstallRealSorter();
    SetOutline({"b", "\tz", "\ty", "\t\tItem 10", "\t\titem 2", "A", "B"});
    Write("-$TEMP$-", "stale\r\n");  // must not be taken for the result
    app->document().markSaved();
    win->outlineView->setExpandAllNext(false);
    Sort();
    EXPECT_TRUE(modal::ShownWindows().empty());
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"A", "b", "\ty", "\t\titem 2", "\t\tItem 10", "\tz", "B"}));
    EXPECT_EQ(app->document().outline().RowCount(), 3) << "loaded collapsed";
    EXPECT_EQ(app->document().outline().SelectedItem(), 1);
    EXPECT_TRUE(app->document().modified());
    EXPECT_TRUE(win->outlineView->expandAllNext());
    EXPECT_EQ(Read("-$TEMP$-"), "stale\r\n");
    fs::remove("-$TEMP$-");
    ExpectSorterAtRest();
    ExpectCommandOver();

    // Already in order: still counts as a change.
    app->document().markSaved();
    Sort();
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"A", "b", "\ty", "\t\titem 2", "\t\tItem 10", "\tz", "B"}));
    EXPECT_TRUE(app->document().modified());
    ExpectSorterAtRest();
}

// The sorter waits for a file the test creates while the command waits, so the test can
// look at the program in the middle of a sort. It notes where it ran.
TEST_F(SortCommand, WaitShowsTheWindowAndRefusesInput) {
    // The script waits for the file go to appear. It then writes its directory, that directory's
    // mode and a listing of it to where.
    const std::string go = (tempDir / "go").string();
    const std::string where = (tempDir / "where").string();
    // The copy goes through part and is renamed, so −$TEMP$− only ever appears complete.
    InstallScript("while [ ! -e '" + go + "' ]; do sleep 0.01; done\n" +
                  "{ pwd; stat -c %a .; ls -A; } >'" + where + "'\n" +
                  "cp '$$TEMP$$' part && mv -- part '-$TEMP$-'");
    SetOutline({"b", "a"});
    int keysSeen = 0;
    win->outlineView->OnKeyDown = [&](int&, Qt::KeyboardModifiers) { ++keysSeen; };
    bool checked = false;
    // Every 5 ms the probe checks whether the main window is disabled, which shows the command is
    // waiting for the sorter, and inspects the program once.
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (checked || win->isEnabled()) return;  // not yet waiting for the sorter
        checked = true;
        // The ASSERT returns only from this lambda. Without go being written, the sorter would
        // keep waiting.
        ASSERT_NE(WaitWindow(), nullptr);
        EXPECT_TRUE(WaitWindow()->isVisible());
        EXPECT_EQ(WaitWindow()->frameGeometry().size(), QSize(299, 136));
        EXPECT_TRUE(WaitWindow()->windowTitle().trimmed().isEmpty());
        EXPECT_FALSE(
            WaitWindow()->windowFlags() &
            (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
        EXPECT_FALSE(WaitWindow()->close()) << "the wait window offers no way to close it";
        EXPECT_EQ(WaitWindow()->waitLabel->text(), QStringLiteral("Please wait..."));
        EXPECT_EQ(WaitWindow()->sortingLabel->text(), QStringLiteral("Sorting in progress!"));
        EXPECT_EQ(WaitWindow()->waitLabel->pos(), QPoint(97, 28));
        EXPECT_EQ(WaitWindow()->sortingLabel->pos(), QPoint(97, 56));
        EXPECT_EQ(WaitWindow()->hourglassLabel->geometry(), QRect(34, 34, 39, 37));
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        SortWaitWindow* const shown = WaitWindow();
        // A sort started while one is under way leaves the same wait window in place.
        app->commands().sort.sortEntireList();  // a second sort does not start
        EXPECT_EQ(WaitWindow(), shown);
        QTest::keyClick(win->outlineView, Qt::Key_Insert);
        EXPECT_EQ(keysSeen, 0) << "the outline takes no keys during the sort";
        EXPECT_FALSE(win->close()) << "the main window stays open during the sort";
        // Writing go releases the script, which lets the sort finish.
        Write("go", "");
    });
    probe.start();
    Sort();
    EXPECT_TRUE(checked);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"b", "a"}));
    // The sorter ran in a private directory of the temporary folder, holding the input only,
    // which is gone now.
    std::istringstream ran(Read(where.c_str()));
    std::string dir, mode, files;
    std::getline(ran, dir);
    std::getline(ran, mode);
    std::getline(ran, files, '\0');
    EXPECT_EQ(fs::path(dir).parent_path(), systemTemp);
    EXPECT_EQ(mode, "700");
    EXPECT_EQ(files, "$$TEMP$$\n");
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(app->document().modified());
    ExpectSorterAtRest();
    ExpectCommandOver();
}

// Each case installs a script with the given permissions and expects one box with this title,
// whose text contains the fragment. The outline, the modified flag and expand-all-next must be
// left as they were.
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
         "Parvelin", "File load error."},
    };
    for (const Case& c : cases) {
        modal::Reset();
        fs::remove("PARVSORT.X");
        InstallScript(c.script, c.perms);
        SetOutline({"b", "\tc", "a"});
        app->document().markSaved();
        win->outlineView->setExpandAllNext(false);
        modal::AnswerWith(mrOk);
        Sort();
        ASSERT_EQ(modal::ShownWindows().size(), 1u) << c.name;
        EXPECT_EQ(modal::ShownWindows()[0].title, QString::fromUtf8(c.title)) << c.name;
        const QString text = modal::ShownWindows()[0].text;
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.fragment)))
            << c.name << ": " << text.toStdString();
        EXPECT_EQ(Lines(), (std::vector<std::string>{"b", "\tc", "a"})) << c.name;
        EXPECT_FALSE(app->document().modified()) << c.name;
        EXPECT_FALSE(win->outlineView->expandAllNext()) << c.name;
        ExpectSorterAtRest();
        ExpectCommandOver();
    }
}

// SmallTmpfs mounts a small file system on systemTemp, and the test is skipped without root. The
// filler then writes 4096-byte blocks until a write fails, so no space is left for the sorter's
// input.
TEST_F(SortCommand, InputThatCannotBeWrittenEndsTheCommand) {
    InstallRealSorter();
    SetOutline({"b", "a"});

    // A temporary folder that is full.
    filetest::SmallTmpfs disk(systemTemp);
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    {
        std::ofstream filler(systemTemp / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    modal::AnswerWith(mrOk);
    Sort();
    ASSERT_EQ(modal::ShownWindows().size(), 1u);
    EXPECT_EQ(modal::ShownWindows()[0].title, QStringLiteral("Parvelin"));
    EXPECT_EQ(modal::ShownWindows()[0].text, QStringLiteral("Stream write error."));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(app->document().modified());
    // The filler is removed so that ExpectNoExchangeFiles can find the folder empty.
    fs::remove(systemTemp / "filler");
    ExpectSorterAtRest();
    ExpectCommandOver();
}

// The sorter's directory becomes the empty "program" folder. The script in the current directory
// would create "ran" if it were run.
TEST_F(SortCommand, ASorterInTheCurrentDirectoryIsNeverRun) {
    // The current directory follows the folders the user browses; a PARVSORT.X found there
    // must not run. The sorter's own directory has none here.
    fs::create_directory("program");
    app->commands().sort.setSorterDirectory(QString::fromStdString((tempDir / "program").string()));
    InstallScript("touch ran; cp '$$TEMP$$' part && mv -- part '-$TEMP$-'");
    SetOutline({"b", "a"});
    modal::AnswerWith(mrOk);
    Sort();
    ASSERT_EQ(modal::ShownWindows().size(), 1u);
    EXPECT_EQ(modal::ShownWindows()[0].text, QString::fromLatin1(kMissingText));
    EXPECT_FALSE(Exists("ran"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"b", "a"}));
    ExpectCommandOver();
}

// The hourglass picture is 33 by 33 with a palette of 16 colours. Its pixels must use at least 4
// of them.
TEST(SortWaitWindow, PictureUsesSixteenColours) {
    const QImage img = SortWaitWindow::HourglassPicture();
    EXPECT_EQ(img.size(), QSize(33, 33));
    EXPECT_EQ(img.colorCount(), 16);
    QSet<QRgb> used;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) used.insert(img.pixel(x, y));
    EXPECT_GE(used.size(), 4) << "a picture, not a blank";
}

}  // namespace
