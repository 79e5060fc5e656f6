// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/outline/ItemStore.h"

#include <algorithm>
#include <cassert>

// Rebuilds the visible count and lowest level from scratch, for use after items were removed, cut
// out or changed in bulk.
void ItemStore::Block::recount() {
    visible = 0;
    minLevel = 0x10000;
    for (const auto& it : items) {
        visible += it.visible() ? 1 : 0;
        minLevel = std::min<int>(minLevel, it.level);
    }
}

void ItemStore::clear() {
    blocks_.clear();
    starts_.clear();
    size_ = 0;
    visible_ = 0;
}

// Counts reserved capacity, not just used slots: the pointer table plus each block's record and
// its item buffer.
std::size_t ItemStore::bytes() const {
    std::size_t total = blocks_.capacity() * sizeof(blocks_[0]);
    for (const auto& b : blocks_) total += sizeof(Block) + b->items.capacity() * sizeof(StoredItem);
    return total;
}

ItemStore::Cursor ItemStore::locate(Index i) const {
    assert(i >= 0 && i < size_);
    // The last block starting at or before i (no block is empty, so it holds i).
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), i);
    // Example: with starts_ {0, 1024, 2048} and i = 1500, upper_bound stops at 2048, so b = 1 and
    // the offset is 476.
    const auto b = static_cast<std::size_t>(after - starts_.begin()) - 1;
    return {blocks_[b].get(), b, i - starts_[b]};
}

// Rebuilds each block's first position as the running total of the block sizes before it, e.g.
// sizes 1024, 500, 1024 give 0, 1024, 1524.
void ItemStore::recountStarts() {
    starts_.resize(blocks_.size());
    Index start = 0;
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        starts_[b] = start;
        start += static_cast<Index>(blocks_[b]->items.size());
    }
}

const StoredItem& ItemStore::at(Index i) const {
    return locate(i).item();
}

ItemStore::Cursor ItemStore::locateForInsert(Index pos) {
    // An empty store has no block to insert into, so one is made with starts_ {0}.
    if (blocks_.empty()) {
        blocks_.push_back(std::make_unique<Block>());
        blocks_.back()->items.reserve(kBlockTarget);
        starts_.assign(1, 0);
    }
    // locate accepts only i < size_, so an insertion at the very end is sent to the end of the
    // last block. A position equal to a block's start goes to the front of that block, not the end
    // of the previous one.
    if (pos == size_) {
        Block* last = blocks_.back().get();
        return {last, blocks_.size() - 1, static_cast<Index>(last->items.size())};
    }
    return locate(pos);
}

void ItemStore::splitIfLarge(std::size_t blockIndex) {
    Block& blk = *blocks_[blockIndex];
    // At kBlockMax items the block is halved, e.g. 2048 items become two blocks of 1024. The
    // tail's start is the head's start plus the head's new size.
    if (blk.items.size() < kBlockMax) return;
    auto tail = std::make_unique<Block>();
    const auto half = static_cast<std::ptrdiff_t>(blk.items.size() / 2);
    tail->items.reserve(kBlockTarget * 2);
    tail->items.assign(blk.items.begin() + half, blk.items.end());
    blk.items.resize(static_cast<std::size_t>(half));
    blk.recount();
    tail->recount();
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(blockIndex) + 1, std::move(tail));
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(blockIndex) + 1,
                   starts_[blockIndex] + static_cast<Index>(half));
}

// The item is counted into its block and the store, starts_ of every later block moves up by one,
// and only then may the block split.
void ItemStore::insert(Index pos, const StoredItem& item) {
    Cursor c = locateForInsert(pos);
    c.block->items.insert(c.block->items.begin() + c.offset, item);
    ++size_;
    if (item.visible()) {
        ++c.block->visible;
        ++visible_;
    }
    // A block that has just become non-empty still holds the default minLevel of 0, so its first
    // item sets the level instead of taking a minimum with it.
    c.block->minLevel =
        c.block->items.size() == 1 ? item.level : std::min<int>(c.block->minLevel, item.level);
    for (std::size_t b = c.blockIndex + 1; b < starts_.size(); ++b) ++starts_[b];
    splitIfLarge(c.blockIndex);
}

// Fills the last block up to kBlockTarget before opening a new one, so a load in document order
// builds full blocks without splitting.
void ItemStore::append(const StoredItem& item) {
    if (blocks_.empty() || blocks_.back()->items.size() >= kBlockTarget) {
        starts_.push_back(size_);
        blocks_.push_back(std::make_unique<Block>());
        blocks_.back()->items.reserve(kBlockTarget);
        // A new block starts with minLevel 0, which the minimum below would never raise, so the
        // first item's level is set here.
        blocks_.back()->minLevel = item.level;
    }
    Block& b = *blocks_.back();
    b.items.push_back(item);
    b.minLevel = std::min<int>(b.minLevel, item.level);
    ++size_;
    if (item.visible()) {
        ++b.visible;
        ++visible_;
    }
}

// pos and count must lie within [0, size); a count of zero or less returns nothing and leaves the
// store as it is.
std::vector<StoredItem> ItemStore::extract(Index pos, Index count) {
    std::vector<StoredItem> out;
    if (count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    Cursor c = locate(pos);
    std::size_t b = c.blockIndex;
    auto offset = static_cast<std::size_t>(c.offset);
    Index left = count;
    // Only the first block is cut from the cursor's offset; later blocks are cut from their start.
    // Example: pos 1000 and count 100 over blocks of 1024 take 24 items from one block and 76 from
    // the next.
    while (left > 0) {
        Block& blk = *blocks_[b];
        const std::size_t take =
            std::min<std::size_t>(blk.items.size() - offset, static_cast<std::size_t>(left));
        auto first = blk.items.begin() + static_cast<std::ptrdiff_t>(offset);
        out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(take));
        blk.items.erase(first, first + static_cast<std::ptrdiff_t>(take));
        // The block's old visible tally is taken out of the store total and its recounted tally
        // put back in, so visible_ follows the removed items.
        visible_ -= blk.visible;
        blk.recount();
        visible_ += blk.visible;
        left -= static_cast<Index>(take);
        offset = 0;
        ++b;
    }
    size_ -= count;
    dropEmptyAndMerge(c.blockIndex);
    return out;
}

// Drops every block left empty, then merges neighbours near around whose sizes add up to at most
// kBlockTarget.
void ItemStore::dropEmptyAndMerge(std::size_t around) {
    std::erase_if(blocks_, [](const std::unique_ptr<Block>& blk) { return blk->items.empty(); });
    // Merge a small block with its successor so blocks stay near their target size.
    std::size_t i = around > 0 ? around - 1 : 0;
    for (std::size_t end = std::min(blocks_.size(), around + 2);
         i + 1 < blocks_.size() && i < end;) {
        Block& a = *blocks_[i];
        Block& b = *blocks_[i + 1];
        if (a.items.size() + b.items.size() <= kBlockTarget) {
            a.items.insert(a.items.end(), b.items.begin(), b.items.end());
            a.recount();
            // i is not advanced after a merge, so the grown block is tried again with its new
            // successor.
            blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else {
            ++i;
        }
    }
    // Blocks were removed and merged, so every start is recomputed.
    recountStarts();
}

void ItemStore::insertRange(Index pos, const std::vector<StoredItem>& items) {
    if (items.empty()) return;
    Cursor c = locateForInsert(pos);
    Block& blk = *c.block;
    blk.items.insert(blk.items.begin() + c.offset, items.begin(), items.end());
    size_ += static_cast<Index>(items.size());
    // The whole range goes into one block first, and that block's visible tally is replaced by a
    // recount.
    visible_ -= blk.visible;
    blk.recount();
    visible_ += blk.visible;
    // Cut an oversized block into pieces of the target size.
    if (blk.items.size() >= kBlockMax) {
        std::vector<StoredItem> all = std::move(blk.items);
        visible_ -= blk.visible;
        std::vector<std::unique_ptr<Block>> pieces;
        for (std::size_t s = 0; s < all.size(); s += kBlockTarget) {
            auto p = std::make_unique<Block>();
            const std::size_t e = std::min(all.size(), s + kBlockTarget);
            p->items.assign(all.begin() + static_cast<std::ptrdiff_t>(s),
                            all.begin() + static_cast<std::ptrdiff_t>(e));
            p->recount();
            visible_ += p->visible;
            pieces.push_back(std::move(p));
        }
        auto at = blocks_.begin() + static_cast<std::ptrdiff_t>(c.blockIndex);
        at = blocks_.erase(at);
        blocks_.insert(at, std::make_move_iterator(pieces.begin()),
                       std::make_move_iterator(pieces.end()));
    }
    recountStarts();
}

// The level does not change here, so only the visible tallies are adjusted, and only when the
// visible bit flips.
void ItemStore::setFlags(Index i, std::uint8_t flags) {
    Cursor c = locate(i);
    StoredItem& it = c.item();
    const bool was = it.visible();
    it.flags = flags;
    const bool now = it.visible();
    if (was != now) {
        const Index d = now ? 1 : -1;
        c.block->visible += d;
        visible_ += d;
    }
}

// Adds whole blocks' tallies while i covers them, then counts item by item inside the block
// holding i. Example: blocks of 1024 with 10 visible each and i = 1030 give 10 plus the visible
// items among the next block's first 6.
ItemStore::Index ItemStore::visibleBefore(Index i) const {
    Index rows = 0;
    for (const auto& b : blocks_) {
        const auto n = static_cast<Index>(b->items.size());
        if (i >= n) {
            rows += b->visible;
            i -= n;
            continue;
        }
        for (Index k = 0; k < i; ++k)
            rows += b->items[static_cast<std::size_t>(k)].visible() ? 1 : 0;
        break;
    }
    return rows;
}

// Whole blocks with no more visible items than the remaining row are skipped by their tally, so
// only one block is scanned item by item.
ItemStore::Index ItemStore::findVisible(Index row) const {
    if (row < 0 || row >= visible_) return -1;
    Index base = 0;
    for (const auto& b : blocks_) {
        if (row >= b->visible) {
            row -= b->visible;
            base += static_cast<Index>(b->items.size());
            continue;
        }
        for (std::size_t k = 0; k < b->items.size(); ++k) {
            if (!b->items[k].visible()) continue;
            if (row == 0) return base + static_cast<Index>(k);
            --row;
        }
    }
    return -1;
}

ItemStore::Index ItemStore::nextVisible(Index i) const {
    if (i + 1 >= size_) return -1;
    Cursor c = locate(i + 1);
    // base is the position of the first item of the block being scanned.
    Index base = i + 1 - c.offset;
    for (std::size_t b = c.blockIndex; b < blocks_.size(); ++b) {
        const Block& blk = *blocks_[b];
        const std::size_t start = (b == c.blockIndex) ? static_cast<std::size_t>(c.offset) : 0;
        // A block with no visible item is skipped, but base still moves past its size.
        if (blk.visible > 0)
            for (std::size_t k = start; k < blk.items.size(); ++k)
                if (blk.items[k].visible()) return base + static_cast<Index>(k);
        base += static_cast<Index>(blk.items.size());
    }
    return -1;
}

ItemStore::Index ItemStore::prevVisible(Index i) const {
    if (i <= 0) return -1;
    Cursor c = locate(i - 1);
    Index base = i - 1 - c.offset;
    // Walks blocks from the cursor's block down to block 0. Before scanning an earlier block, base
    // moves back by that block's size.
    for (std::size_t b = c.blockIndex + 1; b-- > 0;) {
        const Block& blk = *blocks_[b];
        if (b != c.blockIndex) base -= static_cast<Index>(blk.items.size());
        if (blk.visible == 0) continue;
        // In the first block the scan starts at offset + 1 so that the item at i - 1 is itself
        // tested.
        std::size_t k =
            (b == c.blockIndex) ? static_cast<std::size_t>(c.offset) + 1 : blk.items.size();
        while (k-- > 0)
            if (blk.items[k].visible()) return base + static_cast<Index>(k);
    }
    return -1;
}

// Returns size_ when nothing matches, so a caller can treat the result as the end of a subtree.
ItemStore::Index ItemStore::nextWithLevelAtMost(Index from, int level) const {
    if (from >= size_) return size_;
    Cursor c = locate(from);
    Index base = from - c.offset;
    for (std::size_t b = c.blockIndex; b < blocks_.size(); ++b) {
        const Block& blk = *blocks_[b];
        const std::size_t start = (b == c.blockIndex) ? static_cast<std::size_t>(c.offset) : 0;
        // A block whose lowest level is above the limit cannot hold a match and is passed over
        // whole.
        if (blk.minLevel <= level)
            for (std::size_t k = start; k < blk.items.size(); ++k)
                if (blk.items[k].level <= level) return base + static_cast<Index>(k);
        base += static_cast<Index>(blk.items.size());
    }
    return size_;
}

ItemStore::Index ItemStore::prevWithLevelBelow(Index before, int level) const {
    if (before <= 0) return -1;
    Cursor c = locate(before - 1);
    Index base = before - 1 - c.offset;
    for (std::size_t b = c.blockIndex + 1; b-- > 0;) {
        const Block& blk = *blocks_[b];
        if (b != c.blockIndex) base -= static_cast<Index>(blk.items.size());
        // A block whose lowest level is not below the limit holds no match.
        if (blk.minLevel >= level) continue;
        std::size_t k =
            (b == c.blockIndex) ? static_cast<std::size_t>(c.offset) + 1 : blk.items.size();
        while (k-- > 0)
            if (blk.items[k].level < level) return base + static_cast<Index>(k);
    }
    return -1;
}

// The result starts at 0, so an empty range gives 0.
int ItemStore::maxLevel(Index from, Index to) const {
    int m = 0;
    if (from >= to) return m;
    Cursor c = locate(from);
    Index left = to - from;
    for (std::size_t b = c.blockIndex; left > 0 && b < blocks_.size(); ++b) {
        const Block& blk = *blocks_[b];
        std::size_t start = (b == c.blockIndex) ? static_cast<std::size_t>(c.offset) : 0;
        for (std::size_t k = start; k < blk.items.size() && left > 0; ++k, --left)
            m = std::max<int>(m, blk.items[k].level);
    }
    return m;
}
