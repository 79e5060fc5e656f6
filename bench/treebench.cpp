// treebench gen N FILE          writes a generated outline of N items
// treebench load FILE           loads it as Open does and prints the item count
// treebench roundtrip IN OUT    loads IN and saves it to OUT
// treebench [benchmark flags]   runs the in-process benchmarks of the outline operations
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "TreeGen.h"
#include "core/files/TreeFile.h"
#include "core/outline/Outline.h"

namespace {

int Usage() {
    std::fprintf(
        stderr, "usage: treebench gen N FILE | load FILE | roundtrip IN OUT | [benchmark flags]\n");
    return 2;
}

// Position 0 = start, 1 = middle, 2 = end of the outline.
std::int32_t At(const Outline& doc, std::int64_t where) {
    const std::int32_t n = doc.ItemCount();
    return where == 0 ? 1 : where == 1 ? n / 2 : n;
}

// A leaf at or after n (the generated outline has leaves everywhere).
std::int32_t LeafNear(const Outline& doc, std::int32_t n) {
    while (n < doc.ItemCount() && doc.HasChildren(n)) ++n;
    return n;
}

void BM_Add(benchmark::State& st) {
    Outline& doc = GeneratedDocument(static_cast<std::int32_t>(st.range(0)));
    const std::int32_t n = At(doc, st.range(1));
    for (auto _ : st) {
        const std::int32_t added = doc.Add(n, "benchmark item");
        st.PauseTiming();
        doc.Delete(added);
        st.ResumeTiming();
    }
}

void BM_AddChild(benchmark::State& st) {
    Outline& doc = GeneratedDocument(static_cast<std::int32_t>(st.range(0)));
    const std::int32_t n = At(doc, st.range(1));
    for (auto _ : st) {
        const std::int32_t added = doc.AddChild(n, "benchmark child");
        st.PauseTiming();
        doc.Delete(added);
        st.ResumeTiming();
    }
}

void BM_DeleteLeaf(benchmark::State& st) {
    Outline& doc = GeneratedDocument(static_cast<std::int32_t>(st.range(0)));
    const std::int32_t n = LeafNear(doc, At(doc, st.range(1)));
    for (auto _ : st) {
        st.PauseTiming();
        const std::string text(doc.TextOf(n));
        const std::int32_t parent = doc.ParentOf(n);
        st.ResumeTiming();
        doc.Delete(n);
        st.PauseTiming();
        // Put an equal leaf back so the document keeps its size.
        doc.AddChild(parent, text);
        st.ResumeTiming();
    }
}

void BM_MoveTo(benchmark::State& st) {
    Outline& doc = GeneratedDocument(static_cast<std::int32_t>(st.range(0)));
    // Move a leaf from one end to an item elsewhere, and back next time.
    std::int32_t leaf = LeafNear(doc, At(doc, st.range(1)) == 1 ? 2 : At(doc, st.range(1)) - 1);
    for (auto _ : st) {
        const std::int32_t dest = leaf > doc.ItemCount() / 2 ? 1 : doc.ItemCount() - 1;
        doc.Items(leaf).MoveTo(dest);
        st.PauseTiming();
        leaf = dest < leaf ? doc.LastInSubtree(dest) : doc.LastInSubtree(dest - 1);
        while (doc.HasChildren(leaf)) leaf = doc.LastInSubtree(leaf);
        st.ResumeTiming();
    }
}

void BM_Select(benchmark::State& st) {
    Outline& doc = GeneratedDocument(static_cast<std::int32_t>(st.range(0)));
    doc.FullExpand();
    const std::int32_t n = At(doc, st.range(1));
    for (auto _ : st) {
        doc.SetSelectedItem(n);
        doc.SetSelectedItem(1);
    }
    st.SetItemsProcessed(st.iterations() * 2);
    doc.FullCollapse();
}

void BM_Items(benchmark::State& st) {
    Outline& doc = GeneratedDocument(static_cast<std::int32_t>(st.range(0)));
    const std::int32_t n = At(doc, st.range(1));
    for (auto _ : st) {
        OutlineNode node = doc.Items(n);
        benchmark::DoNotOptimize(node.Text());
        benchmark::DoNotOptimize(node.Index());
    }
}

void BM_Lines(benchmark::State& st) {
    Outline& doc = GeneratedDocument(static_cast<std::int32_t>(st.range(0)));
    const std::int32_t n = At(doc, st.range(1));
    for (auto _ : st) benchmark::DoNotOptimize(doc.Lines(n - 1));
}

void BM_FullExpand(benchmark::State& st) {
    Outline& doc = GeneratedDocument(static_cast<std::int32_t>(st.range(0)));
    for (auto _ : st) {
        doc.FullExpand();
        st.PauseTiming();
        doc.FullCollapse();
        st.ResumeTiming();
    }
}

void BM_FullCollapse(benchmark::State& st) {
    Outline& doc = GeneratedDocument(static_cast<std::int32_t>(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        doc.FullExpand();
        st.ResumeTiming();
        doc.FullCollapse();
    }
}

void BM_Load(benchmark::State& st) {
    const auto items = static_cast<std::int32_t>(st.range(0));
    const std::string path = "/tmp/treebench-load-" + std::to_string(items) + ".tre";
    std::ofstream(path, std::ios::binary) << GenerateTree(items);
    Outline doc;
    for (auto _ : st) LinesLoadFromFile(doc, path);
    std::remove(path.c_str());
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {10'000, 100'000, 1'000'000})
        for (std::int64_t where : {0, 1, 2}) b->Args({n, where});
    b->ArgNames({"items", "at"})->Unit(benchmark::kMicrosecond);
}

void SizesOnly(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {10'000, 100'000, 1'000'000}) b->Args({n});
    b->ArgNames({"items"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Add)->Apply(Sizes);
BENCHMARK(BM_AddChild)->Apply(Sizes);
BENCHMARK(BM_DeleteLeaf)->Apply(Sizes);
BENCHMARK(BM_MoveTo)->Apply(Sizes);
BENCHMARK(BM_Select)->Apply(Sizes);
BENCHMARK(BM_Items)->Apply(Sizes);
BENCHMARK(BM_Lines)->Apply(Sizes);
BENCHMARK(BM_FullExpand)->Apply(SizesOnly);
BENCHMARK(BM_FullCollapse)->Apply(SizesOnly);
BENCHMARK(BM_Load)->Apply(SizesOnly);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "gen") == 0) {
        if (argc != 4) return Usage();
        std::ofstream out(argv[3], std::ios::binary);
        out << GenerateTree(static_cast<std::int32_t>(std::atol(argv[2])));
        return out ? 0 : 1;
    }
    if (argc >= 2 &&
        (std::strcmp(argv[1], "load") == 0 || std::strcmp(argv[1], "roundtrip") == 0)) {
        const bool roundtrip = argv[1][0] == 'r';
        if (argc != (roundtrip ? 4 : 3)) return Usage();
        try {
            Outline doc;
            LinesLoadFromFile(doc, argv[2]);
            if (roundtrip) LinesSaveToFile(doc, argv[3]);
            std::printf("%d\n", doc.ItemCount());
            return 0;
        } catch (const std::exception& e) {
            std::printf("%s\n", e.what());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return Usage();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
