// SPDX-License-Identifier: GPL-3.0-or-later
// The recent files menu and the view a file is reopened with.
#include <QAction>
#include <QMenu>

#include <fstream>

#include "core/settings/IniFile.h"
#include "support/FileTestSupport.h"
#include "support/GuiTest.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the recent files menu tests; each test writes its own files under tempDir and then
// drives the file commands and the menu directly.
class RecentAndViewTest : public GuiTest {
protected:
    // Builds the full path under tempDir; the same string is written to disk and expected in
    // captions and settings, so comparisons match exactly.
    std::string p(const std::string& name) const { return (tempDir / name).string(); }
    void writeFile(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps the "\r\n" line ends byte for byte, where text mode on Windows would
        // turn each "\n" into another "\r\n".
        std::ofstream(p(name), std::ios::binary) << bytes;
    }
    // The recent files menu as the user opens it.
    QStringList recentCaptions() {
        // Emits the signal the menu sends before it opens, so whatever fills the menu on that
        // signal has run before its actions are read.
        emit win->recentMenu->aboutToShow();
        QStringList out;
        for (QAction* a : win->recentMenu->actions()) out << a->text();
        return out;
    }
};

}  // namespace

TEST_F(RecentAndViewTest, OpenedAndSavedFilesAreListedNewestFirstAndKeptInTheSettings) {
    writeFile("a.tre", "A\r\n");
    writeFile("b.tre", "B\r\n");
    app->start();
    // With nothing opened yet, the menu holds a single placeholder entry.
    EXPECT_EQ(recentCaptions(), QStringList{QStringLiteral("No recent files")});
    app->commands().files.openTreeFile(p("a.tre"));
    app->commands().files.openTreeFile(p("b.tre"));
    // Reopening a.tre moves it to the front instead of adding it again, so the list is a, b and
    // not a, b, a.
    app->commands().files.openTreeFile(p("a.tre"));
    EXPECT_EQ(recentCaptions(), (QStringList{QString::fromStdString("&1 " + p("a.tre")),
                                             QString::fromStdString("&2 " + p("b.tre"))}));
    // The second entry opens its file.
    win->recentMenu->actions()[1]->trigger();
    // Triggering entry 2 opens b.tre, which makes b newest: the saved order below is b, a.
    EXPECT_EQ(lines(), (std::vector<std::string>{"B"}));
    // Closing the window writes the settings file that is read back next.
    EXPECT_TRUE(win->close());
    const IniFile ini((configHome / "parvelin" / "PARVELIN.INI").string());
    EXPECT_EQ(ini.readString("Recent Files", "File1", ""), p("b.tre"));
    EXPECT_EQ(ini.readString("Recent Files", "File2", ""), p("a.tre"));
}

TEST_F(RecentAndViewTest, AMissingRecentFileIsReportedAndLeavesTheList) {
    writeFile("gone.tre", "G\r\n");
    app->start();
    app->commands().files.openTreeFile(p("gone.tre"));
    // The file is deleted after it was opened, so it is still listed but no longer on disk.
    fs::remove(p("gone.tre"));
    // A known outline makes it visible that the failed open leaves the current document in place.
    setOutline({"Kept"});
    // Fills the menu so that actions()[0] is the missing file's entry.
    recentCaptions();
    // Queues the answer for the error message before it is shown.
    modal::answerWith(ModalResult::Ok);
    win->recentMenu->actions()[0]->trigger();
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(modal::shownWindows()[0].text,
              QString::fromStdString("Cannot open file " + p("gone.tre") + "."));
    EXPECT_EQ(lines(), (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(recentCaptions(), QStringList{QStringLiteral("No recent files")});
}

TEST_F(RecentAndViewTest, AReopenedFileShowsItsExpandedItemsAndSelectionUnlessItChanged) {
    // Items are numbered A=1, A1=2, A11=3, B=4, B1=5, C=6.
    writeFile("v.tre", "A\r\n\tA1\r\n\t\tA11\r\nB\r\n\tB1\r\nC\r\n");
    app->start();
    Outline& o = doc();
    app->commands().files.openTreeFile(p("v.tre"));
    o.node(1).expand();
    o.node(2).expand();
    o.setSelectedItem(3);             // A11
    app->commands().files.newFile();  // leaving the file remembers its view
    EXPECT_EQ(o.itemCount(), 0);

    app->commands().files.openTreeFile(p("v.tre"));
    EXPECT_TRUE(o.expandedOf(1));
    EXPECT_TRUE(o.expandedOf(2));
    // B was never expanded, so it comes back collapsed.
    EXPECT_FALSE(o.expandedOf(4));
    EXPECT_EQ(o.selectedItem(), 3);

    // Changed by another program: it opens as any file does.
    app->commands().files.newFile();
    // Only A11's text differs, yet the view is not restored: nothing is expanded and the first
    // item is selected.
    writeFile("v.tre", "A\r\n\tA1\r\n\t\tA11 changed\r\nB\r\n\tB1\r\nC\r\n");
    app->commands().files.openTreeFile(p("v.tre"));
    EXPECT_FALSE(o.expandedOf(1));
    EXPECT_EQ(o.selectedItem(), 1);
}
