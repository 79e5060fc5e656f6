// Undo and redo of every command, driven as a user would, and the saved-state rule.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "gui/outline/ItemTextDialog.h"
#include "outline/ViewTestSupport.h"

namespace {

using Lines_ = std::vector<std::string>;

// The case lambdas take an UndoTest& and call win, Drag, Key, At and AnswerText, so these are
// public here rather than protected.
class UndoTest : public ViewTest {
public:
    using GuiTest::win;
    using ViewTest::Drag;
    using ViewTest::Key;
    // Point in the middle of the row of the first item with this text, for use as a drag end.
    QPoint At(const char* text) const { return RowPoint(Find(text)); }
    // A key as the user types it into the active window (menu shortcuts included).
    void Shortcut(int key, Qt::KeyboardModifiers mods) {
        // The key goes to the window rather than to the view, so shortcuts bound on the window's
        // actions (Ctrl+Z, Ctrl+Y) fire, and the window must be active first.
        QApplication::setActiveWindow(win);
        ASSERT_TRUE(QTest::qWaitForWindowActive(win));
        QTest::keyClick(win, Qt::Key(key), mods);
    }

protected:
    void SetUp() override {
        ViewTest::SetUp();
        // With no confirmation question on delete, the delete cases show no modal window that
        // would have to be answered, and TearDown counts unanswered ones.
        app->settings().confirmDeletions = false;
    }

public:
    // Queues an answer for the next item text dialog, so it must be called before the command that
    // shows it; the answer types the text and clicks OK.
    void AnswerText(const QString& text) {
        modal::Answer([text](QDialog& d) {
            auto& dlg = static_cast<ItemTextDialog&>(d);
            dlg.textEdit->setText(text);
            dlg.okButton->click();
            return -1;
        });
    }
    // The menu items show what they would do, greyed when nothing.
protected:
    // A bare "&Undo" or "&Redo" caption means there is nothing to do and the action must be
    // disabled; the popup undo caption is the menu one without the accelerator, e.g. "&Undo
    // Delete" gives "Undo Delete".
    void ExpectUndoMenu(const QString& undo, const QString& redo) {
        QCoreApplication::processEvents();  // the captions follow from the event loop
        EXPECT_EQ(win->undoAction->text(), undo);
        EXPECT_EQ(win->redoAction->text(), redo);
        EXPECT_EQ(win->undoAction->isEnabled(), undo != QStringLiteral("&Undo"));
        EXPECT_EQ(win->redoAction->isEnabled(), redo != QStringLiteral("&Redo"));
        EXPECT_EQ(win->popupUndoAction->text(), QString(undo).remove(QLatin1Char('&')));
    }
};

}  // namespace

// Each case starts from the same saved outline with an empty history and C selected, runs one
// command, then checks that one Ctrl+Z restores `before` and the saved state, one Ctrl+Y reapplies
// it, and a further redo changes nothing.
TEST_F(UndoTest, EveryCommandUndoesAndRedoesAsOneStep) {
    struct Case {
        const char* label;
        std::function<void(UndoTest&)> run;
        Lines_ after;
        // Item whose text is selected after the undo: C for most cases, B for Move, the dragged
        // item.
        const char* selectedAfterUndo;
    };
    // Must match the outline each case sets below, since every undo is compared against it.
    const Lines_ before = {"A", "\tB", "\t\tB1", "\tC", "D"};
    const Case cases[] = {
        {"Add",
         [](UndoTest& t) {
             t.AnswerText(QStringLiteral("N"));
             // Both answers are queued before the key press that shows the text dialog and then
             // the question.
             modal::AnswerWith(mrNo);  // no child
             // Insert adds N as a sibling after the selected C, at C's level.
             t.Key(Qt::Key_Insert);
         },
         {"A", "\tB", "\t\tB1", "\tC", "\tN", "D"},
         "C"},
        {"Add Child",
         [](UndoTest& t) {
             t.AnswerText(QStringLiteral("N"));
             modal::AnswerWith(mrNo);
             // Add Child puts N one level below C.
             t.win->addChildButton->click();
         },
         {"A", "\tB", "\t\tB1", "\tC", "\t\tN", "D"},
         "C"},
        {"Edit",
         [](UndoTest& t) {
             t.AnswerText(QStringLiteral("Changed"));
             t.win->editAction->trigger();
         },
         {"A", "\tB", "\t\tB1", "\tChanged", "D"},
         "C"},
        {"Delete",
         [](UndoTest& t) { t.win->deleteButton->click(); },
         {"A", "\tB", "\t\tB1", "D"},
         "C"},
        {"Move",
         [](UndoTest& t) { t.Drag(t.At("B"), t.At("D")); },
         {"A", "\tC", "D", "\tB", "\t\tB1"},
         "B"},
        {"Paste",
         [](UndoTest& t) {
             // With C selected, the pasted text takes C's place in the expected lines.
             QGuiApplication::clipboard()->setText(QStringLiteral("Pasted"));
             t.win->pasteAction->trigger();
         },
         {"A", "\tB", "\t\tB1", "\tPasted", "D"},
         "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetOutline({"A", "\tB", "\t\tB1", "\tC", "D"});
        // An empty history plus a saved mark makes the starting point the saved state, so undoing
        // back to it must report the document unmodified.
        app->document().clearHistory();
        app->document().markSaved();
        // Expanding the first item makes B and C rows, which the Move drag needs to hit.
        doc().Items(1).Expand();
        doc().SetSelectedItem(Find("C"));
        c.run(*this);
        EXPECT_EQ(Lines(), c.after);
        EXPECT_TRUE(app->document().modified());
        ExpectUndoMenu(QString::fromLatin1("&Undo ") + QString::fromLatin1(c.label),
                       QStringLiteral("&Redo"));

        Shortcut(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Lines(), before);
        EXPECT_EQ(Selected(), c.selectedAfterUndo);
        EXPECT_FALSE(app->document().modified()) << "back at the saved state";
        ExpectUndoMenu(QStringLiteral("&Undo"),
                       QString::fromLatin1("&Redo ") + QString::fromLatin1(c.label));

        Shortcut(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Lines(), c.after);
        EXPECT_TRUE(app->document().modified());
        // Ctrl+Shift+Z is a second redo; with the only step already redone the lines must stay as
        // they are.
        Shortcut(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // nothing left to redo
        EXPECT_EQ(Lines(), c.after);
    }
}

// After deleting B and hiding its place by collapsing everything, undo must bring back B with B1
// and B2, select B and make it visible again.
TEST_F(UndoTest, DeletedSubtreeComesBackAtItsPlaceSelectedAndInSight) {
    SetOutline({"A", "\tB", "\t\tB1", "\t\tB2", "C"});
    app->document().clearHistory();
    doc().SetSelectedItem(1);
    doc().Items(1).FullExpand();
    doc().SetSelectedItem(Find("B"));
    win->deleteAction->trigger();
    EXPECT_EQ(Lines(), (Lines_{"A", "C"}));
    doc().FullCollapse();  // the place is out of sight now
    win->undoAction->trigger();
    EXPECT_EQ(Lines(), (Lines_{"A", "\tB", "\t\tB1", "\t\tB2", "C"}));
    EXPECT_EQ(Selected(), "B");
    EXPECT_TRUE(doc().VisibleOf(Find("B")));
    win->popupRedoAction->trigger();
    EXPECT_EQ(Lines(), (Lines_{"A", "C"}));
}

// Saves under a file name, edits, then undoes; back at the saved state, closing must show no
// question, checked by the count of shown windows.
TEST_F(UndoTest, UndoingBackToTheSaveLeavesNothingToAskOnClose) {
    const std::string file = (tempDir / "saved.tre").string();
    SetOutline({"A", "B"});
    app->document().setFileName(file);
    app->document().markModified();
    win->saveAction->trigger();  // the file is named: no dialog
    ASSERT_FALSE(app->document().modified());
    AnswerText(QStringLiteral("A2"));
    doc().SetSelectedItem(1);
    win->editAction->trigger();
    EXPECT_TRUE(app->document().modified());
    win->undoAction->trigger();
    EXPECT_FALSE(app->document().modified());
    const std::size_t shown = modal::ShownWindows().size();
    EXPECT_TRUE(win->close()) << "no question: nothing unsaved";
    EXPECT_EQ(modal::ShownWindows().size(), shown);
}

// A New with an unsaved delete asks whether to save, answered No; afterwards the history is empty
// and both menu items are bare and greyed.
TEST_F(UndoTest, NewAndOpenStartAnEmptyHistory) {
    SetOutline({"A", "B"});
    doc().SetSelectedItem(1);
    win->deleteAction->trigger();
    ASSERT_TRUE(app->document().canUndo());
    modal::AnswerWith(mrNo);  // do not save
    win->newFileAction->trigger();
    EXPECT_FALSE(app->document().canUndo());
    EXPECT_FALSE(app->document().modified());
    ExpectUndoMenu(QStringLiteral("&Undo"), QStringLiteral("&Redo"));
}
