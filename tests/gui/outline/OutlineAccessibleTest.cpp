// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns about the outline through Qt's accessibility interfaces: the
// rows with their text, level and state, and the events that follow keys and changes.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QPushButton>
#include <vector>

#include "gui/outline/OutlineAccessible.h"
#include "support/ViewTestSupport.h"

namespace {

// One record per accessibility event raised for the outline view: `child` is the row index the
// event names (the tests expect -1 for whole-view events), and `changed` holds flags only for
// StateChanged events.
struct Seen {
    QAccessible::Event type;
    int child;
    QAccessible::State changed;
};
// Shared between the free `capture` callback and the fixture. SetUp clears it last, so events
// raised while the outline is built do not count, and tests clear it again before each step they
// check.
std::vector<Seen> g_seen;

// Drops events from any object that does not inherit OutlineView, such as the edit button's focus
// events. Only a StateChanged event is a QAccessibleStateChangeEvent, so the cast is limited to
// that type; for every other type `changed` keeps no flags set.
void capture(QAccessibleEvent* e) {
    if (e->object() == nullptr || !e->object()->inherits("OutlineView")) return;
    QAccessible::State changed;
    if (e->type() == QAccessible::StateChanged)
        changed = static_cast<QAccessibleStateChangeEvent*>(e)->changedStates();
    g_seen.push_back({e->type(), e->child(), changed});
}

class OutlineAccessibleTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Qt passes events on only while an assistive technology runs, which offscreen never
        // does; the observer sees them as they are sent.
        outline_accessibility::setEventObserverForTests(capture);
        // A: B (B1, B2), C; D; E (E1). A and B expanded, E collapsed, A selected.
        setOutline({"A", "\tB", "\t\tB1", "\t\tB2", "\tC", "D", "E", "\tE1"});
        // Expanding after setOutline fixes the seven-row layout the tests count on: A and B open,
        // and E's child hidden.
        app->document().outline().node(1).expand();
        app->document().outline().node(2).expand();
        app->document().outline().setSelectedItem(1);
        // The interface comes from Qt's accessibility cache and is not deleted here; the ASSERT
        // aborts only SetUp.
        tree_ = QAccessible::queryAccessibleInterface(view);
        ASSERT_NE(tree_, nullptr);
        g_seen.clear();
    }
    void TearDown() override {
        // Removing the observer keeps `capture` from filling `g_seen` after this fixture is gone.
        outline_accessibility::setEventObserverForTests(nullptr);
        ViewTest::TearDown();
    }
    // Linear scan; true if any recorded event has both this type and this child index.
    bool saw(QAccessible::Event type, int child) const {
        for (const Seen& s : g_seen)
            if (s.type == type && s.child == child) return true;
        return false;
    }

    QAccessibleInterface* tree_ = nullptr;
};

TEST_F(OutlineAccessibleTest, TheViewIsATreeWithOneItemPerVisibleRow) {
    EXPECT_EQ(tree_->role(), QAccessible::Tree);
    EXPECT_EQ(tree_->text(QAccessible::Name), QStringLiteral("Outline"));
    EXPECT_EQ(tree_->text(QAccessible::Description),
              QStringLiteral("Right click for menu, Double left click to expand"));
    // Rows A, B, B1, B2, C, D, E; E is collapsed, so its child adds no row.
    ASSERT_EQ(tree_->childCount(), 7);  // E1 is hidden

    struct Row {
        const char* name;
        int level;
        bool expandable, expanded, selected;
    };
    // The level counts from 1 for top-level items, one more per tab in the setup text.
    const Row rows[] = {
        {"A", 1, true, true, true},     {"B", 2, true, true, false},
        {"B1", 3, false, false, false}, {"B2", 3, false, false, false},
        {"C", 2, false, false, false},  {"D", 1, false, false, false},
        {"E", 1, true, false, false},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(rows[i].name);
        QAccessibleInterface* row = tree_->child(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::TreeItem);
        EXPECT_EQ(row->text(QAccessible::Name), QString::fromLatin1(rows[i].name));
        EXPECT_EQ(row->text(QAccessible::Description),
                  QStringLiteral("Level %1").arg(rows[i].level));
        const QAccessible::State s = row->state();
        EXPECT_EQ(bool(s.expandable), rows[i].expandable);
        EXPECT_EQ(bool(s.expanded), rows[i].expanded);
        // Only an expandable row that is not expanded counts as collapsed, which here is E alone.
        EXPECT_EQ(bool(s.collapsed), rows[i].expandable && !rows[i].expanded);
        EXPECT_EQ(bool(s.selected), rows[i].selected);
        // Focus follows the selection because the view holds the keyboard focus.
        EXPECT_EQ(bool(s.focused), rows[i].selected) << "the view has the focus";
        EXPECT_EQ(row->parent(), tree_);
        EXPECT_EQ(tree_->indexOfChild(row), i);
        // Asking twice must return the same pointer, so each row's interface is kept rather than
        // made anew.
        EXPECT_EQ(tree_->child(i), row) << "the same row is handed out again";
        // Hit-testing the row's own centre must find that row again.
        EXPECT_EQ(tree_->childAt(row->rect().center().x(), row->rect().center().y()), row);
        QAccessibleTableCellInterface* cell = row->tableCellInterface();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->rowIndex(), i);
    }
    // Indices outside 0..6 give nullptr rather than a stale or wrapped row.
    EXPECT_EQ(tree_->child(7), nullptr);
    EXPECT_EQ(tree_->child(-1), nullptr);
    // The focus child is the selected row, A at row 0.
    EXPECT_EQ(tree_->focusChild(), tree_->child(0));

    QAccessibleTableInterface* table = tree_->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 7);
    EXPECT_EQ(table->columnCount(), 1);
    EXPECT_EQ(table->cellAt(5, 0), tree_->child(5));
    EXPECT_EQ(table->selectedRows(), QList<int>{0});
    // Selecting through the table interface moves the document's selection: row 5 is D.
    EXPECT_TRUE(table->selectRow(5));
    EXPECT_EQ(selected(), "D");
}

TEST_F(OutlineAccessibleTest, AnEmptyOutlineHasNoRows) {
    app->document().outline().clear();
    app->document().outline().endLoad();
    EXPECT_EQ(tree_->childCount(), 0);
    EXPECT_EQ(tree_->child(0), nullptr);
    // With no rows there is no focus child, even though the view has the focus.
    EXPECT_EQ(tree_->focusChild(), nullptr);
    EXPECT_TRUE(tree_->tableInterface()->selectedRows().isEmpty());
}

TEST_F(OutlineAccessibleTest, KeysAndChangesRaiseTheEventsReadersListenFor) {
    QAccessibleInterface* b = tree_->child(1);
    // Down moves the selection from row 0 to row 1, so both events name row 1.
    QTest::keyClick(view, Qt::Key_Down);  // to B
    EXPECT_TRUE(saw(QAccessible::Selection, 1));
    EXPECT_TRUE(saw(QAccessible::Focus, 1));
    // A pure selection move must not announce a model change.
    EXPECT_FALSE(saw(QAccessible::TableModelChanged, -1)) << "moving the selection changes no row";
    EXPECT_EQ(tree_->child(1), b);

    g_seen.clear();
    // Collapsing B removes B1 and B2 from view, so the count drops from 7 to 5 and a model change
    // is announced.
    QTest::keyClick(view, Qt::Key_Return);  // collapses B
    EXPECT_TRUE(saw(QAccessible::TableModelChanged, -1));
    ASSERT_TRUE(saw(QAccessible::StateChanged, 1));
    for (const Seen& s : g_seen)
        if (s.type == QAccessible::StateChanged) {
            // Every StateChanged event raised by the collapse carries the expanded flag among its
            // changed states.
            EXPECT_TRUE(s.changed.expanded);
        }
    EXPECT_EQ(tree_->childCount(), 5);
    EXPECT_TRUE(tree_->child(1)->state().collapsed);

    g_seen.clear();
    // After the collapse the rows are A, B, C, D, E, so row 4 is D; renaming it must raise
    // NameChanged for that row.
    app->document().outline().node(app->document().outline().itemAtRow(4)).setText("Dee");
    EXPECT_TRUE(saw(QAccessible::NameChanged, 4));
    EXPECT_EQ(tree_->child(4)->text(QAccessible::Name), QStringLiteral("Dee"));

    g_seen.clear();
    // Focus leaves and returns, and the selected row B (row 1) is announced again.
    win->editButton->setFocus();
    view->setFocus();
    EXPECT_TRUE(saw(QAccessible::Focus, 1)) << "taking the focus announces the selected row";
}

TEST_F(OutlineAccessibleTest, RowsHandedOutAreForgottenWhenTheRowsChange) {
    QAccessibleInterface* row = tree_->child(5);
    const QAccessible::Id id = QAccessible::uniqueId(row);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("D"));
    // Deleting B1 moves D from row 5 to row 4. The interface handed out for row 5 must be
    // invalidated, and row 5 now answers with E.
    app->document().outline().deleteItem(app->document().outline().itemAtRow(2));  // B1
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
    EXPECT_EQ(tree_->child(5)->text(QAccessible::Name), QStringLiteral("E"));
    EXPECT_EQ(tree_->childCount(), 6);
}

TEST_F(OutlineAccessibleTest, RowActionsSelectAndExpand) {
    // E is row 6 and collapsed, so toggling it adds E1 as row 7 and the count goes from 7 to 8.
    QAccessibleInterface* e = tree_->child(6);
    QAccessibleActionInterface* actions = e->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(selected(), "E");
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(tree_->childCount(), 8);
    EXPECT_EQ(tree_->child(7)->text(QAccessible::Name), QStringLiteral("E1"));
    // Row 5 is D, which has no children.
    EXPECT_FALSE(tree_->child(5)->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()))
        << "a leaf has nothing to expand";
}

TEST_F(OutlineAccessibleTest, InsideAFocusRowsAndLevelsAreTheBranchs) {
    // Focusing on B limits the rows to B's branch and counts levels from B, so B is level 1 and
    // its children are level 2.
    view->focusOn(2);  // B: B, B1, B2
    // Item 3 becomes row 1 of the branch, the only selected row.
    app->document().outline().setSelectedItem(3);
    ASSERT_EQ(tree_->childCount(), 3);
    const char* names[] = {"B", "B1", "B2"};
    const int levels[] = {1, 2, 2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(tree_->child(i)->text(QAccessible::Name), QString::fromLatin1(names[i]));
        EXPECT_EQ(tree_->child(i)->text(QAccessible::Description),
                  QStringLiteral("Level %1").arg(levels[i]));
        EXPECT_EQ(tree_->tableInterface()->isRowSelected(i), i == 1);
    }
    EXPECT_EQ(tree_->tableInterface()->selectedRows(), QList<int>{1});
}

TEST_F(OutlineAccessibleTest, EachRowJoiningOrLeavingASelectionOfSeveralIsTold) {
    struct Step {
        Qt::KeyboardModifiers mods;
        std::vector<int> added, removed;  // rows
    };
    // From A (row 0): Shift+Down twice selects B and B1 besides it; Down leaves B2 alone.
    const Step steps[] = {
        {Qt::ShiftModifier, {1}, {}},
        {Qt::ShiftModifier, {2}, {}},
        {Qt::NoModifier, {3}, {0, 1, 2}},
    };
    // Each step must raise exactly the listed SelectionAdd and SelectionRemove rows, in that
    // order. In the last step a plain Down selects B2 alone and drops rows 0, 1 and 2.
    for (const Step& step : steps) {
        g_seen.clear();
        QTest::keyClick(view, Qt::Key_Down, step.mods);
        std::vector<int> added, removed;
        for (const Seen& s : g_seen) {
            if (s.type == QAccessible::SelectionAdd) added.push_back(s.child);
            if (s.type == QAccessible::SelectionRemove) removed.push_back(s.child);
        }
        EXPECT_EQ(added, step.added);
        EXPECT_EQ(removed, step.removed);
        // Focus goes to the row most recently added.
        EXPECT_TRUE(saw(QAccessible::Focus, step.added.back()));
    }
    // Many rows at once: one event for the whole change.
    QTest::keyClick(view, Qt::Key_Home);
    app->document().outline().clear();
    // 500 top-level items, so Shift+End from row 0 covers every row.
    for (int i = 0; i < 500; ++i)
        app->document().outline().appendLoaded(1, "Item " + std::to_string(i));
    app->document().outline().endLoad();
    g_seen.clear();
    // A single SelectionWithin for the whole view (child -1) stands in for 500 separate
    // SelectionAdd events.
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_TRUE(saw(QAccessible::SelectionWithin, -1));
    EXPECT_EQ(tree_->tableInterface()->selectedRowCount(), 500);
}

// A million items: the row count and a row deep down come without walking the outline (the
// cost is measured in bench/viewbench).
TEST_F(OutlineAccessibleTest, AMillionItemsAnswerRowsDirectly) {
    Outline& doc = app->document().outline();
    doc.clear();
    for (int i = 0; i < 1'000'000; ++i) doc.appendLoaded(1, "Item " + std::to_string(i));
    doc.endLoad();
    EXPECT_EQ(tree_->childCount(), 1'000'000);
    // A row near the end must be answered by index; its name shows the row maps to the right item.
    EXPECT_EQ(tree_->child(765'432)->text(QAccessible::Name), QStringLiteral("Item 765432"));
    EXPECT_EQ(tree_->indexOfChild(tree_->child(999'999)), 999'999);
}

}  // namespace
