// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/outline/ItemSelection.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

ItemSelection::ItemSelection(Outline& outline) : outline_(outline) {
    // The destructor unregisters through this reference, so the outline must outlive the
    // selection.
    outline_.addListener(this);
}

ItemSelection::~ItemSelection() {
    outline_.removeListener(this);
}

bool ItemSelection::isSelected(std::int32_t n) const {
    // With no marks only the outline's selected item counts; marks are sorted, hence the binary
    // search.
    if (marked_.empty()) return n > 0 && n == outline_.selectedItem();
    return std::binary_search(marked_.begin(), marked_.end(), n);
}

std::vector<std::int32_t> ItemSelection::items() const {
    if (!marked_.empty()) return marked_;
    const std::int32_t sel = outline_.selectedItem();
    return sel > 0 ? std::vector<std::int32_t>{sel} : std::vector<std::int32_t>{};
}

std::vector<std::int32_t> ItemSelection::topmost() const {
    std::vector<std::int32_t> top;
    // A subtree is the range n..lastInSubtree(n), so in document order any item up to coveredTo
    // has a selected ancestor. Marks 3, 4, 7 with 3's subtree ending at 5 give 3 and 7.
    std::int32_t coveredTo = 0;  // the last item of the latest topmost item's subtree
    for (const std::int32_t n : items()) {
        if (n <= coveredTo) continue;
        top.push_back(n);
        coveredTo = outline_.lastInSubtree(n);
    }
    return top;
}

void ItemSelection::clear() {
    marked_.clear();
    anchor_ = 0;
}

void ItemSelection::extendTo(std::int32_t n) {
    const std::int32_t sel = outline_.selectedItem();
    // Both n and the current item must exist, and n must have a row (not be hidden).
    if (n <= 0 || sel <= 0 || outline_.rowOf(n) < 0) return;
    // A missing or hidden anchor restarts the range from the current row.
    if (anchor_ <= 0 || outline_.rowOf(anchor_) < 0) anchor_ = sel;
    const std::int32_t from = std::min(anchor_, n), to = std::max(anchor_, n);
    std::vector<std::int32_t> rows;
    outline_.forEachRowIn(from, to, [&rows](std::int32_t m) { rows.push_back(m); });
    // While nothing is marked, currentMoved zeroes anchor_; putting the saved anchor back lets a
    // one-row range keep its start.
    const std::int32_t anchor = anchor_;
    // A one-row range becomes no marks: marked_ holds two or more items or none.
    marked_ = rows.size() > 1 ? std::move(rows) : std::vector<std::int32_t>{};
    outline_.setSelectedItem(n);
    anchor_ = anchor;
}

void ItemSelection::toggle(std::int32_t n) {
    const std::int32_t sel = outline_.selectedItem();
    if (n <= 0 || sel <= 0 || outline_.rowOf(n) < 0) return;
    // The current row, selected without a mark, becomes an explicit mark first, so the toggle acts
    // beside it.
    if (marked_.empty()) marked_.push_back(sel);
    const auto at = std::lower_bound(marked_.begin(), marked_.end(), n);
    if (at != marked_.end() && *at == n) {
        if (marked_.size() == 1) return;  // the last selected row stays selected
        marked_.erase(at);
        // The current row goes to the nearest row still selected.
        const std::int32_t next =
            n == sel ? *std::min_element(marked_.begin(), marked_.end(),
                                         [n](std::int32_t x, std::int32_t y) {
                                             return std::abs(x - n) < std::abs(y - n);
                                         })
                     : sel;
        std::vector<std::int32_t> kept = std::move(marked_);
        // With one mark left, the selection is the current row alone again.
        marked_ = kept.size() > 1 ? std::move(kept) : std::vector<std::int32_t>{};
        // Marks are settled before the current row moves, so currentMoved finds next among them or
        // finds none and clears the anchor.
        outline_.setSelectedItem(next);
    } else {
        // Inserting at the lower bound keeps marked_ sorted for the binary searches.
        marked_.insert(at, n);
        outline_.setSelectedItem(n);
    }
    anchor_ = outline_.selectedItem();
}

void ItemSelection::select(std::vector<std::int32_t> items, std::int32_t current) {
    // One item or none means no marks; items are sorted here, whatever order they came in.
    marked_ = items.size() > 1 ? std::move(items) : std::vector<std::int32_t>{};
    std::sort(marked_.begin(), marked_.end());
    outline_.setSelectedItem(current);
    anchor_ = current;
}

void ItemSelection::contentChanged(const OutlineChange&) {
    // Any content change can renumber items, so the marks and the anchor no longer hold.
    clear();
}

void ItemSelection::rowsChanged() {
    // A collapse hides rows; hidden items are no longer selected.
    if (marked_.empty()) return;
    const std::int32_t count = outline_.itemCount();
    // Removed items past the new count cannot be marked.
    std::erase_if(marked_, [count](std::int32_t n) { return n > count; });
    // Each mark looked up alone costs a search over the item blocks; past a point one pass
    // over the items the marks span costs less (a long Shift range).
    const std::int64_t span = marked_.empty() ? 0 : marked_.back() - marked_.front() + 1;
    // Per-mark lookups cost about count/1024 + 1 each. With 10 marks in 100000 items, the cost is
    // 980: a span of 50000 takes the lookups, a span of 500 walks the rows.
    if (static_cast<std::int64_t>(marked_.size()) * (count / 1024 + 1) < span) {
        std::erase_if(marked_, [this](std::int32_t n) { return !outline_.visibleOf(n); });
    } else if (!marked_.empty()) {
        std::vector<std::int32_t> shown;
        shown.reserve(marked_.size());
        auto mark = marked_.begin();
        // Visible items come in order, so one iterator over the sorted marks merges both in a
        // single pass.
        outline_.forEachRowIn(marked_.front(), marked_.back(), [&](std::int32_t n) {
            while (mark != marked_.end() && *mark < n) ++mark;
            if (mark != marked_.end() && *mark == n) shown.push_back(n);
        });
        marked_ = std::move(shown);
    }
    // Fewer than two visible marks leave the current row alone.
    if (marked_.size() < 2) marked_.clear();
    currentMoved();
}

void ItemSelection::selectionMoved() {
    currentMoved();
}

void ItemSelection::selectionSet() {
    currentMoved();
}

void ItemSelection::currentMoved() {
    // The current row left the marks (a plain selection elsewhere): only it stays selected.
    if (!marked_.empty() &&
        !std::binary_search(marked_.begin(), marked_.end(), outline_.selectedItem()))
        marked_.clear();
    if (marked_.empty()) anchor_ = 0;
}
