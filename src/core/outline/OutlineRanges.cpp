// SPDX-License-Identifier: GPL-3.0-or-later
// The outline's ranges: items taken out and put back whole, for undo and for pasting items.
#include <stdexcept>
#include <vector>

#include "core/outline/Outline.h"

namespace {
const MessageText kInvalidIndex = PARVELIN_TR_NOOP("Outline", "Invalid outline index");
const MessageText kIndexNotFound = PARVELIN_TR_NOOP("Outline", "Outline index not found");

[[noreturn]] void illFormed() {
    throw std::invalid_argument("items would not form a tree at the place given");
}
}  // namespace

void Outline::checkRange(std::int32_t first, std::int32_t count) const {
    if (first <= 0) throw OutlineError(kInvalidIndex);
    if (count < 0 || first > itemCount() || count > itemCount() - first + 1)
        throw OutlineError(kIndexNotFound);
}

OutlineRange Outline::takeRange(std::int32_t first, std::int32_t count) {
    checkRange(first, count);
    if (count == 0) return {};
    const std::int32_t last = first + count - 1;
    // What follows the range must fit after what precedes it.
    const int before = first > 1 ? item(first - 1).level : 0;
    if (last < itemCount() && item(last + 1).level > before + 1) illFormed();
    if (selected_ >= first && selected_ <= last)
        selected_ = last < itemCount() ? first : first - 1;
    else if (selected_ > last)
        selected_ -= count;
    OutlineRange range;
    removeItems(first, count, &range);
    refresh();
    return range;
}

namespace {
// Throws unless items with the given levels, put at 0-based position pos of store, leave a
// well-formed tree. levelAt(i) gives the level of the i-th new item.
template <class LevelAt>
void checkFits(const ItemStore& store, std::int32_t pos, std::int32_t count, LevelAt&& levelAt) {
    int prev = pos > 0 ? store.at(pos - 1).level : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const int level = levelAt(i);
        if (level < 1 || level > prev + 1 || level > Outline::kMaxLevel) illFormed();
        prev = level;
    }
    if (pos < store.size() && store.at(pos).level > prev + 1) illFormed();
}
}  // namespace

void Outline::placeItems(std::int32_t pos, std::vector<StoredItem>& items) {
    const int firstLevel = items.front().level;
    // A parent that shows and has no children yet opens for the items.
    if (pos > 0 && firstLevel == item(pos).level + 1) {
        const StoredItem& p = item(pos);
        const bool childless = pos == itemCount() || item(pos + 1).level <= p.level;
        if (childless && p.visible() && !p.expanded())
            items_.setFlags(pos - 1, p.flags | StoredItem::kExpanded);
    }
    // An item shows when its parent shows and is expanded. opens[L]: an item at level L + 1
    // below the latest one at level L shows. Items whose parent stands before pos ask it.
    std::array<bool, kMaxLevel + 1> opens{};
    int lowest = kMaxLevel + 1;  // the lowest level met so far in items
    for (StoredItem& it : items) {
        const int level = it.level;
        bool shows;
        if (level <= lowest) {
            lowest = level;
            if (level == 1) {
                shows = true;
            } else {
                const StoredItem& p = item(items_.prevWithLevelBelow(pos, level) + 1);
                shows = p.visible() && p.expanded();
            }
        } else {
            shows = opens[static_cast<std::size_t>(level - 1)];
        }
        if (shows)
            it.flags |= StoredItem::kVisible;
        else
            it.flags = 0;
        opens[static_cast<std::size_t>(level)] = shows && it.expanded();
    }
    items_.insertRange(pos, items);
}

void Outline::insertRange(std::int32_t at, const OutlineRange& range) {
    if (at <= 0) throw OutlineError(kInvalidIndex);
    if (at > itemCount() + 1) throw OutlineError(kIndexNotFound);
    if (range.empty()) return;
    const std::int32_t count = range.size();
    checkFits(items_, at - 1, count, [&range](std::int32_t i) { return range.level(i); });
    // Texts still held by this arena are not stored again.
    const bool stored = range.sourceArena() == arena_.id();
    std::vector<StoredItem> items(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        StoredItem& it = items[static_cast<std::size_t>(i)];
        it.level = static_cast<std::uint16_t>(range.level(i));
        it.flags = range.flags(i);
        it.text =
            stored ? range.sourceTexts()[static_cast<std::size_t>(i)] : arena_.store(range.text(i));
    }
    placeItems(at - 1, items);
    notifyContent(OutlineChange::Kind::Inserted, at, count);
    if (selected_ >= at) selected_ += count;
    if (selected_ == 0) selected_ = at;
    refresh();
}

void Outline::moveRange(std::int32_t first, std::int32_t count, std::int32_t at, int levelShift) {
    checkRange(first, count);
    if (at <= 0) throw OutlineError(kInvalidIndex);
    if (at > itemCount() - count + 1) throw OutlineError(kIndexNotFound);
    if (count == 0) return;
    const std::int32_t last = first + count - 1;
    const int before = first > 1 ? item(first - 1).level : 0;
    if (last < itemCount() && item(last + 1).level > before + 1) illFormed();
    const std::int32_t oldParent = parentOf(first);  // stands before first: its number is kept
    std::vector<StoredItem> moved = items_.extract(first - 1, count);
    const std::int32_t pos = at - 1;  // 0-based, in the outline without the moved items
    try {
        checkFits(items_, pos, count, [&](std::int32_t i) {
            return moved[static_cast<std::size_t>(i)].level + levelShift;
        });
    } catch (...) {
        items_.insertRange(first - 1, moved);
        throw;
    }
    for (StoredItem& it : moved) it.level = static_cast<std::uint16_t>(it.level + levelShift);
    auto inserted = [&](std::int32_t x) { return x > pos ? x + count : x; };
    std::int32_t s = selected_;
    if (s >= first && s <= last)
        s = at + (s - first);
    else
        s = inserted(s > last ? s - count : s);
    placeItems(pos, moved);
    selected_ = s;
    OutlineChange change{OutlineChange::Kind::Moved, at, count};
    change.from = first;
    change.levelShift = levelShift;
    notifyContent(change);
    collapseIfChildless(inserted(oldParent));
    refresh();
}
