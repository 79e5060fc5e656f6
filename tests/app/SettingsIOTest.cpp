// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/settings/IniFile.h"
#include "core/text/Numbers.h"
#include "core/text/ShortText.h"
#include "gui/common/MessageBox.h"
#include "support/GuiTest.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, so line endings and comment lines survive for a byte-for-byte
// comparison; a file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Fixtures for these tests sit in the app folder under the directory named by PARVELIN_FIXTURES.
fs::path fixture(const std::string& name) {
    return fs::path(PARVELIN_FIXTURES) / "app" / name;
}

class SettingsIOTest : public GuiTest {
protected:
    // The settings file the program uses: the one in the user's configuration folder.
    fs::path settings() const { return configHome / "parvelin" / "PARVELIN.INI"; }
    // Writes the bytes exactly as given and truncates any earlier file, so each test picks its own
    // line endings; the folder is made first because a fresh configuration home may lack it.
    void useSettings(const std::string& bytes) const {
        fs::create_directories(settings().parent_path());
        std::ofstream(settings(), std::ios::binary) << bytes;
    }
    // copy_file with default options fails when the target already exists, so this must come
    // before anything writes the settings file.
    void useFixture(const std::string& name) const {
        fs::create_directories(settings().parent_path());
        fs::copy_file(fixture(name), settings());
    }
    // Closes the main window as the user would; false when the close was refused.
    bool closeWindow() { return win->close(); }
};

// With no settings file, start uses the defaults and close writes every key; the byte comparison
// with the expected fixture also pins key order, section order and line endings.
TEST_F(SettingsIOTest, FirstStartUsesDefaultsAndCloseWritesEveryKeyInOrder) {
    app->start();
    EXPECT_EQ(win->geometry().size(), QSize(400, 300));
    EXPECT_EQ(win->pos(), QPoint(1, 1));
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Parvelin"));
    EXPECT_TRUE(app->commands().hints.on());
    EXPECT_TRUE(win->hintsAction->isChecked());
    // The stored default "System" is the desktop's font at its own size (the file still says
    // System, size 10).
    EXPECT_EQ(win->outlineView->font().family(), QApplication::font().family());
    EXPECT_EQ(win->outlineView->font().pointSize(), QApplication::font().pointSize());
    EXPECT_FALSE(win->outlineView->font().bold());
    EXPECT_EQ(app->settings().print.headerText, "Page: &p");

    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(readFile(settings()), readFile(fixture("first-start.expected.ini")));
}

TEST_F(SettingsIOTest, OddValuesAreReadByTheirRulesAndWrittenBackCleanly) {
    useFixture("odd-values.ini");
    app->start();
    EXPECT_EQ(win->width(), 400);   // 0x190
    EXPECT_EQ(win->height(), 400);  // $190
    EXPECT_EQ(win->y(), 1);         // abc: the default
    EXPECT_EQ(win->x(), 37);
    EXPECT_TRUE(app->settings().confirmDeletions);  // 2
    EXPECT_FALSE(app->commands().hints.on());
    EXPECT_FALSE(win->hintsAction->isChecked());
    EXPECT_TRUE(win->stayOnTopAction->isChecked());
    const QFont font = win->outlineView->font();
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(app->settings().print.leftMargin, 0.75);
    EXPECT_EQ(app->settings().print.topMargin, 1.0);
    EXPECT_EQ(app->settings().print.rightMargin, 0.5);
    EXPECT_EQ(app->settings().print.headerText, "") << "an empty Header key is an empty header";
    EXPECT_EQ(app->settings().print.footerText, "");
    EXPECT_EQ(app->settings().print.lineSpacing, 1) << "257: the low 8 bits";

    // Close writes values back in plain form: the hex width becomes 400, the unreadable Top its
    // default 1, ConfirmDeletions 2 becomes 1, and a Top margin of 1.0 is written as "1".
    EXPECT_TRUE(closeWindow());
    // The default "-" tells a missing key from an empty one, so the Header check fails if the key
    // is dropped instead of written empty.
    const IniFile written(settings().string());
    EXPECT_EQ(written.readString("Print margins", "Left", "-"), "0.75");
    EXPECT_EQ(written.readString("Print margins", "Top", "-"), "1");
    EXPECT_EQ(written.readString("Print margins", "Header", "-"), "");
    EXPECT_EQ(written.readString("Position", "Width", "-"), "400");
    EXPECT_EQ(written.readString("Position", "Top", "-"), "1");
    EXPECT_EQ(written.readString("PARVELIN", "ConfirmDeletions", "-"), "1");
    EXPECT_EQ(written.readString("PARVELIN", "Hints", "-"), "0");
    EXPECT_EQ(written.readString("Line Spacing", "Spacing", "-"), "1");
}

// One unreadable value is named in a message, while the keys after it, in its own section and in
// later ones, are still read.
TEST_F(SettingsIOTest, BadMarginIsReportedAndLaterSettingsStillApply) {
    useFixture("bad-margin.ini");
    // The message is shown during start, so its answer is queued before start is called.
    modal::answerWith(ModalResult::Ok);
    app->start();
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(modal::shownWindows()[0].title, QStringLiteral("Parvelin"));
    EXPECT_EQ(modal::shownWindows()[0].text,
              QString::fromStdString("Some settings in " + settings().string() +
                                     " cannot be read and keep their usual values:\n"
                                     "[Print margins] Left: 'abc' is not a valid floating point "
                                     "value."));
    EXPECT_EQ(app->settings().print.leftMargin, 0.5);
    EXPECT_EQ(app->settings().print.topMargin, 0.25);
    // Margins are held at the precision of a 6-byte real, so the expected value is 0.3 rounded the
    // same way, not the double 0.3.
    EXPECT_EQ(app->settings().print.rightMargin, toReal48(0.3));
    EXPECT_EQ(app->settings().print.bottomMargin, 2.0);
    EXPECT_EQ(app->settings().print.footerText, "Printed &d");
    EXPECT_EQ(app->settings().print.headerText, "Notes &f");
    EXPECT_EQ(app->settings().print.lineSpacing, 2);
    EXPECT_EQ(win->width(), 500);

    EXPECT_TRUE(closeWindow());
    const IniFile written(settings().string());
    EXPECT_EQ(written.readString("Print margins", "Left", "-"), "0.5");
    EXPECT_EQ(written.readString("Print margins", "Top", "-"), "0.25");
    // 0.3 as a 6-byte real is written with all its digits; it reads back as the same value.
    const std::string right = written.readString("Print margins", "Right", "-");
    EXPECT_EQ(right, "0.300000000000182");
    // Reading the written digits and rounding them to a 6-byte real again gives back exactly the
    // stored margin.
    EXPECT_EQ(toReal48(strToFloat(right)), app->settings().print.rightMargin);
    EXPECT_EQ(written.readString("Print margins", "Header", "-"), "Notes &f");
    EXPECT_EQ(written.readString("Line Spacing", "Spacing", "-"), "2");
}

// Under a window manager the frame is known only once the window is mapped. The stored size
// is the outer size: when the frame appears the inside shrinks by it, so the layout made at
// start from the outer size stays, and so does the size written at close.
TEST_F(SettingsIOTest, WindowSizeIsTheOuterSizeUnderARealFrame) {
    // The hook decides the frame the window reports; it reads frame by reference, so changing
    // frame below changes the answer without setting the hook again.
    QMargins frame;  // none until "mapped"
    const auto realFrame = [&frame](const QWidget&) { return frame; };
    win->frameMarginsHook = realFrame;
    useSettings("[Position]\r\nWidth=400\r\nHeight=300\r\n");
    app->start();
    auto layout = [this] {
        return std::vector<QRect>{win->outlineView->geometry(), win->backdrop->geometry(),
                                  win->addItemButton->geometry(), win->editButton->geometry()};
    };
    const std::vector<QRect> atStart = layout();
    EXPECT_EQ(atStart[0], QRect(11, 10, 370, 180));  // 400 - 30, 300 - 120
    EXPECT_EQ(win->editButton->text(), QStringLiteral(" &Edit"));

    frame = QMargins(4, 25, 4, 4);  // the window manager's frame, as openbox draws it
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    // The inside moves from (1,1) to (5,26), by the left and top frame of 4 and 25, as happens
    // once a window manager adds the frame.
    QMoveEvent moved(QPoint(5, 26), QPoint(1, 1));
    QApplication::sendEvent(win, &moved);
    // The inside is the outer size less the frame: 400 − 4 − 4 = 392 and 300 − 25 − 4 = 271, while
    // the outer size stays 400 by 300.
    EXPECT_EQ(win->size(), QSize(392, 271));
    EXPECT_EQ(win->outerSize(), QSize(400, 300));
    std::vector<QRect> settled = layout();
    // Because the inside shrank by exactly the frame, the layout made from the outer size at start
    // does not move.
    EXPECT_EQ(settled[0], atStart[0]);
    EXPECT_EQ(settled[1], atStart[1]);
    EXPECT_EQ(settled[2].top(), atStart[2].top());
    EXPECT_EQ(settled[2].left(), (392 - 344) / 2);  // centred in the inside width

    // The first resize by the user changes the layout by what the user changed only.
    win->resize(392, 281);
    // The inside grew by 10 (271 to 281), so the outline view grows by the same 10, from 180 to
    // 190.
    EXPECT_EQ(win->outlineView->geometry(), QRect(11, 10, 370, 190));
    // 310 is the new outer height, 281 + 29, and the Edit button's top stays 95 above it.
    EXPECT_EQ(win->editButton->geometry().top(), 310 - 95);
    // 380 and 560 are outer widths.
    win->resize(380 - 8, 281);
    EXPECT_EQ(win->editButton->text(), QStringLiteral(" &Edit"));
    // One pixel below an outer width of 380 the caption is dropped entirely.
    win->resize(380 - 9, 281);
    EXPECT_EQ(win->editButton->text(), QString());
    win->resize(560 - 8, 281);
    EXPECT_EQ(win->editButton->text(), QStringLiteral(" &Edit item"));

    EXPECT_TRUE(closeWindow());
    const IniFile written(settings().string());
    // Close writes the outer size: 552 + 8 = 560 and 281 + 29 = 310.
    EXPECT_EQ(written.readString("Position", "Width", "-"), "560");
    EXPECT_EQ(written.readString("Position", "Height", "-"), "310");

    // A window manager that tells the frame at once: the same outer size from the start.
    restart([&] { win->frameMarginsHook = realFrame; });
    // The stored outer 560 by 310 less the frame gives an inside of 552 by 281.
    EXPECT_EQ(win->size(), QSize(552, 281));
    // The outline view follows the same rule as at start, taken from the outer size: 560 − 30 =
    // 530 wide and 310 − 120 = 190 high.
    EXPECT_EQ(win->outlineView->geometry(), QRect(11, 10, 530, 190));
}

TEST_F(SettingsIOTest, RestartRestoresWindowFontAndLastFile) {
    const fs::path notes = tempDir / "My Notes.tre";  // the name keeps its case
    fs::copy_file(fixture("Notes.tre"), notes);
    app->start();
    win->resize(520, 340);
    win->move(60, 45);
    QFont font(QStringLiteral("DejaVu Sans"), 13);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    win->outlineView->setFont(font);
    // Only the name is set and the outline in memory is never saved, so after restart the items
    // come from the copied fixture on disk.
    app->document().setFileName(notes.string());
    app->settings().confirmDeletions = false;
    app->settings().print.leftMargin = 1.25;
    EXPECT_TRUE(closeWindow());

    restart();
    EXPECT_EQ(win->size(), QSize(520, 340));
    EXPECT_EQ(win->pos(), QPoint(60, 45));
    const QFont restored = win->outlineView->font();
    EXPECT_EQ(restored.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(restored.pointSize(), 13);
    EXPECT_TRUE(restored.bold());
    EXPECT_TRUE(restored.italic());
    EXPECT_FALSE(restored.underline()) << "underline is not kept";
    EXPECT_EQ(app->document().fileName(), notes.string());
    EXPECT_EQ(lines(), (std::vector<std::string>{"Groceries", "\tBread", "Work"}));
    EXPECT_EQ(win->windowTitle(), QString::fromStdString("Parvelin - " + notes.string()));
    EXPECT_FALSE(app->settings().confirmDeletions);
    EXPECT_FALSE(win->confirmDeletionsAction->isChecked());
    EXPECT_EQ(app->settings().print.leftMargin, 1.25);
    EXPECT_FALSE(app->document().modified());
}

TEST_F(SettingsIOTest, MissingLastFileShowsTheSampleAndIsForgotten) {
    // This settings file uses bare LF line endings and names a file that does not exist.
    useSettings("[PARVELIN]\nLastFileLoaded=" + (tempDir / "Gone.tre").string() + "\n");
    app->start();
    EXPECT_EQ(app->document().fileName(), "");
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Parvelin"));
    // With the last file missing, start falls back to the sample outline of 29 items.
    EXPECT_EQ(app->document().outline().itemCount(), 29) << "the sample outline";
    EXPECT_TRUE(closeWindow());
    // Close writes LastFileLoaded as empty rather than keeping the missing path; the "-" default
    // would expose a dropped key.
    EXPECT_EQ(IniFile(settings().string()).readString("PARVELIN", "LastFileLoaded", "-"), "");
}

TEST_F(SettingsIOTest, LastFileFailingPartWayKeepsItemsButNotTheFileName) {
    const fs::path broken = tempDir / "broken.tre";
    fs::copy_file(fixture("broken.tre"), broken);
    useSettings("[PARVELIN]\nLastFileLoaded=" + broken.string() + "\n[Position]\nWidth=450\n");
    modal::answerWith(ModalResult::Ok);
    app->start();
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(modal::shownWindows()[0].text,
              QStringLiteral("Line 3: indented more than one level below the line before."));
    EXPECT_EQ(lines(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(app->document().fileName(), "") << "a later Save must not overwrite the damaged file";
    EXPECT_TRUE(app->document().modified());
    // The kept items are unsaved and have no file name, so the title gets the star and no name.
    EXPECT_EQ(win->windowTitle(), QStringLiteral("*Parvelin"));
    EXPECT_EQ(win->width(), 450) << "the settings after the file are still applied";
}

TEST_F(SettingsIOTest, LastFileLoadedOnlyInPartIsWarnedOfAndNotKept) {
    const fs::path cut = tempDir / "cut.tre";
    // This fixture comes from the files folder rather than the app folder.
    fs::copy_file(fs::path(PARVELIN_FIXTURES) / "files" / "cut-lines.tre", cut);
    useSettings("[PARVELIN]\nLastFileLoaded=" + cut.string() + "\n");
    modal::answerWith(ModalResult::Ok);
    app->start();
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    // A partial load is titled Warning, unlike the settings message titled Parvelin, and mentions
    // how many lines it concerns.
    EXPECT_EQ(modal::shownWindows()[0].title, QStringLiteral("Warning"));
    EXPECT_TRUE(modal::shownWindows()[0].text.contains(QStringLiteral("2 lines")));
    // The 5 items that were read stay, unsaved and with no file name.
    EXPECT_EQ(app->document().outline().itemCount(), 5);
    EXPECT_EQ(app->document().fileName(), "");
    EXPECT_TRUE(app->document().modified());
    EXPECT_EQ(win->windowTitle(), QStringLiteral("*Parvelin"));
}

TEST_F(SettingsIOTest, UnwritableSettingsFileIsReportedAndTheWindowStillCloses) {
    // A directory stands where the file would be written (permissions do not stop root).
    fs::create_directories(settings());
    app->start();
    EXPECT_EQ(win->width(), 400) << "an unreadable file reads as defaults";
    // The write error is shown during close, so its answer is queued first.
    modal::answerWith(ModalResult::Ok);
    // The failed write does not stop the close.
    EXPECT_TRUE(closeWindow());
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(modal::shownWindows()[0].text,
              QString::fromStdString("Unable to write to " + settings().string() + "."));
    EXPECT_TRUE(fs::is_directory(settings()));
    // Only the blocking directory is left in the configuration folder, so any file written on the
    // way was removed.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(settings().parent_path()), fs::directory_iterator()),
        1)
        << "no temporary file is left behind";
}

TEST_F(SettingsIOTest, OldFileInTheCurrentDirectoryIsMovedOnceAndStartsElsewhereFindIt) {
    const std::string old = "[Position]\nWidth=450\n; my own note\n";
    // The old settings file sits in the current directory and holds a comment line that the copy
    // must keep.
    std::ofstream(tempDir / "PARVELIN.INI", std::ios::binary) << old;
    app->start();
    EXPECT_EQ(win->width(), 450) << "the old file is read";
    EXPECT_EQ(readFile(settings()), old) << "and copied to the configuration folder at once";

    // The next start comes from another folder and finds the same settings.
    fs::create_directory(tempDir / "elsewhere");
    // This changes the current directory of the whole test process for the rest of the test.
    fs::current_path(tempDir / "elsewhere");
    restart();
    EXPECT_EQ(win->width(), 450);
    win->resize(500, win->height());
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(IniFile(settings().string()).readInteger("Position", "Width", 0), 500);
    EXPECT_FALSE(fs::exists(tempDir / "elsewhere" / "PARVELIN.INI"))
        << "nothing in the browsed folder";

    // Once moved, the old file is left alone and no longer read.
    fs::current_path(tempDir);
    // Back beside the old file, the width reads 500 from the configuration folder, not 450 from
    // the old file.
    restart();
    EXPECT_EQ(win->width(), 500);
    EXPECT_EQ(readFile(tempDir / "PARVELIN.INI"), old);
}

// A hostile settings file: every bad value is named in one message, and a window that would
// not show on any screen gets the usual size and place.
TEST_F(SettingsIOTest, AHostileFileGetsOneMessageAndAWindowThatShows) {
    // Each case varies only the Position section; all share the same bad margins, so every round
    // expects the same message.
    const struct {
        const char* position;
    } cases[] = {
        {"Width=0\nHeight=0\n"},
        {"Width=-400\nHeight=300\n"},
        {"Left=30000\nTop=30000\n"},
        {"Left=-20000\nTop=1\nWidth=500\nHeight=500\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // 1e999 and -1e999 overflow a double; nan and inf are refused as text.
        useSettings(std::string("[Position]\n") + c.position +
                    "[Print margins]\nLeft=1e999\nTop=-1e999\nRight=nan\nBottom=inf\n");
        // Clears what earlier rounds showed and answered, so the count below covers this round
        // only.
        modal::reset();
        modal::answerWith(ModalResult::Ok);
        restart();
        ASSERT_EQ(modal::shownWindows().size(), 1u);
        EXPECT_EQ(modal::shownWindows()[0].text,
                  QString::fromStdString(
                      "Some settings in " + settings().string() +
                      " cannot be read and keep their usual values:\n"
                      "[Print margins] Left: Floating point overflow\n"
                      "[Print margins] Top: Floating point overflow\n"
                      "[Print margins] Right: 'nan' is not a valid floating point value\n"
                      "[Print margins] Bottom: 'inf' is not a valid floating point value."));
        // A zero or negative size and places far off any screen all give the usual 400 by 300 at
        // (1, 1).
        EXPECT_EQ(win->geometry().size(), QSize(400, 300));
        EXPECT_EQ(win->pos(), QPoint(1, 1));
        EXPECT_EQ(app->settings().print.leftMargin, 0.5);
    }
}

// The current directory may be shared (/tmp): a PARVELIN.INI there is taken only when the user
// owns it and no one else may change it.
TEST_F(SettingsIOTest, AnOldFileOthersCouldChangeIsNotTaken) {
    // The first two modes let others write the file; the third is owner-only, but the file is then
    // handed to another user.
    const struct {
        mode_t mode;
        bool otherUser;
    } cases[] = {{0666, false}, {0664, false}, {0644, true}};
    for (const auto& c : cases) {
        // Changing a file's owner needs root, so that case is skipped otherwise.
        if (c.otherUser && ::geteuid() != 0) {
            std::cout << "another user's file needs chown, which needs root: skipped\n";
            continue;
        }
        SCOPED_TRACE(c.mode);
        const fs::path old = tempDir / "PARVELIN.INI";
        std::ofstream(old, std::ios::binary | std::ios::trunc) << "[Position]\nWidth=450\n";
        // The mode is set explicitly because the umask may have altered the one given at creation.
        ASSERT_EQ(::chmod(old.c_str(), c.mode), 0);
        if (c.otherUser) {
            // Hands the file to a user and group other than the test's.
            ASSERT_EQ(::chown(old.c_str(), 65534, 65534), 0);
        }
        restart();
        EXPECT_EQ(win->width(), 400) << "not read";
        EXPECT_FALSE(fs::exists(settings())) << "nor copied";
    }
}

TEST_F(SettingsIOTest, HintsOffKeepsTooltipsAway) {
    useSettings("[PARVELIN]\nHints=0\n");
    app->start();
    QPushButton* button = win->addItemButton;
    // A tool-tip help event at (5, 5) inside the button, as a resting pointer would send it.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &help);
    EXPECT_FALSE(QToolTip::isVisible());

    // Turning hints on takes effect at once, with no restart.
    app->commands().hints.setOn(true);
    QHelpEvent again(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &again);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), button->toolTip());
    // Hiding the tool tip keeps it from staying visible into later tests.
    QToolTip::hideText();
}

}  // namespace
