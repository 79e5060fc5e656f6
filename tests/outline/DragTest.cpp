// Moving items by dragging them in the outline, driven with real mouse sequences.
#include <QCursor>
#include <QScrollBar>

#include "ViewTestSupport.h"
#include "gui/common/MessageDlg.h"

namespace {

using Lines_ = std::vector<std::string>;

// Each test starts from rows A, B, B1, C and D, with D collapsed. The fixture counts how many
// times a drag ends and whether the view itself was the drop target.
class DragTest : public ViewTest {
protected:
    // Items(1) is A and Items(2) is B in document order. Expanding both shows B1, while D stays
    // collapsed.
    void SetUp() override {
        ViewTest::SetUp();
        // Rows: A, B, B1, C, D (D collapsed over D1).
        SetOutline({"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"});
        app->document().outline().Items(1).Expand();
        app->document().outline().Items(2).Expand();
        view->AutoPopup = false;
        // Runs on every end of a drag, with a drop or without. Tests expect endDrags to be 1, and
        // droppedOnView false unless an item was dropped on the outline.
        view->OnEndDrag = [this](QObject* target, int, int) {
            ++endDrags;
            droppedOnView = target == view;
        };
        // Reset so that each test counts clicks from zero.
        clicks = 0;
    }

public:
    // Gives a point inside the row that shows the item with this text, which must be visible.
    QPoint At(const char* text) { return RowPoint(Find(text)); }
    // A point 10 pixels under the bottom of the last row. With 5 rows of height h, y is 5h+10.
    QPoint BelowRows() {
        return {80, app->document().outline().RowCount() * view->ItemHeight() + 10};
    }
    bool Expanded(const char* text) { return app->document().outline().ExpandedOf(Find(text)); }

protected:
    int endDrags = 0;
    bool droppedOnView = false;
};

// B carries B1 along and becomes D's last child, after D1. D is selected, the document is
// modified, and the cursor returns to an arrow.
TEST_F(DragTest, ItemMovesWithItsSubtreeUnderTheTarget) {
    Drag(At("B"), At("D"));
    EXPECT_EQ(Lines(), (Lines_{"A", "\tC", "D", "\tD1", "\tB", "\t\tB1"}));
    EXPECT_EQ(Selected(), "D");
    EXPECT_TRUE(Expanded("D") && Expanded("B"));  // the target is shown fully expanded
    EXPECT_TRUE(Expanded("A"));                   // A still has C
    EXPECT_TRUE(app->document().modified());
    EXPECT_EQ(endDrags, 1);
    EXPECT_TRUE(droppedOnView);
    EXPECT_FALSE(view->Dragging());
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

// B loses its only child and is collapsed, and C is expanded to show B1 under it.
TEST_F(DragTest, ParentLeftWithoutChildrenIsCollapsed) {
    Drag(At("B1"), At("C"));
    EXPECT_EQ(Lines(), (Lines_{"A", "\tB", "\tC", "\t\tB1", "D", "\tD1"}));
    EXPECT_FALSE(Expanded("B"));
    EXPECT_TRUE(Expanded("C"));
}

// A drop onto the dragged item or onto one of its descendants moves nothing and leaves the
// document saved. The target is still selected and shown with its subtree expanded.
TEST_F(DragTest, DropsThatMoveNothing) {
    struct Case {
        const char* name;
        const char* source;
        std::function<QPoint(DragTest&)> to;
        Lines_ lines;
        const char* selected;
    };
    const Lines_ unchanged{"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"};
    // In the "own descendant" case, A is dragged onto B1, so B must be expanded for B1 to have a
    // row.
    const Case cases[] = {
        // Back onto itself, after travelling far enough to start the drag.
        {"itself", "D", [](DragTest& t) { return t.At("D") + QPoint(30, 4); }, unchanged, "D"},
        {"own descendant", "A", [](DragTest& t) { return t.At("B1"); }, unchanged, "B1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetOutline({"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"});
        // Marked saved so that modified() afterwards shows whether the drop changed anything.
        app->document().markSaved();
        app->document().outline().Items(1).Expand();  // rows A, B, C, D with B collapsed
        if (std::string(c.name) == "own descendant") app->document().outline().Items(2).Expand();
        Drag(At(c.source), c.to(*this));
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_FALSE(app->document().modified());  // nothing moved
        // The target's whole subtree is expanded.
        const std::int32_t target = app->document().outline().SelectedItem();
        for (std::int32_t n = target; n <= app->document().outline().LastInSubtree(target); ++n)
            EXPECT_EQ(app->document().outline().ExpandedOf(n),
                      app->document().outline().HasChildren(n))
                << n;
    }
}

// The selection follows the pointer across the rows and stops on D, the last one passed. Below the
// rows the cursor is forbidden, and the release drops nothing, leaving D collapsed.
TEST_F(DragTest, BelowTheLastRowNothingIsDropped) {
    const QPoint c = At("C");
    Press(c);
    // Steps of 3 pixels take the pointer over every row on the way down.
    for (int y = c.y(); y <= BelowRows().y(); y += 3) MoveHeld({c.x(), y});
    ASSERT_TRUE(view->DragActive());
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ForbiddenCursor);
    EXPECT_EQ(Selected(), "D");  // the last item passed over
    Release(BelowRows());
    EXPECT_EQ(Lines(), (Lines_{"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"}));
    EXPECT_EQ(Selected(), "D");
    EXPECT_FALSE(Expanded("D"));
    EXPECT_FALSE(app->document().modified());
    EXPECT_EQ(endDrags, 1);
    EXPECT_FALSE(droppedOnView);
}

// 60 top-level items fill more than the viewport. In both directions, the top row shown must not
// change while the pointer leaves, and the selection must stay on the last item passed inside.
TEST_F(DragTest, LeavingTheOutlineNeitherSelectsNorScrolls) {
    Outline& doc = app->document().outline();
    doc.Clear();
    for (int i = 1; i <= 60; ++i) doc.AppendLoaded(1, "i" + std::to_string(i));
    doc.EndLoad();
    app->document().markSaved();
    const int h = view->ItemHeight();
    const int height = view->viewport()->height();
    // A partly shown last row makes the bottom edge differ from a row border.
    ASSERT_NE(height % h, 0) << "the last row shown is only partly in sight";
    struct Case {
        const char* name;
        int fromRow;  // rows counted from the top one shown
        int toY;      // where the pointer leaves
    };
    const Case cases[] = {
        {"through the top", 3, -20},
        {"through the bottom", height / h - 3, height + 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Item 1 is selected while it is out of sight, and the top row is then recorded to check
        // that no scrolling happens.
        doc.SetSelectedItem(1);
        view->verticalScrollBar()->setValue(20);  // item 1 is out of sight
        const std::int32_t top = view->TopRow();
        const QPoint from(80, c.fromRow * h + h / 2);
        Press(from);
        // Moves toward toY, which lies 20 pixels outside the viewport.
        const int step = c.toY < from.y() ? -3 : 3;
        std::string lastInside;
        for (int y = from.y(); step < 0 ? y >= c.toY : y <= c.toY; y += step) {
            MoveHeld({from.x(), y});
            // The selection is recorded only while the pointer is inside the viewport, so once
            // outside, any new selection would fail the check below.
            if (y >= 0 && y < height) lastInside = Selected();
            EXPECT_EQ(view->TopRow(), top) << "y " << y;
        }
        EXPECT_EQ(Selected(), lastInside);
        EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ForbiddenCursor);
        Release({from.x(), c.toY});
        EXPECT_EQ(view->TopRow(), top);
        EXPECT_EQ(Selected(), lastInside);
        EXPECT_EQ(doc.ItemCount(), 60);
        // Every item is still at level 1, so nothing was moved.
        for (std::int32_t n = 1; n <= 60; ++n) EXPECT_EQ(doc.LevelOf(n), 1) << n;
        EXPECT_FALSE(app->document().modified());
    }
}

// A move of (4, −4) requests a drag but does not make it active. The click completes at that
// point, and the release ends the drag with no drop.
TEST_F(DragTest, ShortMoveIsAnOrdinaryClick) {
    int ups = 0;
    // Counts the button-up events the view reports.
    view->OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++ups; };
    const QPoint c = At("C");
    Press(c);
    MoveHeld(c + QPoint(4, -4));
    EXPECT_TRUE(view->Dragging());
    EXPECT_FALSE(view->DragActive());
    // The drag request finished the click: selection, click event and button-up are done.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ups, 1);
    Release(c + QPoint(4, -4));
    EXPECT_FALSE(view->Dragging());
    EXPECT_EQ(Selected(), "C");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ups, 1);  // the real release went to the drag machinery
    EXPECT_EQ(endDrags, 1);
    EXPECT_FALSE(droppedOnView);
    EXPECT_FALSE(app->document().modified());
    EXPECT_EQ(Lines(), (Lines_{"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"}));
}

// Leaving the viewport switches the cursor from drag-move to forbidden. A release there keeps the
// lines, keeps C selected and restores the arrow cursor.
TEST_F(DragTest, ReleaseOutsideTheOutlineDropsNothing) {
    const QPoint b = At("B");
    Press(b);
    for (int y = b.y(); y <= At("C").y(); y += 3) MoveHeld({b.x(), y});
    EXPECT_TRUE(view->DragActive());
    EXPECT_EQ(Selected(), "C");
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::DragMoveCursor);
    // 30 pixels to the left of the viewport, at C's height.
    const QPoint outside(-30, At("C").y());
    MoveHeld(outside);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ForbiddenCursor);
    Release(outside);
    EXPECT_EQ(Lines(), (Lines_{"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"}));
    EXPECT_EQ(Selected(), "C");  // the last item the pointer passed over
    EXPECT_FALSE(app->document().modified());
    EXPECT_FALSE(droppedOnView);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

// The drag ends once, with no drop and no change to the document.
TEST_F(DragTest, DragEndsWithoutDropWhenTheReleaseIsLost) {
    Press(At("B"));
    MoveHeld(At("B") + QPoint(0, 2));
    MoveHeld(At("D"));
    ASSERT_TRUE(view->DragActive());
    // Another window took the release; the next move comes with no button held.
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, At("D"));
    EXPECT_FALSE(view->Dragging());
    EXPECT_EQ(endDrags, 1);
    EXPECT_FALSE(droppedOnView);
    EXPECT_FALSE(app->document().modified());
    EXPECT_EQ(Lines(), (Lines_{"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"}));
}

// Escape ends the drag at once, so the later release over D moves nothing.
TEST_F(DragTest, EscapeCancelsTheDrag) {
    Press(At("B"));
    MoveHeld(At("B") + QPoint(0, 2));  // asks for the drag here
    MoveHeld(At("D"));
    ASSERT_TRUE(view->DragActive());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(view->Dragging());
    Release(At("D"));
    EXPECT_EQ(Lines(), (Lines_{"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"}));
    EXPECT_FALSE(app->document().modified());
}

// A press with any button records the item under it as the drag source. The value is 0 below the
// rows of a non-empty outline and −1 in an empty one, and a 20-pixel move with the right button
// starts no drag.
TEST_F(DragTest, AnyButtonStoresTheSourceButOnlyTheLeftDrags) {
    const QPoint d = At("D");
    Press(d, Qt::RightButton);
    EXPECT_EQ(view->dragSource(), Find("D"));
    MoveHeld(d + QPoint(0, 20), Qt::RightButton);
    EXPECT_FALSE(view->Dragging());
    Release(d + QPoint(0, 20), Qt::RightButton);
    EXPECT_EQ(Selected(), "D");  // the right press selected it, for the pop-up menu
    Press(BelowRows(), Qt::MiddleButton);
    EXPECT_EQ(view->dragSource(), 0);
    Release(BelowRows(), Qt::MiddleButton);
    SetOutline({});
    Press({10, 10}, Qt::RightButton);
    EXPECT_EQ(view->dragSource(), -1);
    Release({10, 10}, Qt::RightButton);
}

// AnswerWith(mrOk) supplies the answer to the message box, and ShownWindows keeps every box shown
// during the test.
TEST_F(DragTest, DragsThatFailAreReportedAndChangeNothing) {
    // Started below the last row: the drop has no item to move.
    modal::AnswerWith(mrOk);
    // The source here is 0, which is the item number Items(0) rejects as an invalid outline index.
    Drag(BelowRows(), At("C"));
    ASSERT_EQ(modal::ShownWindows().size(), 1u);
    EXPECT_EQ(modal::ShownWindows()[0].text, QStringLiteral("Invalid outline index."));
    EXPECT_EQ(Lines(), (Lines_{"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"}));
    EXPECT_FALSE(app->document().modified());
    EXPECT_FALSE(view->Dragging());

    // An empty outline: the first drag-over fails and ends the drag.
    SetOutline({});
    modal::AnswerWith(mrOk);
    Drag({40, 10}, {40, 60});
    // The second box is added after the first, so there are 2 in all.
    ASSERT_EQ(modal::ShownWindows().size(), 2u);
    EXPECT_EQ(modal::ShownWindows()[1].text, QStringLiteral("Invalid selection."));
    EXPECT_FALSE(view->Dragging());
    EXPECT_EQ(app->document().outline().ItemCount(), 0);
    EXPECT_FALSE(app->document().modified());
}

// The target is already at the deepest level, so the move is refused and reported in a box. X
// stays at level 1, yet the document is modified and L256 is selected.
TEST_F(DragTest, TargetAtTheDeepestLevelRefusesTheMove) {
    Outline& doc = app->document().outline();
    doc.Clear();
    // Each item goes one level under the one before it, so L1 to L256 form one chain, and X, added
    // last, has number ItemCount.
    for (int level = 1; level <= Outline::kMaxLevel; ++level)
        doc.AppendLoaded(level, "L" + std::to_string(level));
    doc.AppendLoaded(1, "X");
    doc.EndLoad();
    doc.FullExpand();
    doc.SetSelectedItem(doc.ItemCount());  // scrolls X and the deepest item into sight
    modal::AnswerWith(mrOk);
    Drag(At("X"), At("L256"));
    ASSERT_EQ(modal::ShownWindows().size(), 1u);
    EXPECT_EQ(modal::ShownWindows()[0].text, QStringLiteral("Maximum outline depth exceeded."));
    EXPECT_EQ(doc.LevelOf(doc.ItemCount()), 1);  // X stayed where it was
    EXPECT_EQ(std::string(doc.TextOf(doc.ItemCount())), "X");
    EXPECT_TRUE(app->document().modified());  // the drop's later steps still ran
    EXPECT_EQ(Selected(), "L256");
}

// The item numbers go past 32767. Dropping the last item on the one before makes it that item's
// child, at level 2, with parent kCount−1.
TEST_F(DragTest, ItemsBeyond32767CanBeDragged) {
    Outline& doc = app->document().outline();
    doc.Clear();
    constexpr std::int32_t kCount = 40000;
    for (std::int32_t i = 1; i <= kCount; ++i) doc.AppendLoaded(1, "i" + std::to_string(i));
    doc.EndLoad();
    // The last rows are brought into sight, as in the depth test, so that both rows can be
    // reached.
    doc.SetSelectedItem(kCount);
    Drag(At("i40000"), At("i39999"));
    EXPECT_EQ(doc.ItemCount(), kCount);
    // Lines counts from 0, so index kCount−1 is item kCount.
    EXPECT_EQ(doc.Lines(kCount - 1), "\ti40000");
    EXPECT_EQ(doc.ParentOf(kCount), kCount - 1);
}

}  // namespace
