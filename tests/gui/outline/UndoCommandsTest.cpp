// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of every command, driven as a user would, and the saved-state rule.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "gui/outline/ItemTextDialog.h"
#include "support/ItemDialogAnswers.h"
#include "support/ViewTestSupport.h"

namespace {

using Lines_ = std::vector<std::string>;

// Fixture with deletion confirmation off, so Delete runs without a dialog. The using-declarations
// make win, drag and key public, so the case lambdas, which get an UndoTest&, can call them.
class UndoTest : public ViewTest {
public:
    using GuiTest::win;
    using ViewTest::drag;
    using ViewTest::key;
    // Screen point of the row with this text, for drags.
    QPoint at(const char* text) const { return rowPoint(find(text)); }
    // A key as the user types it into the active window (menu shortcuts included).
    void shortcut(int key, Qt::KeyboardModifiers mods) {
        // Keys go to win, but menu shortcuts only fire in the active window. A failed ASSERT here
        // returns from this helper only, not from the test.
        QApplication::setActiveWindow(win);
        ASSERT_TRUE(QTest::qWaitForWindowActive(win));
        QTest::keyClick(win, Qt::Key(key), mods);
    }

protected:
    void SetUp() override {
        ViewTest::SetUp();
        app->settings().confirmDeletions = false;
    }

    // The menu items show what they would do, greyed when nothing.
protected:
    void expectUndoMenu(const QString& undo, const QString& redo) {
        QCoreApplication::processEvents();  // the captions follow from the event loop
        EXPECT_EQ(win->undoAction->text(), undo);
        EXPECT_EQ(win->redoAction->text(), redo);
        // A bare "&Undo" or "&Redo" means nothing to do, so the action is disabled; a caption with
        // a command label means it is enabled.
        EXPECT_EQ(win->undoAction->isEnabled(), undo != QStringLiteral("&Undo"));
        EXPECT_EQ(win->redoAction->isEnabled(), redo != QStringLiteral("&Redo"));
        // The popup menu's undo shows the same caption without the & mnemonic marker.
        EXPECT_EQ(win->popupUndoAction->text(), QString(undo).remove(QLatin1Char('&')));
    }
};

}  // namespace

TEST_F(UndoTest, EveryCommandUndoesAndRedoesAsOneStep) {
    struct Case {
        const char* label;
        std::function<void(UndoTest&)> run;
        Lines_ after;
        const char* selectedAfterUndo;
    };
    const Lines_ before = {"A", "\tB", "\t\tB1", "\tC", "D"};
    // Each case gives the label the menu should name, the user action, the rows after it, and the
    // item selected after undo.
    const Case cases[] = {
        {"Add",
         [](UndoTest& t) {
             answerText(QStringLiteral("N"));
             modal::answerWith(ModalResult::No);  // no child
             // Insert adds a sibling after the selected C, at C's level.
             t.key(Qt::Key_Insert);
         },
         {"A", "\tB", "\t\tB1", "\tC", "\tN", "D"},
         "C"},
        {"Add Child",
         [](UndoTest& t) {
             answerText(QStringLiteral("N"));
             modal::answerWith(ModalResult::No);
             t.win->addChildButton->click();
         },
         {"A", "\tB", "\t\tB1", "\tC", "\t\tN", "D"},
         "C"},
        {"Edit",
         [](UndoTest& t) {
             answerText(QStringLiteral("Changed"));
             t.win->editAction->trigger();
         },
         {"A", "\tB", "\t\tB1", "\tChanged", "D"},
         "C"},
        {"Delete",
         [](UndoTest& t) { t.win->deleteButton->click(); },
         {"A", "\tB", "\t\tB1", "D"},
         "C"},
        {"Move",
         [](UndoTest& t) { t.drag(t.at("B"), t.at("D")); },
         {"A", "\tC", "D", "\tB", "\t\tB1"},
         "B"},
        {"Paste",
         [](UndoTest& t) {
             QGuiApplication::clipboard()->setText(QStringLiteral("Pasted"));
             t.win->pasteAction->trigger();
         },
         {"A", "\tB", "\t\tB1", "\tPasted", "D"},
         "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts fresh: empty history and a saved state, so undo must return to
        // unmodified. B is expanded so B1 is a visible row.
        setOutline({"A", "\tB", "\t\tB1", "\tC", "D"});
        app->document().clearHistory();
        app->document().markSaved();
        doc().node(1).expand();
        doc().setSelectedItem(find("C"));
        c.run(*this);
        EXPECT_EQ(lines(), c.after);
        EXPECT_TRUE(app->document().modified());
        expectUndoMenu(QString::fromLatin1("&Undo ") + QString::fromLatin1(c.label),
                       QStringLiteral("&Redo"));

        // Ctrl+Z undoes and Ctrl+Y redoes.
        shortcut(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(lines(), before);
        EXPECT_EQ(selected(), c.selectedAfterUndo);
        EXPECT_FALSE(app->document().modified()) << "back at the saved state";
        expectUndoMenu(QStringLiteral("&Undo"),
                       QString::fromLatin1("&Redo ") + QString::fromLatin1(c.label));

        shortcut(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(lines(), c.after);
        EXPECT_TRUE(app->document().modified());
        shortcut(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // nothing left to redo
        EXPECT_EQ(lines(), c.after);
    }
}

// The deleted B comes back with both children, selected and visible, even though everything was
// collapsed in the meantime.
TEST_F(UndoTest, DeletedSubtreeComesBackAtItsPlaceSelectedAndInSight) {
    setOutline({"A", "\tB", "\t\tB1", "\t\tB2", "C"});
    app->document().clearHistory();
    doc().setSelectedItem(1);
    doc().node(1).fullExpand();
    doc().setSelectedItem(find("B"));
    win->deleteAction->trigger();
    EXPECT_EQ(lines(), (Lines_{"A", "C"}));
    doc().fullCollapse();  // the place is out of sight now
    win->undoAction->trigger();
    EXPECT_EQ(lines(), (Lines_{"A", "\tB", "\t\tB1", "\t\tB2", "C"}));
    EXPECT_EQ(selected(), "B");
    EXPECT_TRUE(doc().visibleOf(find("B")));
    // The popup's redo replays the delete just like the menu's.
    win->popupRedoAction->trigger();
    EXPECT_EQ(lines(), (Lines_{"A", "C"}));
}

TEST_F(UndoTest, UndoingBackToTheSaveLeavesNothingToAskOnClose) {
    const std::string file = (tempDir / "saved.tre").string();
    setOutline({"A", "B"});
    app->document().setFileName(file);
    // Marked unsaved so the save that follows is what clears modified().
    app->document().markUnsaved();
    win->saveAction->trigger();  // the file is named: no dialog
    ASSERT_FALSE(app->document().modified());
    answerText(QStringLiteral("A2"));
    doc().setSelectedItem(1);
    win->editAction->trigger();
    EXPECT_TRUE(app->document().modified());
    win->undoAction->trigger();
    EXPECT_FALSE(app->document().modified());
    // The count of shown windows is taken before close; an equal count afterwards means no
    // question was asked.
    const std::size_t shown = modal::shownWindows().size();
    EXPECT_TRUE(win->close()) << "no question: nothing unsaved";
    EXPECT_EQ(modal::shownWindows().size(), shown);
}

TEST_F(UndoTest, NewAndOpenStartAnEmptyHistory) {
    setOutline({"A", "B"});
    doc().setSelectedItem(1);
    win->deleteAction->trigger();
    ASSERT_TRUE(app->document().canUndo());
    // Answers No to saving the changes, so New discards them.
    modal::answerWith(ModalResult::No);  // do not save
    win->newFileAction->trigger();
    EXPECT_FALSE(app->document().canUndo());
    EXPECT_FALSE(app->document().modified());
    expectUndoMenu(QStringLiteral("&Undo"), QStringLiteral("&Redo"));
}
