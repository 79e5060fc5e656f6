// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the benchmarks that need a Qt application: offscreen unless a platform is set,
// with the outline's accessible interface installed as the program installs it.
#include "GuiBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <vector>

#include "gui/outline/OutlineAccessible.h"
#include "gui/outline/OutlineView.h"

namespace {
std::vector<std::function<void()>>& endActions() {
    static std::vector<std::function<void()>> actions;
    return actions;
}
}  // namespace

void atBenchmarksEnd(std::function<void()> f) {
    endActions().push_back(std::move(f));
}

void settle(OutlineView& view) {
    view.viewport()->repaint();
    QCoreApplication::sendPostedEvents();
}

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    installOutlineAccessibility();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    while (!endActions().empty()) {
        const std::function<void()> f = std::move(endActions().back());
        endActions().pop_back();
        f();
    }
    return 0;
}
