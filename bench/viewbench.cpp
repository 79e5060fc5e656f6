// SPDX-License-Identifier: GPL-3.0-or-later
// viewbench [benchmark flags]: the outline view driven offscreen over a 1,000,000-item outline,
// fully expanded. The first item holds 100,000 descendants; the rest is a generated outline.
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "GuiBenchMain.h"
#include "TreeGen.h"
#include "core/outline/OutlineFilter.h"
#include "gui/outline/FindBar.h"
#include "gui/outline/OutlineAccessible.h"
#include "gui/outline/OutlineView.h"

namespace {

constexpr std::int32_t kItems = 1'000'000;
constexpr std::int32_t kBigSubtree = 100'000;

OutlineView& view() {
    static std::unique_ptr<OutlineView> view;
    if (!view) {
        view = std::make_unique<OutlineView>();
        atBenchmarksEnd([] { view.reset(); });
        QFont f(QStringLiteral("System"));
        f.setPixelSize(11);
        f.setBold(true);
        view->setFont(f);
        view->resize(593, 369);  // as on the main window
        Outline& doc = view->outline();
        doc.clear();
        doc.appendLoaded(1, "an item with 100,000 descendants");
        appendGeneratedTree(doc, kBigSubtree, 1, 1);
        appendGeneratedTree(doc, kItems - 1 - kBigSubtree, 2, 0);
        doc.endLoad();
        doc.fullExpand();
        view->show();
        QApplication::processEvents();
        if (doc.itemCount() != kItems || doc.rowCount() != kItems ||
            doc.lastInSubtree(1) != kBigSubtree + 1)
            std::abort();
    }
    return *view;
}

// Repaints one screenful at the start, middle or end of the outline.
void BM_PaintScreenful(benchmark::State& st) {
    OutlineView& v = view();
    const std::int32_t rows = v.outline().rowCount();
    const std::int32_t at[] = {0, rows / 2, rows - 1};
    v.outline().setSelectedItem(v.outline().itemAtRow(at[st.range(0)]));
    settle(v);
    for (auto _ : st) v.viewport()->repaint();
}
BENCHMARK(BM_PaintScreenful)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A key that moves the selection (Down, then Up, alternately) and the repaint that follows.
void BM_KeyMovesSelection(benchmark::State& st) {
    OutlineView& v = view();
    v.outline().setSelectedItem(v.outline().itemAtRow(v.outline().rowCount() / 2 + 7));
    settle(v);
    bool down = true;
    for (auto _ : st) {
        QKeyEvent e(QEvent::KeyPress, down ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(&v, &e);
        settle(v);
        down = !down;
    }
}
BENCHMARK(BM_KeyMovesSelection)->Unit(benchmark::kMillisecond);

// Page Down through the middle of the outline (scrolls a screenful each time).
void BM_PageDown(benchmark::State& st) {
    OutlineView& v = view();
    v.outline().setSelectedItem(v.outline().itemAtRow(v.outline().rowCount() / 3));
    settle(v);
    for (auto _ : st) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(&v, &e);
        settle(v);
    }
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond);

// Scrolling to a random row and painting it.
void BM_ScrollToAnyRow(benchmark::State& st) {
    OutlineView& v = view();
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> row(0, v.outline().rowCount() - 1);
    for (auto _ : st) {
        v.verticalScrollBar()->setValue(row(rng));
        settle(v);
    }
}
BENCHMARK(BM_ScrollToAnyRow)->Unit(benchmark::kMillisecond);

// Collapsing, then fully expanding again, the item with 100,000 descendants, with the repaint.
void BM_CollapseBigItem(benchmark::State& st) {
    OutlineView& v = view();
    v.outline().setSelectedItem(1);
    settle(v);
    for (auto _ : st) {
        v.outline().node(1).collapse();
        settle(v);
        st.PauseTiming();
        v.outline().node(1).fullExpand();
        settle(v);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_CollapseBigItem)->Unit(benchmark::kMillisecond);

void BM_ExpandBigItem(benchmark::State& st) {
    OutlineView& v = view();
    v.outline().setSelectedItem(1);
    settle(v);
    for (auto _ : st) {
        st.PauseTiming();
        v.outline().node(1).collapse();
        settle(v);
        st.ResumeTiming();
        v.outline().node(1).fullExpand();
        settle(v);
    }
}
BENCHMARK(BM_ExpandBigItem)->Unit(benchmark::kMillisecond);

// Focusing on a branch and back on the whole outline, with the repaint: the item with 100,000
// descendants (0), an item halfway down the outline (1).
std::int32_t focusTarget(OutlineView& v, std::int64_t which) {
    return which == 0 ? 1 : v.outline().itemAtRow(v.outline().rowCount() / 2);
}

void BM_FocusBranch(benchmark::State& st) {
    OutlineView& v = view();
    const std::int32_t n = focusTarget(v, st.range(0));
    v.outline().setSelectedItem(n);
    settle(v);
    for (auto _ : st) {
        v.focusOn(n);
        settle(v);
        st.PauseTiming();
        v.focusOn(0);
        settle(v);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_FocusBranch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UnfocusBranch(benchmark::State& st) {
    OutlineView& v = view();
    const std::int32_t n = focusTarget(v, st.range(0));
    v.outline().setSelectedItem(n);
    settle(v);
    for (auto _ : st) {
        st.PauseTiming();
        v.focusOn(n);
        settle(v);
        st.ResumeTiming();
        v.focusOn(0);
        settle(v);
    }
}
BENCHMARK(BM_UnfocusBranch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a screen reader asks of the outline: the row count, and a random row with its text and
// state (a fresh row each time, as after a change).
// The outline's own interface, as the program installs it (not Qt's generic widget one).
OutlineAccessible* outlineInterface(benchmark::State& st) {
    auto* tree = dynamic_cast<OutlineAccessible*>(QAccessible::queryAccessibleInterface(&view()));
    if (!tree) st.SkipWithError("the outline's accessible interface is not installed");
    return tree;
}

void BM_AccessibleRowCount(benchmark::State& st) {
    OutlineAccessible* tree = outlineInterface(st);
    if (!tree) return;
    for (auto _ : st) benchmark::DoNotOptimize(tree->childCount());
}
BENCHMARK(BM_AccessibleRowCount)->Unit(benchmark::kMicrosecond);

void BM_AccessibleRandomRow(benchmark::State& st) {
    OutlineView& v = view();
    OutlineAccessible* tree = outlineInterface(st);
    if (!tree) return;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> row(0, v.outline().rowCount() - 1);
    for (auto _ : st) {
        QAccessibleInterface* r = tree->child(row(rng));
        benchmark::DoNotOptimize(r->text(QAccessible::Name));
        benchmark::DoNotOptimize(r->state());
        st.PauseTiming();
        tree->resetRows();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_AccessibleRandomRow)->Unit(benchmark::kMicrosecond);

// The find bar over the whole document: Find next for a text no item holds (every text
// folded and searched, round to the start again), with the repaint.
FindBar& findBar() {
    static std::unique_ptr<FindBar> bar;
    if (!bar) {
        bar = std::make_unique<FindBar>(view());
        atBenchmarksEnd([] { bar.reset(); });
        bar->open();
    }
    return *bar;
}

void BM_FindBarNoMatch(benchmark::State& st) {
    OutlineView& v = view();
    FindBar& bar = findBar();
    bar.textBox()->setText(QStringLiteral("no such words"));
    v.outline().setSelectedItem(1);
    for (auto _ : st) {
        bar.findNext();
        settle(v);
    }
    if (bar.note() != QStringLiteral("Not found")) std::abort();
}
BENCHMARK(BM_FindBarNoMatch)->Unit(benchmark::kMillisecond);

// The last item found from the first with everything collapsed: the search, expanding its
// ancestors, selecting and scrolling it into sight, the repaint.
void BM_FindBarCollapsedLastItem(benchmark::State& st) {
    OutlineView& v = view();
    FindBar& bar = findBar();
    Outline& doc = v.outline();
    const std::int32_t last = doc.itemCount();
    doc.node(last).setText("the one item sought");
    bar.textBox()->setText(QStringLiteral("ONE ITEM SOUGHT"));
    for (auto _ : st) {
        st.PauseTiming();
        doc.fullCollapse();
        doc.setSelectedItem(1);
        settle(v);
        st.ResumeTiming();
        bar.findNext();
        settle(v);
    }
    if (doc.selectedItem() != last) std::abort();
    doc.fullExpand();
}
BENCHMARK(BM_FindBarCollapsedLastItem)->Unit(benchmark::kMillisecond);

// A keystroke in the find bar: the character goes in and the search is only scheduled.
void BM_FindBarKeystroke(benchmark::State& st) {
    FindBar& bar = findBar();
    bar.textBox()->clear();
    bar.textBox()->setFocus();
    for (auto _ : st) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
        QApplication::sendEvent(bar.textBox(), &press);
        st.PauseTiming();
        if (bar.textBox()->text().size() > 200) bar.textBox()->clear();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_FindBarKeystroke)->Unit(benchmark::kMicrosecond);

// Filter as you type over the fully expanded outline: a keystroke in the find bar with the
// Filter switch on, the refilter the event loop runs after it, and the repaint. Arg 0: the
// new text does not extend the one applied (every text is tested); arg 1: it does (only the
// earlier matches are tested).
void typeKey(FindBar& bar, char c) {
    const QString text(QLatin1Char{c});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, text);
    QApplication::sendEvent(bar.textBox(), &press);
}

void BM_FilterKeystroke(benchmark::State& st) {
    OutlineView& v = view();
    FindBar& bar = findBar();
    OutlineFilter& filter = v.document()->filter();
    bar.setFiltering(true);
    bar.textBox()->setFocus();
    const bool narrowing = st.range(0) == 1;
    // Typed alternately; before its last letter, the other text (arg 0) or the same text
    // without its last letter (arg 1) is applied.
    const std::string texts[] = {narrowing ? "bor" : "bo", narrowing ? "kal" : "ka"};
    int turn = 0;
    for (auto _ : st) {
        st.PauseTiming();
        const std::string& text = texts[turn++ % 2];
        const std::string before = text.substr(0, text.size() - 1);
        if (narrowing) filter.apply(before);
        bar.textBox()->setText(QString::fromStdString(before));
        settle(v);
        st.ResumeTiming();
        typeKey(bar, text.back());
        bar.searchPending();
        settle(v);
    }
    if (filter.text() != texts[(turn - 1) % 2] || v.outline().rowCount() >= kItems) std::abort();
    bar.setFiltering(false);
    if (v.outline().rowCount() != kItems) std::abort();
}
BENCHMARK(BM_FilterKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Emptying the filter's text: every item gets its expansion back (here: all expanded).
void BM_FilterCleared(benchmark::State& st) {
    OutlineView& v = view();
    FindBar& bar = findBar();
    OutlineFilter& filter = v.document()->filter();
    bar.setFiltering(true);
    bar.textBox()->setFocus();
    for (auto _ : st) {
        st.PauseTiming();
        bar.textBox()->setText(QStringLiteral("bo"));
        filter.apply("bo");
        settle(v);
        bar.textBox()->selectAll();
        st.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(bar.textBox(), &press);
        bar.searchPending();
        settle(v);
    }
    if (filter.active() || v.outline().rowCount() != kItems) std::abort();
    bar.setFiltering(false);
}
BENCHMARK(BM_FilterCleared)->Unit(benchmark::kMillisecond);

}  // namespace
