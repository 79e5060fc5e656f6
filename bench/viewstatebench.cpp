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

}  // namespace

BENCHMARK(BM_Fingerprint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureAndSave)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndApply)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(kFolder);
    return 0;
}
