// restructurebench [benchmark flags]: the restructuring moves, find and MakeVisible on a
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
constexpr std::int32_t kBig = 2;  // the item holding kBigSubtree descendants

Outline& Document() {
    static Outline* doc = [] {
        auto* d = new Outline;
        d->AppendLoaded(1, "Lead item");
        d->AppendLoaded(1, "Big item");
        AppendGeneratedTree(*d, kBigSubtree, kDefaultTreeSeed + 1, 1);
        AppendGeneratedTree(*d, kItems - kBigSubtree - 2);
        d->EndLoad();
        d->FullExpand();
        return d;
    }();
    return *doc;
}

// The item moved: the big item (where < 0), or a leaf with an earlier and a later sibling
// near the start, the middle or the end of the document.
std::int32_t Subject(std::int64_t where) {
    const Outline& doc = Document();
    if (where < 0) return kBig;
    const std::int32_t n = doc.ItemCount();
    std::int32_t i = where == 0 ? kBig + kBigSubtree + 1 : where == 1 ? n / 2 : n - 2000;
    while (doc.HasChildren(i) || doc.PrevSibling(i) == 0 || doc.NextSibling(i) == 0) ++i;
    return i;
}

using Move = std::function<bool(Outline&, std::int32_t)>;

// Runs there(n) and then back(m) on the moved item's new number m, timing one of the two.
// The selection rests on the item, so its new number is the selected one.
void TimePair(benchmark::State& st, const Move& there, const Move& back, bool timeBack) {
    Outline& doc = Document();
    const std::int32_t n = Subject(st.range(0));
    for (auto _ : st) {
        st.PauseTiming();
        doc.SetSelectedItem(n);
        if (!timeBack) st.ResumeTiming();
        const bool moved = there(doc, n);
        if (!timeBack) st.PauseTiming();
        const std::int32_t m = doc.SelectedItem();
        if (timeBack) st.ResumeTiming();
        const bool returned = back(doc, m);
        if (timeBack) st.PauseTiming();
        if (!moved || !returned || doc.SelectedItem() != n) st.SkipWithError("move refused");
        st.ResumeTiming();
    }
}

bool Up(Outline& d, std::int32_t n) {
    return d.MoveUp(n);
}
bool Down(Outline& d, std::int32_t n) {
    return d.MoveDown(n);
}
bool In(Outline& d, std::int32_t n) {
    return d.Indent(n);
}
bool Out(Outline& d, std::int32_t n) {
    return d.Outdent(n);
}

// To after the last top-level item, and back before the item that followed it.
struct FarMove {
    std::int32_t next = 0, size = 0, lastTop = 0;
    explicit FarMove(std::int32_t n) {
        const Outline& doc = Document();
        next = doc.NextSibling(n);
        size = doc.LastInSubtree(n) - n + 1;
        lastTop = doc.ItemCount();
        while (doc.LevelOf(lastTop) > 1) lastTop = doc.ParentOf(lastTop);
    }
    Move There() const {
        return [t = lastTop](Outline& d, std::int32_t n) { return d.MoveAfter(n, t); };
    }
    Move Back() const {
        return [t = next - size](Outline& d, std::int32_t m) { return d.MoveBefore(m, t); };
    }
};

void BM_MoveUp(benchmark::State& st) {
    TimePair(st, Up, Down, false);
}
void BM_MoveDown(benchmark::State& st) {
    TimePair(st, Down, Up, false);
}
void BM_Indent(benchmark::State& st) {
    TimePair(st, In, Out, false);
}
void BM_Outdent(benchmark::State& st) {
    TimePair(st, In, Out, true);
}
void BM_MoveAfterLastTopItem(benchmark::State& st) {
    const FarMove far(Subject(st.range(0)));
    TimePair(st, far.There(), far.Back(), false);
}
void BM_MoveBeforeBack(benchmark::State& st) {
    const FarMove far(Subject(st.range(0)));
    TimePair(st, far.There(), far.Back(), true);
}

void BM_FindNoMatch(benchmark::State& st) {
    Outline& doc = Document();
    const auto dir = st.range(0) == 0 ? FindDirection::Forward : FindDirection::Backward;
    const char* text = st.range(1) == 0 ? "no such words" : "Été sans fin";
    for (auto _ : st) {
        const FindResult r = FindItem(doc, text, 0, dir, true);
        if (r.item != 0) st.SkipWithError("unexpected match");
    }
    st.SetItemsProcessed(st.iterations() * doc.ItemCount());
}

// The last item of the big subtree, its ancestors collapsed from the big item down.
void BM_MakeVisible(benchmark::State& st) {
    Outline& doc = Document();
    const std::int32_t deep = doc.LastInSubtree(kBig);
    for (auto _ : st) {
        st.PauseTiming();
        doc.Items(kBig).Collapse();
        st.ResumeTiming();
        doc.MakeVisible(deep);
    }
    doc.Items(kBig).FullExpand();
}

void Places(benchmark::internal::Benchmark* b) {
    for (std::int64_t where : {0, 1, 2, -1}) b->Arg(where);
    b->ArgName("at")->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_MoveUp)->Apply(Places);
BENCHMARK(BM_MoveDown)->Apply(Places);
BENCHMARK(BM_Indent)->Apply(Places);
BENCHMARK(BM_Outdent)->Apply(Places);
BENCHMARK(BM_MoveAfterLastTopItem)->Apply(Places);
BENCHMARK(BM_MoveBeforeBack)->Apply(Places);
BENCHMARK(BM_FindNoMatch)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"backward", "nonascii"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeVisible)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
