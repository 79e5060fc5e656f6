// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <malloc.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/document/Document.h"
#include "core/outline/TreeSort.h"
#include "support/OutlineLines.h"

namespace {

using testing_lines::build;
using testing_lines::expectSoundExpansion;
using testing_lines::items;
using testing_lines::lines;
using V = std::vector<std::string>;

// Pear = 1, zeta = 2, alpha = 3, x = 4, Apple = 5, b1 = 6, Fig = 7.
const V kDoc = {"Pear", "\tzeta", "\talpha", "\t\tx", "Apple", "\tb1", "Fig"};

// A document holding lines, as after opening a file: nothing to undo, not modified.
void open(Document& doc, const V& lines) {
    build(doc.outline(), lines);
    doc.clearHistory();
    doc.markSaved();
}

struct StateCount : DocumentListener {
    explicit StateCount(Document& d) : doc(d) { doc.addListener(this); }
    ~StateCount() { doc.removeListener(this); }
    void documentStateChanged() override { ++count; }
    Document& doc;
    int count = 0;
};

struct CommandCase {
    const char* label;
    std::function<void(Outline&)> command;
    V after;
    std::int32_t undoItem;  // what undo reports (and redo, after that)
    std::int32_t redoItem;
};

}  // namespace

TEST(History, EachCommandUndoesAndRedoes) {
    const std::vector<CommandCase> cases = {
        {"Add",
         [](Outline& o) { o.add(5, "New"); },
         {"Pear", "\tzeta", "\talpha", "\t\tx", "Apple", "\tb1", "Fig", "New"},
         7,
         8},
        {"Add Child",
         [](Outline& o) { o.addChild(2, "New"); },
         {"Pear", "\tzeta", "\t\tNew", "\talpha", "\t\tx", "Apple", "\tb1", "Fig"},
         2,
         3},
        {"Edit",
         [](Outline& o) { o.node(3).setText("omega"); },
         {"Pear", "\tzeta", "\tomega", "\t\tx", "Apple", "\tb1", "Fig"},
         3,
         3},
        {"Delete", [](Outline& o) { o.deleteItem(1); }, {"Apple", "\tb1", "Fig"}, 1, 1},
        {"Delete",
         [](Outline& o) { o.deleteItem(3); },
         {"Pear", "\tzeta", "Apple", "\tb1", "Fig"},
         3,
         2},
        {"Move Up",
         [](Outline& o) { o.moveUp(5); },
         {"Apple", "\tb1", "Pear", "\tzeta", "\talpha", "\t\tx", "Fig"},
         5,
         1},
        {"Move Down",
         [](Outline& o) { o.moveDown(1); },
         {"Apple", "\tb1", "Pear", "\tzeta", "\talpha", "\t\tx", "Fig"},
         1,
         3},
        {"Indent",
         [](Outline& o) { o.indent(5); },
         {"Pear", "\tzeta", "\talpha", "\t\tx", "\tApple", "\t\tb1", "Fig"},
         5,
         5},
        {"Outdent",
         [](Outline& o) { o.outdent(2); },
         {"Pear", "\talpha", "\t\tx", "zeta", "Apple", "\tb1", "Fig"},
         2,
         4},
        {"Move Before",
         [](Outline& o) { o.moveBefore(7, 2); },
         {"Pear", "\tFig", "\tzeta", "\talpha", "\t\tx", "Apple", "\tb1"},
         7,
         2},
        {"Move After",
         [](Outline& o) { o.moveAfter(3, 5); },
         {"Pear", "\tzeta", "Apple", "\tb1", "alpha", "\tx", "Fig"},
         3,
         5},
        {"Drag",
         [](Outline& o) { o.node(7).moveTo(3); },
         {"Pear", "\tzeta", "\talpha", "\t\tx", "\t\tFig", "Apple", "\tb1"},
         7,
         5},
        {"Sort",
         [](Outline& o) {
             Outline sorted;
             sortOutlineInto(o, sorted);
             o.swapItems(sorted);
             o.endLoad();
         },
         {"Apple", "\tb1", "Fig", "Pear", "\talpha", "\t\tx", "\tzeta"},
         3,
         1},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.label);
        Document doc;
        open(doc, kDoc);
        doc.outline().fullExpand();
        doc.outline().setSelectedItem(3);
        {
            Document::Step step(doc, c.label);
            c.command(doc.outline());
        }
        ASSERT_EQ(lines(doc.outline()), c.after);
        EXPECT_TRUE(doc.modified());
        ASSERT_TRUE(doc.canUndo());
        EXPECT_FALSE(doc.canRedo());
        EXPECT_EQ(doc.undoLabel(), c.label);

        EXPECT_EQ(doc.undo(), c.undoItem);
        EXPECT_EQ(lines(doc.outline()), kDoc);
        EXPECT_FALSE(doc.modified());
        EXPECT_FALSE(doc.canUndo());
        EXPECT_EQ(doc.redoLabel(), c.label);
        expectSoundExpansion(doc.outline());

        EXPECT_EQ(doc.redo(), c.redoItem);
        EXPECT_EQ(lines(doc.outline()), c.after);
        EXPECT_TRUE(doc.modified());
        expectSoundExpansion(doc.outline());

        // And once more, from what redo left.
        doc.undo();
        EXPECT_EQ(lines(doc.outline()), kDoc);
        doc.redo();
        EXPECT_EQ(lines(doc.outline()), c.after);
    }
}

TEST(History, RestoredItemsShowAndKeepTheirExpansion) {
    Document doc;
    open(doc, kDoc);
    Outline& o = doc.outline();
    o.fullExpand();
    o.node(2).collapse();  // zeta has no children: stays as it is
    o.deleteItem(3);       // alpha, expanded, with x
    EXPECT_EQ(doc.undo(), 3);
    EXPECT_TRUE(o.visibleOf(3));
    EXPECT_TRUE(o.expandedOf(3));
    EXPECT_TRUE(o.visibleOf(4));

    // Under a parent collapsed meanwhile: hidden until the caller brings it into sight.
    doc.redo();
    o.node(1).collapse();
    EXPECT_EQ(doc.undo(), 3);
    expectSoundExpansion(o);
    EXPECT_FALSE(o.visibleOf(3));
    o.makeVisible(3);
    EXPECT_TRUE(o.visibleOf(3));

    // The only child of a shown parent: the parent opens for it again.
    open(doc, {"A", "\tB", "\t\tC"});
    o.fullExpand();
    o.deleteItem(2);
    EXPECT_FALSE(o.expandedOf(1));
    EXPECT_EQ(doc.undo(), 2);
    EXPECT_TRUE(o.expandedOf(1));
    EXPECT_TRUE(o.visibleOf(2));
    EXPECT_TRUE(o.visibleOf(3));
}

TEST(History, StepsGroupFoldAndSkipNothing) {
    Document doc;
    open(doc, kDoc);
    Outline& o = doc.outline();
    {
        Document::Step outer(doc, "Paste");
        o.add(1, "one");
        {
            Document::Step inner(doc, "Add");
            o.add(1, "two");
        }
        o.node(1).setText("Pear!");
    }
    EXPECT_EQ(doc.history().undoCount(), 1u);
    EXPECT_EQ(doc.undoLabel(), "Paste");
    { Document::Step nothing(doc, "Edit"); }
    {
        // An edit to the same text and a move that ends where it began change nothing.
        Document::Step same(doc, "Edit");
        o.node(2).setText("zeta");
        o.moveAfter(5, 1);
    }
    EXPECT_EQ(doc.history().undoCount(), 1u);
    doc.undo();
    EXPECT_EQ(lines(o), kDoc);
    EXPECT_FALSE(doc.modified());

    // Outside a step every change is a step, named after its kind.
    o.deleteItem(5);
    EXPECT_EQ(doc.undoLabel(), "Delete");
    o.node(1).setText("x");
    EXPECT_EQ(doc.undoLabel(), "Edit");
    o.moveUp(5);
    EXPECT_EQ(doc.undoLabel(), "Move");
    o.addChild(1, "c");
    EXPECT_EQ(doc.undoLabel(), "Add");
    while (doc.canUndo()) doc.undo();
    EXPECT_EQ(lines(o), kDoc);
    EXPECT_FALSE(doc.canUndo());
}

TEST(History, UndoInsideAStepWaitsForItsEnd) {
    Document doc;
    open(doc, kDoc);
    doc.outline().add(1, "a");
    Document::Step step(doc, "Add");
    EXPECT_FALSE(doc.canUndo());
    EXPECT_EQ(doc.undo(), 0);
    EXPECT_EQ(doc.outline().itemCount(), 8);
}

TEST(History, LoadsAreNotRecorded) {
    Document doc;
    open(doc, kDoc);
    doc.outline().add(1, "a");
    // A load outside a step: nothing before it can be undone, and it matches no file yet.
    build(doc.outline(), {"X", "Y"});
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(doc.modified());
    doc.clearHistory();
    doc.markSaved();
    EXPECT_FALSE(doc.modified());

    // Inside a step a replacement is one step: cleared, refilled, undone whole.
    {
        Document::Step step(doc, "Import");
        build(doc.outline(), {"P", "\tQ"});
    }
    EXPECT_EQ(doc.undo(), 1);
    EXPECT_EQ(lines(doc.outline()), (V{"X", "Y"}));
    doc.redo();
    EXPECT_EQ(lines(doc.outline()), (V{"P", "\tQ"}));

    // Items appended unannounced inside a step cannot be taken back: the history goes.
    {
        Document::Step step(doc, "Import");
        doc.outline().appendLoaded(1, "Z");
        doc.outline().endLoad();
    }
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.canRedo());
    EXPECT_TRUE(doc.modified());
}

TEST(History, UndoRestoresTextsWhole) {
    // A loaded text may be longer than an edit allows; undoing the edit brings it all back.
    const std::string longText(300, 'w');
    Document doc;
    open(doc, {longText, "\t" + longText});
    doc.outline().node(1).setText("short");
    doc.outline().deleteItem(1);
    doc.undo();
    doc.undo();
    EXPECT_EQ(items(doc.outline()),
              (std::vector<std::pair<int, std::string>>{{1, longText}, {2, longText}}));

    // Emptied, the outline drops its texts and stores new ones where the old ones were.
    open(doc, {"A", "\tB"});
    doc.outline().deleteItem(1);
    doc.outline().add(0, "new");
    doc.undo();
    doc.undo();
    EXPECT_EQ(lines(doc.outline()), (V{"A", "\tB"}));
}

TEST(History, SavedStateFollowsTheHistory) {
    Document doc;
    open(doc, kDoc);
    StateCount heard(doc);
    Outline& o = doc.outline();
    o.add(1, "a");
    EXPECT_TRUE(doc.modified());
    EXPECT_EQ(heard.count, 1);
    doc.undo();
    EXPECT_FALSE(doc.modified());  // back at the saved state
    EXPECT_EQ(heard.count, 2);
    doc.redo();
    EXPECT_TRUE(doc.modified());
    EXPECT_EQ(heard.count, 3);

    // Saved after two changes: undoing one is modified, redoing it is not.
    o.add(1, "b");
    doc.markSaved();
    EXPECT_FALSE(doc.modified());
    doc.undo();
    EXPECT_TRUE(doc.modified());
    doc.redo();
    EXPECT_FALSE(doc.modified());

    // A new change after an undo drops the redo branch, and the saved state on it.
    doc.undo();
    o.add(1, "c");
    EXPECT_FALSE(doc.canRedo());
    EXPECT_TRUE(doc.modified());
    doc.undo();
    EXPECT_TRUE(doc.modified());
    doc.undo();
    EXPECT_TRUE(doc.modified());
    EXPECT_EQ(lines(o), kDoc);

    // A saved state before the change is kept when the change is the branch dropped.
    open(doc, kDoc);
    o.add(1, "d");
    doc.undo();
    o.add(1, "e");
    doc.undo();
    EXPECT_FALSE(doc.modified());

    // No saved state: modified at every point of the history.
    doc.redo();
    doc.markUnsaved();
    EXPECT_TRUE(doc.modified());
    doc.undo();
    EXPECT_TRUE(doc.modified());
    doc.redo();
    EXPECT_TRUE(doc.modified());

    // Open: an empty history and what the file holds.
    open(doc, kDoc);
    EXPECT_FALSE(doc.modified());
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.canRedo());
}

TEST(History, ChangesInAnOpenStepModifyAtOnce) {
    Document doc;
    open(doc, kDoc);
    StateCount heard(doc);
    {
        Document::Step step(doc, "Paste");
        doc.outline().add(1, "a");
        EXPECT_TRUE(doc.modified());
        doc.outline().add(1, "b");
    }
    EXPECT_EQ(heard.count, 1);
    doc.undo();
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(heard.count, 2);
}

// Random steps of random commands, undone and redone at random, against the outline's items
// after every step.
static void runRandomSteps(std::uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&](std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
    };
    Document doc;
    open(doc, {"root"});
    Outline& o = doc.outline();
    std::vector<std::vector<std::pair<int, std::string>>> states = {items(o)};
    std::size_t at = 0;  // states[at] is the current one
    int made = 0;
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int what = pick(0, 9);
        const std::size_t undoBefore = doc.history().undoCount();
        bool stepped = false;
        if (what == 0 && at > 0) {
            doc.undo();
            --at;
        } else if (what == 1 && at + 1 < states.size()) {
            doc.redo();
            ++at;
        } else {
            stepped = true;
            Document::Step step(doc, "Random");
            for (int k = pick(1, 3); k > 0; --k) {
                const std::int32_t n = o.itemCount() > 0 ? pick(1, o.itemCount()) : 0;
                const std::string text = std::string("t").append(std::to_string(++made));
                switch (n == 0 ? 0 : pick(0, 10)) {
                    case 0:
                        o.add(n, text);
                        break;
                    case 1:
                        o.addChild(n, text);
                        break;
                    case 2:
                        if (o.itemCount() > 3) o.deleteItem(n);
                        break;
                    case 3:
                        o.node(n).setText(text);
                        break;
                    case 4:
                        o.moveUp(n);
                        break;
                    case 5:
                        o.moveDown(n);
                        break;
                    case 6:
                        o.indent(n);
                        break;
                    case 7:
                        o.outdent(n);
                        break;
                    case 8:
                        o.moveBefore(n, pick(1, o.itemCount()));
                        break;
                    case 9:
                        o.moveAfter(n, pick(1, o.itemCount()));
                        break;
                    case 10:
                        if (pick(0, 3) == 0) {
                            Outline sorted;
                            sortOutlineInto(o, sorted);
                            o.swapItems(sorted);
                            o.endLoad();
                        } else {
                            o.makeVisible(n);  // not a change
                        }
                        break;
                }
            }
        }
        if (stepped) {
            // A step that changed nothing records nothing; any other is one step.
            if (doc.history().undoCount() == undoBefore) {
                ASSERT_EQ(items(o), states[at]);
                continue;
            }
            states.resize(at + 1);
            states.push_back(items(o));
            ++at;
        }
        ASSERT_EQ(items(o), states[at]);
        ASSERT_EQ(doc.canUndo(), at > 0);
        ASSERT_EQ(doc.canRedo(), at + 1 < states.size());
        ASSERT_EQ(doc.modified(), at != 0);
        expectSoundExpansion(o);
    }
    while (doc.canUndo()) doc.undo();
    EXPECT_EQ(items(o), states[0]);
    while (doc.canRedo()) doc.redo();
    EXPECT_EQ(items(o), states.back());
}

TEST(History, RandomStepsUndoAndRedoToEveryState) {
    for (std::uint32_t seed : {17u, 18u, 19u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        runRandomSteps(seed);
    }
}

TEST(History, MemoryBoundDropsOldestSteps) {
    Document doc;
    open(doc, {"item"});
    const std::string text(200, 'x');
    std::vector<V> states = {lines(doc.outline())};
    for (int i = 0; i < 50; ++i) {
        doc.outline().node(1).setText(text + std::to_string(i));
        states.push_back(lines(doc.outline()));
    }
    const std::size_t all = doc.history().bytes();
    doc.setHistoryLimit(all / 4);
    EXPECT_LE(doc.history().bytes(), all / 4);
    const std::size_t kept = doc.history().undoCount();
    EXPECT_GT(kept, 5u);
    EXPECT_LT(kept, 20u);
    // The saved state (the first) is gone: modified at every point that is left.
    EXPECT_TRUE(doc.modified());
    for (std::size_t k = 1; k <= kept; ++k) {
        doc.undo();
        EXPECT_TRUE(doc.modified());
        EXPECT_EQ(lines(doc.outline()), states[states.size() - 1 - k]);
    }
    EXPECT_FALSE(doc.canUndo());

    // A saved state among redo steps the bound dropped is gone: new steps never reach it.
    open(doc, {"item"});
    doc.setHistoryLimit(History::kDefaultLimit);
    for (int i = 0; i < 10; ++i) doc.outline().node(1).setText(text + std::to_string(i));
    doc.markSaved();
    while (doc.canUndo()) doc.undo();
    doc.setHistoryLimit(1);
    EXPECT_FALSE(doc.canRedo());
    for (int i = 0; i < 10; ++i) {
        doc.outline().node(1).setText("new " + std::to_string(i));
        EXPECT_TRUE(doc.modified());
    }

    // A step larger than the whole bound is not kept at all.
    open(doc, kDoc);
    doc.setHistoryLimit(100);
    doc.outline().deleteItem(1);
    EXPECT_FALSE(doc.canUndo());
    EXPECT_EQ(doc.history().bytes(), 0u);
    EXPECT_TRUE(doc.modified());
}

TEST(History, ThousandEditsCostUnderOneMegabyte) {
    Document doc;
    V lines;
    for (int i = 0; i < 1000; ++i)
        lines.push_back("an item of about forty characters, no. " + std::to_string(i));
    open(doc, lines);
    const std::size_t heapBefore = mallinfo2().uordblks;
    for (int i = 1; i <= 1000; ++i) {
        Document::Step step(doc, "Edit");
        doc.outline().node(i).setText("an edited item, also of some forty chars " +
                                      std::to_string(i));
    }
    const std::size_t heapAfter = mallinfo2().uordblks;
    EXPECT_EQ(doc.history().undoCount(), 1000u);
    EXPECT_LT(doc.history().bytes(), std::size_t{1} << 20);
    // What the allocator handed out (the new texts' arena included) agrees.
    EXPECT_LT(heapAfter - heapBefore, std::size_t{1} << 20);
    RecordProperty("history_bytes", std::to_string(doc.history().bytes()));
    RecordProperty("heap_bytes", std::to_string(heapAfter - heapBefore));
}
