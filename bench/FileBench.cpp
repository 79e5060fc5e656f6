// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of saving: the plain write, the crash-safe save with its backup (as Save and
// Save As make it); emptying the document as New does, and deleting every item one at a time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "TreeGen.h"
#include "core/document/Document.h"
#include "core/files/TreeFile.h"
#include "core/files/TreeFileSave.h"
#include "core/outline/Outline.h"

namespace {

std::string targetPath(const char* kind) {
    return "/tmp/filebench-" + std::to_string(::getpid()) + "-" + kind + ".tre";
}

void removeWithBackup(const std::string& target) {
    std::remove(target.c_str());
    std::remove(backupFileName(target).c_str());
}

void BM_SavePlain(benchmark::State& st) {
    Outline doc;
    loadGeneratedTree(doc, static_cast<std::int32_t>(st.range(0)));
    const std::string target = targetPath("plain");
    for (auto _ : st) linesSaveToFile(doc, target);
    removeWithBackup(target);
}

void BM_SaveWithBackup(benchmark::State& st) {
    Outline doc;
    loadGeneratedTree(doc, static_cast<std::int32_t>(st.range(0)));
    const std::string target = targetPath(st.range(1) == 0 ? "link" : "copy");
    const BackupBy by = st.range(1) == 0 ? BackupBy::Link : BackupBy::Copy;
    saveTreeFile(doc, target, by);  // so that every timed save replaces a file
    for (auto _ : st) saveTreeFile(doc, target, by);
    removeWithBackup(target);
}

// What New does to a loaded document: the outline emptied, the history cleared, the document
// marked saved. The load before each run is not timed.
void BM_NewEmptiesDocument(benchmark::State& st) {
    Document document;
    for (auto _ : st) {
        st.PauseTiming();
        loadGeneratedTree(document.outline(), static_cast<std::int32_t>(st.range(0)));
        st.ResumeTiming();
        document.outline().clear();
        document.clearHistory();
        document.markSaved();
    }
}

// Every item deleted one at a time (inside one update): the last item again and again, or the
// first top-level subtree again and again. The load before each run is not timed.
void deleteEveryItem(benchmark::State& st, bool firstSubtree) {
    Outline doc;
    for (auto _ : st) {
        st.PauseTiming();
        loadGeneratedTree(doc, static_cast<std::int32_t>(st.range(0)));
        st.ResumeTiming();
        doc.beginUpdate();
        if (firstSubtree)
            while (doc.itemCount() > 0) doc.deleteItem(1);
        else
            while (doc.itemCount() > 0) doc.deleteItem(doc.itemCount());
        doc.endUpdate();
    }
}
void BM_DeleteLastItemUntilEmpty(benchmark::State& st) {
    deleteEveryItem(st, false);
}
void BM_DeleteFirstSubtreeUntilEmpty(benchmark::State& st) {
    deleteEveryItem(st, true);
}

}  // namespace

BENCHMARK(BM_SavePlain)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWithBackup)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"items", "copy"})
    ->Unit(benchmark::kMillisecond);
// A few runs only: each needs a load first, which costs far more than what is timed.
BENCHMARK(BM_NewEmptiesDocument)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
// Deleting the last item one at a time takes seconds a run at 1,000,000 items (the cost of a
// deletion grows with the outline), so that one stops at 100,000.
BENCHMARK(BM_DeleteLastItemUntilEmpty)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteFirstSubtreeUntilEmpty)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
