// SPDX-License-Identifier: GPL-3.0-or-later
// Several rows selected at once: Shift and Ctrl selection, and the commands that act on every
// selected item with its subtree as one undo step.
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QClipboard>
#include <QGuiApplication>

#include "core/outline/ItemSelection.h"
#include "support/ViewTestSupport.h"

namespace {

class SeveralItemsTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        setOutline({"P", "A", "\tA1", "B", "C", "D", "E"});
        app->document().outline().fullExpand();
        app->document().outline().setSelectedItem(find("A"));
    }
    ItemSelection& selection() { return app->document().selection(); }
    std::vector<std::string> selectedTexts() {
        std::vector<std::string> out;
        for (const std::int32_t n : selection().items())
            out.emplace_back(app->document().outline().textOf(n));
        return out;
    }
    void clickRow(const char* text, Qt::KeyboardModifiers mods) {
        const QPoint pt = rowPoint(find(text));
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, pt, mods);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, pt, mods);
    }
    using Texts = std::vector<std::string>;
};

TEST_F(SeveralItemsTest, ShiftExtendsOverRowsAndCtrlTogglesOne) {
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selectedTexts(), (Texts{"A", "A1", "B"}));
    EXPECT_EQ(selected(), "B");          // the current row
    key(Qt::Key_Up, Qt::ShiftModifier);  // back toward the anchor
    EXPECT_EQ(selectedTexts(), (Texts{"A", "A1"}));
    clickRow("D", Qt::ShiftModifier);
    EXPECT_EQ(selectedTexts(), (Texts{"A", "A1", "B", "C", "D"}));
    clickRow("B", Qt::ControlModifier);
    EXPECT_EQ(selectedTexts(), (Texts{"A", "A1", "C", "D"}));
    clickRow("P", Qt::ControlModifier);
    EXPECT_EQ(selectedTexts(), (Texts{"P", "A", "A1", "C", "D"}));
    EXPECT_EQ(selected(), "P");

    // The screen reader sees each selected row as selected.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(view);
    ASSERT_TRUE(a && a->tableInterface());
    EXPECT_EQ(a->tableInterface()->selectedRows(), (QList<int>{0, 1, 2, 4, 5}));
    EXPECT_TRUE(a->child(4)->state().selected);
    EXPECT_FALSE(a->child(3)->state().selected);

    // A collapse hides A1, which leaves the selection; a plain key selects one row again.
    app->document().outline().node(find("A")).collapse();
    EXPECT_EQ(selectedTexts(), (Texts{"P", "A", "C", "D"}));
    key(Qt::Key_Down);
    EXPECT_EQ(selectedTexts(), (Texts{"A"}));
    EXPECT_FALSE(selection().several());
    // A plain click selects one row too.
    clickRow("C", Qt::ShiftModifier);
    clickRow("B", Qt::NoModifier);
    EXPECT_EQ(selectedTexts(), (Texts{"B"}));
}

// Each restructuring key moves every selected item with its subtree, as one undo step.
TEST_F(SeveralItemsTest, KeyboardMovesActOnEverySelectedItemAsOneStep) {
    const Qt::KeyboardModifiers cs = Qt::ControlModifier | Qt::ShiftModifier;
    struct Case {
        int key;
        Texts after;
        Texts selected;
    };
    const Case cases[] = {
        // A (with A1) and C, not consecutive: each moves up past its previous sibling.
        {Qt::Key_Up, {"A", "\tA1", "P", "C", "B", "D", "E"}, {"A", "A1", "C"}},
        {Qt::Key_Down, {"P", "B", "A", "\tA1", "D", "C", "E"}, {"A", "A1", "C"}},
        {Qt::Key_Right, {"P", "\tA", "\t\tA1", "B", "\tC", "D", "E"}, {"A", "A1", "C"}},
    };
    for (const Case& c : cases) {
        setOutline({"P", "A", "\tA1", "B", "C", "D", "E"});
        doc().fullExpand();
        doc().setSelectedItem(find("A"));
        clickRow("A1", Qt::ShiftModifier);  // A1 moves with its selected parent
        clickRow("C", Qt::ControlModifier);
        const int undoable = app->document().canUndo();
        key(c.key, cs);
        EXPECT_EQ(lines(), c.after) << c.key;
        EXPECT_EQ(selectedTexts(), c.selected) << c.key;
        EXPECT_EQ(selected(), "C") << c.key;
        EXPECT_EQ(beeps, 0);
        app->document().undo();
        EXPECT_EQ(lines(), (Texts{"P", "A", "\tA1", "B", "C", "D", "E"})) << c.key;
        EXPECT_EQ(app->document().canUndo(), bool(undoable)) << c.key;
    }
    // Consecutive siblings keep their order; when one cannot move nothing moves.
    setOutline({"P", "A", "B", "C"});
    doc().setSelectedItem(find("B"));
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Up, cs);
    EXPECT_EQ(lines(), (Texts{"P", "B", "C", "A"}));
    key(Qt::Key_Right, cs);
    EXPECT_EQ(lines(), (Texts{"P", "\tB", "\tC", "A"}));
    key(Qt::Key_Left, cs);
    EXPECT_EQ(lines(), (Texts{"P", "B", "C", "A"}));
    key(Qt::Key_Up, cs);
    key(Qt::Key_Up, cs);  // B is first: nothing moves
    EXPECT_EQ(lines(), (Texts{"B", "C", "P", "A"}));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(selectedTexts(), (Texts{"B", "C"}));
}

TEST_F(SeveralItemsTest, DeleteCutAndCopyTakeEverySelectedSubtree) {
    clickRow("C", Qt::ControlModifier);
    clickRow("E", Qt::ControlModifier);
    // One prompt for all; Cancel keeps them.
    modal::answerWith(ModalResult::Cancel);
    key(Qt::Key_Delete);
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(modal::shownWindows()[0].text,
              QStringLiteral("You are about to delete 3 items and everything below them. Are "
                             "you sure?"));
    EXPECT_EQ(doc().itemCount(), 7);
    modal::answerWith(ModalResult::Yes);
    key(Qt::Key_Delete);
    EXPECT_EQ(lines(), (Texts{"P", "B", "D"}));
    app->document().undo();
    EXPECT_EQ(lines(), (Texts{"P", "A", "\tA1", "B", "C", "D", "E"}));
    EXPECT_FALSE(app->document().canUndo());

    // Copy with subtrees and cut, without confirmations.
    app->settings().confirmDeletions = false;
    doc().setSelectedItem(find("A"));
    clickRow("C", Qt::ShiftModifier);
    commands().clipboard.copySubtree();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("A\n\tA1\nB\nC\n"));
    commands().clipboard.cutSubtree();
    EXPECT_EQ(lines(), (Texts{"P", "D", "E"}));
    app->document().undo();
    EXPECT_EQ(lines(), (Texts{"P", "A", "\tA1", "B", "C", "D", "E"}));
    EXPECT_FALSE(app->document().canUndo());
}

// A drag from one of several selected rows carries every selected item, as one step.
TEST_F(SeveralItemsTest, DragCarriesEverySelectedItem) {
    clickRow("A1", Qt::ShiftModifier);  // A1 moves with A and stays selected
    clickRow("C", Qt::ControlModifier);
    drag(rowPoint(find("A")), rowPoint(find("E")));
    EXPECT_EQ(lines(), (Texts{"P", "B", "D", "E", "\tA", "\t\tA1", "\tC"}));
    EXPECT_EQ(selectedTexts(), (Texts{"A", "A1", "C"}));
    app->document().undo();
    EXPECT_EQ(lines(), (Texts{"P", "A", "\tA1", "B", "C", "D", "E"}));
    EXPECT_FALSE(app->document().canUndo());
    // Onto an item inside one of the carried subtrees: nothing moves, and it beeps.
    doc().fullExpand();
    doc().setSelectedItem(find("A"));
    clickRow("C", Qt::ControlModifier);
    drag(rowPoint(find("C")), rowPoint(find("A1")));
    EXPECT_EQ(lines(), (Texts{"P", "A", "\tA1", "B", "C", "D", "E"}));
    EXPECT_EQ(beeps, 1);
}

}  // namespace
