// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/outline/BranchFocus.h"

#include <algorithm>

void BranchFocus::follow(const OutlineChange& change) {
    // Item 0 means no focus, so there is nothing to follow.
    if (item_ == 0) return;
    const std::int32_t first = change.first;
    const std::int32_t count = change.count;
    switch (change.kind) {
        case OutlineChange::Kind::Inserted:
            // An insert at or before the item shifts it: item 5 with 2 inserted at 5 becomes 7.
            if (first <= item_) item_ += count;
            break;
        case OutlineChange::Kind::Removed:
            // The removed block is [first, first + count): an item after it moves down by count,
            // an item inside it ends the focus.
            if (item_ >= first + count)
                item_ -= count;
            else if (item_ >= first)
                item_ = 0;
            break;
        case OutlineChange::Kind::Moved: {
            const std::int32_t from = change.from;
            if (item_ >= from && item_ < from + count) {
                // An item inside the moved block keeps its offset in it: from 10, count 3, first 2
                // takes item 11 to 3.
                item_ = item_ - from + first;
                break;
            }
            // Take the block out, then put it in at first of the result.
            std::int32_t n = item_ >= from + count ? item_ - count : item_;
            // Example with from 10, count 3, first 2: item 5 stays 5 once the block is out, then
            // is at or after 2, so it becomes 8.
            if (n >= first) n += count;
            item_ = n;
            break;
        }
        case OutlineChange::Kind::TextChanged:
            break;
        case OutlineChange::Kind::Replaced:
            item_ = 0;
            break;
    }
}

namespace {

// A focused item that is hidden or out of range makes the queries below fall back to the whole
// outline.
bool shows(const Outline& outline, std::int32_t n) {
    return n > 0 && n <= outline.itemCount() && outline.visibleOf(n);
}

}  // namespace

std::int32_t BranchFocus::firstRow(const Outline& outline) const {
    return shows(outline, item_) ? outline.rowOf(item_) : 0;
}

std::int32_t BranchFocus::lastItem(const Outline& outline) const {
    return shows(outline, item_) ? outline.lastInSubtree(item_) : outline.itemCount();
}

std::int32_t BranchFocus::rowCount(const Outline& outline) const {
    if (!shows(outline, item_)) return outline.rowCount();
    // Ends the shown range [firstRow, firstRow + rowCount) after the subtree's last item.
    return outline.rowsThrough(outline.lastInSubtree(item_)) - outline.rowOf(item_);
}

bool BranchFocus::contains(const Outline& outline, std::int32_t n) const {
    if (!shows(outline, item_)) return true;
    return n >= item_ && n <= outline.lastInSubtree(item_);
}

int BranchFocus::levelBase(const Outline& outline) const {
    // A focused item at level 3 gives 2, so it is indented as level 1.
    return shows(outline, item_) ? outline.levelOf(item_) - 1 : 0;
}

std::vector<std::int32_t> BranchFocus::path(const Outline& outline) const {
    std::vector<std::int32_t> out;
    // Unlike the queries above, this checks only the range and not visibility; it walks parentOf
    // until it reaches 0.
    if (item_ <= 0 || item_ > outline.itemCount()) return out;
    for (std::int32_t a = item_; a > 0; a = outline.parentOf(a)) out.push_back(a);
    std::reverse(out.begin(), out.end());
    return out;
}
