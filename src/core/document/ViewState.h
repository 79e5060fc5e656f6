// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file looked like when it was last shown, so that opening it again shows it the same
// way: which items were expanded, the selected item, the item in the first row and the branch
// the view was focused on. Expanded
// items are kept as runs of consecutive indices, so a fully expanded outline of a million
// items costs a few bytes per run, not per item.
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/ItemMatch.h"

class Outline;
class OutlineFilter;

struct ViewState {
    struct Run {
        std::int32_t first = 0;  // item index, from 1
        std::int32_t count = 0;
        bool operator==(const Run&) const = default;
    };
    std::int32_t itemCount = 0;
    std::uint64_t fingerprint = 0;  // of the items' levels and texts
    std::vector<Run> expanded;      // ascending, apart, none empty
    std::int32_t selected = 0;      // 0: none
    std::int32_t topItem = 0;       // the item in the first row, 0: none
    std::int32_t focused = 0;       // the branch the view was focused on, 0: none
    bool operator==(const ViewState&) const = default;
};

// A fingerprint of the outline's items (levels and texts, in order).
std::uint64_t outlineFingerprint(const Outline& outline);

// The outline's view, topRow being the first row shown (counted in all the outline's rows)
// and focused the item the view is focused on (0: none). While filter is active the
// expansion from before it is kept, not the filtered one.
ViewState captureView(const Outline& outline, std::int32_t topRow, std::int32_t focused = 0,
                      const OutlineFilter* filter = nullptr);

// Restores a view and returns the first row to show. For the outline it was captured from
// (same item count and fingerprint) everything comes back; for a changed one, what still
// fits: expansions and the selection on items that still exist (an item without children
// stays collapsed), the first row on the same item number when it shows. Never fails.
std::int32_t applyView(Outline& outline, const ViewState& view);

// After the outline's items were replaced by another version of the same file (a reload),
// carries the view of previous (the items before) over to outline: the items that still match
// (ItemMatch: same level and text, where a diff of the lines puts them) keep their expansion
// and the selection; the others start collapsed. Returns the match, for the caller to carry
// more of its view (the focused branch). Linear in the items.
ItemMatch carryView(const Outline& previous, Outline& outline);
