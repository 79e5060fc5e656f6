// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/document/ViewState.h"

#include <algorithm>
#include <cstring>

#include "core/outline/Outline.h"
#include "core/outline/OutlineFilter.h"

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;

// Mixes eight bytes at a time: a fingerprint of a million items takes a few milliseconds.
std::uint64_t mix(std::uint64_t h, std::uint64_t w) {
    h = (h ^ w) * kMultiplier;
    return h ^ (h >> 29);
}

}  // namespace

std::uint64_t outlineFingerprint(const Outline& outline) {
    std::uint64_t h = static_cast<std::uint64_t>(outline.itemCount());
    outline.forEachItem([&h](int level, std::string_view text) {
        h = mix(h, (static_cast<std::uint64_t>(level) << 32) | text.size());
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, text.data() + i, 8);
            h = mix(h, w);
        }
        if (i < text.size()) {
            std::uint64_t w = 0;
            std::memcpy(&w, text.data() + i, text.size() - i);
            h = mix(h, w);
        }
    });
    return h;
}

ViewState captureView(const Outline& outline, std::int32_t topRow, std::int32_t focused,
                      const OutlineFilter* filter) {
    ViewState view;
    view.itemCount = outline.itemCount();
    view.fingerprint = outlineFingerprint(outline);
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
    view.focused = focused > 0 && focused <= outline.itemCount() ? focused : 0;
    return view;
}

std::int32_t applyView(Outline& outline, const ViewState& view) {
    const std::int32_t count = outline.itemCount();
    // Runs are walked alongside the items; whatever lies beyond the outline is left out.
    std::size_t run = 0;
    outline.setExpansion([&](std::int32_t n) {
        while (run < view.expanded.size() &&
               static_cast<std::int64_t>(view.expanded[run].first) + view.expanded[run].count <= n)
            ++run;
        return run < view.expanded.size() && view.expanded[run].first <= n;
    });
    if (view.selected > 0 && view.selected <= count) outline.setSelectedItem(view.selected);
    if (view.topItem <= 0 || view.topItem > count) return 0;
    const std::int32_t row = outline.rowOf(view.topItem);
    return row < 0 ? 0 : row;
}

void carryView(const Outline& previous, Outline& outline) {
    const std::int32_t before = previous.itemCount();
    const std::int32_t after = outline.itemCount();
    auto same = [&](std::int32_t a, std::int32_t b) {
        return previous.levelOf(a) == outline.levelOf(b) && previous.textOf(a) == outline.textOf(b);
    };
    std::int32_t head = 0;  // items 1..head are the same in both
    while (head < before && head < after && same(head + 1, head + 1)) ++head;
    std::int32_t tail = 0;  // the last tail items are the same in both
    while (tail < before - head && tail < after - head && same(before - tail, after - tail)) ++tail;
    // The item of previous that new item n is, 0 when none.
    auto previousOf = [&](std::int32_t n) -> std::int32_t {
        if (n <= head) return n;
        if (n > after - tail) return n - after + before;
        return 0;
    };
    outline.setExpansion([&](std::int32_t n) {
        const std::int32_t p = previousOf(n);
        return p != 0 && previous.expandedOf(p);
    });
    const std::int32_t selected = previous.selectedItem();
    std::int32_t target = 0;
    if (selected != 0 && selected <= head)
        target = selected;
    else if (selected > before - tail)
        target = selected - before + after;
    if (target == 0 && after > 0) target = std::min(std::max(selected, 1), after);
    if (target != 0) {
        outline.makeVisible(target);
        outline.setSelectedItem(target);
    }
}
