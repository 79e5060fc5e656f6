// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/document/ViewState.h"

#include <algorithm>

#include "core/outline/Outline.h"
#include "core/outline/OutlineFilter.h"

// The hash starts from the item count, then mixes in each line's level and text in document order.
// Adding, removing or reordering items, or changing a level or a text, changes the result, barring
// a hash collision.
std::uint64_t outlineFingerprint(const Outline& outline) {
    // Eight bytes at a time: a fingerprint of a million items takes a few milliseconds.
    std::uint64_t h = static_cast<std::uint64_t>(outline.itemCount());
    outline.forEachItem([&h](int level, std::string_view text) { h = mixLine(h, level, text); });
    return h;
}

ViewState captureView(const Outline& outline, std::int32_t topRow, std::int32_t focused,
                      const OutlineFilter* filter) {
    ViewState view;
    view.itemCount = outline.itemCount();
    view.fingerprint = outlineFingerprint(outline);
    // Each index that continues the last run lengthens it; any other index starts a new run. For
    // example, 3, 4, 5 then 9 give the runs {3, 3} and {9, 1}.
    auto add = [&view](std::int32_t n) {
        if (!view.expanded.empty()) {
            ViewState::Run& last = view.expanded.back();
            if (last.first + last.count == n) {
                ++last.count;
                return;
            }
        }
        view.expanded.push_back({n, 1});
    };
    if (filter)
        filter->forEachExpandedBefore(add);
    else
        outline.forEachExpanded(add);
    view.selected = outline.selectedItem();
    view.topItem = outline.itemAtRow(topRow);
    // A focused item outside 1..itemCount is stored as 0, the same as none.
    view.focused = focused > 0 && focused <= outline.itemCount() ? focused : 0;
    return view;
}

std::int32_t applyView(Outline& outline, const ViewState& view) {
    const std::int32_t count = outline.itemCount();
    // Runs are walked alongside the items; whatever lies beyond the outline is left out.
    std::size_t run = 0;
    // The run index only moves forward: each call skips the runs that end at or before n. The sum
    // is taken in 64 bits so that first + count cannot overflow. With runs {3, 3} and {9, 1}, n =
    // 5 falls in the first run; n = 6 skips it and stops at 9 > 6, so item 6 is collapsed.
    outline.setExpansion([&](std::int32_t n) {
        while (run < view.expanded.size() &&
               static_cast<std::int64_t>(view.expanded[run].first) + view.expanded[run].count <= n)
            ++run;
        return run < view.expanded.size() && view.expanded[run].first <= n;
    });
    if (view.selected > 0 && view.selected <= count) outline.setSelectedItem(view.selected);
    // A top item that no longer exists gives row 0, and so does a negative row from rowOf.
    if (view.topItem <= 0 || view.topItem > count) return 0;
    const std::int32_t row = outline.rowOf(view.topItem);
    return row < 0 ? 0 : row;
}

ItemMatch carryView(const Outline& previous, Outline& outline) {
    ItemMatch match(previous, outline);
    const std::int32_t after = outline.itemCount();
    // Read in one pass: looking items up one by one costs a search each.
    std::vector<bool> wasExpanded(static_cast<std::size_t>(previous.itemCount()) + 1, false);
    previous.forEachExpanded(
        [&wasExpanded](std::int32_t n) { wasExpanded[static_cast<std::size_t>(n)] = true; });
    // The runs in present order, walked alongside the items.
    const std::vector<ItemMatch::Run>& runs = match.runs();
    std::size_t run = 0;
    outline.setExpansion([&](std::int32_t n) {
        while (run < runs.size() && runs[run].present + runs[run].count <= n) ++run;
        // An item in no run has no earlier counterpart and starts collapsed. Otherwise its earlier
        // number is found by its offset in the run. For example, run {previous 10, present 4,
        // count 3} maps item 5 to earlier item 11.
        if (run == runs.size() || runs[run].present > n) return false;
        return bool(
            wasExpanded[static_cast<std::size_t>(runs[run].previous + (n - runs[run].present))]);
    });
    const std::int32_t selected = previous.selectedItem();
    std::int32_t target = selected > 0 ? match.presentOf(selected) : 0;
    // With no match, the same item number is kept, clamped to the outline. For example, selected
    // 50 with 20 items gives 20, and no selection gives 1 when there are items.
    if (target == 0 && after > 0) target = std::min(std::max(selected, 1), after);
    if (target != 0) {
        outline.makeVisible(target);
        outline.setSelectedItem(target);
    }
    return match;
}
