// Benchmarks of saving: the plain write, the crash-safe save with its backup (as Save and
// Save As make it), and emptying the outline
// as New does: deleting the last item again and again, or the first subtree again and again.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "TreeGen.h"
#include "core/files/Backup.h"
#include "core/files/TreeFile.h"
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

void BM_EmptyByDeleting(benchmark::State& st) {
    Outline doc;
    for (auto _ : st) {
        st.PauseTiming();
        loadGeneratedTree(doc, static_cast<std::int32_t>(st.range(0)));
        st.ResumeTiming();
        doc.beginUpdate();
        if (st.range(1) == 0)
            while (doc.itemCount() > 0) doc.deleteItem(doc.itemCount());
        else
            while (doc.itemCount() > 0) doc.deleteItem(1);
        doc.endUpdate();
    }
}

}  // namespace

BENCHMARK(BM_SavePlain)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWithBackup)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"items", "copy"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyByDeleting)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"items", "first"})
    ->Unit(benchmark::kMillisecond);
