// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/outline/Outline.h"

#include <array>

#include "core/text/ShortText.h"

namespace {
const MessageText kInvalidIndex = PARVELIN_TR_NOOP("Outline", "Invalid outline index");
const MessageText kIndexNotFound = PARVELIN_TR_NOOP("Outline", "Outline index not found");
const MessageText kInvalidSelection = PARVELIN_TR_NOOP("Outline", "Invalid selection");
const MessageText kParentMustBeExpanded = PARVELIN_TR_NOOP("Outline", "Parent must be expanded");
const MessageText kDepthExceeded = PARVELIN_TR_NOOP("Outline", "Maximum outline depth exceeded");
}  // namespace

// ---- OutlineNode -------------------------------------------------------------------------

std::string OutlineNode::text() const {
    return std::string(outline_->textOf(index_));
}
void OutlineNode::setText(std::string_view text) {
    outline_->setItemText(index_, text);
}
int OutlineNode::level() const {
    return outline_->levelOf(index_);
}
bool OutlineNode::expanded() const {
    return outline_->expandedOf(index_);
}
bool OutlineNode::isVisible() const {
    return outline_->visibleOf(index_);
}
std::int32_t OutlineNode::parent() const {
    return outline_->parentOf(index_);
}
void OutlineNode::expand() {
    outline_->expandItem(index_);
}
void OutlineNode::collapse() {
    outline_->collapseItem(index_);
}
void OutlineNode::fullExpand() {
    outline_->fullExpandItem(index_);
}
void OutlineNode::moveTo(std::int32_t dest) {
    outline_->moveItem(index_, dest);
}

// ---- Outline -----------------------------------------------------------------------------

void Outline::checkIndex(std::int32_t n) const {
    if (n == 0) throw OutlineError(kInvalidIndex);
    if (n < 0 || n > itemCount()) throw OutlineError(kIndexNotFound);
}

OutlineNode Outline::node(std::int32_t n) {
    checkIndex(n);
    return OutlineNode(*this, n);
}

std::string Outline::treeLine(std::int32_t i) const {
    checkIndex(i + 1);
    const StoredItem& it = item(i + 1);
    std::string line(static_cast<std::size_t>(it.level - 1), '\t');
    line += arena_.view(it.text);
    if (line.size() > kShortTextMax) line.resize(prefixBytesForChars(line, kShortTextMax));
    return line;
}

bool Outline::hasChildren(std::int32_t n) const {
    return n < itemCount() && item(n + 1).level > item(n).level;
}

std::int32_t Outline::parentOf(std::int32_t n) const {
    const int level = item(n).level;
    if (level == 1) return 0;
    return items_.prevWithLevelBelow(n - 1, level) + 1;
}

std::int32_t Outline::lastInSubtree(std::int32_t n) const {
    // The first item after n that is not deeper than n ends the subtree (0-based == 1-based - 1).
    return items_.nextWithLevelAtMost(n, item(n).level);
}

std::int32_t Outline::nextSibling(std::int32_t n) const {
    const std::int32_t next = lastInSubtree(n) + 1;
    return (next <= itemCount() && item(next).level == item(n).level) ? next : 0;
}

std::int32_t Outline::prevSibling(std::int32_t n) const {
    const int level = item(n).level;
    const std::int32_t p = items_.prevWithLevelBelow(n - 1, level + 1) + 1;  // last item <= level
    return (p > 0 && item(p).level == level) ? p : 0;
}

std::int32_t Outline::itemAtRow(std::int32_t row) const {
    return items_.findVisible(row) + 1;
}

std::int32_t Outline::rowOf(std::int32_t n) const {
    if (n < 1 || n > itemCount() || !item(n).visible()) return -1;
    return items_.visibleBefore(n - 1);
}

std::int32_t Outline::nextVisibleItem(std::int32_t n) const {
    return items_.nextVisible(n - 1) + 1;
}

std::int32_t Outline::prevVisibleItem(std::int32_t n) const {
    return items_.prevVisible(n - 1) + 1;
}

void Outline::setSelectedItem(std::int32_t n) {
    if (updating()) return;
    if (n == 0 && itemCount() > 0) n = 1;
    if (n < 0 || n == 0) throw OutlineError(kInvalidSelection);
    if (n > itemCount()) throw OutlineError(kIndexNotFound);
    selected_ = shownNear(n);
    refresh();
    notify([](OutlineListener& l) { l.selectionSet(); });
}

std::int32_t Outline::attach(std::int32_t parent, std::string_view text) {
    StoredItem it;
    std::int32_t pos;  // 0-based insertion position
    if (parent == 0) {
        it.level = 1;
        it.flags = StoredItem::kVisible;
        pos = itemCount();
    } else {
        const StoredItem& p = item(parent);
        if (p.level >= kMaxLevel) throw OutlineError(kDepthExceeded);
        it.level = static_cast<std::uint16_t>(p.level + 1);
        it.flags = p.expanded() ? StoredItem::kVisible : 0;
        pos = lastInSubtree(parent);
    }
    it.text = arena_.store(shortText(text));
    items_.insert(pos, it);
    const std::int32_t index = pos + 1;
    notifyContent(OutlineChange::Kind::Inserted, index, 1);
    if (selected_ >= index) ++selected_;
    if (selected_ == 0) selected_ = 1;
    refresh();
    return index;
}

std::int32_t Outline::addChild(std::int32_t n, std::string_view text) {
    if (n < 0) throw OutlineError(kInvalidIndex);
    if (n > itemCount()) throw OutlineError(kIndexNotFound);
    return attach(n, text);
}

std::int32_t Outline::add(std::int32_t n, std::string_view text) {
    if (n < 0) throw OutlineError(kInvalidIndex);
    if (n > itemCount()) throw OutlineError(kIndexNotFound);
    return attach(n == 0 ? 0 : parentOf(n), text);
}

void Outline::collapseIfChildless(std::int32_t n) {
    if (n > 0 && !hasChildren(n) && item(n).expanded())
        items_.setFlags(n - 1, item(n).flags & ~StoredItem::kExpanded);
}

void Outline::deleteItem(std::int32_t n) {
    if (n <= 0) throw OutlineError(kInvalidIndex);
    if (n > itemCount()) throw OutlineError(kIndexNotFound);
    const std::int32_t last = lastInSubtree(n);
    const std::int32_t count = last - n + 1;
    if (selected_ >= n && selected_ <= last) {
        // The selection leaves the removed subtree: to the later sibling (which moves up into
        // n's place), else the earlier sibling, else the parent, else nowhere.
        if (nextSibling(n) != 0)
            selected_ = n;
        else if (const std::int32_t prev = prevSibling(n); prev != 0)
            selected_ = prev;
        else
            selected_ = parentOf(n);
    } else if (selected_ > last) {
        selected_ -= count;
    }
    removeItems(n, count, nullptr);
    refresh();
}

void Outline::removeItems(std::int32_t first, std::int32_t count, OutlineRange* keep) {
    const std::int32_t parent = parentOf(first);  // stands before first: its number is kept
    const std::vector<StoredItem> removed = items_.extract(first - 1, count);
    OutlineChange change{OutlineChange::Kind::Removed, first, count};
    change.removed = {removed, &arena_};
    if (keep) *keep = OutlineRange(change.removed);
    notifyContent(change);
    collapseIfChildless(parent);
    if (itemCount() == 0) {
        selected_ = 0;
        arena_.clear();
    }
}

void Outline::restoreText(std::int32_t n, std::string_view text) {
    checkIndex(n);
    setItemText(n, text, false);
}

void Outline::copyItemsFrom(const Outline& source) {
    if (&source == this) return;
    ItemStore items;
    TextArena arena;
    source.items_.forEach([&](const StoredItem& it) {
        StoredItem copy = it;
        copy.text = arena.store(source.arena_.view(it.text));
        items.append(copy);
    });
    std::swap(items_, items);
    std::swap(arena_, arena);
    selected_ = source.selected_;
    notifiedRow_ = 0;
    notifyContent(OutlineChange::Kind::Replaced, 1, itemCount());
    refresh();
}

void Outline::clear() {
    // The items stay alive in previous until every listener has heard of the change.
    Outline previous;
    std::swap(items_, previous.items_);
    std::swap(arena_, previous.arena_);
    previous.selected_ = selected_;
    selected_ = 0;
    notifiedRow_ = 0;
    OutlineChange change{OutlineChange::Kind::Replaced, 1, 0};
    change.previous = &previous;
    notifyContent(change);
    // Emptied, the old containers come back, so the item table keeps its room as it did when
    // the outline was cleared in place. Staying allocated amid the heap, that table keeps the
    // allocator from handing the freed memory back to the system, which a reload would then
    // have to fault in again page by page.
    previous.items_.clear();
    previous.arena_.clear();
    if (items_.size() == 0 && arena_.bytes() == 0) {
        std::swap(items_, previous.items_);
        std::swap(arena_, previous.arena_);
    }
    if (!updating()) notify([](OutlineListener& l) { l.rowsChanged(); });
}

void Outline::expandItem(std::int32_t n) {
    const StoredItem& it = item(n);
    if (it.level > 1 && !item(parentOf(n)).expanded()) throw OutlineError(kParentMustBeExpanded);
    if (it.expanded()) return;
    showChildren(n);
    refresh();
}

void Outline::showChildren(std::int32_t n) {
    const StoredItem& it = item(n);
    items_.setFlags(n - 1, it.flags | StoredItem::kExpanded);
    // The children become visible; they are collapsed, so nothing below them shows.
    const int childLevel = it.level + 1;
    items_.updateRange(n, lastInSubtree(n), [childLevel](StoredItem& c) {
        if (c.level == childLevel) c.flags |= StoredItem::kVisible;
    });
}

void Outline::makeVisible(std::int32_t n) {
    checkIndex(n);
    if (item(n).visible()) return;
    // A hidden item's ancestors are collapsed up to the first visible one; expand them from
    // the top down.
    std::vector<std::int32_t> hidden;
    std::int32_t a = parentOf(n);
    for (; a > 0 && !item(a).visible(); a = parentOf(a)) hidden.push_back(a);
    if (a == 0) {
        // A filter hides top-level items too: the topmost hidden one shows again.
        a = hidden.empty() ? n : hidden.back();
        items_.setFlags(a - 1, item(a).flags | StoredItem::kVisible);
        if (hidden.empty()) {
            refresh();
            return;
        }
        hidden.pop_back();
    }
    showChildren(a);
    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) showChildren(*it);
    refresh();
}

void Outline::collapseItem(std::int32_t n) {
    const StoredItem& it = item(n);
    items_.setFlags(n - 1, it.flags & ~StoredItem::kExpanded);
    items_.updateRange(n, lastInSubtree(n), [](StoredItem& c) { c.flags = 0; });
    refresh();
}

void Outline::fullExpandItem(std::int32_t n) {
    if (!hasChildren(n)) return;
    const StoredItem& it = item(n);
    if (it.level > 1 && !item(parentOf(n)).expanded()) throw OutlineError(kParentMustBeExpanded);
    const std::int32_t last = lastInSubtree(n);
    items_.setFlags(n - 1, it.flags | StoredItem::kExpanded);
    // Walk the subtree once; an item has children when the next one is deeper.
    std::uint16_t prevLevel = 0;
    StoredItem* prev = nullptr;
    items_.updateRange(n, last, [&](StoredItem& c) {
        if (prev && c.level > prevLevel) prev->flags |= StoredItem::kExpanded;
        c.flags |= StoredItem::kVisible;
        prev = &c;
        prevLevel = c.level;
    });
    refresh();
}

void Outline::fullExpand() {
    StoredItem* prev = nullptr;
    items_.updateRange(0, itemCount(), [&](StoredItem& c) {
        if (prev && c.level > prev->level) prev->flags |= StoredItem::kExpanded;
        c.flags |= StoredItem::kVisible;
        prev = &c;
    });
    refresh();
}

void Outline::fullCollapse() {
    items_.updateRange(0, itemCount(),
                       [](StoredItem& c) { c.flags = c.level == 1 ? StoredItem::kVisible : 0; });
    refresh();
}

void Outline::moveItem(std::int32_t m, std::int32_t dest) {
    if (dest <= 0) throw OutlineError(kInvalidIndex);
    if (dest > itemCount()) throw OutlineError(kIndexNotFound);
    relocate(m, dest, Place::LastChild);
}

bool Outline::moveUp(std::int32_t n) {
    checkIndex(n);
    const std::int32_t prev = prevSibling(n);
    return prev != 0 && relocate(n, prev, Place::Before);
}

bool Outline::moveDown(std::int32_t n) {
    checkIndex(n);
    const std::int32_t next = nextSibling(n);
    return next != 0 && relocate(n, next, Place::After);
}

bool Outline::indent(std::int32_t n) {
    checkIndex(n);
    const std::int32_t prev = prevSibling(n);
    return prev != 0 && relocate(n, prev, Place::LastChild, true);
}

bool Outline::outdent(std::int32_t n) {
    checkIndex(n);
    const std::int32_t parent = parentOf(n);
    return parent != 0 && relocate(n, parent, Place::After);
}

bool Outline::moveBefore(std::int32_t n, std::int32_t target) {
    checkIndex(n);
    checkIndex(target);
    return relocate(n, target, Place::Before);
}

bool Outline::moveAfter(std::int32_t n, std::int32_t target) {
    checkIndex(n);
    checkIndex(target);
    return relocate(n, target, Place::After);
}

bool Outline::relocate(std::int32_t m, std::int32_t target, Place place, bool reveal) {
    const std::int32_t last = lastInSubtree(m);
    if (target >= m && target <= last) return false;
    const int newLevel = item(target).level + (place == Place::LastChild ? 1 : 0);
    const int shift = newLevel - item(m).level;
    // Refused like an attach under a full-depth item; also when the move would push any item
    // of the subtree below the deepest level, which no tree file could hold.
    if (items_.maxLevel(m - 1, last) + shift > kMaxLevel) throw OutlineError(kDepthExceeded);
    const std::int32_t count = last - m + 1;
    const std::int32_t oldParent = parentOf(m);  // stands before m: its number is kept
    std::vector<StoredItem> moved = items_.extract(m - 1, count);
    auto after = [&](std::int32_t x) { return x > last ? x - count : x; };
    const std::int32_t t = after(target);
    if (reveal && item(t).visible() && !item(t).expanded()) showChildren(t);
    // The items show where their new parent shows and is expanded (beside a target a filter
    // hides, too).
    bool shown = item(t).expanded();
    if (place != Place::LastChild) {
        const std::int32_t parent = parentOf(t);
        shown = parent == 0 || (item(parent).visible() && item(parent).expanded());
    }
    for (StoredItem& it : moved) {
        it.level = static_cast<std::uint16_t>(it.level + shift);
        if (!shown) it.flags = 0;
    }
    if (shown) moved.front().flags |= StoredItem::kVisible;
    const std::int32_t pos = place == Place::Before ? t - 1 : lastInSubtree(t);  // 0-based
    auto inserted = [&](std::int32_t x) { return x > pos ? x + count : x; };
    // Follow the selected item to its new number.
    std::int32_t s = selected_;
    if (s >= m && s <= last)
        s = pos + 1 + (s - m);
    else
        s = inserted(after(s));
    items_.insertRange(pos, moved);
    selected_ = s;
    OutlineChange change{OutlineChange::Kind::Moved, pos + 1, count};
    change.from = m;
    change.levelShift = shift;
    notifyContent(change);
    // Checked after the insertion: a move that keeps the parent keeps it expanded.
    collapseIfChildless(inserted(oldParent));
    refresh();
    return true;
}

void Outline::setItemText(std::int32_t n, std::string_view text, bool cut) {
    // The old text's bytes stay in the arena, so it can be handed to the listeners.
    const TextRef old = item(n).text;
    items_.setText(n - 1, cut ? arena_.store(shortText(text)) : arena_.store(text));
    OutlineChange change{OutlineChange::Kind::TextChanged, n, 1};
    change.oldText = arena_.view(old);
    notifyContent(change);
    if (!updating() && item(n).visible()) notify([n](OutlineListener& l) { l.itemRowChanged(n); });
}

void Outline::endUpdate() {
    if (updateCount_ > 0) --updateCount_;
    refresh();
}

void Outline::refresh() {
    if (updating()) return;
    if (selected_ > itemCount()) selected_ = itemCount();
    if (selected_ > 0) selected_ = shownNear(selected_);
    const std::int32_t row = selected_ > 0 ? rowOf(selected_) : 0;
    notify([](OutlineListener& l) { l.rowsChanged(); });
    if (row != notifiedRow_) {
        notifiedRow_ = row;
        notify([](OutlineListener& l) { l.selectionMoved(); });
    }
}

std::int32_t Outline::shownNear(std::int32_t n) {
    // Only a filter hides top-level items. An outline with items always shows a row: when the
    // filter's last rows went (deleted), the top-level items show again.
    if (rowCount() == 0)
        items_.updateRange(0, itemCount(), [](StoredItem& c) {
            if (c.level == 1) c.flags |= StoredItem::kVisible;
        });
    std::int32_t a = n;
    while (a > 0 && !item(a).visible()) a = parentOf(a);
    if (a > 0) return a;
    const std::int32_t next = nextVisibleItem(n);
    return next > 0 ? next : prevVisibleItem(n);
}

void Outline::appendLoaded(int level, std::string_view text) {
    StoredItem it;
    it.level = static_cast<std::uint16_t>(level);
    it.flags = level == 1 ? StoredItem::kVisible : 0;
    it.text = arena_.store(text);
    items_.append(it);
}

bool Outline::loadInOrder(const Outline& source, std::span<const std::int32_t> order) {
    clear();
    const auto count = static_cast<std::size_t>(source.itemCount());
    if (order.size() != count) return false;
    // Each record with its parent's position (-1 at the top), so the walk below reads one
    // place per item; a placed record is marked by a level of 0.
    struct Record {
        StoredItem item;
        std::int32_t parent;
    };
    std::vector<Record> records(count);
    // Positions of the open ancestors: path[L] is the open item at level L, path[0] the top.
    std::array<std::int32_t, kMaxLevel + 1> path;
    path[0] = -1;
    std::int32_t n = 0;
    source.items_.forEach([&](const StoredItem& it) {
        records[std::size_t(n)] = {it, path[it.level - 1]};
        path[it.level] = n++;
    });
    // In the new order each item must come where its own parent is the open item one level
    // up: then it is the same tree with only its siblings reordered. With every position in
    // range and none twice, as many positions as items name each item once.
    arena_.shareTextsOf(source.arena_);
    std::size_t depth = 0;  // the level of the item placed last
    for (std::size_t k = 0; k < count; ++k) {
        const std::int32_t i = order[k];
        if (i < 0 || std::size_t(i) >= count) break;
        // The records are read out of order: ask early for one further ahead.
        if (k + 16 < count && std::size_t(order[k + 16]) < count)
            __builtin_prefetch(&records[std::size_t(order[k + 16])]);
        Record& r = records[std::size_t(i)];
        const std::size_t level = r.item.level;
        if (level == 0 || level > depth + 1 || path[level - 1] != r.parent) break;
        path[level] = i;
        depth = level;
        StoredItem it = r.item;
        it.flags = level == 1 ? StoredItem::kVisible : 0;
        items_.append(it);
        r.item.level = 0;
    }
    if (std::size_t(itemCount()) == count) return true;
    clear();
    return false;
}

void Outline::swapItems(Outline& other) {
    std::swap(items_, other.items_);
    std::swap(arena_, other.arena_);
    std::swap(selected_, other.selected_);
    std::swap(notifiedRow_, other.notifiedRow_);
    OutlineChange change{OutlineChange::Kind::Replaced, 1, itemCount()};
    change.previous = &other;
    notifyContent(change);
}

void Outline::endLoad() {
    selected_ = itemCount() > 0 ? 1 : 0;
    notifiedRow_ = 0;
    notifyContent(OutlineChange::Kind::Replaced, 1, itemCount());
    if (updating()) return;
    notify([](OutlineListener& l) { l.rowsChanged(); });
    notify([](OutlineListener& l) { l.selectionSet(); });
}

void Outline::addListener(OutlineListener* listener) {
    listeners_.push_back(listener);
}

void Outline::removeListener(OutlineListener* listener) {
    std::erase(listeners_, listener);
}

void Outline::notifyContent(OutlineChange::Kind kind, std::int32_t first, std::int32_t count) {
    notifyContent(OutlineChange{kind, first, count});
}

void Outline::notifyContent(const OutlineChange& change) {
    notify([&change](OutlineListener& l) { l.contentChanged(change); });
}
