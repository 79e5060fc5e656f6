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
constexpr std::int32_t kBig = 2;  // the item holding kBigSubtree descendants

Document& Doc() {
    static Document* doc = [] {
        auto* d = new Document;
        Outline& o = d->outline();
        o.AppendLoaded(1, "Lead item");
        o.AppendLoaded(1, "Big item");
        AppendGeneratedTree(o, kBigSubtree, kDefaultTreeSeed + 1, 1);
        AppendGeneratedTree(o, kItems - kBigSubtree - 2);
        o.EndLoad();
        o.FullExpand();
        d->clearHistory();
        d->markSaved();
        return d;
    }();
    return *doc;
}

using Command = std::function<void(Outline&)>;

// Makes the command one step, then times undo (or redo after an untimed undo) of it; the
// other direction runs untimed. The history is emptied before and after.
void TimeUndo(benchmark::State& st, const Command& command, bool timeRedo) {
    Document& doc = Doc();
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
std::int32_t MiddleLeaf() {
    const Outline& o = Doc().outline();
    std::int32_t i = kBig + kBigSubtree + (kItems - kBigSubtree) / 2;
    while (o.HasChildren(i) || o.PrevSibling(i) == 0 || o.NextSibling(i) == 0) ++i;
    return i;
}

void Edit(Outline& o) {
    o.Items(MiddleLeaf()).SetText("an edited text");
}
void Add(Outline& o) {
    o.Add(MiddleLeaf(), "a new item");
}
void DeleteLeaf(Outline& o) {
    o.Delete(MiddleLeaf());
}
void DeleteBig(Outline& o) {
    o.Delete(kBig);
}
void MoveBigDown(Outline& o) {
    o.MoveDown(kBig);  // past the lead item's later sibling: 500,001 items move
}
void IndentBig(Outline& o) {
    o.Indent(kBig);
}
void Sort(Outline& o) {
    Outline sorted;
    SortOutlineInto(o, sorted);
    o.SwapItems(sorted);
    o.EndLoad();
}

void BM_Undo(benchmark::State& st, Command command) {
    TimeUndo(st, command, false);
}
void BM_Redo(benchmark::State& st, Command command) {
    TimeUndo(st, command, true);
}

#define UNDO_CASE(name, fn)                                                             \
    BENCHMARK_CAPTURE(BM_Undo, name, fn)->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK_CAPTURE(BM_Redo, name, fn)->Unit(benchmark::kMillisecond)->UseRealTime()

UNDO_CASE(edit, Edit);
UNDO_CASE(add, Add);
UNDO_CASE(delete_leaf, DeleteLeaf);
UNDO_CASE(delete_500k_subtree, DeleteBig);
UNDO_CASE(move_500k_subtree_down, MoveBigDown);
UNDO_CASE(indent_500k_subtree, IndentBig);
UNDO_CASE(sort_1m, Sort);

// What recording adds to the command itself: deleting the big subtree with the history
// keeping it (undone untimed after each run).
void BM_DeleteBigRecorded(benchmark::State& st) {
    Document& doc = Doc();
    doc.clearHistory();
    for (auto _ : st) {
        DeleteBig(doc.outline());
        st.PauseTiming();
        st.counters["history_MB"] = double(doc.history().bytes()) / (1 << 20);
        doc.undo();
        st.ResumeTiming();
    }
    doc.clearHistory();
    doc.markSaved();
}
BENCHMARK(BM_DeleteBigRecorded)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same for a whole-outline replacement in a step (how a sort ends): the history keeps a
// copy of the previous outline.
void BM_ReplaceRecorded(benchmark::State& st) {
    Document& doc = Doc();
    doc.clearHistory();
    for (auto _ : st) {
        st.PauseTiming();
        Outline other;
        other.copyItemsFrom(doc.outline());
        st.ResumeTiming();
        {
            Document::Step step(doc, "Sort");
            doc.outline().SwapItems(other);
            doc.outline().EndLoad();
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
