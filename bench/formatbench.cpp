// SPDX-License-Identifier: GPL-3.0-or-later
// Export and import of the interchange formats against the tree file's own save and load, on
// the generated outline (1,000,000 items by default; --items=N to change).
//   formatbench [--items=N] [benchmark flags]
#include <benchmark/benchmark.h>
#include <md4c.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "TreeGen.h"
#include "core/files/TreeFile.h"
#include "core/formats/Convert.h"
#include "core/formats/OutlineFormats.h"
#include "core/formats/OutlineTransfer.h"
#include "core/outline/Outline.h"

namespace {

// main may replace this from --items= before building the document; std::atoi gives 0 for a value
// that is not a number.
std::int32_t gItems = 1000000;

// The process id keeps concurrent runs apart. A given extension always yields the same path, so
// each export overwrites the file that the load and import benchmarks read.
std::string target(const char* ext) {
    return "/tmp/formatbench-" + std::to_string(::getpid()) + "." + ext;
}

// The Writer gets a sink that fwrites each block it produces, plus any extra constructor
// arguments. Every item then goes to add in document order, and finish ends the output before the
// file is closed. Opening and closing the file are inside the timed work.
template <class Writer, class... Extra>
void exportTo(const Outline& doc, const std::string& path, Extra... extra) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    Writer w([f](std::string_view b) { std::fwrite(b.data(), 1, b.size(), f); }, extra...);
    doc.forEachItem([&](int level, std::string_view text) { w.add(level, text); });
    w.finish();
    std::fclose(f);
}

// Run once in main before any benchmark, so the load and import benchmarks find their input even
// when a filter selects only them.
void exportAll(const Outline& doc) {
    linesSaveToFile(doc, target("tre"));
    // "bench" goes to OpmlWriter's constructor after the sink.
    exportTo<OpmlWriter>(doc, target("opml"), std::string_view("bench"));
    exportTo<MarkdownWriter>(doc, target("md"));
    exportTo<IndentedTextWriter>(doc, target("txt"));
}

// The export benchmarks share one generated document; it is built in main, so no benchmark times
// its construction.
void BM_TreeSave(benchmark::State& st) {
    const Outline& doc = generatedDocument(gItems);
    for (auto _ : st) linesSaveToFile(doc, target("tre"));
}
void BM_ExportOpml(benchmark::State& st) {
    const Outline& doc = generatedDocument(gItems);
    for (auto _ : st) exportTo<OpmlWriter>(doc, target("opml"), std::string_view("bench"));
}
void BM_ExportMarkdown(benchmark::State& st) {
    const Outline& doc = generatedDocument(gItems);
    for (auto _ : st) exportTo<MarkdownWriter>(doc, target("md"));
}
void BM_ExportText(benchmark::State& st) {
    const Outline& doc = generatedDocument(gItems);
    for (auto _ : st) exportTo<IndentedTextWriter>(doc, target("txt"));
}

void BM_TreeLoad(benchmark::State& st) {
    Outline doc;
    // The same outline is loaded again on every iteration from the file linesSaveToFile wrote.
    for (auto _ : st) loadTreeFile(doc, target("tre"));
}
// Import as the GUI makes it: the file read in place (mapped) and parsed into a scratch outline.
void BM_Import(benchmark::State& st, OutlineFormat format, const char* ext) {
    // One scratch outline is reused by every iteration; endLoad follows each import as it follows
    // a load.
    Outline doc;
    for (auto _ : st) {
        importInto(doc,
                   [&](const ItemSink& add) { return readOutlineFile(target(ext), format, add); });
        doc.endLoad();
    }
}

// md4c's parse alone over the whole Markdown file, every callback doing nothing: what the
// Markdown import cannot go below.
void BM_MarkdownParserAlone(benchmark::State& st) {
    // The whole file is read into memory before the timed loop, so only the parse is measured.
    std::ifstream f(target("md"), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    const std::string md = s.str();
    // Each callback returns 0; md4c aborts the parse when a callback returns nonzero.
    auto block = [](MD_BLOCKTYPE, void*, void*) { return 0; };
    auto span = [](MD_SPANTYPE, void*, void*) { return 0; };
    auto text = [](MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void*) { return 0; };
    const MD_PARSER parser = {
        0, MD_DIALECT_COMMONMARK, block, block, span, span, text, nullptr, nullptr};
    for (auto _ : st)
        benchmark::DoNotOptimize(
            md_parse(md.data(), static_cast<MD_SIZE>(md.size()), &parser, nullptr));
}

}  // namespace

BENCHMARK(BM_TreeSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportOpml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportMarkdown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeLoad)->Unit(benchmark::kMillisecond);
// BENCHMARK_CAPTURE registers one BM_Import per format under its own name, with the format and the
// file extension it reads.
BENCHMARK_CAPTURE(BM_Import, opml, OutlineFormat::Opml, "opml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, markdown, OutlineFormat::Markdown, "md")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, text, OutlineFormat::Text, "txt")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkdownParserAlone)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--items=", 8) == 0) gItems = std::atoi(argv[i] + 8);
    // The document is generated and all four files written before benchmark::Initialize, so none
    // of that is timed.
    exportAll(generatedDocument(gItems));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Only the files are removed; the shared generated document lives until exit.
    for (const char* ext : {"tre", "opml", "md", "txt"}) std::remove(target(ext).c_str());
    return 0;
}
