// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/outline/Outline.h"
#include "support/OutlineLines.h"

namespace {

using testing_lines::build;
using testing_lines::expectSoundExpansion;
using testing_lines::items;
using testing_lines::lines;
using V = std::vector<std::string>;

// A = 1, A1 = 2, A2 = 3, A2a = 4, A3 = 5, B = 6, B1 = 7, C = 8.
const V kDoc = {"A", "\tA1", "\tA2", "\t\tA2a", "\tA3", "B", "\tB1", "C"};

// move reports whether the outline carried out the move; an empty expected list marks a refusal.
struct MoveCase {
    const char* name;
    std::function<bool(Outline&)> move;
    V expected;  // empty: refused, the document unchanged
};

}  // namespace

TEST(Restructure, MovesKeepSubtreesAndRefuseWhatCannotBeDone) {
    // moveBefore and moveAfter give the moved subtree the target's level: A2a before B becomes a
    // top item, and C before A2a drops to level 3. moveAfter lands behind the target's whole
    // subtree, so A1 after A2 follows A2a. outdent places the item after its parent's subtree, so
    // A3 stays with A. A target inside the moved subtree, itself included, is refused.
    const std::vector<MoveCase> cases = {
        {"up",
         [](Outline& d) { return d.moveUp(3); },
         {"A", "\tA2", "\t\tA2a", "\tA1", "\tA3", "B", "\tB1", "C"}},
        {"up top level",
         [](Outline& d) { return d.moveUp(6); },
         {"B", "\tB1", "A", "\tA1", "\tA2", "\t\tA2a", "\tA3", "C"}},
        {"up first sibling", [](Outline& d) { return d.moveUp(2); }, {}},
        {"up first top item", [](Outline& d) { return d.moveUp(1); }, {}},
        {"down",
         [](Outline& d) { return d.moveDown(3); },
         {"A", "\tA1", "\tA3", "\tA2", "\t\tA2a", "B", "\tB1", "C"}},
        {"down past a subtree",
         [](Outline& d) { return d.moveDown(1); },
         {"B", "\tB1", "A", "\tA1", "\tA2", "\t\tA2a", "\tA3", "C"}},
        {"down last sibling", [](Outline& d) { return d.moveDown(5); }, {}},
        {"down last top item", [](Outline& d) { return d.moveDown(8); }, {}},
        {"indent",
         [](Outline& d) { return d.indent(3); },
         {"A", "\tA1", "\t\tA2", "\t\t\tA2a", "\tA3", "B", "\tB1", "C"}},
        {"indent after a subtree",
         [](Outline& d) { return d.indent(6); },
         {"A", "\tA1", "\tA2", "\t\tA2a", "\tA3", "\tB", "\t\tB1", "C"}},
        {"indent first sibling", [](Outline& d) { return d.indent(2); }, {}},
        {"indent first top item", [](Outline& d) { return d.indent(1); }, {}},
        {"outdent keeps later siblings with the parent",
         [](Outline& d) { return d.outdent(3); },
         {"A", "\tA1", "\tA3", "A2", "\tA2a", "B", "\tB1", "C"}},
        {"outdent an only child",
         [](Outline& d) { return d.outdent(4); },
         {"A", "\tA1", "\tA2", "\tA2a", "\tA3", "B", "\tB1", "C"}},
        {"outdent top item", [](Outline& d) { return d.outdent(6); }, {}},
        {"before, up a level",
         [](Outline& d) { return d.moveBefore(4, 6); },
         {"A", "\tA1", "\tA2", "\tA3", "A2a", "B", "\tB1", "C"}},
        {"before, down two levels",
         [](Outline& d) { return d.moveBefore(8, 4); },
         {"A", "\tA1", "\tA2", "\t\tC", "\t\tA2a", "\tA3", "B", "\tB1"}},
        {"before the first item",
         [](Outline& d) { return d.moveBefore(7, 1); },
         {"B1", "A", "\tA1", "\tA2", "\t\tA2a", "\tA3", "B", "C"}},
        {"after, down a level",
         [](Outline& d) { return d.moveAfter(7, 2); },
         {"A", "\tA1", "\tB1", "\tA2", "\t\tA2a", "\tA3", "B", "C"}},
        {"after goes past the target's subtree",
         [](Outline& d) { return d.moveAfter(2, 3); },
         {"A", "\tA2", "\t\tA2a", "\tA1", "\tA3", "B", "\tB1", "C"}},
        {"after the last item",
         [](Outline& d) { return d.moveAfter(1, 8); },
         {"B", "\tB1", "C", "A", "\tA1", "\tA2", "\t\tA2a", "\tA3"}},
        {"before itself", [](Outline& d) { return d.moveBefore(3, 3); }, {}},
        {"after itself", [](Outline& d) { return d.moveAfter(1, 1); }, {}},
        {"before its own child", [](Outline& d) { return d.moveBefore(1, 3); }, {}},
        {"after its own grandchild", [](Outline& d) { return d.moveAfter(1, 4); }, {}},
    };
    // Each case runs on a fully expanded and on a fully collapsed outline, so the results must not
    // depend on what is shown.
    for (const bool expanded : {true, false}) {
        for (const MoveCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (expanded ? ", expanded" : ", collapsed"));
            Outline doc;
            build(doc, kDoc);
            if (expanded) doc.fullExpand();
            int changes = 0;
            testing_lines::OutlineEvents ev1(doc);
            ev1.onRows = [&] { ++changes; };
            // The return value is true exactly when a result is expected.
            EXPECT_EQ(c.move(doc), !c.expected.empty());
            EXPECT_EQ(lines(doc), c.expected.empty() ? kDoc : c.expected);
            // A move sends one row notification even when collapsed rows hide the moved items; a
            // refusal sends none.
            EXPECT_EQ(changes, c.expected.empty() ? 0 : 1);
            expectSoundExpansion(doc);
            // An item left without children is no longer expanded.
            for (std::int32_t n = 1; n <= doc.itemCount(); ++n)
                if (!doc.hasChildren(n)) {
                    EXPECT_FALSE(doc.expandedOf(n)) << doc.textOf(n);
                }
        }
    }
}

TEST(Restructure, MovedItemStaysSelectedAndInSight) {
    Outline doc;
    build(doc, {"A", "\tA1", "B", "\tB1", "C", "D"});
    // A is expanded and B collapsed, so the rows are A, A1, B, C, D.
    doc.node(1).expand();  // A expanded, B collapsed
    int clicks = 0;
    testing_lines::OutlineEvents ev2(doc);
    ev2.onSelectionMoved = [&] { ++clicks; };

    // D becomes the first child of leaf C: C is expanded so D shows.
    doc.setSelectedItem(6);
    // D's previous sibling C has no children; indenting D under it expands C so that D stays in
    // sight.
    ASSERT_TRUE(doc.indent(6));
    EXPECT_EQ(doc.selectedItem(), 6);
    EXPECT_TRUE(doc.expandedOf(5));
    EXPECT_TRUE(doc.visibleOf(6));

    // C goes into collapsed B: B is expanded (showing B1 too), C stays selected with D.
    doc.setSelectedItem(5);
    // C's previous sibling is B, so C with its child D becomes B's last child, after B1.
    ASSERT_TRUE(doc.indent(5));
    EXPECT_EQ(lines(doc), (V{"A", "\tA1", "B", "\tB1", "\tC", "\t\tD"}));
    EXPECT_EQ(doc.selectedItem(), 5);
    EXPECT_TRUE(doc.expandedOf(3));
    EXPECT_TRUE(doc.visibleOf(4));
    EXPECT_TRUE(doc.visibleOf(6));  // C keeps its own expansion

    // Moving B up past A: the selection follows C to its new number and row.
    clicks = 0;
    // B and its subtree move before A; C goes from item 5 to 3, and with B expanded to row 2
    // counting from 0, which counts as one selection move.
    ASSERT_TRUE(doc.moveUp(3));
    EXPECT_EQ(lines(doc), (V{"B", "\tB1", "\tC", "\t\tD", "A", "\tA1"}));
    EXPECT_EQ(doc.selectedItem(), 3);
    EXPECT_EQ(doc.rowOf(3), 2);
    EXPECT_EQ(clicks, 1);

    // An item that is not selected moves without taking the selection.
    ASSERT_TRUE(doc.moveAfter(6, 2));
    EXPECT_EQ(lines(doc), (V{"B", "\tB1", "\tA1", "\tC", "\t\tD", "A"}));
    EXPECT_EQ(doc.selectedItem(), 4);

    // Outdenting the last child leaves its parent childless and collapsed; moving a child
    // away from a parent with other children keeps the parent expanded.
    doc.setSelectedItem(5);  // D
    // D is C's only child, so outdenting it places it after C at level 2 and C is collapsed.
    ASSERT_TRUE(doc.outdent(5));
    EXPECT_EQ(lines(doc), (V{"B", "\tB1", "\tA1", "\tC", "\tD", "A"}));
    EXPECT_FALSE(doc.expandedOf(4));
    EXPECT_EQ(doc.selectedItem(), 5);
    // B1 goes after A at the top level; B still has A1, C and D, so it stays expanded.
    ASSERT_TRUE(doc.moveAfter(2, 6));
    EXPECT_EQ(lines(doc), (V{"B", "\tA1", "\tC", "\tD", "A", "B1"}));
    EXPECT_TRUE(doc.expandedOf(1));
    expectSoundExpansion(doc);
}

TEST(Restructure, MovesAlongsideHiddenItemsStayHidden) {
    Outline doc;
    build(doc, {"A", "\tA1", "\tA2", "\t\tA2a", "B"});  // all collapsed
    // A2 and its child trade places with A1 inside collapsed A, and none of them becomes visible.
    ASSERT_TRUE(doc.moveUp(3));
    EXPECT_FALSE(doc.visibleOf(2));
    ASSERT_TRUE(doc.moveAfter(5, 4));  // B into collapsed A: hidden there
    EXPECT_EQ(lines(doc), (V{"A", "\tA2", "\t\tA2a", "\tA1", "\tB"}));
    EXPECT_FALSE(doc.visibleOf(5));
    // Only A is left as a row.
    EXPECT_EQ(doc.rowCount(), 1);
    expectSoundExpansion(doc);
}

TEST(Restructure, DepthLimitRefusesAndRaises) {
    // "X" with a child, then a chain from level 1 down to the deepest level.
    V lines = {"X", "\tX1"};
    for (int level = 1; level <= Outline::kMaxLevel; ++level)
        lines.push_back(std::string(static_cast<std::size_t>(level - 1), '\t') + "deep");
    // The chain starts at item 3, after X and X1, and with one item per level its last item is 3 +
    // 255 = 258.
    const std::int32_t chain = 3, deepest = chain + Outline::kMaxLevel - 1;
    // Indenting the chain's head under X raises all 256 chain items one level, so the last would
    // reach 257. Placing X next to the deepest item puts X at 256 and its child X1 at 257. X1
    // alone is a leaf and may sit at 256.
    const std::vector<MoveCase> cases = {
        {"indent pushes the chain's end past the limit",
         [&](Outline& d) { return d.indent(chain); },
         {}},
        {"before the deepest item, with a child",
         [&](Outline& d) { return d.moveBefore(1, deepest); },
         {}},
        {"after the deepest item, with a child",
         [&](Outline& d) { return d.moveAfter(1, deepest); },
         {}},
        {"a leaf may go to the deepest level",
         [&](Outline& d) { return d.moveAfter(2, deepest); },
         {"moved"}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Outline doc;
        build(doc, lines);
        const auto before = items(doc);
        std::string raised;
        // Depth refusals throw instead of returning false, so a refusal is recognised by the
        // message and by an unchanged document.
        const bool refused = c.expected.empty();
        try {
            // Reached only when the move throws nothing.
            EXPECT_TRUE(c.move(doc));
        } catch (const OutlineError& e) {
            raised = e.what();
        }
        EXPECT_EQ(raised, refused ? "Maximum outline depth exceeded" : "");
        if (refused) {
            EXPECT_EQ(items(doc), before);
        } else {
            // With X1 gone from item 2 the chain shifts down by one, so X1 lands at item 258,
            // after the chain's last item.
            EXPECT_EQ(doc.textOf(deepest), "X1");
            EXPECT_EQ(doc.levelOf(deepest), Outline::kMaxLevel);
        }
    }
}

TEST(Restructure, MakeVisibleExpandsCollapsedAncestors) {
    Outline doc;
    build(doc, {"A", "\tA1", "\t\tA1a", "\t\t\tdeep", "\tA2", "B", "\tB1"});
    // deep's ancestors A, A1 and A1a are expanded; deep itself is a leaf and keeps its flag unset.
    doc.makeVisible(4);
    EXPECT_TRUE(doc.visibleOf(4));
    EXPECT_FALSE(doc.expandedOf(4));
    EXPECT_EQ(doc.rowCount(), 6);  // A A1 A1a deep A2 B; B stays collapsed
    doc.node(6).expand();
    // Collapsing A1 collapses its subtree too, A1a included, which leaves the rows A, A1, A2, B,
    // B1.
    doc.node(2).collapse();
    doc.makeVisible(3);  // only the collapsed part of the chain is expanded
    // A1a shows again, but it was collapsed along with A1, so deep stays hidden and the count is
    // six once more.
    EXPECT_EQ(doc.rowCount(), 6);
    EXPECT_FALSE(doc.visibleOf(4));
    expectSoundExpansion(doc);
}

// A document spread over many storage blocks, restructured at random and compared with the
// same moves made on a plain list of lines.
TEST(Restructure, RandomMovesAcrossBlocksMatchAPlainList) {
    // Reference model: parallel 0-based vectors of levels and texts, where a subtree is an item
    // followed by the run of deeper levels after it.
    struct Plain {
        std::vector<int> level;
        std::vector<std::string> text;
        std::int32_t size() const { return static_cast<std::int32_t>(level.size()); }
        std::int32_t end(std::int32_t i) const {  // one past i's subtree, 0-based
            std::int32_t e = i + 1;
            while (e < size() && level[e] > level[i]) ++e;
            return e;
        }
        // Scans back over deeper items; reaching a shallower item, the parent, ends the search
        // with -1.
        std::int32_t prev(std::int32_t i) const {  // previous sibling, or -1
            for (std::int32_t p = i - 1; p >= 0 && level[p] >= level[i]; --p)
                if (level[p] == level[i]) return p;
            return -1;
        }
        std::int32_t parent(std::int32_t i) const {
            for (std::int32_t p = i - 1; p >= 0; --p)
                if (level[p] < level[i]) return p;
            return -1;
        }
        // Moves i's subtree so that it starts at position `at` of the remaining items.
        void move(std::int32_t i, std::int32_t at, int newLevel) {
            // at is an index into the list as it was before the subtree is taken out, and newLevel
            // is the level its head takes; every item of the subtree shifts by the same amount.
            const std::int32_t e = end(i);
            const int shift = newLevel - level[i];
            std::vector<int> l(level.begin() + i, level.begin() + e);
            std::vector<std::string> t(text.begin() + i, text.begin() + e);
            for (int& x : l) x += shift;
            level.erase(level.begin() + i, level.begin() + e);
            text.erase(text.begin() + i, text.begin() + e);
            // A later position moves back by the subtree's size: for i = 2 with a two-item subtree
            // (e = 4), at = 6 becomes 4.
            if (at > i) at -= e - i;
            level.insert(level.begin() + at, l.begin(), l.end());
            text.insert(text.begin() + at, t.begin(), t.end());
        }
        std::vector<std::string> lines() const {
            std::vector<std::string> out;
            for (std::int32_t i = 0; i < size(); ++i)
                out.push_back(std::string(static_cast<std::size_t>(level[i] - 1), '\t') + text[i]);
            return out;
        }
    };

    // A fixed seed makes every run replay the same document and the same moves.
    std::mt19937 rng(18);
    Plain plain;
    for (int i = 0; i < 6000; ++i) {
        const int prev = plain.level.empty() ? 0 : plain.level.back();
        // Each level is at most one deeper than the one before, and the first is 1 because prev is
        // 0, so the lines always form a tree.
        plain.level.push_back(std::uniform_int_distribution<int>(1, prev + 1)(rng));
        plain.text.push_back("item " + std::to_string(i));
    }
    Outline doc;
    build(doc, plain.lines());
    doc.fullExpand();
    for (int step = 0; step < 400; ++step) {
        const std::int32_t n = std::uniform_int_distribution<std::int32_t>(1, doc.itemCount())(rng);
        // n is the outline's 1-based item number, and i is the same item in the 0-based model.
        const std::int32_t i = n - 1;
        // The six operations come in turn: up, down, indent, outdent, before, after.
        const int op = step % 6;
        SCOPED_TRACE("step " + std::to_string(step) + ", op " + std::to_string(op));
        if (op == 0) {
            const std::int32_t p = plain.prev(i);
            EXPECT_EQ(doc.moveUp(n), p >= 0);
            // moveUp puts the subtree where its previous sibling starts, at the same level.
            if (p >= 0) plain.move(i, p, plain.level[i]);
        } else if (op == 1) {
            const std::int32_t e = plain.end(i);
            // moveDown needs a sibling right after the subtree; the subtree then goes after that
            // sibling's own subtree.
            const bool can = e < plain.size() && plain.level[e] == plain.level[i];
            EXPECT_EQ(doc.moveDown(n), can);
            if (can) plain.move(i, plain.end(e), plain.level[i]);
        } else if (op == 2) {
            const bool can = plain.prev(i) >= 0;
            EXPECT_EQ(doc.indent(n), can);
            // Indenting keeps the position and adds a level, which makes the item the last child
            // of its previous sibling.
            if (can) plain.move(i, i, plain.level[i] + 1);
        } else if (op == 3) {
            const std::int32_t p = plain.parent(i);
            EXPECT_EQ(doc.outdent(n), p >= 0);
            // Outdenting puts the subtree after the parent's whole subtree, one level up; end(p)
            // still counts the moved items, which move subtracts.
            if (p >= 0) plain.move(i, plain.end(p), plain.level[i] - 1);
        } else {
            const std::int32_t t =
                std::uniform_int_distribution<std::int32_t>(0, plain.size() - 1)(rng);
            // A target inside the moved subtree, itself included, must be refused.
            const bool inside = t >= i && t < plain.end(i);
            EXPECT_EQ(op == 4 ? doc.moveBefore(n, t + 1) : doc.moveAfter(n, t + 1), !inside);
            // Before lands at t, after lands past t's subtree, and both take t's level.
            if (!inside) plain.move(i, op == 4 ? t : plain.end(t), plain.level[t]);
        }
        // ASSERT stops at the first mismatch, so later steps never run against a model that has
        // already drifted.
        ASSERT_EQ(lines(doc), plain.lines());
    }
    expectSoundExpansion(doc);
}
