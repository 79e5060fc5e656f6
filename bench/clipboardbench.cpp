// SPDX-License-Identifier: GPL-3.0-or-later
// The subtree clipboard on a 1,000,000-item document: copying an item with 100,000
// descendants (text and OPML onto the offscreen clipboard) and pasting it back as new items,
// each through the commands the menu runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <memory>

#include "GuiBenchMain.h"
#include "TreeGen.h"
#include "core/document/Document.h"
#include "gui/outline/ClipboardCommands.h"
#include "gui/outline/OutlineView.h"

namespace {

constexpr std::int32_t kItems = 1'000'000;
constexpr std::int32_t kBigSubtree = 100'000;

struct Setup {
    Document document;
    OutlineView view;
    ClipboardCommands commands{document, view};
    Setup() {
        view.setDocument(&document);
        Outline& doc = document.outline();
        doc.appendLoaded(1, "an item with 100,000 descendants");
        appendGeneratedTree(doc, kBigSubtree, 1, 1);
        appendGeneratedTree(doc, kItems - 1 - kBigSubtree, 2, 0);
        doc.endLoad();
        document.markSaved();
        if (doc.itemCount() != kItems || doc.lastInSubtree(1) != kBigSubtree + 1) std::abort();
    }
};

Setup& shared() {
    static std::unique_ptr<Setup> setup;
    if (!setup) {
        setup = std::make_unique<Setup>();
        atBenchmarksEnd([] { setup.reset(); });
    }
    return *setup;
}

void BM_CopySubtree(benchmark::State& st) {
    Setup& s = shared();
    s.document.outline().setSelectedItem(1);
    for (auto _ : st) s.commands.copySubtree();
    st.counters["items"] = kBigSubtree + 1;
}
BENCHMARK(BM_CopySubtree)->Unit(benchmark::kMillisecond);

// Pasting the copied subtree as OPML (what the clipboard offers first), then as text alone;
// each paste is undone outside the timing.
void pasteBack(benchmark::State& st, bool textOnly) {
    Setup& s = shared();
    Outline& doc = s.document.outline();
    doc.setSelectedItem(1);
    s.commands.copySubtree();
    if (textOnly) {
        auto* data = new QMimeData;
        data->setText(QApplication::clipboard()->text());
        QApplication::clipboard()->setMimeData(data);
    }
    for (auto _ : st) {
        doc.setSelectedItem(1);
        s.commands.pasteLines();
        st.PauseTiming();
        if (doc.itemCount() != kItems + kBigSubtree + 1) std::abort();
        s.document.undo();
        st.ResumeTiming();
    }
}
void BM_PasteSubtreeOpml(benchmark::State& st) {
    pasteBack(st, false);
}
void BM_PasteSubtreeText(benchmark::State& st) {
    pasteBack(st, true);
}
BENCHMARK(BM_PasteSubtreeOpml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteSubtreeText)->Unit(benchmark::kMillisecond);

}  // namespace
