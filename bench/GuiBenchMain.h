// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the shared main of the Qt benchmarks offers them.
#include <functional>

class OutlineView;

// Runs f after the last benchmark, while the application object still exists (the latest
// registered first). Widgets a benchmark keeps across its runs are deleted this way: static
// destruction would come after the application object and crash.
void atBenchmarksEnd(std::function<void()> f);

// Paints the view's rows at once and delivers the events posted meanwhile: what a command
// costs until the user sees its result.
void settle(OutlineView& view);
