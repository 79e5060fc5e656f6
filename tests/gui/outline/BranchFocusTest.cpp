// SPDX-License-Identifier: GPL-3.0-or-later
// Focus on a branch: in and out with the keys, the menu and the focus path above the outline,
// commands inside a focus, and the focus remembered with the file's view.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <fstream>

#include "gui/outline/BreadcrumbBar.h"
#include "gui/outline/FindBar.h"
#include "support/GuiTest.h"
#include "support/ItemDialogAnswers.h"

namespace {

class BranchFocusTest : public GuiTest {
protected:
    OutlineView& view() const { return *win->outlineView; }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(win->outlineView, static_cast<Qt::Key>(k), mods);
    }
    std::vector<std::string> parts() const {
        std::vector<std::string> out;
        for (QPushButton* b : win->breadcrumbBar->parts()) out.push_back(b->text().toStdString());
        return out;
    }
    void focusSelected(const char* text) {
        doc().setSelectedItem(
            doc().findItemIf(1, doc().itemCount(), [&](std::string_view t) { return t == text; }));
        win->focusInAction->trigger();
    }
};

using Rows = std::vector<std::string>;

}  // namespace

TEST_F(BranchFocusTest, InAndOutWithKeysMenuAndPath) {
    setOutline({"A", "\tA1", "\t\tA11", "\t\tA12", "\tA2", "B", "\tB1"});
    doc().fullExpand();
    win->show();
    focusSelected("A1");
    EXPECT_EQ(view().focusedItem(), 2);
    EXPECT_EQ(rows(), (Rows{"A1", "A11", "A12"}));
    EXPECT_EQ(view().shownLevel(2), 1);
    EXPECT_FALSE(win->breadcrumbBar->isHidden());
    EXPECT_EQ(parts(), (Rows{"Whole outline", "A", "A1"}));
    // The path comes before the outline in the Tab order, and sits above it.
    EXPECT_EQ(win->breadcrumbBar->parts().back()->nextInFocusChain(), win->outlineView);
    EXPECT_LE(win->breadcrumbBar->geometry().bottom(), view().geometry().top());
    EXPECT_FALSE(app->document().modified());

    // Keys stay inside the branch.
    doc().setSelectedItem(3);
    key(Qt::Key_Up);
    EXPECT_EQ(doc().selectedItem(), 2);
    key(Qt::Key_Up);  // nothing above the branch's item: a beep
    EXPECT_EQ(doc().selectedItem(), 2);
    key(Qt::Key_End);
    EXPECT_EQ(doc().selectedItem(), 4);
    key(Qt::Key_Home);
    EXPECT_EQ(doc().selectedItem(), 2);
    key(Qt::Key_Left);  // collapse A1; its parent lies outside
    key(Qt::Key_Left);
    EXPECT_EQ(doc().selectedItem(), 2);
    EXPECT_EQ(rows(), (Rows{"A1"}));
    key(Qt::Key_Right);

    // Alt+Left goes one level up, a part of the path focuses there, Escape shows everything.
    key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(view().focusedItem(), 1);
    EXPECT_EQ(rows(), (Rows{"A", "A1", "A11", "A12", "A2"}));
    EXPECT_EQ(parts(), (Rows{"Whole outline", "A"}));
    focusSelected("A12");
    EXPECT_EQ(rows(), (Rows{"A12"}));
    win->breadcrumbBar->parts()[2]->click();  // "A1"
    EXPECT_EQ(view().focusedItem(), 2);
    win->breadcrumbBar->parts()[0]->click();
    EXPECT_EQ(view().focusedItem(), 0);
    EXPECT_TRUE(win->breadcrumbBar->isHidden());
    EXPECT_EQ(view().shownRowCount(), 7);
    focusSelected("B");
    key(Qt::Key_Right, Qt::AltModifier);  // already there
    EXPECT_EQ(rows(), (Rows{"B", "B1"}));
    key(Qt::Key_Escape);
    EXPECT_EQ(view().focusedItem(), 0);
    key(Qt::Key_Left, Qt::AltModifier);  // no focus to leave
    EXPECT_EQ(view().focusedItem(), 0);
    EXPECT_FALSE(app->document().modified());

    // Escape in the find bar closes the bar and keeps the focus.
    focusSelected("A");
    win->findAction->trigger();
    QTest::keyClick(win->findBar->textBox(), Qt::Key_Escape);
    EXPECT_TRUE(win->findBar->isHidden());
    EXPECT_EQ(view().focusedItem(), 1);
}

TEST_F(BranchFocusTest, CommandsWorkInsideTheFocus) {
    setOutline({"A", "B", "\tB1", "\tB2", "C"});
    doc().fullExpand();
    win->show();
    focusSelected("B");
    // Add a child: it shows inside the branch.
    answerText(QStringLiteral("B3"));
    modal::answerWith(ModalResult::No);
    win->addChildButton->click();
    EXPECT_EQ(rows(), (Rows{"B", "B1", "B2", "B3"}));
    EXPECT_EQ(view().focusedItem(), 2);
    // Move it up twice and indent it under B1.
    win->moveUpAction->trigger();
    win->moveUpAction->trigger();
    EXPECT_EQ(rows(), (Rows{"B", "B3", "B1", "B2"}));
    win->moveDownAction->trigger();
    win->indentAction->trigger();
    EXPECT_EQ(rows(), (Rows{"B", "B1", "B3", "B2"}));
    EXPECT_EQ(doc().levelOf(doc().selectedItem()), 3);
    // Items removed and put back before the branch move the focused item's number; the
    // focus follows.
    doc().deleteItem(1);
    EXPECT_EQ(view().focusedItem(), 1);
    EXPECT_EQ(rows(), (Rows{"B", "B1", "B3", "B2"}));
    // Undo selects the item it puts back, outside the branch: the whole outline shows.
    win->undoAction->trigger();
    EXPECT_EQ(view().focusedItem(), 0);
    EXPECT_EQ(doc().selectedItem(), 1);
    focusSelected("B");
    EXPECT_EQ(rows(), (Rows{"B", "B1", "B3", "B2"}));
    // Delete (without the prompt) and undo, inside the focus.
    app->settings().confirmDeletions = false;
    doc().setSelectedItem(5);  // B2
    win->deleteAction->trigger();
    EXPECT_EQ(rows(), (Rows{"B", "B1", "B3"}));
    win->undoAction->trigger();
    EXPECT_EQ(rows(), (Rows{"B", "B1", "B3", "B2"}));
    EXPECT_EQ(view().focusedItem(), 2);
    // Deleting the focused item itself ends the focus.
    doc().setSelectedItem(2);
    win->deleteAction->trigger();
    EXPECT_EQ(view().focusedItem(), 0);
    EXPECT_TRUE(win->breadcrumbBar->isHidden());
    EXPECT_EQ(view().shownRowCount(), doc().rowCount());
}

TEST_F(BranchFocusTest, SelectionLeavingTheBranchShowsTheWholeOutline) {
    setOutline({"A", "\tA1", "B"});
    doc().fullExpand();
    focusSelected("A1");
    doc().setSelectedItem(3);  // as find does
    EXPECT_EQ(view().focusedItem(), 0);
    EXPECT_EQ(view().shownRowCount(), 3);
    // Collapsing everything hides the focused item: the focus ends too.
    focusSelected("A1");
    doc().fullCollapse();
    EXPECT_EQ(view().focusedItem(), 0);
}

// Find keeps to the focused branch and goes round inside it.
TEST_F(BranchFocusTest, FindLooksOnlyInTheBranch) {
    setOutline({"A", "\tA1 note", "\tA2", "B note", "\tB1 note"});
    doc().fullExpand();
    focusSelected("A");
    win->findAction->trigger();
    QTest::keyClicks(win->findBar->textBox(), QStringLiteral("note"));
    win->findBar->searchPending();
    EXPECT_EQ(doc().selectedItem(), 2);
    win->findBar->findNext();  // the only match in the branch: round to itself
    EXPECT_EQ(doc().selectedItem(), 2);
    EXPECT_EQ(view().focusedItem(), 1);
    EXPECT_FALSE(win->findBar->note().isEmpty()) << "went round the branch";
    win->findBar->close();
    win->wholeOutlineAction->trigger();
    doc().setSelectedItem(2);
    win->findBar->findNext();  // the whole outline again
    EXPECT_EQ(doc().selectedItem(), 4);
}

TEST_F(BranchFocusTest, FocusIsRememberedWithTheView) {
    const std::string file = (tempDir / "f.tre").string();
    std::ofstream(file, std::ios::binary) << "A\r\n\tA1\r\n\t\tA11\r\nB\r\n";
    app->start();
    app->commands().files.openTreeFile(file);
    doc().fullExpand();
    focusSelected("A1");
    EXPECT_FALSE(app->document().modified());
    app->commands().files.newFile();  // leaving the file remembers its view
    EXPECT_EQ(view().focusedItem(), 0);
    app->commands().files.openTreeFile(file);
    EXPECT_EQ(view().focusedItem(), 2);
    EXPECT_EQ(rows(), (Rows{"A1", "A11"}));
    EXPECT_EQ(parts(), (Rows{"Whole outline", "A", "A1"}));
    EXPECT_FALSE(app->document().modified());
}

// Each part of the path is as wide as its text plus the same margin, short or long, shows its
// whole text where the bar has room, and an & in an item's text shows as it is.
TEST_F(BranchFocusTest, PathPartsAreEvenlyPaddedAndShowTheirTextAsItIs) {
    setOutline({"A", "\tTom & Jerry, a rather longer text", "\t\tGroceries", "\t\t\tWork"});
    doc().fullExpand();
    win->resize(900, win->height());
    win->show();
    focusSelected("Work");
    QCoreApplication::processEvents();
    const std::vector<QPushButton*>& buttons = win->breadcrumbBar->parts();
    ASSERT_EQ(buttons.size(), 5u);
    EXPECT_EQ(buttons[2]->text().toStdString(), "Tom && Jerry, a rather longer text");
    const QStringList shown = {QStringLiteral("Whole outline"), QStringLiteral("A"),
                               QStringLiteral("Tom & Jerry, a rather longer text"),
                               QStringLiteral("Groceries"), QStringLiteral("Work")};
    std::vector<int> padding;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Measured as text is laid out, in fractions of a pixel, and rounded up.
        const QFontMetricsF metrics(buttons[i]->font());
        padding.push_back(buttons[i]->sizeHint().width() -
                          int(std::ceil(metrics.horizontalAdvance(shown[int(i)]))));
    }
    EXPECT_GT(padding[0], 0);
    for (const int p : padding) EXPECT_EQ(p, padding[0]);
    // With room to spare, no part is cut short: the text fits the width the padding leaves.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(shown[int(i)].toStdString());
        EXPECT_EQ(buttons[i]->fontMetrics().elidedText(shown[int(i)], Qt::ElideRight,
                                                       buttons[i]->width() - padding[0]),
                  shown[int(i)]);
    }
}
