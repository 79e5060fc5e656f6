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

using testing_lines::Build;
using testing_lines::ExpectSoundExpansion;
using testing_lines::Lines;
using V = std::vector<std::string>;

// Pear = 1, zeta = 2, alpha = 3, x = 4, Apple = 5, b1 = 6, Fig = 7.
const V kDoc = {"Pear", "\tzeta", "\talpha", "\t\tx", "Apple", "\tb1", "Fig"};

// Levels and texts of every item, whole (Lines cuts at 255 characters).
std::vector<std::pair<int, std::string>> Items(const Outline& doc) {
    std::vector<std::pair<int, std::string>> out;
    doc.ForEachItem([&](int level, std::string_view text) { out.emplace_back(level, text); });
    return out;
}

// A document holding lines, as after opening a file: nothing to undo, not modified.
void Open(Document& doc, const V& lines) {
    Build(doc.outline(), lines);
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
         [](Outline& o) { o.Add(5, "New"); },
         {"Pear", "\tzeta", "\talpha", "\t\tx", "Apple", "\tb1", "Fig", "New"},
         7,
         8},
        {"Add Child",
         [](Outline& o) { o.AddChild(2, "New"); },
         {"Pear", "\tzeta", "\t\tNew", "\talpha", "\t\tx", "Apple", "\tb1", "Fig"},
         2,
         3},
        {"Edit",
         [](Outline& o) { o.Items(3).SetText("omega"); },
         {"Pear", "\tzeta", "\tomega", "\t\tx", "Apple", "\tb1", "Fig"},
         3,
         3},
        {"Delete", [](Outline& o) { o.Delete(1); }, {"Apple", "\tb1", "Fig"}, 1, 1},
        {"Delete",
         [](Outline& o) { o.Delete(3); },
         {"Pear", "\tzeta", "Apple", "\tb1", "Fig"},
         3,
         2},
        {"Move Up",
         [](Outline& o) { o.MoveUp(5); },
         {"Apple", "\tb1", "Pear", "\tzeta", "\talpha", "\t\tx", "Fig"},
         5,
         1},
        {"Move Down",
         [](Outline& o) { o.MoveDown(1); },
         {"Apple", "\tb1", "Pear", "\tzeta", "\talpha", "\t\tx", "Fig"},
         1,
         3},
        {"Indent",
         [](Outline& o) { o.Indent(5); },
         {"Pear", "\tzeta", "\talpha", "\t\tx", "\tApple", "\t\tb1", "Fig"},
         5,
         5},
        {"Outdent",
         [](Outline& o) { o.Outdent(2); },
         {"Pear", "\talpha", "\t\tx", "zeta", "Apple", "\tb1", "Fig"},
         2,
         4},
        {"Move Before",
         [](Outline& o) { o.MoveBefore(7, 2); },
         {"Pear", "\tFig", "\tzeta", "\talpha", "\t\tx", "Apple", "\tb1"},
         7,
         2},
        {"Move After",
         [](Outline& o) { o.MoveAfter(3, 5); },
         {"Pear", "\tzeta", "Apple", "\tb1", "alpha", "\tx", "Fig"},
         3,
         5},
        {"Drag",
         [](Outline& o) { o.Items(7).MoveTo(3); },
         {"Pear", "\tzeta", "\talpha", "\t\tx", "\t\tFig", "Apple", "\tb1"},
         7,
         5},
        {"Sort",
         [](Outline& o) {
             Outline sorted;
             SortOutlineInto(o, sorted);
             o.SwapItems(sorted);
             o.EndLoad();
         },
         {"Apple", "\tb1", "Fig", "Pear", "\talpha", "\t\tx", "\tzeta"},
         3,
         1},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.label);
        Document doc;
        Open(doc, kDoc);
        doc.outline().FullExpand();
        doc.outline().SetSelectedItem(3);
        {
            Document::Step step(doc, c.label);
            c.command(doc.outline());
        }
        ASSERT_EQ(Lines(doc.outline()), c.after);
        EXPECT_TRUE(doc.modified());
        ASSERT_TRUE(doc.canUndo());
        EXPECT_FALSE(doc.canRedo());
        EXPECT_EQ(doc.undoLabel(), c.label);

        EXPECT_EQ(doc.undo(), c.undoItem);
        EXPECT_EQ(Lines(doc.outline()), kDoc);
        EXPECT_FALSE(doc.modified());
        EXPECT_FALSE(doc.canUndo());
        EXPECT_EQ(doc.redoLabel(), c.label);
        ExpectSoundExpansion(doc.outline());

        EXPECT_EQ(doc.redo(), c.redoItem);
        EXPECT_EQ(Lines(doc.outline()), c.after);
        EXPECT_TRUE(doc.modified());
        ExpectSoundExpansion(doc.outline());

        // And once more, from what redo left.
        doc.undo();
        EXPECT_EQ(Lines(doc.outline()), kDoc);
        doc.redo();
        EXPECT_EQ(Lines(doc.outline()), c.after);
    }
}

TEST(History, RestoredItemsShowAndKeepTheirExpansion) {
    Document doc;
    Open(doc, kDoc);
    Outline& o = doc.outline();
    o.FullExpand();
    o.Items(2).Collapse();  // zeta has no children: stays as it is
    o.Delete(3);            // alpha, expanded, with x
    EXPECT_EQ(doc.undo(), 3);
    EXPECT_TRUE(o.VisibleOf(3));
    EXPECT_TRUE(o.ExpandedOf(3));
    EXPECT_TRUE(o.VisibleOf(4));

    // Under a parent collapsed meanwhile: hidden until the caller brings it into sight.
    doc.redo();
    o.Items(1).Collapse();
    EXPECT_EQ(doc.undo(), 3);
    ExpectSoundExpansion(o);
    EXPECT_FALSE(o.VisibleOf(3));
    o.MakeVisible(3);
    EXPECT_TRUE(o.VisibleOf(3));

    // The only child of a shown parent: the parent opens for it again.
    Open(doc, {"A", "\tB", "\t\tC"});
    o.FullExpand();
    o.Delete(2);
    EXPECT_FALSE(o.ExpandedOf(1));
    EXPECT_EQ(doc.undo(), 2);
    EXPECT_TRUE(o.ExpandedOf(1));
    EXPECT_TRUE(o.VisibleOf(2));
    EXPECT_TRUE(o.VisibleOf(3));
}

TEST(History, StepsGroupFoldAndSkipNothing) {
    Document doc;
    Open(doc, kDoc);
    Outline& o = doc.outline();
    {
        Document::Step outer(doc, "Paste");
        o.Add(1, "one");
        {
            Document::Step inner(doc, "Add");
            o.Add(1, "two");
        }
        o.Items(1).SetText("Pear!");
    }
    EXPECT_EQ(doc.history().undoCount(), 1u);
    EXPECT_EQ(doc.undoLabel(), "Paste");
    { Document::Step nothing(doc, "Edit"); }
    {
        // An edit to the same text and a move that ends where it began change nothing.
        Document::Step same(doc, "Edit");
        o.Items(2).SetText("zeta");
        o.MoveAfter(5, 1);
    }
    EXPECT_EQ(doc.history().undoCount(), 1u);
    doc.undo();
    EXPECT_EQ(Lines(o), kDoc);
    EXPECT_FALSE(doc.modified());

    // Outside a step every change is a step, named after its kind.
    o.Delete(5);
    EXPECT_EQ(doc.undoLabel(), "Delete");
    o.Items(1).SetText("x");
    EXPECT_EQ(doc.undoLabel(), "Edit");
    o.MoveUp(5);
    EXPECT_EQ(doc.undoLabel(), "Move");
    o.AddChild(1, "c");
    EXPECT_EQ(doc.undoLabel(), "Add");
    while (doc.canUndo()) doc.undo();
    EXPECT_EQ(Lines(o), kDoc);
    EXPECT_FALSE(doc.canUndo());
}

TEST(History, UndoInsideAStepWaitsForItsEnd) {
    Document doc;
    Open(doc, kDoc);
    doc.outline().Add(1, "a");
    Document::Step step(doc, "Add");
    EXPECT_FALSE(doc.canUndo());
    EXPECT_EQ(doc.undo(), 0);
    EXPECT_EQ(doc.outline().ItemCount(), 8);
}

TEST(History, LoadsAreNotRecorded) {
    Document doc;
    Open(doc, kDoc);
    doc.outline().Add(1, "a");
    // A load outside a step: nothing before it can be undone, and it matches no file yet.
    Build(doc.outline(), {"X", "Y"});
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(doc.modified());
    doc.clearHistory();
    doc.markSaved();
    EXPECT_FALSE(doc.modified());

    // Inside a step a replacement is one step: cleared, refilled, undone whole.
    {
        Document::Step step(doc, "Import");
        Build(doc.outline(), {"P", "\tQ"});
    }
    EXPECT_EQ(doc.undo(), 1);
    EXPECT_EQ(Lines(doc.outline()), (V{"X", "Y"}));
    doc.redo();
    EXPECT_EQ(Lines(doc.outline()), (V{"P", "\tQ"}));

    // Items appended unannounced inside a step cannot be taken back: the history goes.
    {
        Document::Step step(doc, "Import");
        doc.outline().AppendLoaded(1, "Z");
        doc.outline().EndLoad();
    }
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.canRedo());
    EXPECT_TRUE(doc.modified());
}

TEST(History, UndoRestoresTextsWhole) {
    // A loaded text may be longer than an edit allows; undoing the edit brings it all back.
    const std::string longText(300, 'w');
    Document doc;
    Open(doc, {longText, "\t" + longText});
    doc.outline().Items(1).SetText("short");
    doc.outline().Delete(1);
    doc.undo();
    doc.undo();
    EXPECT_EQ(Items(doc.outline()),
              (std::vector<std::pair<int, std::string>>{{1, longText}, {2, longText}}));

    // Emptied, the outline drops its texts and stores new ones where the old ones were.
    Open(doc, {"A", "\tB"});
    doc.outline().Delete(1);
    doc.outline().Add(0, "new");
    doc.undo();
    doc.undo();
    EXPECT_EQ(Lines(doc.outline()), (V{"A", "\tB"}));
}

TEST(History, SavedStateFollowsTheHistory) {
    Document doc;
    Open(doc, kDoc);
    StateCount heard(doc);
    Outline& o = doc.outline();
    o.Add(1, "a");
    EXPECT_TRUE(doc.modified());
    EXPECT_EQ(heard.count, 1);
    doc.undo();
    EXPECT_FALSE(doc.modified());  // back at the saved state
    EXPECT_EQ(heard.count, 2);
    doc.redo();
    EXPECT_TRUE(doc.modified());
    EXPECT_EQ(heard.count, 3);

    // Saved after two changes: undoing one is modified, redoing it is not.
    o.Add(1, "b");
    doc.markSaved();
    EXPECT_FALSE(doc.modified());
    doc.undo();
    EXPECT_TRUE(doc.modified());
    doc.redo();
    EXPECT_FALSE(doc.modified());

    // A new change after an undo drops the redo branch, and the saved state on it.
    doc.undo();
    o.Add(1, "c");
    EXPECT_FALSE(doc.canRedo());
    EXPECT_TRUE(doc.modified());
    doc.undo();
    EXPECT_TRUE(doc.modified());
    doc.undo();
    EXPECT_TRUE(doc.modified());
    EXPECT_EQ(Lines(o), kDoc);

    // A saved state before the change is kept when the change is the branch dropped.
    Open(doc, kDoc);
    o.Add(1, "d");
    doc.undo();
    o.Add(1, "e");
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
    Open(doc, kDoc);
    EXPECT_FALSE(doc.modified());
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.canRedo());
}

TEST(History, ChangesInAnOpenStepModifyAtOnce) {
    Document doc;
    Open(doc, kDoc);
    StateCount heard(doc);
    {
        Document::Step step(doc, "Paste");
        doc.outline().Add(1, "a");
        EXPECT_TRUE(doc.modified());
        doc.outline().Add(1, "b");
    }
    EXPECT_EQ(heard.count, 1);
    doc.undo();
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(heard.count, 2);
}

// Random steps of random commands, undone and redone at random, against the outline's items
// after every step.
static void RunRandomSteps(std::uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&](std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
    };
    Document doc;
    Open(doc, {"root"});
    Outline& o = doc.outline();
    std::vector<std::vector<std::pair<int, std::string>>> states = {Items(o)};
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
                const std::int32_t n = o.ItemCount() > 0 ? pick(1, o.ItemCount()) : 0;
                const std::string text = "t" + std::to_string(++made);
                switch (n == 0 ? 0 : pick(0, 10)) {
                    case 0:
                        o.Add(n, text);
                        break;
                    case 1:
                        o.AddChild(n, text);
                        break;
                    case 2:
                        if (o.ItemCount() > 3) o.Delete(n);
                        break;
                    case 3:
                        o.Items(n).SetText(text);
                        break;
                    case 4:
                        o.MoveUp(n);
                        break;
                    case 5:
                        o.MoveDown(n);
                        break;
                    case 6:
                        o.Indent(n);
                        break;
                    case 7:
                        o.Outdent(n);
                        break;
                    case 8:
                        o.MoveBefore(n, pick(1, o.ItemCount()));
                        break;
                    case 9:
                        o.MoveAfter(n, pick(1, o.ItemCount()));
                        break;
                    case 10:
                        if (pick(0, 3) == 0) {
                            Outline sorted;
                            SortOutlineInto(o, sorted);
                            o.SwapItems(sorted);
                            o.EndLoad();
                        } else {
                            o.MakeVisible(n);  // not a change
                        }
                        break;
                }
            }
        }
        if (stepped) {
            // A step that changed nothing records nothing; any other is one step.
            if (doc.history().undoCount() == undoBefore) {
                ASSERT_EQ(Items(o), states[at]);
                continue;
            }
            states.resize(at + 1);
            states.push_back(Items(o));
            ++at;
        }
        ASSERT_EQ(Items(o), states[at]);
        ASSERT_EQ(doc.canUndo(), at > 0);
        ASSERT_EQ(doc.canRedo(), at + 1 < states.size());
        ASSERT_EQ(doc.modified(), at != 0);
        ExpectSoundExpansion(o);
    }
    while (doc.canUndo()) doc.undo();
    EXPECT_EQ(Items(o), states[0]);
    while (doc.canRedo()) doc.redo();
    EXPECT_EQ(Items(o), states.back());
}

TEST(History, RandomStepsUndoAndRedoToEveryState) {
    for (std::uint32_t seed : {17u, 18u, 19u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RunRandomSteps(seed);
    }
}

TEST(History, MemoryBoundDropsOldestSteps) {
    Document doc;
    Open(doc, {"item"});
    const std::string text(200, 'x');
    std::vector<V> states = {Lines(doc.outline())};
    for (int i = 0; i < 50; ++i) {
        doc.outline().Items(1).SetText(text + std::to_string(i));
        states.push_back(Lines(doc.outline()));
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
        EXPECT_EQ(Lines(doc.outline()), states[states.size() - 1 - k]);
    }
    EXPECT_FALSE(doc.canUndo());

    // A saved state among redo steps the bound dropped is gone: new steps never reach it.
    Open(doc, {"item"});
    doc.setHistoryLimit(History::kDefaultLimit);
    for (int i = 0; i < 10; ++i) doc.outline().Items(1).SetText(text + std::to_string(i));
    doc.markSaved();
    while (doc.canUndo()) doc.undo();
    doc.setHistoryLimit(1);
    EXPECT_FALSE(doc.canRedo());
    for (int i = 0; i < 10; ++i) {
        doc.outline().Items(1).SetText("new " + std::to_string(i));
        EXPECT_TRUE(doc.modified());
    }

    // A step larger than the whole bound is not kept at all.
    Open(doc, kDoc);
    doc.setHistoryLimit(100);
    doc.outline().Delete(1);
    EXPECT_FALSE(doc.canUndo());
    EXPECT_EQ(doc.history().bytes(), 0u);
    EXPECT_TRUE(doc.modified());
}

TEST(History, ThousandEditsCostUnderOneMegabyte) {
    Document doc;
    V lines;
    for (int i = 0; i < 1000; ++i)
        lines.push_back("an item of about forty characters, no. " + std::to_string(i));
    Open(doc, lines);
    const std::size_t heapBefore = mallinfo2().uordblks;
    for (int i = 1; i <= 1000; ++i) {
        Document::Step step(doc, "Edit");
        doc.outline().Items(i).SetText("an edited item, also of some forty chars " +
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
