// SPDX-License-Identifier: GPL-3.0-or-later
// Moving items by dragging them in the outline, driven with real mouse sequences.
#include <QCursor>
#include <QScrollBar>

#include "gui/common/MessageBox.h"
#include "support/OutlineLines.h"
#include "support/ViewTestSupport.h"

namespace {

using Lines_ = std::vector<std::string>;

class DragTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Rows: A, B, B1, C, D (D collapsed over D1).
        setOutline({"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"});
        app->document().outline().node(1).expand();
        app->document().outline().node(2).expand();
        view->setPopupMenu(nullptr);
        QObject::connect(view, &OutlineView::dragEnded, [this](bool dropped, QPoint) {
            ++endDrags_;
            droppedOnView_ = dropped;
        });
        clicks = 0;
    }

public:
    QPoint at(const char* text) { return rowPoint(find(text)); }
    QPoint belowRows() {
        return {80, app->document().outline().rowCount() * view->itemHeight() + 10};
    }
    bool expanded(const char* text) { return app->document().outline().expandedOf(find(text)); }

protected:
    int endDrags_ = 0;
    bool droppedOnView_ = false;
};

TEST_F(DragTest, ItemMovesWithItsSubtreeUnderTheTarget) {
    drag(at("B"), at("D"));
    EXPECT_EQ(lines(), (Lines_{"A", "\tC", "D", "\tD1", "\tB", "\t\tB1"}));
    EXPECT_EQ(selected(), "D");
    EXPECT_TRUE(expanded("D") && expanded("B"));  // the target is shown fully expanded
    EXPECT_TRUE(expanded("A"));                   // A still has C
    EXPECT_TRUE(app->document().modified());
    EXPECT_EQ(endDrags_, 1);
    EXPECT_TRUE(droppedOnView_);
    EXPECT_FALSE(view->dragging());
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DragTest, ParentLeftWithoutChildrenIsCollapsed) {
    drag(at("B1"), at("C"));
    EXPECT_EQ(lines(), (Lines_{"A", "\tB", "\tC", "\t\tB1", "D", "\tD1"}));
    EXPECT_FALSE(expanded("B"));
    EXPECT_TRUE(expanded("C"));
}

TEST_F(DragTest, DropsThatMoveNothing) {
    struct Case {
        const char* name;
        const char* source;
        std::function<QPoint(DragTest&)> to;
        Lines_ lines;
        const char* selected;
    };
    const Lines_ unchanged{"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"};
    const Case cases[] = {
        // Back onto itself, after travelling far enough to start the drag.
        {"itself", "D", [](DragTest& t) { return t.at("D") + QPoint(30, 4); }, unchanged, "D"},
        {"own descendant", "A", [](DragTest& t) { return t.at("B1"); }, unchanged, "B1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setOutline({"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"});
        app->document().markSaved();
        app->document().outline().node(1).expand();  // rows A, B, C, D with B collapsed
        if (std::string(c.name) == "own descendant") app->document().outline().node(2).expand();
        drag(at(c.source), c.to(*this));
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(selected(), c.selected);
        EXPECT_FALSE(app->document().modified());  // nothing moved
        // The target's whole subtree is expanded.
        const std::int32_t target = app->document().outline().selectedItem();
        for (std::int32_t n = target; n <= app->document().outline().lastInSubtree(target); ++n)
            EXPECT_EQ(app->document().outline().expandedOf(n),
                      app->document().outline().hasChildren(n))
                << n;
    }
}

TEST_F(DragTest, BelowTheLastRowNothingIsDropped) {
    const QPoint c = at("C");
    press(c);
    for (int y = c.y(); y <= belowRows().y(); y += 3) moveHeld({c.x(), y});
    ASSERT_TRUE(view->dragActive());
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ForbiddenCursor);
    EXPECT_EQ(selected(), "D");  // the last item passed over
    release(belowRows());
    EXPECT_EQ(lines(), (Lines_{"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"}));
    EXPECT_EQ(selected(), "C");  // the dragged item, as nothing moved
    EXPECT_FALSE(expanded("D"));
    EXPECT_FALSE(app->document().modified());
    EXPECT_EQ(endDrags_, 1);
    EXPECT_FALSE(droppedOnView_);
}

TEST_F(DragTest, LeavingTheOutlineNeitherSelectsNorScrolls) {
    Outline& doc = app->document().outline();
    doc.clear();
    for (int i = 1; i <= 60; ++i) doc.appendLoaded(1, std::string("i").append(std::to_string(i)));
    doc.endLoad();
    app->document().markSaved();
    const int h = view->itemHeight();
    const int height = view->viewport()->height();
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
        doc.setSelectedItem(1);
        view->verticalScrollBar()->setValue(20);  // item 1 is out of sight
        const std::int32_t top = view->topRow();
        const QPoint from(80, c.fromRow * h + h / 2);
        const std::string dragged = std::string(doc.textOf(view->itemAt(from.x(), from.y())));
        press(from);
        const int step = c.toY < from.y() ? -3 : 3;
        std::string lastInside;
        for (int y = from.y(); step < 0 ? y >= c.toY : y <= c.toY; y += step) {
            moveHeld({from.x(), y});
            if (y >= 0 && y < height) lastInside = selected();
            EXPECT_EQ(view->topRow(), top) << "y " << y;
        }
        EXPECT_EQ(selected(), lastInside);
        EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ForbiddenCursor);
        release({from.x(), c.toY});
        EXPECT_EQ(view->topRow(), top);
        EXPECT_EQ(selected(), dragged);
        EXPECT_EQ(doc.itemCount(), 60);
        for (std::int32_t n = 1; n <= 60; ++n) EXPECT_EQ(doc.levelOf(n), 1) << n;
        EXPECT_FALSE(app->document().modified());
    }
}

// The rows scrolled under a drag held at the bottom edge, which then ended outside the
// outline or by Escape: the dragged item is selected again and in sight, so the Delete that
// follows removes it and not the last row the pointer passed.
TEST_F(DragTest, DragThatDropsNothingLeavesTheDraggedItemSelected) {
    const struct {
        const char* name;
        std::function<void(QPoint edge)> end;
    } cases[] = {
        {"released outside",
         [this](QPoint edge) {
             const QPoint outside(edge.x(), view->viewport()->height() + 20);
             moveHeld(outside);
             release(outside);
         }},
        {"Escape",
         [this](QPoint edge) {
             key(Qt::Key_Escape);
             release(edge);
         }},
        {"release lost",
         [this](QPoint edge) { mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, edge); }},
    };
    app->settings().confirmDeletions = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outline& doc = app->document().outline();
        doc.clear();
        for (int i = 1; i <= 60; ++i)
            doc.appendLoaded(1, std::string("i").append(std::to_string(i)));
        doc.endLoad();
        doc.setSelectedItem(1);
        app->document().markSaved();
        const QPoint from = at("i2");
        press(from);
        const QPoint edge(from.x(), view->viewport()->height() - 2);
        for (int y = from.y(); y <= edge.y(); y += 3) moveHeld({from.x(), y});
        ASSERT_TRUE(view->dragScrolling());
        while (view->topRow() < 10) ASSERT_TRUE(view->dragScrollTick());
        ASSERT_NE(selected(), "i2");  // the target under the pointer
        c.end(edge);
        EXPECT_FALSE(view->dragging());
        EXPECT_EQ(selected(), "i2");
        EXPECT_FALSE(view->itemTextRect(find("i2")).isEmpty()) << "in sight";
        EXPECT_FALSE(app->document().modified());
        key(Qt::Key_Delete);
        EXPECT_EQ(find("i2"), 0);
        EXPECT_EQ(doc.itemCount(), 59);
    }
}

TEST_F(DragTest, ShortMoveIsAnOrdinaryClick) {
    int ups = 0;
    QObject::connect(view, &OutlineView::mouseReleased, [&] { ++ups; });
    const QPoint c = at("C");
    press(c);
    moveHeld(c + QPoint(4, -4));
    EXPECT_TRUE(view->dragging());
    EXPECT_FALSE(view->dragActive());
    // The drag request finished the click: selection, click event and button-up are done.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ups, 1);
    release(c + QPoint(4, -4));
    EXPECT_FALSE(view->dragging());
    EXPECT_EQ(selected(), "C");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ups, 1);  // the real release went to the drag machinery
    EXPECT_EQ(endDrags_, 1);
    EXPECT_FALSE(droppedOnView_);
    EXPECT_FALSE(app->document().modified());
    EXPECT_EQ(lines(), (Lines_{"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"}));
}

TEST_F(DragTest, ReleaseOutsideTheOutlineDropsNothing) {
    const QPoint b = at("B");
    press(b);
    for (int y = b.y(); y <= at("C").y(); y += 3) moveHeld({b.x(), y});
    EXPECT_TRUE(view->dragActive());
    EXPECT_EQ(selected(), "C");
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::DragMoveCursor);
    const QPoint outside(-30, at("C").y());
    moveHeld(outside);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ForbiddenCursor);
    release(outside);
    EXPECT_EQ(lines(), (Lines_{"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"}));
    EXPECT_EQ(selected(), "B");  // the dragged item, not the last one the pointer passed
    EXPECT_FALSE(app->document().modified());
    EXPECT_FALSE(droppedOnView_);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DragTest, DragEndsWithoutDropWhenTheReleaseIsLost) {
    press(at("B"));
    moveHeld(at("B") + QPoint(0, 2));
    moveHeld(at("D"));
    ASSERT_TRUE(view->dragActive());
    // Another window took the release; the next move comes with no button held.
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at("D"));
    EXPECT_FALSE(view->dragging());
    EXPECT_EQ(endDrags_, 1);
    EXPECT_FALSE(droppedOnView_);
    EXPECT_FALSE(app->document().modified());
    EXPECT_EQ(lines(), (Lines_{"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"}));
}

TEST_F(DragTest, EscapeCancelsTheDrag) {
    press(at("B"));
    moveHeld(at("B") + QPoint(0, 2));  // asks for the drag here
    moveHeld(at("D"));
    ASSERT_TRUE(view->dragActive());
    key(Qt::Key_Escape);
    EXPECT_FALSE(view->dragging());
    release(at("D"));
    EXPECT_EQ(lines(), (Lines_{"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"}));
    EXPECT_FALSE(app->document().modified());
}

TEST_F(DragTest, AnyButtonStoresTheSourceButOnlyTheLeftDrags) {
    const QPoint d = at("D");
    press(d, Qt::RightButton);
    EXPECT_EQ(view->dragSource(), find("D"));
    moveHeld(d + QPoint(0, 20), Qt::RightButton);
    EXPECT_FALSE(view->dragging());
    release(d + QPoint(0, 20), Qt::RightButton);
    EXPECT_EQ(selected(), "D");  // the right press selected it, for the pop-up menu
    press(belowRows(), Qt::MiddleButton);
    EXPECT_EQ(view->dragSource(), 0);
    release(belowRows(), Qt::MiddleButton);
    setOutline({});
    press({10, 10}, Qt::RightButton);
    EXPECT_EQ(view->dragSource(), -1);
    release({10, 10}, Qt::RightButton);
}

TEST_F(DragTest, DragsThatFailAreReportedAndChangeNothing) {
    // Started below the last row: the drop has no item to move.
    modal::answerWith(ModalResult::Ok);
    drag(belowRows(), at("C"));
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(modal::shownWindows()[0].text, QStringLiteral("Invalid outline index."));
    EXPECT_EQ(lines(), (Lines_{"A", "\tB", "\t\tB1", "\tC", "D", "\tD1"}));
    EXPECT_FALSE(app->document().modified());
    EXPECT_FALSE(view->dragging());

    // An empty outline: the first drag-over fails and ends the drag.
    setOutline({});
    modal::answerWith(ModalResult::Ok);
    drag({40, 10}, {40, 60});
    ASSERT_EQ(modal::shownWindows().size(), 2u);
    EXPECT_EQ(modal::shownWindows()[1].text, QStringLiteral("Invalid selection."));
    EXPECT_FALSE(view->dragging());
    EXPECT_EQ(app->document().outline().itemCount(), 0);
    EXPECT_FALSE(app->document().modified());
}

TEST_F(DragTest, TargetAtTheDeepestLevelRefusesTheMove) {
    Outline& doc = app->document().outline();
    doc.clear();
    for (int level = 1; level <= Outline::kMaxLevel; ++level)
        doc.appendLoaded(level, std::string("L").append(std::to_string(level)));
    doc.appendLoaded(1, "X");
    doc.endLoad();
    doc.fullExpand();
    doc.setSelectedItem(doc.itemCount());  // scrolls X and the deepest item into sight
    modal::answerWith(ModalResult::Ok);
    drag(at("X"), at("L256"));
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(modal::shownWindows()[0].text, QStringLiteral("Maximum outline depth exceeded."));
    EXPECT_EQ(doc.levelOf(doc.itemCount()), 1);  // X stayed where it was
    EXPECT_EQ(std::string(doc.textOf(doc.itemCount())), "X");
    EXPECT_TRUE(app->document().modified());  // the drop's later steps still ran
    EXPECT_EQ(selected(), "L256");
}

TEST_F(DragTest, ItemsBeyond32767CanBeDragged) {
    Outline& doc = app->document().outline();
    doc.clear();
    constexpr std::int32_t kCount = 40000;
    for (std::int32_t i = 1; i <= kCount; ++i)
        doc.appendLoaded(1, std::string("i").append(std::to_string(i)));
    doc.endLoad();
    doc.setSelectedItem(kCount);
    drag(at("i40000"), at("i39999"));
    EXPECT_EQ(doc.itemCount(), kCount);
    EXPECT_EQ(doc.treeLine(kCount - 1), "\ti40000");
    EXPECT_EQ(doc.parentOf(kCount), kCount - 1);
}

// Inside a focus the rows start at the focused item; a drop there moves within the branch,
// keeps the focus and undoes as one step.
TEST_F(DragTest, ADropInsideAFocusKeepsTheFocusAndUndoesAsOneStep) {
    const Lines_ before = {"X", "A", "\tA1", "\tA2", "\t\tA2a", "\tA3", "B"};
    struct Case {
        const char* what;
        std::vector<const char*> ctrlClicked;  // rows selected besides the dragged one
        const char* from;
        const char* onto;
        Lines_ after;
    };
    const Case cases[] = {
        {"one item", {}, "A1", "A3", {"X", "A", "\tA2", "\t\tA2a", "\tA3", "\t\tA1", "B"}},
        {"two selected items",
         {"A3"},
         "A1",
         "A2",
         {"X", "A", "\tA2", "\t\tA2a", "\t\tA1", "\t\tA3", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outline& doc = app->document().outline();
        testing_lines::build(doc, before);
        doc.fullExpand();
        view->focusOn(find("A"));
        ASSERT_EQ(view->itemAtShownRow(0), find("A"));
        // A row's middle as the focused view shows it.
        auto shownAt = [this](const char* text) {
            const int h = view->rowHeight();
            return QPoint(80, (view->shownRowOf(find(text)) - view->topRow()) * h + h / 2);
        };
        doc.setSelectedItem(find(c.from));
        for (const char* t : c.ctrlClicked) {
            mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, shownAt(t),
                  Qt::ControlModifier);
            mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, shownAt(t),
                  Qt::ControlModifier);
        }
        drag(shownAt(c.from), shownAt(c.onto));
        EXPECT_EQ(testing_lines::lines(doc), c.after);
        EXPECT_EQ(view->focusedItem(), find("A"));
        EXPECT_EQ(view->itemAtShownRow(0), find("A"));
        EXPECT_EQ(beeps, 0);
        app->document().undo();
        EXPECT_EQ(testing_lines::lines(doc), before);
        EXPECT_FALSE(app->document().canUndo());
        EXPECT_EQ(view->focusedItem(), find("A"));
    }
}

}  // namespace
