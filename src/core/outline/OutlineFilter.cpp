// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/outline/OutlineFilter.h"

#include <algorithm>
#include <array>

#include "core/outline/Find.h"

OutlineFilter::OutlineFilter(Outline& outline) : outline_(outline) {
    outline_.addListener(this);
}

OutlineFilter::~OutlineFilter() {
    outline_.removeListener(this);
}

OutlineFilter::Result OutlineFilter::apply(std::string_view sought, std::int32_t focused) {
    if (sought.empty()) {
        clear();
        return {};
    }
    const std::string text(sought);  // sought may be pendingText()
    pendingText_.clear();
    const std::int32_t count = outline_.itemCount();
    const std::size_t size = static_cast<std::size_t>(count);
    TextMatcher matcher(text);
    // Whatever holds the longer key holds the shorter one: only the items that matched the
    // text applied (or changed since) can match one that extends it.
    const bool narrowing = active() && matcher.key().starts_with(key_);
    next_.assign(size, 0);
    std::array<std::int32_t, Outline::kMaxLevel + 1> path{};  // path[L]: the latest item at L
    std::int32_t matches = 0;
    std::int32_t i = 0;  // 0-based
    outline_.forEachItem([&](int level, std::string_view itemText) {
        const std::uint8_t was = active() ? marks_[static_cast<std::size_t>(i)] : 0;
        const bool candidate = !narrowing || (was & (kMatch | kFresh)) != 0;
        std::uint8_t& mark = next_[static_cast<std::size_t>(i)];
        mark = was & kSaved;
        path[static_cast<std::size_t>(level)] = i;
        if (candidate && matcher.matches(itemText)) {
            mark |= kMatch;
            ++matches;
            // Ancestors come before their descendants, so a marked one has marked ancestors.
            for (int l = level - 1; l >= 1; --l) {
                std::uint8_t& up =
                    next_[static_cast<std::size_t>(path[static_cast<std::size_t>(l)])];
                if (up & kBelow) break;
                up |= kBelow;
            }
        }
        ++i;
    });
    if (matches == 0) return {};
    if (!active())  // the first text applied: keep the expansion as it is now
        outline_.forEachExpanded(
            [this](std::int32_t n) { next_[static_cast<std::size_t>(n - 1)] |= kSaved; });
    // The focused item shows with its ancestors, so that its branch stays the rows shown.
    std::int32_t first = 1, last = count;
    if (focused > 0 && focused <= count) {
        first = focused;
        last = outline_.lastInSubtree(focused);
        next_[static_cast<std::size_t>(focused - 1)] |= kKeep;
        for (std::int32_t a = outline_.parentOf(focused); a > 0; a = outline_.parentOf(a))
            next_[static_cast<std::size_t>(a - 1)] |= kBelow;
    }
    // The match to select: the selected item while it matches, else the next one in the
    // branch, round to its start.
    auto matchIn = [this](std::int32_t from, std::int32_t to) -> std::int32_t {
        for (std::int32_t n = from; n <= to; ++n)
            if (next_[static_cast<std::size_t>(n - 1)] & kMatch) return n;
        return 0;
    };
    const std::int32_t sel = outline_.selectedItem();
    Result result{matches, 0, false};
    if (sel >= first && sel <= last) result.item = matchIn(sel, last);
    if (result.item == 0) {
        result.item = matchIn(first, sel >= first && sel <= last ? sel - 1 : last);
        result.wrapped = result.item != 0 && sel >= first && sel <= last;
    }
    std::swap(marks_, next_);
    text_ = text;
    key_ = matcher.key();
    outline_.setRowFlags(
        [this](std::int32_t n) -> std::uint8_t {
            const std::uint8_t m = marks_[static_cast<std::size_t>(n - 1)];
            const bool below = (m & kBelow) != 0;
            return static_cast<std::uint8_t>(
                (below || (m & (kMatch | kKeep)) ? StoredItem::kVisible : 0) |
                (below ? StoredItem::kExpanded : 0));
        },
        result.item);
    return result;
}

void OutlineFilter::clear() {
    pendingText_.clear();
    if (!active()) return;
    std::vector<std::uint8_t> marks;
    std::swap(marks, marks_);
    text_.clear();
    key_.clear();
    next_ = {};
    restoreExpansion(outline_, marks);
}

void OutlineFilter::restoreExpansion(Outline& outline, const std::vector<std::uint8_t>& marks) {
    // The selected item's ancestors open too, so it stays where the user left it.
    std::vector<std::int32_t> open;  // from the top level down
    const std::int32_t sel = outline.selectedItem();
    if (sel > 0)
        for (std::int32_t a = outline.parentOf(sel); a > 0; a = outline.parentOf(a))
            open.push_back(a);
    std::reverse(open.begin(), open.end());
    std::size_t k = 0;
    outline.setExpansion([&](std::int32_t n) {
        while (k < open.size() && open[k] < n) ++k;
        if (k < open.size() && open[k] == n) return true;
        return (marks[static_cast<std::size_t>(n - 1)] & kSaved) != 0;
    });
    if (sel > 0) outline.setSelectedItem(sel);
}

void OutlineFilter::contentChanged(const OutlineChange& change) {
    if (change.kind == OutlineChange::Kind::Replaced) {
        // The kept expansion belongs to the items that went: they get it back, for whoever
        // carries their view over to the new ones (a reload). The new items show as they
        // come, and the text is applied to them again.
        if (active()) {
            pendingText_ = text_;
            Outline* previous = change.previous;
            if (previous && previous->itemCount() == static_cast<std::int32_t>(marks_.size()))
                restoreExpansion(*previous, marks_);
        }
        text_.clear();
        key_.clear();
        marks_ = {};
        next_ = {};
        return;
    }
    if (!active()) return;
    const auto at = [this](std::int32_t n) {
        return marks_.begin() + static_cast<std::ptrdiff_t>(n - 1);
    };
    switch (change.kind) {
        case OutlineChange::Kind::Inserted: {
            // Added while filtered: shown as the place allows, and tested with the next text.
            marks_.insert(at(change.first), static_cast<std::size_t>(change.count), kFresh);
            for (std::int32_t n = change.first; n < change.first + change.count; ++n)
                if (outline_.expandedOf(n)) *at(n) |= kSaved;
            break;
        }
        case OutlineChange::Kind::Removed:
            marks_.erase(at(change.first), at(change.first + change.count));
            break;
        case OutlineChange::Kind::Moved: {
            const std::int32_t from = change.from, to = change.first, count = change.count;
            if (from < to)
                std::rotate(at(from), at(from + count), at(to + count));
            else if (from > to)
                std::rotate(at(to), at(from), at(from + count));
            break;
        }
        case OutlineChange::Kind::TextChanged:
            *at(change.first) |= kFresh;
            break;
        case OutlineChange::Kind::Replaced:
            break;
    }
}
