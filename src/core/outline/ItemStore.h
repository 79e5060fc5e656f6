// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outline's items in document order (pre-order), kept in blocks of about a thousand so
// that inserting, removing and looking up an item costs a block's worth of work, never a
// pass over the whole document. Each block knows how many of its items are visible and the
// lowest level it holds, so row and sibling searches skip whole blocks.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/outline/TextArena.h"

struct StoredItem {
    TextRef text;
    std::uint16_t level = 1;  // 1 for a top-level item
    std::uint8_t flags = 0;   // kExpanded | kVisible

    static constexpr std::uint8_t kExpanded = 1;
    static constexpr std::uint8_t kVisible = 2;
    bool expanded() const { return flags & kExpanded; }
    bool visible() const { return flags & kVisible; }
};
static_assert(sizeof(StoredItem) == 10, "an item record takes 10 bytes");

class ItemStore {
public:
    using Index = std::int32_t;  // 0-based position in document order

    Index size() const { return size_; }
    const StoredItem& at(Index i) const;
    void clear();
    // The memory the store holds, in bytes.
    std::size_t bytes() const;

    void insert(Index pos, const StoredItem& item);
    void append(const StoredItem& item);
    // Removes [pos, pos + count) and returns the removed items.
    std::vector<StoredItem> extract(Index pos, Index count);
    void insertRange(Index pos, const std::vector<StoredItem>& items);

    // Changes one item's flags, or the flags of every item in [from, to) through fn.
    void setFlags(Index i, std::uint8_t flags);
    template <class Fn>
    void updateRange(Index from, Index to, Fn&& fn);
    void setText(Index i, TextRef text) { locate(i).item().text = text; }

    // Visible items (rows) before position i, and the position of the visible item in row r.
    Index visibleBefore(Index i) const;
    Index visibleTotal() const { return visible_; }
    Index findVisible(Index row) const;  // -1 when there is no such row
    Index nextVisible(Index i) const;    // first visible position > i, or -1
    Index prevVisible(Index i) const;    // last visible position < i, or -1

    // First position >= from whose level is at most level, or size() when none.
    Index nextWithLevelAtMost(Index from, int level) const;
    // Last position < before whose level is below level, or -1 when none.
    Index prevWithLevelBelow(Index before, int level) const;
    // Highest level in [from, to).
    int maxLevel(Index from, Index to) const;

    // First position in [from, to) whose item satisfies pred, or -1; findLastIf: the last.
    template <class Pred>
    Index findIf(Index from, Index to, Pred&& pred) const;
    template <class Pred>
    Index findLastIf(Index from, Index to, Pred&& pred) const;

    // Appends every item to out, in document order.
    void copyTo(std::vector<StoredItem>& out) const {
        out.reserve(out.size() + static_cast<std::size_t>(size_));
        for (const auto& b : blocks_) out.insert(out.end(), b->items.begin(), b->items.end());
    }
    // Calls fn(item) for every item in document order.
    template <class Fn>
    void forEach(Fn&& fn) const {
        for (const auto& b : blocks_)
            for (const auto& it : b->items) fn(it);
    }
    // Calls fn(item) for every item in [from, to), in document order.
    template <class Fn>
    void forEachIn(Index from, Index to, Fn&& fn) const {
        findIf(from, to, [&fn](const StoredItem& it) {
            fn(it);
            return false;
        });
    }

private:
    struct Block {
        std::vector<StoredItem> items;
        Index visible = 0;
        int minLevel = 0;
        void recount();
    };
    struct Cursor {
        Block* block;
        std::size_t blockIndex;
        Index offset;
        StoredItem& item() const { return block->items[static_cast<std::size_t>(offset)]; }
    };
    static constexpr std::size_t kBlockTarget = 1024;
    static constexpr std::size_t kBlockMax = 2 * kBlockTarget;

    Cursor locate(Index i) const;  // i in [0, size)
    // Block holding position pos for an insertion (pos may equal size).
    Cursor locateForInsert(Index pos);
    void splitIfLarge(std::size_t blockIndex);
    void dropEmptyAndMerge(std::size_t around);
    void recountStarts();  // after blocks were split, merged, dropped or resized

    std::vector<std::unique_ptr<Block>> blocks_;
    // The position of each block's first item, so that finding an item's block is a binary
    // search instead of a walk over every block. Kept with every change of the blocks.
    std::vector<Index> starts_;
    Index size_ = 0;
    Index visible_ = 0;
};

template <class Fn>
void ItemStore::updateRange(Index from, Index to, Fn&& fn) {
    if (from >= to) return;
    Cursor c = locate(from);
    Index left = to - from;
    for (std::size_t b = c.blockIndex; left > 0 && b < blocks_.size(); ++b) {
        Block& blk = *blocks_[b];
        std::size_t start = (b == c.blockIndex) ? static_cast<std::size_t>(c.offset) : 0;
        for (std::size_t k = start; k < blk.items.size() && left > 0; ++k, --left) fn(blk.items[k]);
        visible_ -= blk.visible;
        blk.recount();
        visible_ += blk.visible;
    }
}

template <class Pred>
ItemStore::Index ItemStore::findIf(Index from, Index to, Pred&& pred) const {
    if (from >= to) return -1;
    Cursor c = locate(from);
    Index base = from - c.offset;
    for (std::size_t b = c.blockIndex; b < blocks_.size() && base < to; ++b) {
        const std::vector<StoredItem>& items = blocks_[b]->items;
        const std::size_t start = (b == c.blockIndex) ? static_cast<std::size_t>(c.offset) : 0;
        const std::size_t end = std::min(items.size(), static_cast<std::size_t>(to - base));
        for (std::size_t k = start; k < end; ++k)
            if (pred(items[k])) return base + static_cast<Index>(k);
        base += static_cast<Index>(items.size());
    }
    return -1;
}

template <class Pred>
ItemStore::Index ItemStore::findLastIf(Index from, Index to, Pred&& pred) const {
    if (from >= to) return -1;
    Cursor c = locate(to - 1);
    Index base = to - 1 - c.offset;
    for (std::size_t b = c.blockIndex + 1; b-- > 0;) {
        const std::vector<StoredItem>& items = blocks_[b]->items;
        if (b != c.blockIndex) base -= static_cast<Index>(items.size());
        const std::size_t stop = from > base ? static_cast<std::size_t>(from - base) : 0;
        std::size_t k = (b == c.blockIndex) ? static_cast<std::size_t>(c.offset) + 1 : items.size();
        while (k-- > stop)
            if (pred(items[k])) return base + static_cast<Index>(k);
        if (stop > 0) break;
    }
    return -1;
}
