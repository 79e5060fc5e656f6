// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/outline/SeveralItems.h"

#include <algorithm>

namespace {

const MessageText kDepthExceeded = PARVELIN_TR_NOOP("Outline", "Maximum outline depth exceeded");

// Rewrites item numbers through every move the outline announces.
class Tracker : private OutlineListener {
public:
    Tracker(Outline& outline, std::vector<std::int32_t>& numbers)
        : outline_(outline), numbers_(numbers) {
        outline_.addListener(this);
    }
    ~Tracker() { outline_.removeListener(this); }
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

private:
    void contentChanged(const OutlineChange& c) override {
        if (c.kind != OutlineChange::Kind::Moved) return;
        const std::int32_t from = c.from, count = c.count, to = c.first;
        for (std::int32_t& x : numbers_) {
            if (x >= from && x < from + count) {
                x = to + (x - from);
            } else {
                const std::int32_t taken = x >= from + count ? x - count : x;
                x = taken >= to ? taken + count : taken;
            }
        }
    }

    Outline& outline_;
    std::vector<std::int32_t>& numbers_;
};

// The deepest level in n's subtree.
int deepestIn(const Outline& outline, std::int32_t n) {
    int deepest = 0;
    outline.forEachItemIn(n, outline.lastInSubtree(n),
                          [&](int level, std::string_view) { deepest = std::max(deepest, level); });
    return deepest;
}

// Runs the moves in update mode: one redraw for all of them.
class Batch {
public:
    explicit Batch(Outline& outline) : outline_(outline) { outline_.beginUpdate(); }
    ~Batch() { outline_.endUpdate(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    Outline& outline_;
};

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
    // Up and Indent go from the top, so each item lands after the one before it; Down and
    // Outdent from the bottom, so each lands before the one after it.
    const bool fromTop = how == SeveralMove::Up || how == SeveralMove::Indent;
    std::vector<std::int32_t> numbers = items;
    const std::size_t own = numbers.size();
    numbers.insert(numbers.end(), tracked.begin(), tracked.end());
    {
        Tracker tracker(outline, numbers);
        Batch batch(outline);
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
    {
        Tracker tracker(outline, numbers);
        Batch batch(outline);
        // Before and as last children: each from the top lands after the one before it;
        // after: each from the bottom lands directly after the target, before the later ones.
        for (std::size_t k = 0; k < own; ++k) {
            switch (place) {
                case SeveralPlace::Before:
                    outline.moveBefore(numbers[1 + k], numbers[0]);
                    break;
                case SeveralPlace::After:
                    outline.moveAfter(numbers[own - k], numbers[0]);
                    break;
                case SeveralPlace::LastChild:
                    outline.node(numbers[1 + k]).moveTo(numbers[0]);
                    break;
            }
        }
    }
    std::copy(numbers.begin() + 1 + static_cast<std::ptrdiff_t>(own), numbers.end(),
              tracked.begin());
    return true;
}

void deleteSeveral(Outline& outline, const std::vector<std::int32_t>& items) {
    // From the bottom, so the numbers of the items still to go stay as they are.
    Batch batch(outline);
    for (auto it = items.rbegin(); it != items.rend(); ++it) outline.deleteItem(*it);
}
