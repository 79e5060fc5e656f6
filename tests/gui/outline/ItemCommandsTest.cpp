// SPDX-License-Identifier: GPL-3.0-or-later
// Item commands, the item text dialog and collapse or expand all, driven as a user would
// (buttons, keys) with every dialog and message box answered in code.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/files/TreeFile.h"
#include "gui/common/MessageBox.h"
#include "gui/outline/ItemTextDialog.h"
#include "support/GuiTest.h"
#include "support/ItemDialogAnswers.h"

namespace {

// The exact Confirm text shown after an item is added, line breaks and padding included. It is
// compared whole with the second window shown in the nested-children test.
const QString kOfferText = QStringLiteral(
    "\r\n  Would you like to add a child object   \r\n  below the item you just created?");

// The fixture drives the main window's outline directly. It sets the selection on the document,
// sends keys to the outline view and computes where the pointer is parked after a command. It also
// reads the selected item's saved line and lists the titles of the dialogs and message boxes in
// the order they were shown.
class ItemCommandsTest : public GuiTest {
protected:
    // Sets the selection on the document by item index, with no mouse events, so no click handling
    // runs.
    void select(std::int32_t n) { doc().setSelectedItem(n); }
    // Keys go to the outline view itself, so the outline's own key handling (Insert, Delete) runs,
    // not the window's shortcuts.
    void key(Qt::Key key) { QTest::keyClick(win->outlineView, key); }
    // Where AfterItemCommand parks the pointer: a third across and down the outline.
    QPoint outlineThird() const {
        // The geometry is in the parent's coordinates, so the point is mapped through the parent
        // widget to screen coordinates. With geometry (11, 10, 593, 369) it is 11 + 197 = 208
        // across and 10 + 123 = 133 down.
        const QRect g = win->outlineView->geometry();
        return win->outlineView->parentWidget()->mapToGlobal(
            QPoint(g.left() + g.width() / 3, g.top() + g.height() / 3));
    }
    // The selected item's line ("" when none): what the next command acts on.
    std::string selectedLine() const {
        // Item indexes start at 1 and treeLine takes a 0-based index, hence sel - 1. A selection
        // of 0 means no item, as after the only item is deleted.
        const std::int32_t sel = doc().selectedItem();
        return sel > 0 ? doc().treeLine(sel - 1) : std::string();
    }
    // Titles in showing order, so a test can check that Edit Item and Confirm alternate.
    std::vector<QString> titles() const {
        std::vector<QString> t;
        for (const auto& s : modal::shownWindows()) t.push_back(s.title);
        return t;
    }
};

}  // namespace

// ---- the item text dialog ----------------------------------------------------------------

TEST_F(ItemCommandsTest, DialogLayout) {
    // The dialog is built once and reused, so its layout can be checked without showing it.
    ItemTextDialog& dlg = app->prompter().itemTextDialog();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Edit Item"));
    EXPECT_EQ(dlg.size(), QSize(379, 172));
    // Equal minimum and maximum sizes fix the size at 379 by 172.
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());  // not resizable
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dlg.promptLabel->geometry(), QRect(2, 20, 375, 45));
    EXPECT_EQ(dlg.textEdit->geometry(), QRect(26, 67, 328, 34));
    EXPECT_EQ(dlg.okButton->geometry(), QRect(80, 121, 100, 32));
    EXPECT_EQ(dlg.cancelButton->geometry(), QRect(200, 121, 100, 32));
    EXPECT_EQ(dlg.okButton->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dlg.cancelButton->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(dlg.okButton->isDefault());
}

TEST_F(ItemCommandsTest, DialogPromptsFollowEditMode) {
    // Each mode has its own prompt. The box is prefilled only in Edit mode, although every case
    // passes the same text to ask.
    struct Case {
        ItemTextMode mode;
        const char* label;
        const char* box;
    } cases[] = {
        {ItemTextMode::AddAtLevel,
         "Enter the name of the new item you are\ninserting into your outline:", ""},
        {ItemTextMode::AddChild,
         "Enter the name of the new child to add\nBELOW the current item:", ""},
        {ItemTextMode::Edit, "Make your modifications to the item below\nthen click OK to save it.",
         "Grüße"},
    };
    // The same dialog object serves every case, so each showing must reset the prompt, the text
    // and the cursor.
    for (const Case& c : cases) {
        // The handler checks the dialog as shown and then answers Cancel, so ask must return no
        // value.
        modal::answer([&](QDialog& d) {
            auto& dlg = static_cast<ItemTextDialog&>(d);
            EXPECT_EQ(dlg.promptLabel->text(), QString::fromUtf8(c.label)) << int(c.mode);
            EXPECT_EQ(dlg.textEdit->text(), QString::fromUtf8(c.box)) << int(c.mode);
            // The cursor is at the start and nothing is selected, so typing does not replace the
            // shown text.
            EXPECT_EQ(dlg.textEdit->cursorPosition(), 0);
            EXPECT_FALSE(dlg.textEdit->hasSelectedText());
            // Left in the box on purpose: the next case's showing must clear it, or its check of
            // the box fails.
            dlg.textEdit->setText(QStringLiteral("left over"));  // next showing resets it
            return ModalResult::Cancel;
        });
        // Cancel gives nothing.
        EXPECT_EQ(app->prompter().itemTextDialog().ask(c.mode, "Grüße"), std::nullopt);
    }
}

TEST_F(ItemCommandsTest, DialogKeysAndResults) {
    // Enter presses OK, which takes at most 255 characters (multi-byte ones whole).
    const QString longText(300, QChar(0x00E9));
    // Here the handler works the dialog's widgets, and the result comes from what the dialog
    // itself does with the key.
    modal::operate([&](QDialog& d) {
        auto& dlg = static_cast<ItemTextDialog&>(d);
        // 300 copies of é, two bytes each in UTF-8. The expected answer is the first 255
        // characters, 510 bytes, not 255 bytes that would split a character.
        dlg.textEdit->setText(longText);
        QTest::keyClick(dlg.textEdit, Qt::Key_Return);
    });
    EXPECT_EQ(app->prompter().itemTextDialog().ask(ItemTextMode::AddAtLevel, {}),
              longText.left(255).toStdString());

    // Escape in the text box cancels; Escape elsewhere in the dialog does nothing.
    modal::operate([](QDialog& d) {
        auto& dlg = static_cast<ItemTextDialog&>(d);
        // Escape on the OK button must leave the dialog open; only Escape in the text box closes
        // it.
        QTest::keyClick(dlg.okButton, Qt::Key_Escape);
        EXPECT_TRUE(dlg.isVisible());
        QTest::keyClick(dlg.textEdit, Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_EQ(app->prompter().itemTextDialog().ask(ItemTextMode::AddAtLevel, {}), std::nullopt);

    // The close box gives Cancel too.
    modal::operate([](QDialog& d) { d.close(); });
    EXPECT_EQ(app->prompter().itemTextDialog().ask(ItemTextMode::AddAtLevel, {}), std::nullopt);
}

TEST_F(ItemCommandsTest, DialogActivationPutsPointerOnOk) {
    ItemTextDialog& dlg = app->prompter().itemTextDialog();
    dlg.pointAtOk();
    // The pointer lands 75 across and 16 down inside the 100 by 32 OK button, at its vertical
    // middle.
    EXPECT_EQ(QCursor::pos(), dlg.okButton->mapToGlobal(QPoint(75, 16)));
}

// ---- adding ------------------------------------------------------------------------------

TEST_F(ItemCommandsTest, InsertAddsAfterLaterSiblingsAndSelectsTheNewItem) {
    // The new item goes after the last sibling's subtree and is selected by its index, also
    // when an earlier item has the same text or the text holds a tab.
    for (const char* typed : {"New", "C", "x\ty"}) {
        // The outline is rebuilt for each typed text, so no case sees the item added by the one
        // before.
        setOutline({"A", "\tB", "\tC", "\t\tC1", "D"});
        doc().node(1).expand();
        // B is selected at level 2. The new sibling goes after C and its child C1, so it becomes
        // item 5.
        select(2);
        app->document().markSaved();
        // Two answers are queued in order: the text for the Edit Item dialog, then No for the
        // offer of a child.
        answerText(QString::fromUtf8(typed));
        modal::answerWith(ModalResult::No);
        key(Qt::Key_Insert);
        EXPECT_EQ(lines(), (std::vector<std::string>{"A", "\tB", "\tC", "\t\tC1",
                                                     std::string("\t") + typed, "D"}))
            << typed;
        // The case "C" repeats an earlier item's text and "x\ty" holds a tab. Item 5 must still be
        // selected, which shows the new item is found by index, not by text.
        EXPECT_EQ(doc().selectedItem(), 5) << typed;
        EXPECT_EQ(selectedLine(), std::string("\t") + typed) << typed;
        EXPECT_TRUE(app->document().modified());
    }
    // After each add the pointer is parked a third across and down the outline.
    EXPECT_EQ(QCursor::pos(), outlineThird());
}

TEST_F(ItemCommandsTest, AddChildUnderCollapsedItemExpandsItAndSelectsTheChild) {
    // A starts collapsed over B. The new child goes after B, A's last child, so it becomes item 3.
    setOutline({"A", "\tB", "D"});
    ASSERT_FALSE(doc().expandedOf(1));
    answerText(QStringLiteral("New"));
    modal::answerWith(ModalResult::No);
    win->addChildButton->click();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A", "\tB", "\tNew", "D"}));
    EXPECT_TRUE(doc().expandedOf(1));
    EXPECT_EQ(doc().selectedItem(), 3);
    EXPECT_EQ(selectedLine(), "\tNew");
    EXPECT_TRUE(app->document().modified());
}

// Each Yes opens a child dialog for the item just made. L1 goes after A at level 1, L2 under L1
// and L3 under L2, and the No ends the chain.
TEST_F(ItemCommandsTest, YesBuildsAChainOfNestedChildren) {
    setOutline({"A"});
    answerText(QStringLiteral("L1"));
    modal::answerWith(ModalResult::Yes);
    answerText(QStringLiteral("L2"));
    modal::answerWith(ModalResult::Yes);
    answerText(QStringLiteral("L3"));
    modal::answerWith(ModalResult::No);
    win->addItemButton->click();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A", "L1", "\tL2", "\t\tL3"}));
    EXPECT_EQ(doc().selectedItem(), 4);
    EXPECT_TRUE(doc().visibleOf(4));
    const QString edit = QStringLiteral("Edit Item"), confirm = QStringLiteral("Confirm");
    // Three rounds, each an Edit Item dialog followed by its Confirm offer.
    EXPECT_EQ(titles(), (std::vector<QString>{edit, confirm, edit, confirm, edit, confirm}));
    EXPECT_EQ(modal::shownWindows()[1].text, kOfferText);

    // Cancelling a nested dialog ends the chain; nothing is added for it.
    answerText(QStringLiteral("L4"));
    // L4 is added under the selected L3. The Yes then opens a child dialog, and cancelling it adds
    // nothing more, so five items remain.
    modal::answerWith(ModalResult::Yes);
    answerCancel();
    win->addChildButton->click();
    EXPECT_EQ(lines().back(), "\t\t\tL4");
    EXPECT_EQ(doc().itemCount(), 5);
}

TEST_F(ItemCommandsTest, EitherAddInAnEmptyDocumentCreatesItemOne) {
    // In an empty outline, add at level and add child both make a top-level item 1.
    for (bool child : {false, true}) {
        setOutline({});
        answerText(QStringLiteral("First"));
        modal::answerWith(ModalResult::No);
        (child ? win->addChildButton : win->addItemButton)->click();
        EXPECT_EQ(lines(), (std::vector<std::string>{"First"})) << child;
        EXPECT_EQ(doc().selectedItem(), 1) << child;
        EXPECT_EQ(selectedLine(), "First");
    }
}

TEST_F(ItemCommandsTest, CancelOrEmptyTextAddsNothingButStillRunsTheAfterStep) {
    setOutline({"A", "B"});
    // Sort is disabled first. With two items the after step enables it again, which shows the step
    // ran although nothing was added.
    win->sortAction->setEnabled(false);
    answerCancel();
    key(Qt::Key_Insert);
    // An empty answer is treated like Cancel: nothing is added and no child is offered.
    answerText(QString());
    win->addChildButton->click();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(app->document().modified());
    // Only the two Edit Item dialogs were shown; no Confirm followed either of them.
    EXPECT_EQ(titles().size(), 2u);  // no offer of a child
    EXPECT_TRUE(win->sortAction->isEnabled());
}

// Leading blanks and tabs would turn into indentation in the saved file: typed text loses
// them, whether it is added or edited.
TEST_F(ItemCommandsTest, TypedTextLosesLeadingBlanks) {
    setOutline({"A"});
    answerText(QStringLiteral("   indented"));
    modal::answerWith(ModalResult::No);
    win->addChildButton->click();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A", "\tindented"}));
    // Leading tabs and blanks go, but trailing ones stay, as the expected "edited \t" shows.
    answerText(QStringLiteral("\t \tedited \t"));
    win->editButton->click();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A", "\tedited \t"}));
    // Only blanks: stripped to empty text, so nothing is added and the count stays 2.
    answerText(QStringLiteral("    "));  // nothing left to add
    win->addItemButton->click();
    EXPECT_EQ(doc().itemCount(), 2);
}

TEST_F(ItemCommandsTest, AddChildBelowTheDeepestLevelIsRefused) {
    setOutline({});
    // Each item is one level deeper than the one before, so the deepest one is item kMaxLevel.
    for (int level = 1; level <= Outline::kMaxLevel; ++level) doc().appendLoaded(level, "x");
    doc().endLoad();
    doc().fullExpand();
    select(Outline::kMaxLevel);
    answerText(QStringLiteral("too deep"));
    // The Ok answers the depth error report, the last window shown.
    modal::answerWith(ModalResult::Ok);  // the error report
    win->addChildButton->click();
    EXPECT_EQ(doc().itemCount(), Outline::kMaxLevel);
    EXPECT_EQ(modal::shownWindows().back().text, QStringLiteral("Maximum outline depth exceeded."));
    // The document is still marked modified, although no item was added.
    EXPECT_TRUE(app->document().modified());
}

// ---- editing -----------------------------------------------------------------------------

TEST_F(ItemCommandsTest, EditShowsTheTextAndStoresTheAnswerEvenEmpty) {
    setOutline({"A", "\tB"});
    doc().node(1).expand();
    select(2);
    modal::operate([](QDialog& d) {
        auto& dlg = static_cast<ItemTextDialog&>(d);
        // The box shows the item's text alone; the level tab belongs to the saved line, not to the
        // text.
        EXPECT_EQ(dlg.textEdit->text(), QStringLiteral("B"));  // plain text, no tab
        dlg.textEdit->clear();
        dlg.okButton->click();
    });
    app->commands().items.editItem();
    // An empty answer is stored as is, leaving a level-2 line with no text.
    EXPECT_EQ(lines(), (std::vector<std::string>{"A", "\t"}));
    EXPECT_TRUE(app->document().modified());

    // Marking the document saved first lets the test see that a cancelled edit leaves it
    // unmodified.
    app->document().markSaved();
    answerCancel();
    win->editAction->trigger();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A", "\t"}));
    EXPECT_FALSE(app->document().modified());
}

TEST_F(ItemCommandsTest, EditAndDeleteDoNothingInAnEmptyDocument) {
    setOutline({});
    // The pointer is parked at a known spot. It must stay there, because in an empty outline none
    // of these commands parks it.
    const QPoint parked(3, 4);
    QCursor::setPos(parked);
    app->commands().items.editItem();
    app->commands().items.deleteItem();
    key(Qt::Key_Delete);
    EXPECT_TRUE(modal::shownWindows().empty());
    EXPECT_EQ(QCursor::pos(), parked);
    EXPECT_FALSE(app->document().modified());
}

// ---- deleting ----------------------------------------------------------------------------

TEST_F(ItemCommandsTest, DeleteAsksWithTheItemTextAndCancelKeepsIt) {
    setOutline({"A", "\tB", "\t\tDeep one", "\t\tDeep two"});
    doc().fullExpand();
    // Item 3, "Deep one", is selected, and the warning names it.
    select(3);
    win->sortAction->setEnabled(false);
    modal::answerWith(ModalResult::Cancel);
    key(Qt::Key_Delete);
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(modal::shownWindows()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(
        modal::shownWindows()[0].text,
        QStringLiteral("\r\n    You are about to delete item:     \r\n    Deep one    \r\n    "
                       "and all objects within it!\r\n    \r\n    Are you sure?"));
    EXPECT_EQ(doc().itemCount(), 4);
    EXPECT_FALSE(app->document().modified());
    // The after step still runs after a cancel: sort is enabled again and the pointer is parked.
    EXPECT_TRUE(win->sortAction->isEnabled());  // the after step ran
    EXPECT_EQ(QCursor::pos(), outlineThird());

    modal::answerWith(ModalResult::Yes);
    win->deleteAction->trigger();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A", "\tB", "\t\tDeep two"}));
    EXPECT_TRUE(app->document().modified());
}

TEST_F(ItemCommandsTest, ConfirmDeletionsOffDeletesWithoutAsking) {
    setOutline({"A", "\tB", "C"});
    // The menu item toggles both the setting and its own check mark.
    win->confirmDeletionsAction->trigger();
    EXPECT_FALSE(app->settings().confirmDeletions);
    EXPECT_FALSE(win->confirmDeletionsAction->isChecked());
    win->deleteButton->click();  // A with its child
    EXPECT_EQ(lines(), (std::vector<std::string>{"C"}));
    EXPECT_TRUE(modal::shownWindows().empty());
    win->confirmDeletionsAction->trigger();
    EXPECT_TRUE(app->settings().confirmDeletions);
    EXPECT_TRUE(win->confirmDeletionsAction->isChecked());
}

TEST_F(ItemCommandsTest, DeletionMovesTheSelectionAndCapturesItsText) {
    struct Case {
        const char* what;
        std::int32_t del;
        std::vector<std::string> after;
        std::int32_t selected;
        std::string current;
    } cases[] = {
        {"next sibling moves up", 2, {"A", "\tC", "D"}, 2, "\tC"},
        {"last sibling: previous one", 3, {"A", "\tB", "D"}, 2, "\tB"},
        {"last top-level item: previous one", 4, {"A", "\tB", "\tC"}, 1, "A"},
    };
    // With confirmations off, no Warning box needs an answer.
    app->settings().confirmDeletions = false;
    for (const Case& c : cases) {
        // Rows are A, B, C and D, with A expanded. In the last case, deleting D (item 4) selects
        // A, the previous top-level item, not A's child C.
        setOutline({"A", "\tB", "\tC", "D"});
        doc().node(1).expand();
        select(c.del);
        app->commands().items.deleteItem();
        EXPECT_EQ(lines(), c.after) << c.what;
        EXPECT_EQ(doc().selectedItem(), c.selected) << c.what;
        EXPECT_EQ(selectedLine(), c.current) << c.what;
    }
    // An only child: its parent is collapsed and selected. The only item: nothing is left.
    setOutline({"A", "\tB"});
    doc().node(1).expand();
    select(2);
    app->commands().items.deleteItem();
    EXPECT_EQ(doc().selectedItem(), 1);
    EXPECT_FALSE(doc().expandedOf(1));
    EXPECT_EQ(selectedLine(), "A");
    app->commands().items.deleteItem();
    EXPECT_EQ(doc().itemCount(), 0);
    EXPECT_EQ(selectedLine(), "");
}

// ---- the step after every item command ---------------------------------------------------

TEST_F(ItemCommandsTest, AfterItemCommandEnablesSortAndPopupOnlyWithTwoItems) {
    // A fixed geometry makes the parked point predictable: 208 by 133 in the parent's coordinates.
    win->outlineView->setGeometry(11, 10, 593, 369);
    auto check = [&](bool enabled) {
        // commandFinished is the after step. It is run by hand here because setOutline runs no
        // command.
        win->outlineView->commandFinished();
        EXPECT_EQ(win->sortAction->isEnabled(), enabled);
        EXPECT_EQ(win->popupSortAction->isEnabled(), enabled);
        EXPECT_EQ(win->outlineView->popupAllowed(), enabled);
    };
    setOutline({"One"});
    check(false);
    setOutline({"One", "Two"});
    check(true);
    EXPECT_EQ(QCursor::pos(), win->outlineView->parentWidget()->mapToGlobal(QPoint(208, 133)));
}

// ---- collapse and expand all -------------------------------------------------------------

TEST_F(ItemCommandsTest, CollapseExpandAllAlternatesAfterALoad) {
    // When collapsed the fixture shows 3 rows; fully expanded it shows 8.
    loadTreeFile(doc(), PARVELIN_FIXTURES "/outline/three-levels.tre");
    app->document().markSaved();
    // The toggle starts on expand, as Open leaves it.
    commands().items.setExpandAllNext(true);  // as Open leaves it
    EXPECT_EQ(doc().rowCount(), 3);
    win->expandAllAction->trigger();  // expands every item with children
    EXPECT_EQ(doc().rowCount(), 8);
    EXPECT_TRUE(doc().expandedOf(2));
    EXPECT_FALSE(doc().expandedOf(3));  // no children: untouched
    EXPECT_FALSE(commands().items.expandAllNext());

    // Collapsing hides the selected level-3 item, and the selection moves to item 1, "Plans".
    select(4);  // "Tools", level 3
    win->popupExpandAllAction->trigger();
    EXPECT_EQ(doc().rowCount(), 3);
    EXPECT_EQ(doc().selectedItem(), 1);
    EXPECT_EQ(selectedLine(), "Plans");
    EXPECT_TRUE(commands().items.expandAllNext());
    // Collapsing and expanding are view changes only: the document stays unmodified and no dialog
    // is shown.
    EXPECT_FALSE(app->document().modified());
    EXPECT_TRUE(modal::shownWindows().empty());
}

TEST_F(ItemCommandsTest, CollapseExpandAllFollowsTheToggleNotTheState) {
    setOutline({"A", "\tB", "\t\tC", "D"});
    app->commands().items.expandOrCollapseAll();  // expand
    app->commands().items.expandOrCollapseAll();  // collapse
    // The toggle is not reset by expanding by hand. The next call expands again, which changes
    // nothing, and the call after it collapses to A and D.
    doc().node(1).expand();                       // the user expands everything by hand
    doc().node(2).expand();
    ASSERT_EQ(doc().rowCount(), 4);
    app->commands().items.expandOrCollapseAll();  // still the expand: nothing changes
    EXPECT_EQ(doc().rowCount(), 4);
    app->commands().items.expandOrCollapseAll();
    EXPECT_EQ(doc().rowCount(), 2);
    EXPECT_FALSE(app->document().modified());

    // With no items there is nothing to change, but the toggle flips all the same.
    setOutline({});  // an empty document only flips the toggle
    const bool before = commands().items.expandAllNext();
    app->commands().items.expandOrCollapseAll();
    EXPECT_EQ(commands().items.expandAllNext(), !before);
}

// ---- key bindings ------------------------------------------------------------------------

TEST_F(ItemCommandsTest, MenuShortcutsRunTheAddCommands) {
    // The buttons' own mnemonics must not make Alt+A and Alt+C ambiguous.
    win->show();
    // Alt shortcuts reach the window's menu only when the window is active. The window is
    // activated again after each command, since its dialogs take activation.
    auto activate = [this] {
        QApplication::setActiveWindow(win);
        return QTest::qWaitForWindowActive(win);
    };
    setOutline({"A"});
    ASSERT_TRUE(activate());
    answerText(QStringLiteral("B"));
    modal::answerWith(ModalResult::No);
    // Alt+A adds B after A at level 1. B is then selected, so Alt+C adds C as B's child.
    QTest::keyClick(win, Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(activate());
    answerText(QStringLiteral("C"));
    modal::answerWith(ModalResult::No);
    QTest::keyClick(win, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(lines(), (std::vector<std::string>{"A", "B", "\tC"}));
}
