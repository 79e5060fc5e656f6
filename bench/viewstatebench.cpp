// SPDX-License-Identifier: GPL-3.0-or-later
// The remembered view of a 1,000,000-item outline: capturing and saving it as a file closes,
// loading and applying it as the file opens again. Two views: fully expanded (the most expanded
// items) and every other expandable item expanded (the most runs).
//   viewstatebench [benchmark flags]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TreeGen.h"
#include "core/document/ViewState.h"
#include "core/document/ViewStore.h"
#include "core/outline/Outline.h"

namespace {

constexpr std::int32_t kItems = 1000000;
const std::string kFolder = "/tmp/viewstatebench-" + std::to_string(::getpid());
const std::string kDocument = "/notes/big.tre";

// The outline fully expanded (full = true) or with every other expandable item expanded.
Outline& document(bool full) {
    Outline& doc = generatedDocument(kItems);
    doc.fullExpand();
    if (!full) {
        bool take = false;
        doc.setExpansion([&take](std::int32_t) { return take = !take; });
    }
    return doc;
}

void BM_Fingerprint(benchmark::State& st) {
    const Outline& doc = generatedDocument(kItems);
    for (auto _ : st) benchmark::DoNotOptimize(outlineFingerprint(doc));
}

void BM_CaptureAndSave(benchmark::State& st) {
    const Outline& doc = document(st.range(0));
    const ViewStore store(kFolder);
    ViewState view;
    for (auto _ : st) {
        view = captureView(doc, 1000);
        store.save(kDocument, view);
    }
    st.counters["runs"] = static_cast<double>(view.expanded.size());
    st.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(store.fileFor(kDocument)));
}

// As an open does it: the outline loaded (collapsed), the view loaded and applied.
void BM_LoadAndApply(benchmark::State& st) {
    Outline& doc = document(st.range(0));
    const ViewStore store(kFolder);
    store.save(kDocument, captureView(doc, 1000));
    for (auto _ : st) {
        st.PauseTiming();
        doc.fullCollapse();
        st.ResumeTiming();
        ViewState view;
        if (store.load(kDocument, view) != ViewStore::Load::Found) st.SkipWithError("no view");
        const bool same =
            view.itemCount == doc.itemCount() && view.fingerprint == outlineFingerprint(doc);
        benchmark::DoNotOptimize(same);
        benchmark::DoNotOptimize(applyView(doc, view));
    }
}

// A reload: the view of the outline as it was carried over to the file's new version, by a
// match of the two versions' lines. The new version is the same (0), has one line inserted
// halfway (1), or has its first and last lines changed (2: everything between is matched
// through the table of lines, the most work).
void BM_CarryView(benchmark::State& st) {
    const Outline& before = document(true);
    Outline after;
    after.copyItemsFrom(before);
    switch (st.range(0)) {
        case 1:
            after.add(kItems / 2, "a line inserted halfway");
            break;
        case 2:
            after.node(1).setText("the first line, changed");
            after.node(after.itemCount()).setText("the last line, changed");
            break;
        default:
            break;
    }
    for (auto _ : st) carryView(before, after);
    std::int32_t expanded = 0;
    after.forEachExpanded([&expanded](std::int32_t) { ++expanded; });
    st.counters["expanded"] = expanded;
}

}  // namespace

BENCHMARK(BM_CarryView)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fingerprint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureAndSave)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndApply)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(kFolder);
    return 0;
}
