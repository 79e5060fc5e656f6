// SPDX-License-Identifier: GPL-3.0-or-later
// Moves of several items at once: where they land, that they keep their order, and that the
// numbers the caller tracks follow the items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/outline/SeveralItems.h"
#include "support/OutlineLines.h"

namespace {

using testing_lines::build;
using testing_lines::lines;
using V = std::vector<std::string>;
using N = std::vector<std::int32_t>;

// Tracks every item and checks that each tracked number names the item it named before.
void expectTrackedEveryItem(const Outline& before, const Outline& after, const N& tracked) {
    // Works only because tracked came from everyItem, so entry i began as item number i + 1; after
    // the call it must name an item whose text equals what item i + 1 held in the untouched copy,
    // which pins the item since every text in these documents differs.
    for (std::size_t i = 0; i < tracked.size(); ++i)
        EXPECT_EQ(after.textOf(tracked[i]), before.textOf(static_cast<std::int32_t>(i) + 1))
            << "item " << i + 1;
}

// Numbers run from 1 to itemCount, so an empty outline gives an empty list; passed as tracked, it
// asks the move to keep every item's number current.
N everyItem(const Outline& o) {
    N all;
    for (std::int32_t n = 1; n <= o.itemCount(); ++n) all.push_back(n);
    return all;
}

TEST(SeveralItemsTest, DropsLandTogetherInOrderFromAboveAndBelowTheTarget) {
    // A = 1, A1 = 2, B = 3, C = 4, C1 = 5, D = 6, E = 7, F = 8.
    const V doc = {"A", "\tA1", "B", "C", "\tC1", "D", "E", "F"};
    struct Case {
        const char* what;
        N items;
        std::int32_t target;
        SeveralPlace place;
        V expected;  // empty: refused, nothing changed
    };
    // In the first case B (3) comes from above D and F (8) from below, yet both land before D as
    // B, F, in their document order and not in the order they were picked up. In the last case the
    // target A1 lies inside A's subtree, which is itself being dropped, so the call refuses.
    const Case cases[] = {
        {"before, from both sides",
         {3, 8},
         6,
         SeveralPlace::Before,
         {"A", "\tA1", "C", "\tC1", "B", "F", "D", "E"}},
        {"after, from both sides",
         {1, 7},
         4,
         SeveralPlace::After,
         {"B", "C", "\tC1", "A", "\tA1", "E", "D", "F"}},
        {"after, one from inside the target",
         {5, 7},
         4,
         SeveralPlace::After,
         {"A", "\tA1", "B", "C", "C1", "E", "D", "F"}},
        {"as last children, one already a child",
         {3, 5, 8},
         4,
         SeveralPlace::LastChild,
         {"A", "\tA1", "C", "\tB", "\tC1", "\tF", "D", "E"}},
        {"onto an item inside a dropped subtree", {1, 6}, 2, SeveralPlace::LastChild, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both outlines are built from the same lines; before is never changed and serves only as
        // the reference for each item's text.
        Outline before, o;
        build(before, doc);
        build(o, doc);
        o.fullExpand();
        N tracked = everyItem(o);
        const bool moved = dropSeveral(o, c.items, c.target, c.place, tracked);
        // Refusal is reported by false and must leave the lines exactly as built, which is why the
        // next check falls back to doc.
        EXPECT_EQ(moved, !c.expected.empty());
        EXPECT_EQ(lines(o), c.expected.empty() ? doc : c.expected);
        // Checked for refused drops as well, where every tracked number must still name its own
        // item.
        expectTrackedEveryItem(before, o, tracked);
    }
}

TEST(SeveralItemsTest, OutdentKeepsTheItemsInDocumentOrderOrMovesNothing) {
    struct Case {
        const char* what;
        V doc;
        std::vector<const char*> items;
        V expected;  // empty: refused, nothing changed
    };
    // In "siblings" a and c are both P's children, and outdented they follow P's whole subtree as
    // a, c. In the two refused cases b sits under Q, a sibling that a would pass over, so nothing
    // moves at all.
    const Case cases[] = {
        {"different parents", {"P", "\ta", "Q", "\tb"}, {"a", "b"}, {"P", "a", "Q", "b"}},
        {"siblings: the later one goes ahead",
         {"P", "\ta", "\tQ", "\t\tb", "\tc"},
         {"a", "c"},
         {"P", "\tQ", "\t\tb", "a", "c"}},
        {"consecutive rows",
         {"P", "\ta", "\tQ", "\t\tb", "R"},
         {"a", "Q"},
         {"P", "a", "Q", "\tb", "R"}},
        {"one inside the other's parent, deeper",
         {"P", "\ta", "\t\tx", "\tQ", "\t\tb"},
         {"x", "b"},
         {"P", "\ta", "\tx", "\tQ", "\tb"}},
        {"the later one inside a sibling the earlier passes",
         {"P", "\ta", "\tQ", "\t\tb", "R"},
         {"a", "b"},
         {}},
        {"the later one two levels inside",
         {"P", "\ta", "\tQ", "\t\tR", "\t\t\tb"},
         {"a", "b"},
         {}},
        {"a top-level item among them", {"P", "\ta", "R"}, {"a", "R"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outline before, o;
        build(before, c.doc);
        build(o, c.doc);
        o.fullExpand();
        N items;
        // Items are named by text and looked up by searching every item from 1 to itemCount, so
        // the case list does not depend on item numbers.
        for (const char* text : c.items)
            items.push_back(
                o.findItemIf(1, o.itemCount(), [text](std::string_view t) { return t == text; }));
        N tracked = everyItem(o);
        // The same tracked check follows, so outdents and refusals must also keep every number
        // pointing at its item.
        const bool moved = moveSeveral(o, items, SeveralMove::Outdent, tracked);
        EXPECT_EQ(moved, !c.expected.empty());
        EXPECT_EQ(lines(o), c.expected.empty() ? c.doc : c.expected);
        expectTrackedEveryItem(before, o, tracked);
    }
}

}  // namespace
