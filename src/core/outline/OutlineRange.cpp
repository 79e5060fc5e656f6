// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/outline/OutlineRange.h"

#include <limits>
#include <stdexcept>

// Copies every text out of the arena into texts_, so the range outlives the notification. The
// original references and the arena id are kept so that insertRange into the same arena can reuse
// them.
OutlineRange::OutlineRange(const OutlineItems& items) {
    // Summing the lengths first lets texts_ be allocated once, not grown item by item.
    std::size_t total = 0;
    for (const StoredItem& it : items.items) total += it.text.length;
    items_.reserve(items.items.size());
    texts_.reserve(total);
    sourceTexts_.reserve(items.items.size());
    for (std::int32_t i = 0; i < items.size(); ++i) {
        const StoredItem& it = items.items[static_cast<std::size_t>(i)];
        add(it.level, items.text(i), it.flags);
        // sourceTexts_ stays parallel to items_: entry i is the arena reference of item i.
        sourceTexts_.push_back(it.text);
    }
    sourceArena_ = items.arena->id();
}

std::string_view OutlineRange::text(std::int32_t i) const {
    const TextRef ref = items_[static_cast<std::size_t>(i)].text;
    // Offsets here are plain positions in texts_, not the arena's chunk-and-position form.
    return std::string_view(texts_).substr(ref.offset(), ref.length);
}

void OutlineRange::append(int level, std::string_view text, std::uint8_t flags) {
    add(level, text, flags);
    sourceTexts_.clear();  // a range built by hand has no source
    // nextId starts counting at 1, so 0 matches no arena's id, and insertRange stores the texts
    // again.
    sourceArena_ = 0;
}

void OutlineRange::add(int level, std::string_view text, std::uint8_t flags) {
    // Offsets are 32-bit, like the arena's; a range that outgrows them cannot be held.
    if (text.size() > std::numeric_limits<std::uint16_t>::max() ||
        texts_.size() + text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("outline range too large");
    StoredItem it;
    it.level = static_cast<std::uint16_t>(level);
    it.flags = flags;
    // The offset is the end of texts_ before this text is added. For example, after "ab", the text
    // "cde" gets offset 2 and length 3.
    it.text.setOffset(static_cast<std::uint32_t>(texts_.size()));
    it.text.length = static_cast<std::uint16_t>(text.size());
    texts_ += text;
    items_.push_back(it);
}

std::size_t OutlineRange::bytes() const {
    // Capacities, not sizes, are counted, because reserved memory is held too.
    return sizeof(*this) + items_.capacity() * sizeof(StoredItem) + texts_.capacity() +
           sourceTexts_.capacity() * sizeof(TextRef);
}
