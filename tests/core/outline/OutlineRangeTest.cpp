// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/outline/Outline.h"
#include "support/OutlineLines.h"

namespace {

using testing_lines::build;
using testing_lines::expectSoundExpansion;
using testing_lines::lines;
using testing_lines::OutlineEvents;
using V = std::vector<std::string>;

// A = 1, A1 = 2, A2 = 3, A2a = 4, B = 5, B1 = 6, C = 7.
const V kDoc = {"A", "\tA1", "\tA2", "\t\tA2a", "B", "\tB1", "C"};

}  // namespace

// Each case takes a run of items out of a fully expanded copy of kDoc and puts it back, so the
// same code checks both a plain round trip and a real move against the expected lines.
TEST(OutlineRange, TakeAndInsertPutItemsBackWhole) {
    struct Case {
        // at is the number the first put-back item gets in the shortened outline: taking A2 and
        // A2a leaves A, A1, B, B1, C, and at 5 puts them in front of C.
        std::int32_t first, count, at;  // taken from first, put back at at
        V after;
    };
    const std::vector<Case> cases = {
        {3, 2, 3, kDoc},
        {1, 4, 1, kDoc},
        {7, 1, 7, kDoc},
        {1, 7, 1, kDoc},
        {3, 2, 5, {"A", "\tA1", "B", "\tB1", "\tA2", "\t\tA2a", "C"}},
        {5, 2, 1, {"B", "\tB1", "A", "\tA1", "\tA2", "\t\tA2a", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "+" + std::to_string(c.count) + "@" +
                     std::to_string(c.at));
        Outline o;
        build(o, kDoc);
        o.fullExpand();
        std::vector<std::string> texts;
        // The texts are read before the take, while these numbers still name those items.
        for (std::int32_t i = 0; i < c.count; ++i) texts.emplace_back(o.textOf(c.first + i));
        const OutlineRange taken = o.takeRange(c.first, c.count);
        ASSERT_EQ(taken.size(), c.count);
        for (std::int32_t i = 0; i < c.count; ++i) EXPECT_EQ(taken.text(i), texts[i]);
        EXPECT_EQ(o.itemCount(), 7 - c.count);
        o.insertRange(c.at, taken);
        EXPECT_EQ(lines(o), c.after);
        expectSoundExpansion(o);
    }
}

// Each content notification is recorded along with the items it removed, the text it replaced and
// whether it carried a non-empty previous outline.
TEST(OutlineRange, NotificationsSayWhatWasThere) {
    Outline o;
    build(o, kDoc);
    OutlineEvents events(o);
    std::vector<OutlineChange> seen;
    std::vector<std::string> removedTexts;
    std::string oldText;
    bool previousHeld = false;
    events.onContent = [&](const OutlineChange& c) {
        seen.push_back(c);
        for (std::int32_t i = 0; i < c.removed.size(); ++i)
            removedTexts.emplace_back(c.removed.text(i));
        oldText = c.oldText;
        previousHeld = c.previous && c.previous->itemCount() > 0;
    };
    // Deleting A2 takes its child A2a with it, which leaves A, A1, B, B1, C.
    o.deleteItem(3);
    EXPECT_EQ(removedTexts, (V{"A2", "A2a"}));
    o.node(1).setText("Z");
    EXPECT_EQ(oldText, "A");
    o.indent(3);  // B under Z, one level deeper; stays item 3
    // from is where the moved run started and first is where it now starts; for this indent both
    // are 3, and only the level changes.
    EXPECT_EQ(seen.back().from, 3);
    EXPECT_EQ(seen.back().first, 3);
    EXPECT_EQ(seen.back().levelShift, 1);
    o.moveUp(5);  // C before Z
    // C moved from item 5 to item 1 at the same level.
    EXPECT_EQ(seen.back().from, 5);
    EXPECT_EQ(seen.back().first, 1);
    EXPECT_EQ(seen.back().levelShift, 0);

    // A whole replacement hands on the previous items while they still exist.
    Outline other;
    build(other, {"X"});
    // Swapping in another outline replaces every item, and the notification still holds the old
    // items.
    o.swapItems(other);
    EXPECT_TRUE(previousHeld);
    // The notification sent by endLoad carries no previous outline.
    o.endLoad();
    EXPECT_EQ(seen.back().previous, nullptr);
    o.clear();
    EXPECT_TRUE(previousHeld);
    // Emptied means empty, though the cleared containers are used again for what comes next.
    EXPECT_EQ(o.itemCount(), 0);
    EXPECT_EQ(o.rowCount(), 0);
    o.appendLoaded(1, "Y");
    o.appendLoaded(2, "Y1");
    o.endLoad();
    EXPECT_EQ(lines(o), (std::vector<std::string>{"Y", "\tY1"}));
}

TEST(OutlineRange, RefusesWhatWouldNotBeATree) {
    Outline o;
    build(o, kDoc);
    OutlineRange deep;
    deep.append(3, "deep");
    EXPECT_THROW(o.insertRange(1, deep), std::invalid_argument);  // before A, at level 3
    OutlineRange top;
    top.append(1, "top");
    EXPECT_THROW(o.insertRange(4, top), std::invalid_argument);  // A2a would lose its parent
    EXPECT_THROW(o.takeRange(1, 1), std::invalid_argument);      // A1 would lead the outline
    EXPECT_THROW(o.moveRange(5, 2, 2, 2), std::invalid_argument);
    // Positions outside the outline are reported as OutlineError: 0 is below the first item, 9 is
    // past the end position 8, and a take of three from item 6 runs past item 7.
    EXPECT_THROW(o.insertRange(0, top), OutlineError);
    EXPECT_THROW(o.insertRange(9, top), OutlineError);
    EXPECT_THROW(o.takeRange(6, 3), OutlineError);
    EXPECT_THROW(o.moveRange(5, 2, 7, 0), OutlineError);
    // None of the refused calls changed the document.
    EXPECT_EQ(lines(o), kDoc);
    expectSoundExpansion(o);

    // Position 8 is one past the last item, so a level-1 item may follow C; position 5 follows
    // A2a, so a level-3 item fits there as its sibling.
    o.insertRange(8, top);
    o.insertRange(5, deep);
    EXPECT_EQ(lines(o), (V{"A", "\tA1", "\tA2", "\t\tA2a", "\t\tdeep", "B", "\tB1", "C", "top"}));
}

TEST(OutlineRange, CopyKeepsExpansionAndSelection) {
    Outline o;
    build(o, kDoc);
    // Only A is expanded, so A2 is visible and can be selected while A2a stays hidden.
    o.node(1).expand();
    o.setSelectedItem(3);
    Outline copy;
    copy.copyItemsFrom(o);
    EXPECT_EQ(lines(copy), kDoc);
    EXPECT_EQ(copy.selectedItem(), 3);
    // The copy must match the source item by item in both visibility and expansion flag.
    for (std::int32_t n = 1; n <= o.itemCount(); ++n) {
        EXPECT_EQ(copy.visibleOf(n), o.visibleOf(n));
        EXPECT_EQ(copy.expandedOf(n), o.expandedOf(n));
    }
}
