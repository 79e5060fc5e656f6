// SPDX-License-Identifier: GPL-3.0-or-later
// treebench gen N FILE          writes a generated outline of N items
// treebench load FILE           loads it as Open does and prints the item count
// treebench write IN OUT        loads IN and writes it to OUT with the plain writer
//                               (linesSaveToFile: no backup, no temporary file, no flush)
// treebench roundtrip IN OUT    the same as write (the name older notes use)
// treebench save IN OUT         loads IN and saves it to OUT as Save does (saveTreeFile: the
//                               new contents in a temporary file, flushed, the old OUT kept
//                               as its backup, then renamed into place)
// treebench [benchmark flags]   runs the in-process benchmarks of the outline operations
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "TreeGen.h"
#include "core/files/TreeFile.h"
#include "core/files/TreeFileSave.h"
#include "core/outline/Outline.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: treebench gen N FILE | load FILE | write IN OUT | save IN OUT | "
                 "[benchmark flags]\n");
    return 2;
}

// Position 0 = start, 1 = middle, 2 = end of the outline.
std::int32_t at(const Outline& doc, std::int64_t where) {
    const std::int32_t n = doc.itemCount();
    return where == 0 ? 1 : where == 1 ? n / 2 : n;
}

// A leaf at or after n (the generated outline has leaves everywhere).
std::int32_t leafNear(const Outline& doc, std::int32_t n) {
    while (n < doc.itemCount() && doc.hasChildren(n)) ++n;
    return n;
}

void BM_Add(benchmark::State& st) {
    Outline& doc = generatedDocument(static_cast<std::int32_t>(st.range(0)));
    const std::int32_t n = at(doc, st.range(1));
    for (auto _ : st) {
        const std::int32_t added = doc.add(n, "benchmark item");
        st.PauseTiming();
        doc.deleteItem(added);
        st.ResumeTiming();
    }
}

void BM_AddChild(benchmark::State& st) {
    Outline& doc = generatedDocument(static_cast<std::int32_t>(st.range(0)));
    const std::int32_t n = at(doc, st.range(1));
    for (auto _ : st) {
        const std::int32_t added = doc.addChild(n, "benchmark child");
        st.PauseTiming();
        doc.deleteItem(added);
        st.ResumeTiming();
    }
}

void BM_DeleteLeaf(benchmark::State& st) {
    Outline& doc = generatedDocument(static_cast<std::int32_t>(st.range(0)));
    const std::int32_t n = leafNear(doc, at(doc, st.range(1)));
    for (auto _ : st) {
        st.PauseTiming();
        const std::string text(doc.textOf(n));
        const std::int32_t parent = doc.parentOf(n);
        st.ResumeTiming();
        doc.deleteItem(n);
        st.PauseTiming();
        // Put an equal leaf back so the document keeps its size.
        doc.addChild(parent, text);
        st.ResumeTiming();
    }
}

void BM_MoveTo(benchmark::State& st) {
    Outline& doc = generatedDocument(static_cast<std::int32_t>(st.range(0)));
    // Move a leaf from one end to an item elsewhere, and back next time.
    std::int32_t leaf = leafNear(doc, at(doc, st.range(1)) == 1 ? 2 : at(doc, st.range(1)) - 1);
    for (auto _ : st) {
        const std::int32_t dest = leaf > doc.itemCount() / 2 ? 1 : doc.itemCount() - 1;
        doc.node(leaf).moveTo(dest);
        st.PauseTiming();
        leaf = dest < leaf ? doc.lastInSubtree(dest) : doc.lastInSubtree(dest - 1);
        while (doc.hasChildren(leaf)) leaf = doc.lastInSubtree(leaf);
        st.ResumeTiming();
    }
}

// One selection of item n (from item 1), timed alone: the move back to item 1 is not timed.
void BM_SelectFromFirst(benchmark::State& st) {
    Outline& doc = generatedDocument(static_cast<std::int32_t>(st.range(0)));
    doc.fullExpand();
    const std::int32_t n = at(doc, st.range(1));
    for (auto _ : st) {
        doc.setSelectedItem(1);
        const auto start = std::chrono::steady_clock::now();
        doc.setSelectedItem(n);
        st.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    doc.fullCollapse();
}

void BM_Items(benchmark::State& st) {
    Outline& doc = generatedDocument(static_cast<std::int32_t>(st.range(0)));
    const std::int32_t n = at(doc, st.range(1));
    for (auto _ : st) {
        OutlineNode node = doc.node(n);
        benchmark::DoNotOptimize(node.text());
        benchmark::DoNotOptimize(node.index());
    }
}

void BM_Lines(benchmark::State& st) {
    Outline& doc = generatedDocument(static_cast<std::int32_t>(st.range(0)));
    const std::int32_t n = at(doc, st.range(1));
    for (auto _ : st) benchmark::DoNotOptimize(doc.treeLine(n - 1));
}

void BM_FullExpand(benchmark::State& st) {
    Outline& doc = generatedDocument(static_cast<std::int32_t>(st.range(0)));
    for (auto _ : st) {
        doc.fullExpand();
        st.PauseTiming();
        doc.fullCollapse();
        st.ResumeTiming();
    }
}

void BM_FullCollapse(benchmark::State& st) {
    Outline& doc = generatedDocument(static_cast<std::int32_t>(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        doc.fullExpand();
        st.ResumeTiming();
        doc.fullCollapse();
    }
}

std::string generatedFile(std::int32_t items) {
    const std::string path =
        "/tmp/treebench-load-" + std::to_string(::getpid()) + "-" + std::to_string(items) + ".tre";
    std::ofstream(path, std::ios::binary) << generateTree(items);
    return path;
}

// A load into a new outline, as at the first open of a file: every page the outline uses is
// taken from the system anew. Making and destroying the outline are not timed.
void BM_LoadIntoNewOutline(benchmark::State& st) {
    const std::string path = generatedFile(static_cast<std::int32_t>(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        auto doc = std::make_unique<Outline>();
        st.ResumeTiming();
        loadTreeFile(*doc, path);
        st.PauseTiming();
        doc.reset();
        st.ResumeTiming();
    }
    std::remove(path.c_str());
}

// A load into an outline that already holds the same file (loaded once before the timing), as
// when a file is opened again: the clear before the load leaves the outline's memory to reuse.
void BM_ReloadIntoSameOutline(benchmark::State& st) {
    const std::string path = generatedFile(static_cast<std::int32_t>(st.range(0)));
    Outline doc;
    loadTreeFile(doc, path);
    for (auto _ : st) loadTreeFile(doc, path);
    std::remove(path.c_str());
}

void sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {10'000, 100'000, 1'000'000})
        for (std::int64_t where : {0, 1, 2}) b->Args({n, where});
    b->ArgNames({"items", "at"})->Unit(benchmark::kMicrosecond);
}

void sizesOnly(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {10'000, 100'000, 1'000'000}) b->Args({n});
    b->ArgNames({"items"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Add)->Apply(sizes);
BENCHMARK(BM_AddChild)->Apply(sizes);
BENCHMARK(BM_DeleteLeaf)->Apply(sizes);
BENCHMARK(BM_MoveTo)->Apply(sizes);
BENCHMARK(BM_SelectFromFirst)->Apply(sizes)->UseManualTime();
BENCHMARK(BM_Items)->Apply(sizes);
BENCHMARK(BM_Lines)->Apply(sizes);
BENCHMARK(BM_FullExpand)->Apply(sizesOnly);
BENCHMARK(BM_FullCollapse)->Apply(sizesOnly);
BENCHMARK(BM_LoadIntoNewOutline)->Apply(sizesOnly);
BENCHMARK(BM_ReloadIntoSameOutline)->Apply(sizesOnly);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "gen") == 0) {
        if (argc != 4) return usage();
        std::ofstream out(argv[3], std::ios::binary);
        out << generateTree(static_cast<std::int32_t>(std::atol(argv[2])));
        return out ? 0 : 1;
    }
    const auto command = [&](const char* name) { return std::strcmp(argv[1], name) == 0; };
    if (argc >= 2 &&
        (command("load") || command("write") || command("roundtrip") || command("save"))) {
        const bool load = command("load");
        if (argc != (load ? 3 : 4)) return usage();
        try {
            Outline doc;
            loadTreeFile(doc, argv[2]);
            if (command("save")) {
                if (!saveTreeFile(doc, argv[3], BackupBy::Link)) {
                    std::printf("no backup could be made\n");
                    return 1;
                }
            } else if (!load) {
                linesSaveToFile(doc, argv[3]);
            }
            std::printf("%d\n", doc.itemCount());
            return 0;
        } catch (const std::exception& e) {
            std::printf("%s\n", e.what());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return usage();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
