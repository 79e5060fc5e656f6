// The recent files menu and the view a file is reopened with.
#include <QAction>
#include <QMenu>

#include <fstream>

#include "core/settings/ProfileFile.h"
#include "files/FileTestSupport.h"
#include "support/GuiTest.h"

namespace {

namespace fs = std::filesystem;

// Each test writes its files into the fixture's temporary directory and drives the running app
// through its file commands, the recent files menu and the settings file written on close.
class RecentAndViewTest : public GuiTest {
protected:
    // Builds a full path under tempDir, so the menu captions and settings values below can be
    // compared with the same strings.
    std::string P(const std::string& name) const { return (tempDir / name).string(); }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        // Writes in binary so the CR LF line ends reach the file unchanged.
        std::ofstream(P(name), std::ios::binary) << bytes;
    }
    // The recent files menu as the user opens it.
    QStringList RecentCaptions() {
        // Emitting aboutToShow lets the menu fill itself as it would just before it appears; its
        // actions are read only after that.
        emit win->recentMenu->aboutToShow();
        QStringList out;
        for (QAction* a : win->recentMenu->actions()) out << a->text();
        return out;
    }
};

}  // namespace

TEST_F(RecentAndViewTest, OpenedAndSavedFilesAreListedNewestFirstAndKeptInTheSettings) {
    WriteFile("a.tre", "A\r\n");
    WriteFile("b.tre", "B\r\n");
    app->start();
    EXPECT_EQ(RecentCaptions(), QStringList{QStringLiteral("No recent files")});
    app->commands().files.openTreeFile(P("a.tre"));
    app->commands().files.openTreeFile(P("b.tre"));
    // Reopening a.tre moves it to the front rather than listing it twice, so the menu has two
    // entries with a.tre first.
    app->commands().files.openTreeFile(P("a.tre"));
    EXPECT_EQ(RecentCaptions(), (QStringList{QString::fromStdString("&1 " + P("a.tre")),
                                             QString::fromStdString("&2 " + P("b.tre"))}));
    // The second entry opens its file.
    win->recentMenu->actions()[1]->trigger();
    // Opening b.tre from the menu makes it the newest, which is why File1 below is b.tre and File2
    // is a.tre.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(win->close());
    const ProfileFile ini((configHome / "parvelin" / "PARVELIN.INI").string());
    EXPECT_EQ(ini.ReadString("Recent Files", "File1", ""), P("b.tre"));
    EXPECT_EQ(ini.ReadString("Recent Files", "File2", ""), P("a.tre"));
}

TEST_F(RecentAndViewTest, AMissingRecentFileIsReportedAndLeavesTheList) {
    WriteFile("gone.tre", "G\r\n");
    app->start();
    app->commands().files.openTreeFile(P("gone.tre"));
    fs::remove(P("gone.tre"));
    SetOutline({"Kept"});
    // Fills the menu so that actions()[0] exists before it is triggered.
    RecentCaptions();
    // The error box is answered ahead of time, since it is shown while trigger runs.
    modal::AnswerWith(mrOk);
    win->recentMenu->actions()[0]->trigger();
    ASSERT_EQ(modal::ShownWindows().size(), 1u);
    EXPECT_EQ(modal::ShownWindows()[0].text,
              QString::fromStdString("Cannot open file " + P("gone.tre") + "."));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(RecentCaptions(), QStringList{QStringLiteral("No recent files")});
}

TEST_F(RecentAndViewTest, AReopenedFileShowsItsExpandedItemsAndSelectionUnlessItChanged) {
    WriteFile("v.tre", "A\r\n\tA1\r\n\t\tA11\r\nB\r\n\tB1\r\nC\r\n");
    app->start();
    Outline& o = doc();
    app->commands().files.openTreeFile(P("v.tre"));
    o.Items(1).Expand();
    o.Items(2).Expand();
    // Items are numbered from 1 in file order: A is 1, A1 2, A11 3, B 4, B1 5, C 6.
    o.SetSelectedItem(3);             // A11
    app->commands().files.newFile();  // leaving the file remembers its view
    EXPECT_EQ(o.ItemCount(), 0);

    app->commands().files.openTreeFile(P("v.tre"));
    EXPECT_TRUE(o.ExpandedOf(1));
    EXPECT_TRUE(o.ExpandedOf(2));
    EXPECT_FALSE(o.ExpandedOf(4));
    EXPECT_EQ(o.SelectedItem(), 3);

    // Changed by another program: it opens as any file does.
    app->commands().files.newFile();
    // A different A11 text makes the file's contents differ, so the saved view is not applied: A
    // stays collapsed and item 1 is selected.
    WriteFile("v.tre", "A\r\n\tA1\r\n\t\tA11 changed\r\nB\r\n\tB1\r\nC\r\n");
    app->commands().files.openTreeFile(P("v.tre"));
    EXPECT_FALSE(o.ExpandedOf(1));
    EXPECT_EQ(o.SelectedItem(), 1);
}
