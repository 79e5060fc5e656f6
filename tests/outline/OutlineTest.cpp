/*
 * Tests the outline model on its own, with no view. Items are numbered from 1 in document order,
 * and visible rows are counted from 0. The tests check the errors raised for bad numbers, where
 * Add and AddChild put new items, how the selection moves on Delete and Collapse, how MoveTo
 * carries whole subtrees, the 256-level depth limit, nested update mode and the cap on text
 * length. Build and Lines come from the shared support code. Rows lists only what is on screen,
 * and Counting counts the selection-moved events, which the tests call clicks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/outline/Outline.h"
#include "support/OutlineLines.h"

namespace {

using testing_lines::Build;
using testing_lines::Lines;

// Walks the visible rows from 0 through ItemAtRow, so items under a collapsed parent never appear.
std::vector<std::string> Rows(const Outline& doc) {
    std::vector<std::string> out;
    for (std::int32_t r = 0; r < doc.RowCount(); ++r)
        out.emplace_back(doc.TextOf(doc.ItemAtRow(r)));
    return out;
}

// Returns the message of the EOutlineError that fn throws, or an empty string when fn returns
// normally. Any other exception type leaves this helper and fails the test.
template <class Fn>
std::string ErrorOf(Fn&& fn) {
    try {
        fn();
    } catch (const EOutlineError& e) {
        return e.what();
    }
    return "";
}

using V = std::vector<std::string>;

// From construction on, counts each selection-moved event the outline reports on doc.
struct Counting {
    int clicks = 0;
    testing_lines::OutlineEvents events;
    explicit Counting(Outline& doc) : events(doc) {
        events.onSelectionMoved = [this] { ++clicks; };
    }
};

}  // namespace

// On an empty outline, index 0 and index 1 give different errors. Number 0 is rejected as invalid,
// while 1 and -1 are treated as numbers that are not found. Lines(-1) and Add(-1) still count as
// invalid.
TEST(Outline, EmptyDocumentErrors) {
    Outline doc;
    EXPECT_EQ(doc.ItemCount(), 0);
    EXPECT_EQ(doc.SelectedItem(), 0);
    EXPECT_EQ(ErrorOf([&] { doc.Items(0); }), "Invalid outline index");
    EXPECT_EQ(ErrorOf([&] { doc.Items(1); }), "Outline index not found");
    EXPECT_EQ(ErrorOf([&] { doc.Items(-1); }), "Outline index not found");
    EXPECT_EQ(ErrorOf([&] { doc.SetSelectedItem(0); }), "Invalid selection");
    EXPECT_EQ(ErrorOf([&] { doc.SetSelectedItem(-1); }), "Invalid selection");
    EXPECT_EQ(ErrorOf([&] { doc.Lines(-1); }), "Invalid outline index");
    EXPECT_EQ(ErrorOf([&] { doc.Delete(0); }), "Invalid outline index");
    EXPECT_EQ(ErrorOf([&] { doc.Delete(1); }), "Outline index not found");
    EXPECT_EQ(ErrorOf([&] { doc.Add(-1, "x"); }), "Invalid outline index");
    EXPECT_EQ(ErrorOf([&] { doc.AddChild(1, "x"); }), "Outline index not found");
}

// Add(n) puts the new item at n's level, after n's later siblings. In {A, B, C, D}, Add(2) skips C
// and lands at 4, ahead of D.
TEST(Outline, AddPlacesNewItemAfterLaterSiblingsAndKeepsSelection) {
    Outline doc;
    EXPECT_EQ(doc.Add(0, "a"), 1);
    EXPECT_EQ(doc.SelectedItem(), 1);  // an empty document's first item is selected
    EXPECT_EQ(doc.Add(1, "b"), 2);
    Build(doc, {"A", "\tB", "\tC", "D"});
    doc.Items(1).Expand();
    doc.SetSelectedItem(2);
    EXPECT_EQ(doc.Add(2, "new"), 4);
    EXPECT_EQ(Lines(doc), (V{"A", "\tB", "\tC", "\tnew", "D"}));
    EXPECT_EQ(doc.SelectedItem(), 2);
    // Parent 0 means top level: after A, B, C, new and D, the new item gets number 6.
    EXPECT_EQ(doc.AddChild(0, "top"), 6);
}

// A is collapsed, so its new child stays out of the rows, A is not expanded by the add, and no
// selection event is sent.
TEST(Outline, AddChildUnderCollapsedItemIsHidden) {
    Outline doc;
    Build(doc, {"A", "B"});
    Counting c(doc);
    EXPECT_EQ(doc.AddChild(1, "child"), 2);
    EXPECT_FALSE(doc.Items(2).IsVisible());
    EXPECT_FALSE(doc.Items(1).Expanded());
    EXPECT_EQ(doc.SelectedItem(), 1);
    EXPECT_EQ(Rows(doc), (V{"A", "B"}));
    EXPECT_EQ(c.clicks, 0);
    doc.Items(1).Expand();
    EXPECT_EQ(Rows(doc), (V{"A", "child", "B"}));
}

// Each case gives the starting lines, the item to select, the item to delete, the expected lines,
// the expected selection and the expected count of selection events.
TEST(Outline, SelectionMovesOnDeletion) {
    struct Case {
        const char* name;
        std::initializer_list<std::string> start;
        std::int32_t select, remove;
        V lines;
        std::int32_t selected;
        int clicks;
    } cases[] = {
        {"later sibling moves up",
         {"A", "\tB", "\t\tx", "\tC", "E"},
         2,
         2,
         {"A", "\tC", "E"},
         2,
         0},
        {"last of several: previous",
         {"A", "\tB", "\t\tx", "\tC", "E"},
         4,
         4,
         {"A", "\tB", "\t\tx", "E"},
         2,
         1},
        {"only child: parent", {"A", "\tB", "E"}, 2, 2, {"A", "E"}, 1, 1},
        {"after the subtree", {"A", "\tB", "E"}, 3, 1, {"E"}, 1, 1},
        {"only item", {"only"}, 1, 1, {}, 0, 0},
    };
    // "Later sibling moves up": deleting B with x lets C take number 2, so the number stays and no
    // event fires. "After the subtree": deleting A and B renumbers E from 3 to 1, which counts as
    // one event.
    for (const Case& c : cases) {
        Outline doc;
        Build(doc, c.start);
        doc.FullExpand();
        doc.SetSelectedItem(c.select);
        Counting count(doc);
        doc.Delete(c.remove);
        EXPECT_EQ(Lines(doc), c.lines) << c.name;
        EXPECT_EQ(doc.SelectedItem(), c.selected) << c.name;
        EXPECT_EQ(count.clicks, c.clicks) << c.name;
        // Deleting children must not leave item 1 marked expanded when it has none.
        if (doc.ItemCount() > 0) {
            EXPECT_FALSE(doc.Items(1).Expanded() && !doc.HasChildren(1)) << c.name;
        }
    }
}

// MoveTo(t) makes the item, with its subtree, t's last child. In the first move, B and B1 go under
// D after D1, and every item after them is renumbered.
TEST(Outline, MoveToAttachesSubtreeAsLastChild) {
    Outline doc;
    Build(doc, {"A", "\tB", "\t\tB1", "D", "\tD1"});
    doc.FullExpand();
    doc.SetSelectedItem(4);  // D
    doc.Items(2).MoveTo(4);  // B onto D
    EXPECT_EQ(Lines(doc), (V{"A", "D", "\tD1", "\tB", "\t\tB1"}));
    EXPECT_FALSE(doc.Items(1).Expanded());  // A lost its only child
    EXPECT_EQ(doc.SelectedItem(), 2);       // D is still selected
    // Onto itself or its own descendant: nothing changes.
    doc.Items(4).MoveTo(4);
    doc.Items(4).MoveTo(5);
    EXPECT_EQ(Lines(doc), (V{"A", "D", "\tD1", "\tB", "\t\tB1"}));
    // Onto a collapsed item: arrives collapsed and hidden.
    doc.Items(4).MoveTo(1);
    EXPECT_EQ(Lines(doc), (V{"A", "\tB", "\t\tB1", "D", "\tD1"}));
    EXPECT_FALSE(doc.Items(2).IsVisible());
    EXPECT_FALSE(doc.Items(2).Expanded());
    // 0 is invalid, and 6 is past the 5 items.
    EXPECT_EQ(ErrorOf([&] { doc.Items(2).MoveTo(0); }), "Invalid outline index");
    EXPECT_EQ(ErrorOf([&] { doc.Items(2).MoveTo(6); }), "Outline index not found");
    // Onto its own parent as its only child: it stays where it was, in sight and selected.
    Build(doc, {"A", "\tB"});
    doc.FullExpand();
    doc.SetSelectedItem(2);
    doc.Items(2).MoveTo(1);
    EXPECT_TRUE(doc.Items(1).Expanded());
    EXPECT_EQ(doc.SelectedItem(), 2);
}

TEST(Outline, DepthLimit) {
    Outline doc;
    std::int32_t n = doc.Add(0, "level 1");
    // Each AddChild goes one level under the last item, so this loop builds a single chain down to
    // level kMaxLevel.
    for (int level = 2; level <= Outline::kMaxLevel; ++level) n = doc.AddChild(n, "deeper");
    EXPECT_EQ(doc.LevelOf(n), 256);
    EXPECT_EQ(ErrorOf([&] { doc.AddChild(n, "too deep"); }), "Maximum outline depth exceeded");
    EXPECT_EQ(doc.ItemCount(), 256);
    // A move under the deepest item is refused and reported, not raised.
    std::string reported;
    testing_lines::OutlineEvents ev1(doc);
    ev1.onError = [&](const std::string& m) { reported = m; };
    const std::int32_t other = doc.Add(0, "other");
    doc.Items(other).MoveTo(n);
    EXPECT_EQ(reported, "Maximum outline depth exceeded");
    EXPECT_EQ(doc.LevelOf(other), 1);
    // So is a move that would push the subtree's deepest item past the limit.
    reported.clear();
    // under is at level 2, so item 2 (level 2, with a subtree down to 256) would land at level 3,
    // and its deepest item at 257.
    const std::int32_t under = doc.AddChild(other, "under other");
    doc.Items(2).MoveTo(under);
    EXPECT_EQ(reported, "Maximum outline depth exceeded");
}

// C's parent B is hidden as well, so the selection falls to A, item 1.
TEST(Outline, SelectionRules) {
    Outline doc;
    Build(doc, {"A", "\tB", "\t\tC", "D"});
    Counting c(doc);
    doc.SetSelectedItem(3);  // hidden: its nearest visible ancestor
    EXPECT_EQ(doc.SelectedItem(), 1);
    EXPECT_EQ(c.clicks, 0);
    doc.SetSelectedItem(0);  // taken as 1
    EXPECT_EQ(doc.SelectedItem(), 1);
    // Only 4 items exist.
    EXPECT_EQ(ErrorOf([&] { doc.SetSelectedItem(5); }), "Outline index not found");
    doc.FullExpand();
    doc.SetSelectedItem(3);
    EXPECT_EQ(c.clicks, 1);
    // C is inside A's subtree, so the selection moves to A and one more event is counted.
    doc.Items(1).Collapse();  // collapsing an ancestor selects it
    EXPECT_EQ(doc.SelectedItem(), 1);
    EXPECT_EQ(c.clicks, 2);
    EXPECT_FALSE(doc.Items(2).Expanded());  // the whole subtree collapsed
    // B was collapsed along with A, so C stays hidden.
    doc.Items(1).Expand();
    EXPECT_EQ(Rows(doc), (V{"A", "B", "D"}));
    // Expand requires the item's parent to be expanded first.
    EXPECT_EQ(ErrorOf([&] { doc.Items(3).Expand(); }), "Parent must be expanded");
}

TEST(Outline, ExpansionAndUpdateMode) {
    Outline doc;
    Build(doc, {"A", "\tB", "\t\tC", "leaf", "E", "\tF"});
    doc.Items(4).Expand();  // a leaf takes the flag and nothing else changes
    EXPECT_TRUE(doc.Items(4).Expanded());
    EXPECT_EQ(Rows(doc), (V{"A", "leaf", "E"}));
    // FullCollapse clears every flag, including the leaf's. FullExpand then sets only A, B and E,
    // which have children, and all 6 rows show.
    doc.FullCollapse();
    doc.FullExpand();
    EXPECT_TRUE(doc.Items(1).Expanded());
    EXPECT_TRUE(doc.Items(2).Expanded());
    EXPECT_FALSE(doc.Items(3).Expanded());
    EXPECT_FALSE(doc.Items(4).Expanded());  // collapse-all cleared it; expand-all skips leaves
    EXPECT_EQ(doc.RowCount(), 6);

    Counting c(doc);
    int changes = 0;
    testing_lines::OutlineEvents ev2(doc);
    ev2.onRows = [&] { ++changes; };
    doc.SetSelectedItem(3);
    c.clicks = changes = 0;
    // Updates nest. Changes count only once the outer EndUpdate runs, and the selection change
    // requested meanwhile is dropped.
    doc.BeginUpdate();
    doc.BeginUpdate();
    doc.FullCollapse();
    doc.SetSelectedItem(5);  // ignored in update mode
    doc.EndUpdate();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(doc.SelectedItem(), 3);
    // The collapse hid C, so the selection falls to A, with one rows notification and one event.
    doc.EndUpdate();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(doc.SelectedItem(), 1);
    EXPECT_EQ(c.clicks, 1);
}

// Lines takes a 0-based index and gives one tab per level below the first. Both the text and the
// tabbed line are capped at 255 characters: 2 tabs plus 253 'y', and 300 'z' becomes 255.
TEST(Outline, TextsAndLines) {
    Outline doc;
    const std::int32_t a = doc.Add(0, "");
    const std::int32_t b = doc.AddChild(a, "x");
    const std::int32_t c = doc.AddChild(b, std::string(255, 'y'));
    EXPECT_EQ(doc.Lines(0), "");
    EXPECT_EQ(doc.Lines(2), "\t\t" + std::string(253, 'y'));
    EXPECT_EQ(doc.Items(c).Text(), std::string(255, 'y'));
    doc.Items(c).SetText(std::string(300, 'z'));
    EXPECT_EQ(doc.Items(c).Text(), std::string(255, 'z'));
    EXPECT_EQ(doc.Items(c).Parent(), b);
    EXPECT_EQ(doc.Items(b).Parent(), a);
    // A top-level item has parent 0.
    EXPECT_EQ(doc.Items(a).Parent(), 0);
}

// Many items spread the document over many storage blocks; numbering, rows and moves must
// stay right across block borders.
TEST(Outline, LargeDocumentKeepsNumbering) {
    // Top item i gets number 2i+1 and its child 2i+2, so "top 2000" is 4001. While collapsed, row
    // 2000 shows that item.
    Outline doc;
    const int kTop = 3000;
    for (int i = 0; i < kTop; ++i) {
        const std::int32_t t = doc.Add(0, "top " + std::to_string(i));
        doc.AddChild(t, "child " + std::to_string(i));
    }
    ASSERT_EQ(doc.ItemCount(), 2 * kTop);
    EXPECT_EQ(doc.TextOf(4001), "top 2000");
    EXPECT_EQ(doc.RowCount(), kTop);
    EXPECT_EQ(doc.ItemAtRow(2000), 4001);
    doc.FullExpand();
    // With everything expanded, each item's row is its number minus 1.
    EXPECT_EQ(doc.RowOf(4002), 4001);
    // Taking out items 3 and 4 shifts the selected "top 2999" from 5999 to 5997. "top 1" then
    // follows its child at 5998, the line with index 5998.
    doc.SetSelectedItem(5999);  // "top 2999"
    doc.Items(3).MoveTo(5999);  // "top 1" with its child under the last top item
    EXPECT_EQ(doc.SelectedItem(), 5997);
    EXPECT_EQ(doc.Lines(5998), "\ttop 1");
    EXPECT_EQ(doc.Lines(5999), "\t\tchild 1");
    EXPECT_EQ(doc.TextOf(3), "top 2");
    // Each Delete(1) removes a top item and its child, so 3000 items are left. The last four are
    // top 2999, its child, top 1 and child 1, so the subtree of ItemCount−3 reaches the end.
    for (int i = 0; i < 1500; ++i) doc.Delete(1);
    EXPECT_EQ(doc.ItemCount(), 3000);
    EXPECT_EQ(doc.NextSibling(1), 3);
    EXPECT_EQ(doc.PrevSibling(3), 1);
    EXPECT_EQ(doc.LastInSubtree(doc.ItemCount() - 3), doc.ItemCount());
}
