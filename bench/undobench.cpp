// SPDX-License-Identifier: GPL-3.0-or-later
// undobench [benchmark flags]: undo and redo of single commands on a 1,000,000-item document,
// fully expanded. Its second item holds 500,000 descendants; the rest is the generated
// outline. Each benchmark times undo or redo alone and puts the document back untimed, so
// the document is the same for every run.
#include <benchmark/benchmark.h>

#include <functional>

#include "TreeGen.h"
#include "core/document/Document.h"
#include "core/outline/TreeSort.h"

namespace {

constexpr std::int32_t kItems = 1'000'000;
constexpr std::int32_t kBigSubtree = 500'000;
constexpr std::int32_t kBig = kBigItem;  // the item holding kBigSubtree descendants

Document& benchDocument() {
    static Document* doc = [] {
        auto* d = new Document;
        loadWithBigItem(d->outline(), kItems, kBigSubtree);
        d->clearHistory();
        d->markSaved();
        return d;
    }();
    return *doc;
}

using Command = std::function<void(Outline&)>;

// Makes the command one step, then times undo (or redo after an untimed undo) of it; the
// other direction runs untimed. The history is emptied before and after.
void timeUndo(benchmark::State& st, const Command& command, bool timeRedo) {
    Document& doc = benchDocument();
    doc.clearHistory();
    {
        Document::Step step(doc, "Command");
        command(doc.outline());
    }
    if (!doc.canUndo()) st.SkipWithError("nothing recorded");
    for (auto _ : st) {
        if (timeRedo) {
            st.PauseTiming();
            doc.undo();
            st.ResumeTiming();
            doc.redo();
        } else {
            doc.undo();
            st.PauseTiming();
            doc.redo();
            st.ResumeTiming();
        }
    }
    doc.undo();
    doc.clearHistory();
    doc.markSaved();
}

// A leaf with an earlier and a later sibling in the middle of the generated part.
std::int32_t middleLeaf() {
    const Outline& o = benchDocument().outline();
    std::int32_t i = kBig + kBigSubtree + (kItems - kBigSubtree) / 2;
    while (o.hasChildren(i) || o.prevSibling(i) == 0 || o.nextSibling(i) == 0) ++i;
    return i;
}

void edit(Outline& o) {
    o.node(middleLeaf()).setText("an edited text");
}
void add(Outline& o) {
    o.add(middleLeaf(), "a new item");
}
void deleteLeaf(Outline& o) {
    o.deleteItem(middleLeaf());
}
void deleteBig(Outline& o) {
    o.deleteItem(kBig);
}
void moveBigDown(Outline& o) {
    o.moveDown(kBig);  // past the lead item's later sibling: 500,001 items move
}
void indentBig(Outline& o) {
    o.indent(kBig);
}
void sort(Outline& o) {
    Outline sorted;
    sortOutlineInto(o, sorted);
    o.swapItems(sorted);
    o.endLoad();
}

void BM_Undo(benchmark::State& st, Command command) {
    timeUndo(st, command, false);
}
void BM_Redo(benchmark::State& st, Command command) {
    timeUndo(st, command, true);
}

#define UNDO_CASE(name, fn)                                                             \
    BENCHMARK_CAPTURE(BM_Undo, name, fn)->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK_CAPTURE(BM_Redo, name, fn)->Unit(benchmark::kMillisecond)->UseRealTime()

UNDO_CASE(edit, edit);
UNDO_CASE(add, add);
UNDO_CASE(delete_leaf, deleteLeaf);
UNDO_CASE(delete_500k_subtree, deleteBig);
UNDO_CASE(move_500k_subtree_down, moveBigDown);
UNDO_CASE(indent_500k_subtree, indentBig);
UNDO_CASE(sort_1m, sort);

// What recording adds to the command itself: deleting the big subtree with the history
// keeping it (undone untimed after each run).
void BM_DeleteBigRecorded(benchmark::State& st) {
    Document& doc = benchDocument();
    doc.clearHistory();
    for (auto _ : st) {
        deleteBig(doc.outline());
        st.PauseTiming();
        st.counters["history_MB"] = double(doc.history().bytes()) / (1 << 20);
        doc.undo();
        st.ResumeTiming();
    }
    doc.clearHistory();
    doc.markSaved();
}
BENCHMARK(BM_DeleteBigRecorded)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same for a whole-outline replacement in a step (how a sort ends): the history keeps the
// previous outline, taken from the outline swapped out rather than copied.
void BM_ReplaceRecorded(benchmark::State& st) {
    Document& doc = benchDocument();
    doc.clearHistory();
    for (auto _ : st) {
        st.PauseTiming();
        Outline other;
        other.copyItemsFrom(doc.outline());
        st.ResumeTiming();
        {
            Document::Step step(doc, "Sort");
            doc.outline().swapItems(other);
            doc.outline().endLoad();
        }
        st.PauseTiming();
        st.counters["history_MB"] = double(doc.history().bytes()) / (1 << 20);
        doc.clearHistory();
        st.ResumeTiming();
    }
    doc.markSaved();
}
BENCHMARK(BM_ReplaceRecorded)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
