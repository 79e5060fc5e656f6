// SPDX-License-Identifier: GPL-3.0-or-later
// Another program changes, replaces or removes the open file: the watcher's signals and the
// window's activation are driven directly, never waited for.
#include <QApplication>
#include <QFileSystemWatcher>
#include <QPushButton>
#include <filesystem>

#include "gui/files/DiskChangeBar.h"
#include "gui/files/DiskChangeWatch.h"
#include "support/FileTestSupport.h"
#include "support/GuiTest.h"

using namespace filetest;
namespace fs = std::filesystem;

namespace {

using Shows = DiskChangeBar::Shows;

class DiskChangeTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        file_ = (tempDir / "notes.tre").string();
        write(file_, "Plan\r\n\tStep one\r\n\tStep two\r\nIdeas\r\n\tFirst\r\nDone\r\n");
        commands().files.openTreeFile(file_);
    }
    DiskChangeBar& bar() const { return *win->diskChangeBar; }
    // What the watcher hands on when the file changes (its signal, as the system raises it).
    void fileSignal() const {
        QFileSystemWatcher& w = win->diskChangeWatch->watcher();
        QMetaObject::invokeMethod(&w, "fileChanged", Qt::DirectConnection,
                                  Q_ARG(QString, QString::fromStdString(file_)));
    }
    void folderSignal() const {
        QFileSystemWatcher& w = win->diskChangeWatch->watcher();
        QMetaObject::invokeMethod(&w, "directoryChanged", Qt::DirectConnection,
                                  Q_ARG(QString, QString::fromStdString(tempDir.string())));
    }
    // Another program replaces the file by renaming a new one over it, as editors do.
    void replaceFile(const std::string& bytes) const {
        const fs::path fresh = tempDir / ".notes.tre.new";
        write(fresh, bytes);
        fs::rename(fresh, file_);
    }
    void activateWindow() const {
        win->show();
        QApplication::setActiveWindow(win);
        QEvent e(QEvent::ActivationChange);
        QApplication::sendEvent(win, &e);
    }
    std::string file_;
};

}  // namespace

TEST_F(DiskChangeTest, AnUnchangedOutlineReloadsKeepingItsViewAndForgettingItsUndo) {
    doc().node(1).expand();    // Plan
    doc().setSelectedItem(3);  // Step two
    // A change taken back: nothing unsaved, but a step to redo.
    {
        Document::Step step(app->document(), "Edit");
        doc().node(6).setText("Finished");
    }
    app->document().undo();
    ASSERT_TRUE(app->document().canRedo());
    ASSERT_FALSE(app->document().modified());

    write(file_, read(file_) + "Later\r\n");  // appended in place
    fileSignal();
    EXPECT_EQ(lines(), (std::vector<std::string>{"Plan", "\tStep one", "\tStep two", "Ideas",
                                                 "\tFirst", "Done", "Later"}));
    EXPECT_FALSE(app->document().modified());
    EXPECT_FALSE(app->document().canUndo());
    EXPECT_FALSE(app->document().canRedo());
    EXPECT_TRUE(doc().expandedOf(1));
    EXPECT_FALSE(doc().expandedOf(4));
    EXPECT_EQ(doc().selectedItem(), 3);
    EXPECT_EQ(bar().shows(), Shows::Reloaded);
    EXPECT_EQ(bar().text(), QStringLiteral("Reloaded from disk"));
    EXPECT_FALSE(bar().isHidden());

    // Replaced by a rename, with a line added above: the folder tells, items after it shift.
    replaceFile("New first\r\n" + read(file_));
    folderSignal();
    EXPECT_EQ(doc().itemCount(), 8);
    EXPECT_EQ(doc().textOf(1), "New first");
    EXPECT_TRUE(doc().expandedOf(2));
    EXPECT_EQ(doc().selectedItem(), 4);

    // The next command ends the note.
    win->saveAction->trigger();
    EXPECT_TRUE(bar().isHidden());
    EXPECT_EQ(modal::unanswered(), 0);
}

TEST_F(DiskChangeTest, OwnSavesAndAnUnchangedFileTriggerNothing) {
    doc().node(6).setText("Done today");
    win->saveAction->trigger();  // Save, from the menu
    fileSignal();
    folderSignal();
    activateWindow();
    EXPECT_TRUE(bar().isHidden());
    EXPECT_EQ(bar().shows(), Shows::Nothing);
    EXPECT_EQ(doc().textOf(6), "Done today");
    EXPECT_EQ(modal::shownWindows().size(), 0u);
}

TEST_F(DiskChangeTest, WithUnsavedChangesTheBarAsksReloadOrKeepMine) {
    for (const bool reload : {true, false}) {
        SCOPED_TRACE(reload ? "Reload" : "Keep mine");
        commands().files.openTreeFile(file_);
        doc().node(6).setText("Mine");
        ASSERT_TRUE(app->document().modified());
        write(file_, "Theirs\r\n");
        activateWindow();  // noticed when the window becomes active
        ASSERT_EQ(bar().shows(), Shows::Changed);
        EXPECT_TRUE(bar().text().contains(QStringLiteral("undo cannot bring them back")));
        EXPECT_EQ(doc().textOf(6), "Mine");
        // Reported once: the signal that follows asks nothing more.
        fileSignal();
        EXPECT_EQ(bar().shows(), Shows::Changed);
        // A command does not take the question away.
        win->expandAllAction->trigger();
        EXPECT_EQ(bar().shows(), Shows::Changed);
        if (reload) {
            bar().reloadButton()->click();
            EXPECT_EQ(lines(), std::vector<std::string>{"Theirs"});
            EXPECT_FALSE(app->document().modified());
            EXPECT_FALSE(app->document().canUndo());
            EXPECT_EQ(bar().shows(), Shows::Reloaded);
            EXPECT_EQ(modal::shownWindows().size(), 0u);
        } else {
            bar().keepButton()->click();
            EXPECT_TRUE(bar().isHidden());
            EXPECT_TRUE(app->document().modified());
            EXPECT_EQ(doc().textOf(6), "Mine");
            // Save asks as for any change by another program; No keeps theirs.
            modal::answer([](QDialog&) { return ModalResult::No; });
            win->saveAction->trigger();
            EXPECT_EQ(read(file_), "Theirs\r\n");
            ASSERT_EQ(modal::shownWindows().size(), 1u);
            EXPECT_TRUE(modal::shownWindows()[0].text.contains(
                QStringLiteral("has been changed by another program")));
        }
        write(file_, "Plan\r\n\tStep one\r\n\tStep two\r\nIdeas\r\n\tFirst\r\nDone\r\n");
    }
}

TEST_F(DiskChangeTest, ARemovedOrRenamedFileIsReportedAndTheOutlineBecomesUnsaved) {
    fs::rename(file_, tempDir / "elsewhere.tre");
    folderSignal();
    EXPECT_EQ(bar().shows(), Shows::Removed);
    EXPECT_TRUE(bar().text().contains(QStringLiteral("removed or renamed")));
    EXPECT_TRUE(app->document().modified());
    EXPECT_EQ(app->document().fileName(), file_);
    EXPECT_EQ(doc().itemCount(), 6);
    activateWindow();  // reported once
    EXPECT_EQ(modal::shownWindows().size(), 0u);
    // Save writes it there again, without a question.
    win->saveAction->trigger();
    EXPECT_TRUE(fs::exists(file_));
    EXPECT_FALSE(app->document().modified());
    EXPECT_TRUE(bar().isHidden());
    EXPECT_EQ(modal::shownWindows().size(), 0u);
}

TEST_F(DiskChangeTest, AReloadKeepsTheFocusWhileTheFocusedItemStillMatches) {
    const std::string original = read(file_);
    struct Case {
        const char* what;
        std::string file;
        const char* focusedAfter;  // nullptr: the focus ends
    };
    const Case cases[] = {
        {"a line added above the branch", "New first\r\n" + original, "Ideas"},
        {"lines changed above and inside the branch",
         "Plan\r\n\tStep 1\r\n\tStep two\r\nIdeas\r\n\tFirst idea\r\nDone\r\n", "Ideas"},
        {"the focused item renamed", "Plan\r\n\tStep one\r\n\tStep two\r\nThoughts\r\n\tFirst\r\n",
         nullptr},
        {"the focused item removed", "Plan\r\n\tStep one\r\n\tStep two\r\nDone\r\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(file_, original);
        commands().files.openTreeFile(file_);
        OutlineView& view = *win->outlineView;
        view.focusOn(4);  // Ideas
        doc().setSelectedItem(5);
        ASSERT_EQ(view.focusedItem(), 4);
        replaceFile(c.file);
        folderSignal();
        ASSERT_EQ(bar().shows(), Shows::Reloaded);
        if (c.focusedAfter) {
            ASSERT_GT(view.focusedItem(), 0);
            EXPECT_EQ(doc().textOf(view.focusedItem()), c.focusedAfter);
            EXPECT_EQ(view.focusPath().size(), 1u);
            EXPECT_EQ(view.itemAtShownRow(0), view.focusedItem());
        } else {
            EXPECT_EQ(view.focusedItem(), 0);
            EXPECT_EQ(view.shownRowCount(), doc().rowCount());
        }
    }
}
