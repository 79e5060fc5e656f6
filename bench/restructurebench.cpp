// SPDX-License-Identifier: GPL-3.0-or-later
// restructurebench [benchmark flags]: the restructuring moves, find and makeVisible on a
// 1,000,000-item outline, fully expanded. Its second item holds 100,000 descendants; the rest
// is the generated outline. Every move is undone by its opposite (untimed unless that is the
// move measured), so the document stays the same throughout.
#include <benchmark/benchmark.h>

#include <functional>

#include "TreeGen.h"
#include "core/outline/Find.h"
#include "core/outline/Outline.h"

namespace {

constexpr std::int32_t kItems = 1'000'000;
constexpr std::int32_t kBigSubtree = 100'000;
constexpr std::int32_t kBig = kBigItem;  // the item holding kBigSubtree descendants

Outline& document() {
    static Outline* doc = [] {
        auto* d = new Outline;
        loadWithBigItem(*d, kItems, kBigSubtree);
        return d;
    }();
    return *doc;
}

// The item moved: the big item (where < 0), or a leaf with an earlier and a later sibling
// near the start, the middle or the end of the document.
std::int32_t subject(std::int64_t where) {
    const Outline& doc = document();
    if (where < 0) return kBig;
    const std::int32_t n = doc.itemCount();
    std::int32_t i = where == 0 ? kBig + kBigSubtree + 1 : where == 1 ? n / 2 : n - 2000;
    while (doc.hasChildren(i) || doc.prevSibling(i) == 0 || doc.nextSibling(i) == 0) ++i;
    return i;
}

using Move = std::function<bool(Outline&, std::int32_t)>;

// Runs there(n) and then back(m) on the moved item's new number m, timing one of the two.
// The selection rests on the item, so its new number is the selected one.
void timePair(benchmark::State& st, const Move& there, const Move& back, bool timeBack) {
    Outline& doc = document();
    const std::int32_t n = subject(st.range(0));
    for (auto _ : st) {
        st.PauseTiming();
        doc.setSelectedItem(n);
        if (!timeBack) st.ResumeTiming();
        const bool moved = there(doc, n);
        if (!timeBack) st.PauseTiming();
        const std::int32_t m = doc.selectedItem();
        if (timeBack) st.ResumeTiming();
        const bool returned = back(doc, m);
        if (timeBack) st.PauseTiming();
        if (!moved || !returned || doc.selectedItem() != n) st.SkipWithError("move refused");
        st.ResumeTiming();
    }
}

bool up(Outline& d, std::int32_t n) {
    return d.moveUp(n);
}
bool down(Outline& d, std::int32_t n) {
    return d.moveDown(n);
}
bool in(Outline& d, std::int32_t n) {
    return d.indent(n);
}
bool out(Outline& d, std::int32_t n) {
    return d.outdent(n);
}

// To after the last top-level item, and back before the item that followed it.
struct FarMove {
    std::int32_t next = 0, size = 0, lastTop = 0;
    explicit FarMove(std::int32_t n) {
        const Outline& doc = document();
        next = doc.nextSibling(n);
        size = doc.lastInSubtree(n) - n + 1;
        lastTop = doc.itemCount();
        while (doc.levelOf(lastTop) > 1) lastTop = doc.parentOf(lastTop);
    }
    Move there() const {
        return [t = lastTop](Outline& d, std::int32_t n) { return d.moveAfter(n, t); };
    }
    Move back() const {
        return [t = next - size](Outline& d, std::int32_t m) { return d.moveBefore(m, t); };
    }
};

void BM_MoveUp(benchmark::State& st) {
    timePair(st, up, down, false);
}
void BM_MoveDown(benchmark::State& st) {
    timePair(st, down, up, false);
}
void BM_Indent(benchmark::State& st) {
    timePair(st, in, out, false);
}
void BM_Outdent(benchmark::State& st) {
    timePair(st, in, out, true);
}
void BM_MoveAfterLastTopItem(benchmark::State& st) {
    const FarMove far(subject(st.range(0)));
    timePair(st, far.there(), far.back(), false);
}
void BM_MoveBeforeBack(benchmark::State& st) {
    const FarMove far(subject(st.range(0)));
    timePair(st, far.there(), far.back(), true);
}

void BM_FindNoMatch(benchmark::State& st) {
    Outline& doc = document();
    const auto dir = st.range(0) == 0 ? FindDirection::Forward : FindDirection::Backward;
    const char* text = st.range(1) == 0 ? "no such words" : "Été sans fin";
    for (auto _ : st) {
        const FindResult r = findItem(doc, text, 0, dir, true);
        if (r.item != 0) st.SkipWithError("unexpected match");
    }
    st.SetItemsProcessed(st.iterations() * doc.itemCount());
}

// The last item of the big subtree, its ancestors collapsed from the big item down.
void BM_MakeVisible(benchmark::State& st) {
    Outline& doc = document();
    const std::int32_t deep = doc.lastInSubtree(kBig);
    for (auto _ : st) {
        st.PauseTiming();
        doc.node(kBig).collapse();
        st.ResumeTiming();
        doc.makeVisible(deep);
    }
    doc.node(kBig).fullExpand();
}

void places(benchmark::internal::Benchmark* b) {
    for (std::int64_t where : {0, 1, 2, -1}) b->Arg(where);
    b->ArgName("at")->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_MoveUp)->Apply(places);
BENCHMARK(BM_MoveDown)->Apply(places);
BENCHMARK(BM_Indent)->Apply(places);
BENCHMARK(BM_Outdent)->Apply(places);
BENCHMARK(BM_MoveAfterLastTopItem)->Apply(places);
BENCHMARK(BM_MoveBeforeBack)->Apply(places);
BENCHMARK(BM_FindNoMatch)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"backward", "nonascii"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeVisible)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
