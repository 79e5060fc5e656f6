// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outline document: one ordered tree of short text items, numbered 1 to itemCount in
// pre-order (0 means no item), with expansion, visibility and a selected item. Every
// command reads and changes the document through these operations; the view draws it and
// listens to its notifications.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/outline/ItemStore.h"
#include "core/outline/OutlineRange.h"
#include "core/outline/TextArena.h"
#include "core/text/Errors.h"

class Outline;

// What changed in an outline's content: the items, their order, levels and texts. Besides
// where the change happened it says what was there before, so a listener can keep what it
// needs to take the change back (views read only kind, first and count).
struct OutlineChange {
    enum class Kind {
        Inserted,     // items [first, first + count) were added
        Removed,      // count items that began at first were removed
        Moved,        // items moved; [first, first + count) is where they are now
        TextChanged,  // item first's text changed (count 1)
        Replaced,     // the whole outline was replaced (loaded, cleared, sorted)
    };
    Kind kind;
    std::int32_t first = 0;
    std::int32_t count = 0;
    // Moved: the number of the first moved item before the move, and how many levels deeper
    // the items went (negative: shallower).
    std::int32_t from = 0;
    int levelShift = 0;
    // TextChanged: the text the item had.
    std::string_view oldText{};
    // Removed: the items as they were, levels and texts.
    OutlineItems removed{};
    // Replaced: the outline's previous items, when they still exist during the notification
    // (cleared, or swapped out by swapItems); null at the end of a load. They are given up
    // once the change has been heard, so a listener may keep them by taking them (swapItems
    // with an empty outline), which leaves this outline empty for the listeners after it: the
    // history keeps the outline a sort replaces that way instead of copying every text.
    Outline* previous = nullptr;
};

// Listens to an outline. Content changes are what makes a document modified; view changes
// (expansion, selection, rows to redraw) never do. Any number of listeners can listen.
class OutlineListener {
public:
    // Content: raised for every change, also in update mode.
    virtual void contentChanged(const OutlineChange& change) { (void)change; }
    // View: the rows changed (redraw); not raised in update mode.
    virtual void rowsChanged() {}
    // View: the visible item n's text changed (redraw its row).
    virtual void itemRowChanged(std::int32_t n) { (void)n; }
    // View: the selected row moved to another row.
    virtual void selectionMoved() {}
    // View: the selection was set; the view brings it into sight.
    virtual void selectionSet() {}

protected:
    ~OutlineListener() = default;
};

// A handle on item index() of an outline, as node(n) gives it. It stays valid until the
// document changes in front of the item.
class OutlineNode {
public:
    OutlineNode(Outline& outline, std::int32_t index) : outline_(&outline), index_(index) {}

    std::int32_t index() const { return index_; }
    std::string text() const;
    void setText(std::string_view text);  // cut to 255 characters; redraws the item's row
    int level() const;
    bool expanded() const;
    bool isVisible() const;
    std::int32_t parent() const;  // 0 for a top-level item
    void expand();                // "Parent must be expanded" under a collapsed ancestor
    void collapse();              // collapses the item and its whole subtree
    void fullExpand();            // expands it and every item below it that has children
    // Attaches it with its subtree as dest's last child (refused as the moves below are).
    void moveTo(std::int32_t dest);

private:
    Outline* outline_;
    std::int32_t index_;
};

class Outline {
public:
    static constexpr int kMaxLevel = 256;

    Outline() = default;
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;

    std::int32_t itemCount() const { return items_.size(); }
    OutlineNode node(std::int32_t n);  // "Invalid outline index" for 0, else "... not found"
    std::int32_t selectedItem() const { return selected_; }
    void setSelectedItem(std::int32_t n);
    std::int32_t add(std::int32_t n, std::string_view text);
    std::int32_t addChild(std::int32_t n, std::string_view text);
    void deleteItem(std::int32_t n);
    void fullExpand();
    void fullCollapse();
    // Expands the collapsed ancestors of item n, so that n shows as a row.
    void makeVisible(std::int32_t n);

    // Restructuring. Each moves item n with its whole subtree, keeps the selection on the item
    // it was on and returns true; or returns false and changes nothing when the move cannot
    // be made: no sibling or parent to move past, a target inside n's own subtree. When an
    // item of the subtree would end up below kMaxLevel it raises OutlineError ("Maximum
    // outline depth exceeded"), also changing nothing.
    bool moveUp(std::int32_t n);    // before its previous sibling
    bool moveDown(std::int32_t n);  // after its next sibling (and that sibling's subtree)
    // Makes n the last child of its previous sibling, which is expanded so n stays in sight.
    bool indent(std::int32_t n);
    // Makes n the next sibling of its parent; the siblings after n stay with the parent.
    bool outdent(std::int32_t n);
    // Makes n a sibling of target, just before it or just after target's subtree.
    bool moveBefore(std::int32_t n, std::int32_t target);
    bool moveAfter(std::int32_t n, std::int32_t target);

    void beginUpdate() { ++updateCount_; }
    void endUpdate();
    bool updating() const { return updateCount_ > 0; }
    // Line i (from 0): Level - 1 tabs and the item's text, cut to 255 characters.
    std::string treeLine(std::int32_t i) const;
    // Removes every item (no notification of a row change); the content notification hands
    // on the items removed as the previous outline.
    void clear();

    // Item properties by index; n must be valid (see Items for the checked form).
    std::string_view textOf(std::int32_t n) const { return arena_.view(item(n).text); }
    int levelOf(std::int32_t n) const { return item(n).level; }
    bool expandedOf(std::int32_t n) const { return item(n).expanded(); }
    bool visibleOf(std::int32_t n) const { return item(n).visible(); }
    bool hasChildren(std::int32_t n) const;
    std::int32_t parentOf(std::int32_t n) const;
    std::int32_t lastInSubtree(std::int32_t n) const;  // n itself when it has no children
    std::int32_t nextSibling(std::int32_t n) const;    // 0 when none
    std::int32_t prevSibling(std::int32_t n) const;    // 0 when none

    // Rows: the visible items in document order, numbered from 0.
    std::int32_t rowCount() const { return items_.visibleTotal(); }
    std::int32_t itemAtRow(std::int32_t row) const;  // 0 when no such row
    std::int32_t rowOf(std::int32_t n) const;        // -1 for a hidden item
    // How many rows items 1 to n (0 to itemCount) show.
    std::int32_t rowsThrough(std::int32_t n) const { return items_.visibleBefore(n); }
    std::int32_t nextVisibleItem(std::int32_t n) const;  // 0 when none
    std::int32_t prevVisibleItem(std::int32_t n) const;  // 0 when none

    // Loading: clear, then appendLoaded for each item in document order, then endLoad
    // (also after a failure, so the items read so far stay usable).
    void appendLoaded(int level, std::string_view text);
    // Clears the outline and appends source's items in the given order (their positions from
    // 0), each with its level, as appendLoaded would; the texts are shared with source, not
    // copied. Returns false, with the outline left empty, when the order is not a
    // rearrangement of siblings: every item exactly once, each under the parent it had.
    bool loadInOrder(const Outline& source, std::span<const std::int32_t> order);
    void endLoad();
    // Exchanges the items with another outline's, leaving each its listeners; announces the
    // replacement with other (now holding the previous items) as the previous outline, which
    // a listener may take (the history does inside a step): other may be left empty. Follow
    // it with endLoad, as after a load.
    void swapItems(Outline& other);
    // Calls fn(level, text) for every item in document order.
    template <class Fn>
    void forEachItem(Fn&& fn) const {
        items_.forEach([&](const StoredItem& it) { fn(int{it.level}, arena_.view(it.text)); });
    }
    // Calls fn(level, text) for items first to last (both included), in document order.
    template <class Fn>
    void forEachItemIn(std::int32_t first, std::int32_t last, Fn&& fn) const {
        items_.forEachIn(first - 1, last,
                         [&](const StoredItem& it) { fn(int{it.level}, arena_.view(it.text)); });
    }
    // Calls fn(n) for every visible item n from first to last (both included), in order: one
    // pass over the items, where stepping with nextVisibleItem looks each one up afresh.
    template <class Fn>
    void forEachRowIn(std::int32_t first, std::int32_t last, Fn&& fn) const {
        std::int32_t n = first;
        items_.forEachIn(first - 1, last, [&](const StoredItem& it) {
            if (it.visible()) fn(n);
            ++n;
        });
    }
    // The first item from `from` to `to` (both included; to < from walks backward) whose text
    // satisfies pred(std::string_view), or 0 when none does.
    template <class Pred>
    std::int32_t findItemIf(std::int32_t from, std::int32_t to, Pred&& pred) const {
        auto test = [&](const StoredItem& it) { return pred(arena_.view(it.text)); };
        return (from <= to ? items_.findIf(from - 1, to, test)
                           : items_.findLastIf(to - 1, from, test)) +
               1;
    }

    // Ranges of items taken out and put back whole (undo, pasting items; OutlineRanges.cpp).
    // Each notifies its
    // content change as the commands do, follows the selected item as a move does and redraws.
    // The caller keeps the tree well formed: every level at most one deeper than the item
    // before, the first item of the outline at level 1 (std::invalid_argument otherwise).
    // Removes items [first, first + count) and returns them. A parent left without children
    // collapses; a selection inside the range goes to the item after it, else the one before.
    OutlineRange takeRange(std::int32_t first, std::int32_t count);
    // Inserts range so that its first item becomes item at (1 to itemCount() + 1), with the
    // levels it holds. Items show as their flags say where their new parent shows and is
    // expanded; a parent that shows and had no children is expanded to show them.
    void insertRange(std::int32_t at, const OutlineRange& range);
    // Moves items [first, first + count) levelShift levels deeper so that the first of them
    // becomes item at of the result; they show as insertRange's items do.
    void moveRange(std::int32_t first, std::int32_t count, std::int32_t at, int levelShift);
    // Sets item n's text byte for byte, without the cut an edit makes (a loaded text may be
    // longer than an edit allows).
    void restoreText(std::int32_t n, std::string_view text);
    // Replaces the items by copies of source's (texts, levels, expansion and selection), as a
    // load does: notifies Replaced without the previous items.
    void copyItemsFrom(const Outline& source);
    // The memory the items and their texts hold, in bytes.
    std::size_t contentBytes() const { return items_.bytes() + arena_.bytes(); }
    // Calls fn(n) for every expanded item n, in document order.
    template <class Fn>
    void forEachExpanded(Fn&& fn) const {
        std::int32_t n = 0;
        items_.forEach([&](const StoredItem& it) {
            ++n;
            if (it.expanded()) fn(n);
        });
    }
    // Sets the expansion of every item at once: item n is expanded when expanded(n) says so
    // and it has children; the rows follow, and the selection stays on a row.
    template <class Pred>
    void setExpansion(Pred&& expanded);
    // Sets every item's flags at once (StoredItem::kVisible, kExpanded) as flags(n) gives them,
    // for a view of part of the outline (a filter). The caller keeps the rows a tree: a
    // visible item's parent is visible and expanded, an expanded item has children. Then
    // select (a visible item) is selected; with 0 the selection moves to a shown item near it.
    template <class Fn>
    void setRowFlags(Fn&& flags, std::int32_t select);

    // Listeners are told in the order they were added; a listener removes itself before it
    // goes away.
    void addListener(OutlineListener* listener);
    void removeListener(OutlineListener* listener);

private:
    friend class OutlineNode;
    friend class OutlineSnapshot;
    const StoredItem& item(std::int32_t n) const { return items_.at(n - 1); }
    void checkIndex(std::int32_t n) const;
    std::int32_t attach(std::int32_t parent, std::string_view text);
    void expandItem(std::int32_t n);
    void collapseItem(std::int32_t n);
    void fullExpandItem(std::int32_t n);
    void moveItem(std::int32_t m, std::int32_t dest);
    enum class Place { Before, After, LastChild };
    // Moves m with its subtree to place relative to target; false when refused. reveal (for
    // LastChild): expand target first so the moved item shows.
    bool relocate(std::int32_t m, std::int32_t target, Place place, bool reveal = false);
    void showChildren(std::int32_t n);  // sets n expanded and its children visible
    void setItemText(std::int32_t n, std::string_view text, bool cut = true);
    void checkRange(std::int32_t first, std::int32_t count) const;
    // Puts items (with arena texts) at 0-based position pos, showing them as the place allows.
    void placeItems(std::int32_t pos, std::vector<StoredItem>& items);
    // Takes [first, first + count) out and notifies it; the parent left behind collapses when
    // childless, and an emptied outline drops its texts. Selection is the caller's.
    void removeItems(std::int32_t first, std::int32_t count, OutlineRange* keep);
    void collapseIfChildless(std::int32_t n);
    // n, or the nearest item that shows when n does not: its nearest shown ancestor, else
    // (under a filter that hides it at the top level) the next or previous row.
    std::int32_t shownNear(std::int32_t n);
    // After a change: re-establish a visible selection, redraw, and tell the listeners
    // (selectionMoved) when the selected row moved. Does nothing in update mode.
    void refresh();

    void notifyContent(OutlineChange::Kind kind, std::int32_t first, std::int32_t count);
    void notifyContent(const OutlineChange& change);
    template <class Fn>
    void notify(Fn&& fn) {
        for (std::size_t i = 0; i < listeners_.size(); ++i) fn(*listeners_[i]);
    }

    ItemStore items_;
    std::vector<OutlineListener*> listeners_;
    TextArena arena_;
    std::int32_t selected_ = 0;
    std::int32_t notifiedRow_ = 0;  // the selected row as last announced
    int updateCount_ = 0;
};

// Keeps an outline in update mode while it lives: the changes made meanwhile redraw once, at
// the end.
class OutlineUpdate {
public:
    explicit OutlineUpdate(Outline& outline) : outline_(outline) { outline_.beginUpdate(); }
    ~OutlineUpdate() { outline_.endUpdate(); }
    OutlineUpdate(const OutlineUpdate&) = delete;
    OutlineUpdate& operator=(const OutlineUpdate&) = delete;

private:
    Outline& outline_;
};

template <class Pred>
void Outline::setExpansion(Pred&& expanded) {
    // One pass: an item shows when its parent shows and is expanded; an expansion on an item
    // that turns out to have no children (the next item is not deeper) is taken back.
    std::vector<bool> opens(kMaxLevel + 1, false);  // opens[L]: items at level L + 1 show
    opens[0] = true;
    StoredItem* prev = nullptr;
    std::int32_t n = 0;
    items_.updateRange(0, itemCount(), [&](StoredItem& c) {
        ++n;
        if (prev && c.level <= prev->level)
            prev->flags = static_cast<std::uint8_t>(prev->flags & ~StoredItem::kExpanded);
        const bool shows = opens[c.level - 1];
        const bool open = shows && expanded(n);
        c.flags = static_cast<std::uint8_t>((shows ? StoredItem::kVisible : 0) |
                                            (open ? StoredItem::kExpanded : 0));
        opens[c.level] = open;
        prev = &c;
    });
    if (prev)  // the last item has no children
        prev->flags = static_cast<std::uint8_t>(prev->flags & ~StoredItem::kExpanded);
    refresh();
}

template <class Fn>
void Outline::setRowFlags(Fn&& flags, std::int32_t select) {
    std::int32_t n = 0;
    items_.updateRange(0, itemCount(), [&](StoredItem& c) { c.flags = flags(++n); });
    if (select > 0 && select <= itemCount()) {
        setSelectedItem(select);
        return;
    }
    refresh();
}
