// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run of items in document order held apart from any outline, with copies of their texts:
// what a removal took away, kept so it can be put back. Levels are absolute, as the items had
// them; flags (expanded, visible) are kept as a hint for how the items show when put back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/outline/ItemStore.h"
#include "core/outline/TextArena.h"

// Items as an outline holds them: valid only while the notification that carries them lasts.
struct OutlineItems {
    std::span<const StoredItem> items;
    const TextArena* arena = nullptr;

    std::int32_t size() const { return static_cast<std::int32_t>(items.size()); }
    std::string_view text(std::int32_t i) const {
        return arena->view(items[static_cast<std::size_t>(i)].text);
    }
};

class OutlineRange {
public:
    OutlineRange() = default;
    explicit OutlineRange(const OutlineItems& items);

    std::int32_t size() const { return static_cast<std::int32_t>(items_.size()); }
    bool empty() const { return items_.empty(); }
    int level(std::int32_t i) const { return items_[static_cast<std::size_t>(i)].level; }
    std::uint8_t flags(std::int32_t i) const { return items_[static_cast<std::size_t>(i)].flags; }
    std::string_view text(std::int32_t i) const;

    // Adds an item at the end; texts are kept byte for byte.
    void append(int level, std::string_view text, std::uint8_t flags = 0);
    // The memory the range holds, in bytes.
    std::size_t bytes() const;

    // The items' texts where they came from: valid in the arena whose id is sourceArena(), which
    // can then take the items back without storing their texts again. Empty when the range
    // was built by hand.
    std::span<const TextRef> sourceTexts() const { return sourceTexts_; }
    std::uint64_t sourceArena() const { return sourceArena_; }

private:
    void add(int level, std::string_view text, std::uint8_t flags);

    // text.offset() is the text's position in texts_.
    std::vector<StoredItem> items_;
    std::string texts_;
    std::vector<TextRef> sourceTexts_;
    std::uint64_t sourceArena_ = 0;
};
