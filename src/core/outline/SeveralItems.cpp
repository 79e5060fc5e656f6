// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/outline/SeveralItems.h"

#include <algorithm>
#include <utility>

namespace {

const MessageText kDepthExceeded = PARVELIN_TR_NOOP("Outline", "Maximum outline depth exceeded");

// Rewrites item numbers through every move the outline announces. A move changes only the
// numbers between where its items were and where they went; the numbers are kept sorted, so
// each move finds that window by binary search and touches nothing outside it (a rewritten
// window still holds the same range of numbers, so sorting it again keeps the whole sorted).
// Moves of nearby items make every window small: many items cost n log n, not n squared.
class Tracker : private OutlineListener {
public:
    Tracker(Outline& outline, std::vector<std::int32_t>& numbers)
        : outline_(outline), numbers_(numbers) {
        sorted_.reserve(numbers_.size());
        for (std::size_t i = 0; i < numbers_.size(); ++i) sorted_.push_back({numbers_[i], i});
        std::sort(sorted_.begin(), sorted_.end());
        outline_.addListener(this);
    }
    ~Tracker() { outline_.removeListener(this); }
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

private:
    using Entry = std::pair<std::int32_t, std::size_t>;  // number, index in numbers_

    void contentChanged(const OutlineChange& c) override {
        if (c.kind != OutlineChange::Kind::Moved) return;
        const std::int32_t from = c.from, count = c.count, to = c.first;
        const std::int32_t lo = std::min(from, to), hi = std::max(from, to) + count;
        const auto first = std::lower_bound(sorted_.begin(), sorted_.end(), Entry{lo, 0});
        const auto last = std::lower_bound(first, sorted_.end(), Entry{hi, 0});
        for (auto it = first; it != last; ++it) {
            std::int32_t& x = it->first;
            if (x >= from && x < from + count) {
                x = to + (x - from);
            } else {
                const std::int32_t taken = x >= from + count ? x - count : x;
                x = taken >= to ? taken + count : taken;
            }
            numbers_[it->second] = x;
        }
        std::sort(first, last);
    }

    Outline& outline_;
    std::vector<std::int32_t>& numbers_;
    std::vector<Entry> sorted_;
};

// The deepest level in n's subtree.
int deepestIn(const Outline& outline, std::int32_t n) {
    int deepest = 0;
    outline.forEachItemIn(n, outline.lastInSubtree(n),
                          [&](int level, std::string_view) { deepest = std::max(deepest, level); });
    return deepest;
}

}  // namespace

bool moveSeveral(Outline& outline, const std::vector<std::int32_t>& items, SeveralMove how,
                 std::vector<std::int32_t>& tracked) {
    if (items.empty()) return false;
    // Every item must be able to move. An item's sibling that is itself selected moves too,
    // so the check on each item alone is the check on the whole.
    for (const std::int32_t n : items) {
        switch (how) {
            case SeveralMove::Up:
                if (outline.prevSibling(n) == 0) return false;
                break;
            case SeveralMove::Down:
                if (outline.nextSibling(n) == 0) return false;
                break;
            case SeveralMove::Indent:
                if (outline.prevSibling(n) == 0) return false;
                if (deepestIn(outline, n) + 1 > Outline::kMaxLevel)
                    throw OutlineError(kDepthExceeded);
                break;
            case SeveralMove::Outdent:
                if (outline.parentOf(n) == 0) return false;
                break;
        }
    }
    // An outdented item passes the siblings after it. A later item deeper inside those
    // siblings stays in the parent and would end up before it: nothing moves then, so the
    // items keep their order. (A later item that is such a sibling itself goes ahead of it.)
    if (how == SeveralMove::Outdent)
        for (std::size_t k = 0; k + 1 < items.size(); ++k) {
            const std::int32_t parent = outline.parentOf(items[k]);
            const std::int32_t next = items[k + 1];
            if (next <= outline.lastInSubtree(parent) && outline.parentOf(next) != parent)
                return false;
        }
    // Up and Indent go from the top, so each item lands after the one before it; Down and
    // Outdent from the bottom, so each lands before the one after it.
    const bool fromTop = how == SeveralMove::Up || how == SeveralMove::Indent;
    std::vector<std::int32_t> numbers = items;
    const std::size_t own = numbers.size();
    numbers.insert(numbers.end(), tracked.begin(), tracked.end());
    {
        Tracker tracker(outline, numbers);
        OutlineUpdate batch(outline);  // one redraw for all the moves
        for (std::size_t k = 0; k < own; ++k) {
            const std::int32_t n = numbers[fromTop ? k : own - 1 - k];
            switch (how) {
                case SeveralMove::Up:
                    outline.moveUp(n);
                    break;
                case SeveralMove::Down:
                    outline.moveDown(n);
                    break;
                case SeveralMove::Indent:
                    outline.indent(n);
                    break;
                case SeveralMove::Outdent:
                    outline.outdent(n);
                    break;
            }
        }
    }
    std::copy(numbers.begin() + static_cast<std::ptrdiff_t>(own), numbers.end(), tracked.begin());
    return true;
}

bool dropSeveral(Outline& outline, const std::vector<std::int32_t>& items, std::int32_t target,
                 SeveralPlace place, std::vector<std::int32_t>& tracked) {
    if (items.empty() || target <= 0 || target > outline.itemCount()) return false;
    const int targetLevel = outline.levelOf(target) + (place == SeveralPlace::LastChild ? 1 : 0);
    for (const std::int32_t n : items) {
        if (target >= n && target <= outline.lastInSubtree(n)) return false;
        if (deepestIn(outline, n) - outline.levelOf(n) + targetLevel > Outline::kMaxLevel)
            throw OutlineError(kDepthExceeded);
    }
    // numbers: the target, the items, then what the caller tracks.
    std::vector<std::int32_t> numbers{target};
    numbers.insert(numbers.end(), items.begin(), items.end());
    const std::size_t own = items.size();
    numbers.insert(numbers.end(), tracked.begin(), tracked.end());
    // The items land together in their order. The ones above the place go first from the
    // nearest, each just before the ones placed; then the ones below, from the nearest, each
    // just after them. So a move passes over no item still to move, and the numbers each
    // move rewrites stay few however many items there are.
    const std::int32_t place0 =
        place == SeveralPlace::Before ? target : outline.lastInSubtree(target) + 1;
    const std::size_t above = static_cast<std::size_t>(
        std::lower_bound(items.begin(), items.end(), place0) - items.begin());
    {
        Tracker tracker(outline, numbers);
        OutlineUpdate batch(outline);  // one redraw for all the moves
        auto item = [&](std::size_t k) { return numbers[1 + k]; };
        auto first = [&](std::int32_t n) {
            switch (place) {
                case SeveralPlace::Before:
                    outline.moveBefore(n, numbers[0]);
                    break;
                case SeveralPlace::After:
                    outline.moveAfter(n, numbers[0]);
                    break;
                case SeveralPlace::LastChild:
                    outline.node(n).moveTo(numbers[0]);
                    break;
            }
        };
        for (std::size_t k = above; k-- > 0;) {
            if (k + 1 == above)
                first(item(k));
            else
                outline.moveBefore(item(k), item(k + 1));
        }
        for (std::size_t k = above; k < own; ++k) {
            if (k == 0)
                first(item(k));
            else
                outline.moveAfter(item(k), item(k - 1));
        }
    }
    std::copy(numbers.begin() + 1 + static_cast<std::ptrdiff_t>(own), numbers.end(),
              tracked.begin());
    return true;
}

void deleteSeveral(Outline& outline, const std::vector<std::int32_t>& items) {
    // From the bottom, so the numbers of the items still to go stay as they are.
    OutlineUpdate batch(outline);  // one redraw for all the deletions
    for (auto it = items.rbegin(); it != items.rend(); ++it) outline.deleteItem(*it);
}
