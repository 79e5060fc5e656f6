// SPDX-License-Identifier: GPL-3.0-or-later
// severalbench [benchmark flags]: commands on many selected items of a 1,000,000-item outline,
// fully expanded, in the outline view offscreen: the keyboard moves, a drop and a delete of
// 1,000 to 10,000 items spread over the whole outline, each one undo step, and their undo;
// and selecting a range of rows with Shift+End.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <memory>
#include <vector>

#include "GuiBenchMain.h"
#include "TreeGen.h"
#include "core/document/Document.h"
#include "core/outline/SeveralItems.h"
#include "gui/outline/OutlineView.h"
#include "gui/outline/StructureCommands.h"
#include "gui/outline/UndoCommands.h"

namespace {

constexpr std::int32_t kItems = 1'000'000;

struct Bench {
    Document document;
    OutlineView view;
    StructureCommands structure{document, view};
    UndoCommands undo{document, view};
};

Bench& bench() {
    static std::unique_ptr<Bench> b;
    if (!b) {
        b = std::make_unique<Bench>();
        atBenchmarksEnd([] { b.reset(); });
        b->view.setDocument(&b->document);
        b->view.resize(593, 369);  // as on the main window
        loadGeneratedTree(b->document.outline(), kItems);
        b->document.outline().fullExpand();
        b->document.clearHistory();
        b->document.markSaved();
        b->view.show();
        QApplication::processEvents();
    }
    return *b;
}

// count leaves spread evenly over the outline, each with a sibling before and after it (so
// every one can move up and down) and none inside another's subtree.
std::vector<std::int32_t> spreadLeaves(std::int32_t count) {
    const Outline& o = bench().document.outline();
    std::vector<std::int32_t> items;
    const std::int32_t step = o.itemCount() / count;
    for (std::int32_t k = 0; k < count; ++k) {
        std::int32_t n = 1 + k * step;
        while (n < o.itemCount() &&
               (o.hasChildren(n) || o.prevSibling(n) == 0 || o.nextSibling(n) == 0))
            ++n;
        if (!items.empty() && n <= items.back()) continue;
        items.push_back(n);
    }
    if (static_cast<std::int32_t>(items.size()) < count * 9 / 10) std::abort();
    return items;
}

void selectSpread(const std::vector<std::int32_t>& items) {
    bench().document.selection().select(items, items.front());
}

// Times one multi-item command (with its repaint), or its undo; the other runs untimed.
template <class Command>
void timeCommand(benchmark::State& st, Command&& command, bool timeUndo) {
    Bench& b = bench();
    const std::vector<std::int32_t> items = spreadLeaves(static_cast<std::int32_t>(st.range(0)));
    const std::int32_t before = b.document.outline().itemCount();
    for (auto _ : st) {
        st.PauseTiming();
        selectSpread(items);
        settle(b.view);
        if (!timeUndo) st.ResumeTiming();
        command(b);
        settle(b.view);
        if (timeUndo) {
            st.ResumeTiming();
        } else {
            st.PauseTiming();
        }
        if (!b.document.canUndo()) st.SkipWithError("nothing recorded");
        b.undo.undo();
        settle(b.view);
        if (timeUndo) st.PauseTiming();
        if (b.document.canUndo() || b.document.outline().itemCount() != before)
            st.SkipWithError("not one undo step");
        b.document.clearHistory();
        st.ResumeTiming();
    }
    st.counters["items"] = static_cast<double>(items.size());
}

void moveDown(Bench& b) {
    b.structure.moveDown();
}
void moveUp(Bench& b) {
    b.structure.moveUp();
}
// What a drop of the selected items onto another item runs once the drag is done: every
// selected item becomes a last child of a top-level item halfway down, one step as the drop.
void dropOnto(Bench& b) {
    Outline& o = b.document.outline();
    std::int32_t target = o.itemCount() / 2;
    while (o.levelOf(target) != 1) ++target;
    std::vector<std::int32_t> tracked = b.document.selection().items();
    Document::Step step(b.document, "Move");
    dropSeveral(o, b.document.selection().topmost(), target, SeveralPlace::LastChild, tracked);
}
// What Delete runs once its question is answered (or with confirmations off).
void deleteSelected(Bench& b) {
    Document::Step step(b.document, "Delete");
    deleteSeveral(b.document.outline(), b.document.selection().topmost());
}

void BM_MoveDownSeveral(benchmark::State& st) {
    timeCommand(st, moveDown, false);
}
void BM_MoveUpSeveral(benchmark::State& st) {
    timeCommand(st, moveUp, false);
}
void BM_UndoMoveDownSeveral(benchmark::State& st) {
    timeCommand(st, moveDown, true);
}
void BM_DropSeveral(benchmark::State& st) {
    timeCommand(st, dropOnto, false);
}
void BM_DeleteSeveral(benchmark::State& st) {
    timeCommand(st, deleteSelected, false);
}
void BM_UndoDeleteSeveral(benchmark::State& st) {
    timeCommand(st, deleteSelected, true);
}
BENCHMARK(BM_MoveDownSeveral)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveUpSeveral)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoMoveDownSeveral)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropSeveral)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteSeveral)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoDeleteSeveral)->Arg(10000)->Unit(benchmark::kMillisecond);

// Shift+End from a row range(0) rows above the last: selects that many rows.
void BM_ShiftEndSelects(benchmark::State& st) {
    Bench& b = bench();
    Outline& o = b.document.outline();
    const std::int32_t from = o.itemAtRow(o.rowCount() - static_cast<std::int32_t>(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        b.document.selection().clear();
        o.setSelectedItem(from);
        settle(b.view);
        st.ResumeTiming();
        QKeyEvent e(QEvent::KeyPress, Qt::Key_End, Qt::ShiftModifier);
        QApplication::sendEvent(&b.view, &e);
        settle(b.view);
    }
    if (b.document.selection().items().size() != static_cast<std::size_t>(st.range(0)))
        st.SkipWithError("wrong selection");
}
BENCHMARK(BM_ShiftEndSelects)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(kItems)
    ->Unit(benchmark::kMillisecond);

}  // namespace
