// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/outline/Outline.h"
#include "support/OutlineLines.h"

namespace {

using testing_lines::build;
using testing_lines::lines;
using testing_lines::rows;

// Runs fn and returns the message of the OutlineError it throws, or an empty string if it
// finishes; other exceptions pass through.
template <class Fn>
std::string errorOf(Fn&& fn) {
    try {
        fn();
    } catch (const OutlineError& e) {
        return e.what();
    }
    return "";
}

using V = std::vector<std::string>;

// Counts selection-moved notifications from the outline while it lives; the handler refers to this
// instance, so it has to stay where it was made.
struct Counting {
    int clicks = 0;
    testing_lines::OutlineEvents events;
    explicit Counting(Outline& doc) : events(doc) {
        events.onSelectionMoved = [this] { ++clicks; };
    }
};

}  // namespace

// Index 0 is rejected as invalid, while 1 and -1 are simply not found in an empty outline;
// treeLine counts from 0, so there -1 is the invalid one.
TEST(Outline, EmptyDocumentErrors) {
    Outline doc;
    EXPECT_EQ(doc.itemCount(), 0);
    EXPECT_EQ(doc.selectedItem(), 0);
    EXPECT_EQ(errorOf([&] { doc.node(0); }), "Invalid outline index");
    EXPECT_EQ(errorOf([&] { doc.node(1); }), "Outline index not found");
    EXPECT_EQ(errorOf([&] { doc.node(-1); }), "Outline index not found");
    EXPECT_EQ(errorOf([&] { doc.setSelectedItem(0); }), "Invalid selection");
    EXPECT_EQ(errorOf([&] { doc.setSelectedItem(-1); }), "Invalid selection");
    EXPECT_EQ(errorOf([&] { doc.treeLine(-1); }), "Invalid outline index");
    EXPECT_EQ(errorOf([&] { doc.deleteItem(0); }), "Invalid outline index");
    EXPECT_EQ(errorOf([&] { doc.deleteItem(1); }), "Outline index not found");
    // add accepts 0 for the top level, so only a negative index is invalid.
    EXPECT_EQ(errorOf([&] { doc.add(-1, "x"); }), "Invalid outline index");
    EXPECT_EQ(errorOf([&] { doc.addChild(1, "x"); }), "Outline index not found");
}

TEST(Outline, AddPlacesNewItemAfterLaterSiblingsAndKeepsSelection) {
    Outline doc;
    EXPECT_EQ(doc.add(0, "a"), 1);
    EXPECT_EQ(doc.selectedItem(), 1);  // an empty document's first item is selected
    EXPECT_EQ(doc.add(1, "b"), 2);
    // build replaces the two items written above.
    build(doc, {"A", "\tB", "\tC", "D"});
    doc.node(1).expand();
    doc.setSelectedItem(2);
    // The new sibling of B goes after C, B's later sibling, so it becomes item 4, and the selected
    // B keeps number 2.
    EXPECT_EQ(doc.add(2, "new"), 4);
    EXPECT_EQ(lines(doc), (V{"A", "\tB", "\tC", "\tnew", "D"}));
    EXPECT_EQ(doc.selectedItem(), 2);
    // addChild of 0 adds a top-level item after D, the last of five items, so it becomes item 6.
    EXPECT_EQ(doc.addChild(0, "top"), 6);
}

TEST(Outline, AddChildUnderCollapsedItemIsHidden) {
    Outline doc;
    build(doc, {"A", "B"});
    Counting c(doc);
    EXPECT_EQ(doc.addChild(1, "child"), 2);
    EXPECT_FALSE(doc.node(2).isVisible());
    EXPECT_FALSE(doc.node(1).expanded());
    EXPECT_EQ(doc.selectedItem(), 1);
    EXPECT_EQ(rows(doc), (V{"A", "B"}));
    // Adding a hidden child does not move the selection, so no notification fires.
    EXPECT_EQ(c.clicks, 0);
    doc.node(1).expand();
    EXPECT_EQ(rows(doc), (V{"A", "child", "B"}));
}

TEST(Outline, SelectionMovesOnDeletion) {
    // select is the item selected before, remove the one deleted, selected the expected selection
    // afterwards, and clicks the expected number of selection notifications.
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
    // In the first case C takes over B's number, so the selection stays 2 and nothing is notified;
    // in the fourth, deleting A and B renumbers E from 3 to 1, and that does notify.
    for (const Case& c : cases) {
        Outline doc;
        build(doc, c.start);
        doc.fullExpand();
        doc.setSelectedItem(c.select);
        // Created after the selection is set, so only notifications caused by the deletion are
        // counted.
        Counting count(doc);
        doc.deleteItem(c.remove);
        EXPECT_EQ(lines(doc), c.lines) << c.name;
        EXPECT_EQ(doc.selectedItem(), c.selected) << c.name;
        EXPECT_EQ(count.clicks, c.clicks) << c.name;
        if (doc.itemCount() > 0) {
            // A parent left without children, like A when its only child B goes, must not stay
            // expanded.
            EXPECT_FALSE(doc.node(1).expanded() && !doc.hasChildren(1)) << c.name;
        }
    }
}

TEST(Outline, MoveToAttachesSubtreeAsLastChild) {
    Outline doc;
    build(doc, {"A", "\tB", "\t\tB1", "D", "\tD1"});
    doc.fullExpand();
    doc.setSelectedItem(4);  // D
    // D becomes item 2 once B and B1 leave from before it.
    doc.node(2).moveTo(4);   // B onto D
    EXPECT_EQ(lines(doc), (V{"A", "D", "\tD1", "\tB", "\t\tB1"}));
    EXPECT_FALSE(doc.node(1).expanded());  // A lost its only child
    EXPECT_EQ(doc.selectedItem(), 2);      // D is still selected
    // Onto itself or its own descendant: nothing changes.
    doc.node(4).moveTo(4);
    // Item 5 is B1, inside B's own subtree.
    doc.node(4).moveTo(5);
    EXPECT_EQ(lines(doc), (V{"A", "D", "\tD1", "\tB", "\t\tB1"}));
    // Onto a collapsed item: arrives collapsed and hidden.
    doc.node(4).moveTo(1);
    EXPECT_EQ(lines(doc), (V{"A", "\tB", "\t\tB1", "D", "\tD1"}));
    EXPECT_FALSE(doc.node(2).isVisible());
    EXPECT_FALSE(doc.node(2).expanded());
    // 0 is an invalid index, and 6 is past the five items.
    EXPECT_EQ(errorOf([&] { doc.node(2).moveTo(0); }), "Invalid outline index");
    EXPECT_EQ(errorOf([&] { doc.node(2).moveTo(6); }), "Outline index not found");
    // Onto its own parent as its only child: it stays where it was, in sight and selected.
    build(doc, {"A", "\tB"});
    doc.fullExpand();
    doc.setSelectedItem(2);
    doc.node(2).moveTo(1);
    EXPECT_TRUE(doc.node(1).expanded());
    EXPECT_EQ(doc.selectedItem(), 2);
}

TEST(Outline, DepthLimit) {
    Outline doc;
    std::int32_t n = doc.add(0, "level 1");
    for (int level = 2; level <= Outline::kMaxLevel; ++level) n = doc.addChild(n, "deeper");
    // kMaxLevel is 256, so the chain holds exactly 256 items, one per level.
    EXPECT_EQ(doc.levelOf(n), 256);
    EXPECT_EQ(errorOf([&] { doc.addChild(n, "too deep"); }), "Maximum outline depth exceeded");
    EXPECT_EQ(doc.itemCount(), 256);
    // A move under the deepest item is refused with the same error, changing nothing.
    const std::int32_t other = doc.add(0, "other");
    // other is at level 1, and under the level-256 item it would land at 257.
    EXPECT_EQ(errorOf([&] { doc.node(other).moveTo(n); }), "Maximum outline depth exceeded");
    EXPECT_EQ(doc.levelOf(other), 1);
    // So is a move that would push the subtree's deepest item past the limit.
    const std::int32_t under = doc.addChild(other, "under other");
    // Item 2 heads the chain's items 2 to 256 at levels 2 to 256; under the level-2 item it would
    // start at level 3, which would put its last item at 257.
    EXPECT_EQ(errorOf([&] { doc.node(2).moveTo(under); }), "Maximum outline depth exceeded");
    EXPECT_EQ(doc.levelOf(2), 2);
}

TEST(Outline, SelectionRules) {
    Outline doc;
    build(doc, {"A", "\tB", "\t\tC", "D"});
    Counting c(doc);
    doc.setSelectedItem(3);  // hidden: its nearest visible ancestor
    EXPECT_EQ(doc.selectedItem(), 1);
    // Item 1 was already selected, so nothing moved and nothing was notified.
    EXPECT_EQ(c.clicks, 0);
    doc.setSelectedItem(0);  // taken as 1
    EXPECT_EQ(doc.selectedItem(), 1);
    // Only four items exist.
    EXPECT_EQ(errorOf([&] { doc.setSelectedItem(5); }), "Outline index not found");
    doc.fullExpand();
    doc.setSelectedItem(3);
    EXPECT_EQ(c.clicks, 1);
    doc.node(1).collapse();  // collapsing an ancestor selects it
    EXPECT_EQ(doc.selectedItem(), 1);
    EXPECT_EQ(c.clicks, 2);
    EXPECT_FALSE(doc.node(2).expanded());  // the whole subtree collapsed
    doc.node(1).expand();
    EXPECT_EQ(rows(doc), (V{"A", "B", "D"}));
    // C lies under B, which was collapsed with A and stays collapsed when A is expanded again.
    EXPECT_EQ(errorOf([&] { doc.node(3).expand(); }), "Parent must be expanded");
}

TEST(Outline, ExpansionAndUpdateMode) {
    Outline doc;
    build(doc, {"A", "\tB", "\t\tC", "leaf", "E", "\tF"});
    doc.node(4).expand();  // a leaf takes the flag and nothing else changes
    EXPECT_TRUE(doc.node(4).expanded());
    EXPECT_EQ(rows(doc), (V{"A", "leaf", "E"}));
    // Collapsing everything clears the leaf's flag, and expanding everything sets it only on items
    // with children, here A, B and E.
    doc.fullCollapse();
    doc.fullExpand();
    EXPECT_TRUE(doc.node(1).expanded());
    EXPECT_TRUE(doc.node(2).expanded());
    EXPECT_FALSE(doc.node(3).expanded());
    EXPECT_FALSE(doc.node(4).expanded());  // collapse-all cleared it; expand-all skips leaves
    EXPECT_EQ(doc.rowCount(), 6);

    Counting c(doc);
    int changes = 0;
    testing_lines::OutlineEvents ev2(doc);
    ev2.onRows = [&] { ++changes; };
    doc.setSelectedItem(3);
    // The counters are reset so that only the update block's effects are counted.
    c.clicks = changes = 0;
    doc.beginUpdate();
    // Update mode nests, and only the outermost endUpdate sends the row change and settles the
    // selection.
    doc.beginUpdate();
    doc.fullCollapse();
    doc.setSelectedItem(5);  // ignored in update mode
    doc.endUpdate();
    EXPECT_EQ(changes, 0);
    // Still inside the outer update, C stays selected even though fullCollapse has hidden it.
    EXPECT_EQ(doc.selectedItem(), 3);
    doc.endUpdate();
    EXPECT_EQ(changes, 1);
    // When the last update ends, one row notification goes out, and the selection passes from the
    // hidden C to its visible ancestor A with one selection notification.
    EXPECT_EQ(doc.selectedItem(), 1);
    EXPECT_EQ(c.clicks, 1);
}

TEST(Outline, TextsAndLines) {
    Outline doc;
    const std::int32_t a = doc.add(0, "");
    const std::int32_t b = doc.addChild(a, "x");
    const std::int32_t c = doc.addChild(b, std::string(255, 'y'));
    // treeLine counts from 0, so 0 is item a: level 1 with empty text gives an empty line.
    EXPECT_EQ(doc.treeLine(0), "");
    // Item c's line is capped at 255 characters: the two tabs for level 3 leave room for 253 of
    // its 255 letters.
    EXPECT_EQ(doc.treeLine(2), "\t\t" + std::string(253, 'y'));
    EXPECT_EQ(doc.node(c).text(), std::string(255, 'y'));
    doc.node(c).setText(std::string(300, 'z'));
    // Texts longer than 255 characters are cut to 255.
    EXPECT_EQ(doc.node(c).text(), std::string(255, 'z'));
    EXPECT_EQ(doc.node(c).parent(), b);
    EXPECT_EQ(doc.node(b).parent(), a);
    // A top-level item reports 0 as its parent.
    EXPECT_EQ(doc.node(a).parent(), 0);
}

// Many items spread the document over many storage blocks; numbering, rows and moves must
// stay right across block borders.
TEST(Outline, LargeDocumentKeepsNumbering) {
    Outline doc;
    // Top item i becomes item 2i+1 and its child item 2i+2, so top 2000 is item 4001.
    const int kTop = 3000;
    for (int i = 0; i < kTop; ++i) {
        const std::int32_t t = doc.add(0, "top " + std::to_string(i));
        doc.addChild(t, "child " + std::to_string(i));
    }
    ASSERT_EQ(doc.itemCount(), 2 * kTop);
    EXPECT_EQ(doc.textOf(4001), "top 2000");
    // With everything collapsed there is one row per top item; rows count from 0, so row 2000 is
    // top 2000.
    EXPECT_EQ(doc.rowCount(), kTop);
    EXPECT_EQ(doc.itemAtRow(2000), 4001);
    doc.fullExpand();
    // Once expanded, the child of top 2000, item 4002, sits on row 4001.
    EXPECT_EQ(doc.rowOf(4002), 4001);
    doc.setSelectedItem(5999);  // "top 2999"
    doc.node(3).moveTo(5999);   // "top 1" with its child under the last top item
    // Two items leave from before top 2999, so it drops from 5999 to 5997 and the selection
    // follows it; its subtree now runs to item 6000.
    EXPECT_EQ(doc.selectedItem(), 5997);
    // treeLine counts from 0, so 5998 is item 5999, top 1, now one level under top 2999.
    EXPECT_EQ(doc.treeLine(5998), "\ttop 1");
    EXPECT_EQ(doc.treeLine(5999), "\t\tchild 1");
    EXPECT_EQ(doc.textOf(3), "top 2");
    // Each delete removes the first top item together with its child, two items at a time.
    for (int i = 0; i < 1500; ++i) doc.deleteItem(1);
    EXPECT_EQ(doc.itemCount(), 3000);
    EXPECT_EQ(doc.nextSibling(1), 3);
    EXPECT_EQ(doc.prevSibling(3), 1);
    // Item 2997 is top 2999, whose subtree holds its own child and the moved top 1 with its child,
    // and so ends at the last item.
    EXPECT_EQ(doc.lastInSubtree(doc.itemCount() - 3), doc.itemCount());
}
