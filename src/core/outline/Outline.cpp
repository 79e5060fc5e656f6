#include "core/outline/Outline.h"

#include <array>
#include <stdexcept>

#include "core/text/ShortText.h"

namespace {
const char* const kInvalidIndex = "Invalid outline index";
const char* const kIndexNotFound = "Outline index not found";
const char* const kInvalidSelection = "Invalid selection";
const char* const kParentMustBeExpanded = "Parent must be expanded";
const char* const kDepthExceeded = "Maximum outline depth exceeded";

[[noreturn]] void IllFormed() {
    throw std::invalid_argument("items would not form a tree at the place given");
}
}  // namespace

// ---- OutlineNode -------------------------------------------------------------------------

std::string OutlineNode::Text() const {
    return std::string(outline_->TextOf(index_));
}
void OutlineNode::SetText(std::string_view text) {
    outline_->SetItemText(index_, text);
}
int OutlineNode::Level() const {
    return outline_->LevelOf(index_);
}
bool OutlineNode::Expanded() const {
    return outline_->ExpandedOf(index_);
}
bool OutlineNode::HasItems() const {
    return outline_->HasChildren(index_);
}
bool OutlineNode::IsVisible() const {
    return outline_->VisibleOf(index_);
}
std::int32_t OutlineNode::Parent() const {
    return outline_->ParentOf(index_);
}
void OutlineNode::Expand() {
    outline_->ExpandItem(index_);
}
void OutlineNode::Collapse() {
    outline_->CollapseItem(index_);
}
void OutlineNode::FullExpand() {
    outline_->FullExpandItem(index_);
}
void OutlineNode::MoveTo(std::int32_t dest) {
    outline_->MoveItem(index_, dest);
}

// ---- Outline -----------------------------------------------------------------------------

void Outline::CheckIndex(std::int32_t n) const {
    if (n == 0) throw EOutlineError(kInvalidIndex);
    if (n < 0 || n > ItemCount()) throw EOutlineError(kIndexNotFound);
}

OutlineNode Outline::Items(std::int32_t n) {
    CheckIndex(n);
    return OutlineNode(*this, n);
}

std::string Outline::Lines(std::int32_t i) const {
    CheckIndex(i + 1);
    const StoredItem& it = item(i + 1);
    std::string line(static_cast<std::size_t>(it.level - 1), '\t');
    line += arena_.view(it.text);
    if (line.size() > kShortTextMax) line.resize(PrefixBytesForChars(line, kShortTextMax));
    return line;
}

bool Outline::HasChildren(std::int32_t n) const {
    return n < ItemCount() && item(n + 1).level > item(n).level;
}

std::int32_t Outline::ParentOf(std::int32_t n) const {
    const int level = item(n).level;
    if (level == 1) return 0;
    return items_.prevWithLevelBelow(n - 1, level) + 1;
}

std::int32_t Outline::LastInSubtree(std::int32_t n) const {
    // The first item after n that is not deeper than n ends the subtree (0-based == 1-based - 1).
    return items_.nextWithLevelAtMost(n, item(n).level);
}

std::int32_t Outline::NextSibling(std::int32_t n) const {
    const std::int32_t next = LastInSubtree(n) + 1;
    return (next <= ItemCount() && item(next).level == item(n).level) ? next : 0;
}

std::int32_t Outline::PrevSibling(std::int32_t n) const {
    const int level = item(n).level;
    const std::int32_t p = items_.prevWithLevelBelow(n - 1, level + 1) + 1;  // last item <= level
    return (p > 0 && item(p).level == level) ? p : 0;
}

std::int32_t Outline::ItemAtRow(std::int32_t row) const {
    return items_.findVisible(row) + 1;
}

std::int32_t Outline::RowOf(std::int32_t n) const {
    if (n < 1 || n > ItemCount() || !item(n).visible()) return -1;
    return items_.visibleBefore(n - 1);
}

std::int32_t Outline::NextVisibleItem(std::int32_t n) const {
    return items_.nextVisible(n - 1) + 1;
}

std::int32_t Outline::PrevVisibleItem(std::int32_t n) const {
    return items_.prevVisible(n - 1) + 1;
}

void Outline::SetSelectedItem(std::int32_t n) {
    if (Updating()) return;
    if (n == 0 && ItemCount() > 0) n = 1;
    if (n < 0 || n == 0) throw EOutlineError(kInvalidSelection);
    if (n > ItemCount()) throw EOutlineError(kIndexNotFound);
    while (!item(n).visible()) n = ParentOf(n);
    selected_ = n;
    Refresh();
    Notify([](OutlineListener& l) { l.selectionSet(); });
}

std::int32_t Outline::Attach(std::int32_t parent, std::string_view text) {
    StoredItem it;
    std::int32_t pos;  // 0-based insertion position
    if (parent == 0) {
        it.level = 1;
        it.flags = StoredItem::kVisible;
        pos = ItemCount();
    } else {
        const StoredItem& p = item(parent);
        if (p.level >= kMaxLevel) throw EOutlineError(kDepthExceeded);
        it.level = static_cast<std::uint16_t>(p.level + 1);
        it.flags = p.expanded() ? StoredItem::kVisible : 0;
        pos = LastInSubtree(parent);
    }
    it.text = arena_.store(ShortText(text));
    items_.insert(pos, it);
    const std::int32_t index = pos + 1;
    NotifyContent(OutlineChange::Kind::Inserted, index, 1);
    if (selected_ >= index) ++selected_;
    if (selected_ == 0) selected_ = 1;
    Refresh();
    return index;
}

std::int32_t Outline::AddChild(std::int32_t n, std::string_view text) {
    if (n < 0) throw EOutlineError(kInvalidIndex);
    if (n > ItemCount()) throw EOutlineError(kIndexNotFound);
    return Attach(n, text);
}

std::int32_t Outline::Add(std::int32_t n, std::string_view text) {
    if (n < 0) throw EOutlineError(kInvalidIndex);
    if (n > ItemCount()) throw EOutlineError(kIndexNotFound);
    return Attach(n == 0 ? 0 : ParentOf(n), text);
}

void Outline::CollapseIfChildless(std::int32_t n) {
    if (n > 0 && !HasChildren(n) && item(n).expanded())
        items_.setFlags(n - 1, item(n).flags & ~StoredItem::kExpanded);
}

void Outline::Delete(std::int32_t n) {
    if (n <= 0) throw EOutlineError(kInvalidIndex);
    if (n > ItemCount()) throw EOutlineError(kIndexNotFound);
    const std::int32_t last = LastInSubtree(n);
    const std::int32_t count = last - n + 1;
    if (selected_ >= n && selected_ <= last) {
        // The selection leaves the removed subtree: to the later sibling (which moves up into
        // n's place), else the earlier sibling, else the parent, else nowhere.
        if (NextSibling(n) != 0)
            selected_ = n;
        else if (const std::int32_t prev = PrevSibling(n); prev != 0)
            selected_ = prev;
        else
            selected_ = ParentOf(n);
    } else if (selected_ > last) {
        selected_ -= count;
    }
    RemoveItems(n, count, nullptr);
    Refresh();
}

void Outline::RemoveItems(std::int32_t first, std::int32_t count, OutlineRange* keep) {
    const std::int32_t parent = ParentOf(first);  // stands before first: its number is kept
    const std::vector<StoredItem> removed = items_.extract(first - 1, count);
    OutlineChange change{OutlineChange::Kind::Removed, first, count};
    change.removed = {removed, &arena_};
    if (keep) *keep = OutlineRange(change.removed);
    NotifyContent(change);
    CollapseIfChildless(parent);
    if (ItemCount() == 0) {
        selected_ = 0;
        arena_.clear();
    }
}

void Outline::CheckRange(std::int32_t first, std::int32_t count) const {
    if (first <= 0) throw EOutlineError(kInvalidIndex);
    if (count < 0 || first > ItemCount() || count > ItemCount() - first + 1)
        throw EOutlineError(kIndexNotFound);
}

OutlineRange Outline::copyRange(std::int32_t first, std::int32_t count) const {
    CheckRange(first, count);
    OutlineRange range;
    items_.forEachIn(first - 1, first - 1 + count, [&](const StoredItem& it) {
        range.append(it.level, arena_.view(it.text), it.flags);
    });
    return range;
}

OutlineRange Outline::takeRange(std::int32_t first, std::int32_t count) {
    CheckRange(first, count);
    if (count == 0) return {};
    const std::int32_t last = first + count - 1;
    // What follows the range must fit after what precedes it.
    const int before = first > 1 ? item(first - 1).level : 0;
    if (last < ItemCount() && item(last + 1).level > before + 1) IllFormed();
    if (selected_ >= first && selected_ <= last)
        selected_ = last < ItemCount() ? first : first - 1;
    else if (selected_ > last)
        selected_ -= count;
    OutlineRange range;
    RemoveItems(first, count, &range);
    Refresh();
    return range;
}

namespace {
// Throws unless items with the given levels, put at 0-based position pos of store, leave a
// well-formed tree. levelAt(i) gives the level of the i-th new item.
template <class LevelAt>
void CheckFits(const ItemStore& store, std::int32_t pos, std::int32_t count, LevelAt&& levelAt) {
    int prev = pos > 0 ? store.at(pos - 1).level : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const int level = levelAt(i);
        if (level < 1 || level > prev + 1 || level > Outline::kMaxLevel) IllFormed();
        prev = level;
    }
    if (pos < store.size() && store.at(pos).level > prev + 1) IllFormed();
}
}  // namespace

void Outline::PlaceItems(std::int32_t pos, std::vector<StoredItem>& items) {
    const int firstLevel = items.front().level;
    // A parent that shows and has no children yet opens for the items.
    if (pos > 0 && firstLevel == item(pos).level + 1) {
        const StoredItem& p = item(pos);
        const bool childless = pos == ItemCount() || item(pos + 1).level <= p.level;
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
    if (at <= 0) throw EOutlineError(kInvalidIndex);
    if (at > ItemCount() + 1) throw EOutlineError(kIndexNotFound);
    if (range.empty()) return;
    const std::int32_t count = range.size();
    CheckFits(items_, at - 1, count, [&range](std::int32_t i) { return range.level(i); });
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
    PlaceItems(at - 1, items);
    NotifyContent(OutlineChange::Kind::Inserted, at, count);
    if (selected_ >= at) selected_ += count;
    if (selected_ == 0) selected_ = at;
    Refresh();
}

void Outline::moveRange(std::int32_t first, std::int32_t count, std::int32_t at, int levelShift) {
    CheckRange(first, count);
    if (at <= 0) throw EOutlineError(kInvalidIndex);
    if (at > ItemCount() - count + 1) throw EOutlineError(kIndexNotFound);
    if (count == 0) return;
    const std::int32_t last = first + count - 1;
    const int before = first > 1 ? item(first - 1).level : 0;
    if (last < ItemCount() && item(last + 1).level > before + 1) IllFormed();
    const std::int32_t oldParent = ParentOf(first);  // stands before first: its number is kept
    std::vector<StoredItem> moved = items_.extract(first - 1, count);
    const std::int32_t pos = at - 1;  // 0-based, in the outline without the moved items
    try {
        CheckFits(items_, pos, count, [&](std::int32_t i) {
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
    PlaceItems(pos, moved);
    selected_ = s;
    OutlineChange change{OutlineChange::Kind::Moved, at, count};
    change.from = first;
    change.levelShift = levelShift;
    NotifyContent(change);
    CollapseIfChildless(inserted(oldParent));
    Refresh();
}

void Outline::restoreText(std::int32_t n, std::string_view text) {
    CheckIndex(n);
    SetItemText(n, text, false);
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
    NotifyContent(OutlineChange::Kind::Replaced, 1, ItemCount());
    Refresh();
}

void Outline::Clear() {
    // The items stay alive in previous until every listener has heard of the change.
    Outline previous;
    std::swap(items_, previous.items_);
    std::swap(arena_, previous.arena_);
    previous.selected_ = selected_;
    selected_ = 0;
    notifiedRow_ = 0;
    OutlineChange change{OutlineChange::Kind::Replaced, 1, 0};
    change.previous = &previous;
    NotifyContent(change);
    if (!Updating()) Notify([](OutlineListener& l) { l.rowsChanged(); });
}

void Outline::ExpandItem(std::int32_t n) {
    const StoredItem& it = item(n);
    if (it.level > 1 && !item(ParentOf(n)).expanded()) throw EOutlineError(kParentMustBeExpanded);
    if (it.expanded()) return;
    ShowChildren(n);
    Refresh();
}

void Outline::ShowChildren(std::int32_t n) {
    const StoredItem& it = item(n);
    items_.setFlags(n - 1, it.flags | StoredItem::kExpanded);
    // The children become visible; they are collapsed, so nothing below them shows.
    const int childLevel = it.level + 1;
    items_.updateRange(n, LastInSubtree(n), [childLevel](StoredItem& c) {
        if (c.level == childLevel) c.flags |= StoredItem::kVisible;
    });
}

void Outline::MakeVisible(std::int32_t n) {
    CheckIndex(n);
    if (item(n).visible()) return;
    // A hidden item's ancestors are collapsed up to the first visible one; expand them from
    // the top down.
    std::vector<std::int32_t> hidden;
    std::int32_t a = ParentOf(n);
    for (; !item(a).visible(); a = ParentOf(a)) hidden.push_back(a);
    ShowChildren(a);
    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) ShowChildren(*it);
    Refresh();
}

void Outline::CollapseItem(std::int32_t n) {
    const StoredItem& it = item(n);
    items_.setFlags(n - 1, it.flags & ~StoredItem::kExpanded);
    items_.updateRange(n, LastInSubtree(n), [](StoredItem& c) { c.flags = 0; });
    Refresh();
}

void Outline::FullExpandItem(std::int32_t n) {
    if (!HasChildren(n)) return;
    const StoredItem& it = item(n);
    if (it.level > 1 && !item(ParentOf(n)).expanded()) throw EOutlineError(kParentMustBeExpanded);
    const std::int32_t last = LastInSubtree(n);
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
    Refresh();
}

void Outline::FullExpand() {
    StoredItem* prev = nullptr;
    items_.updateRange(0, ItemCount(), [&](StoredItem& c) {
        if (prev && c.level > prev->level) prev->flags |= StoredItem::kExpanded;
        c.flags |= StoredItem::kVisible;
        prev = &c;
    });
    Refresh();
}

void Outline::FullCollapse() {
    items_.updateRange(0, ItemCount(),
                       [](StoredItem& c) { c.flags = c.level == 1 ? StoredItem::kVisible : 0; });
    Refresh();
}

void Outline::MoveItem(std::int32_t m, std::int32_t dest) {
    if (dest <= 0) throw EOutlineError(kInvalidIndex);
    if (dest > ItemCount()) throw EOutlineError(kIndexNotFound);
    Relocate(m, dest, Place::LastChild);
}

bool Outline::MoveUp(std::int32_t n) {
    CheckIndex(n);
    const std::int32_t prev = PrevSibling(n);
    return prev != 0 && Relocate(n, prev, Place::Before);
}

bool Outline::MoveDown(std::int32_t n) {
    CheckIndex(n);
    const std::int32_t next = NextSibling(n);
    return next != 0 && Relocate(n, next, Place::After);
}

bool Outline::Indent(std::int32_t n) {
    CheckIndex(n);
    const std::int32_t prev = PrevSibling(n);
    return prev != 0 && Relocate(n, prev, Place::LastChild, true);
}

bool Outline::Outdent(std::int32_t n) {
    CheckIndex(n);
    const std::int32_t parent = ParentOf(n);
    return parent != 0 && Relocate(n, parent, Place::After);
}

bool Outline::MoveBefore(std::int32_t n, std::int32_t target) {
    CheckIndex(n);
    CheckIndex(target);
    return Relocate(n, target, Place::Before);
}

bool Outline::MoveAfter(std::int32_t n, std::int32_t target) {
    CheckIndex(n);
    CheckIndex(target);
    return Relocate(n, target, Place::After);
}

bool Outline::Relocate(std::int32_t m, std::int32_t target, Place place, bool reveal) {
    const std::int32_t last = LastInSubtree(m);
    if (target >= m && target <= last) return false;
    const int newLevel = item(target).level + (place == Place::LastChild ? 1 : 0);
    const int shift = newLevel - item(m).level;
    // Refused like an attach under a full-depth item; also when the move would push any item
    // of the subtree below the deepest level, which no tree file could hold.
    if (items_.maxLevel(m - 1, last) + shift > kMaxLevel) {
        Notify([](OutlineListener& l) { l.errorReported(kDepthExceeded); });
        return false;
    }
    const std::int32_t count = last - m + 1;
    const std::int32_t oldParent = ParentOf(m);  // stands before m: its number is kept
    std::vector<StoredItem> moved = items_.extract(m - 1, count);
    auto after = [&](std::int32_t x) { return x > last ? x - count : x; };
    const std::int32_t t = after(target);
    if (reveal && item(t).visible() && !item(t).expanded()) ShowChildren(t);
    const bool shown = place == Place::LastChild ? item(t).expanded() : item(t).visible();
    for (StoredItem& it : moved) {
        it.level = static_cast<std::uint16_t>(it.level + shift);
        if (!shown) it.flags = 0;
    }
    if (shown) moved.front().flags |= StoredItem::kVisible;
    const std::int32_t pos = place == Place::Before ? t - 1 : LastInSubtree(t);  // 0-based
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
    NotifyContent(change);
    // Checked after the insertion: a move that keeps the parent keeps it expanded.
    CollapseIfChildless(inserted(oldParent));
    Refresh();
    return true;
}

void Outline::SetItemText(std::int32_t n, std::string_view text, bool cut) {
    // The old text's bytes stay in the arena, so it can be handed to the listeners.
    const TextRef old = item(n).text;
    items_.setText(n - 1, cut ? arena_.store(ShortText(text)) : arena_.store(text));
    OutlineChange change{OutlineChange::Kind::TextChanged, n, 1};
    change.oldText = arena_.view(old);
    NotifyContent(change);
    if (!Updating() && item(n).visible()) Notify([n](OutlineListener& l) { l.itemRowChanged(n); });
}

void Outline::EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
    Refresh();
}

void Outline::Refresh() {
    if (Updating()) return;
    if (selected_ > ItemCount()) selected_ = ItemCount();
    if (selected_ > 0)
        while (!item(selected_).visible()) selected_ = ParentOf(selected_);
    const std::int32_t row = selected_ > 0 ? RowOf(selected_) : 0;
    Notify([](OutlineListener& l) { l.rowsChanged(); });
    if (row != notifiedRow_) {
        notifiedRow_ = row;
        Notify([](OutlineListener& l) { l.selectionMoved(); });
    }
}

void Outline::AppendLoaded(int level, std::string_view text) {
    StoredItem it;
    it.level = static_cast<std::uint16_t>(level);
    it.flags = level == 1 ? StoredItem::kVisible : 0;
    it.text = arena_.store(text);
    items_.append(it);
}

void Outline::SwapItems(Outline& other) {
    std::swap(items_, other.items_);
    std::swap(arena_, other.arena_);
    std::swap(selected_, other.selected_);
    std::swap(notifiedRow_, other.notifiedRow_);
    OutlineChange change{OutlineChange::Kind::Replaced, 1, ItemCount()};
    change.previous = &other;
    NotifyContent(change);
}

void Outline::EndLoad() {
    selected_ = ItemCount() > 0 ? 1 : 0;
    notifiedRow_ = 0;
    NotifyContent(OutlineChange::Kind::Replaced, 1, ItemCount());
    if (Updating()) return;
    Notify([](OutlineListener& l) { l.rowsChanged(); });
    Notify([](OutlineListener& l) { l.selectionSet(); });
}

void Outline::addListener(OutlineListener* listener) {
    listeners_.push_back(listener);
}

void Outline::removeListener(OutlineListener* listener) {
    std::erase(listeners_, listener);
}

void Outline::NotifyContent(OutlineChange::Kind kind, std::int32_t first, std::int32_t count) {
    NotifyContent(OutlineChange{kind, first, count});
}

void Outline::NotifyContent(const OutlineChange& change) {
    Notify([&change](OutlineListener& l) { l.contentChanged(change); });
}
