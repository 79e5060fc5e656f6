// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/outline/TextArena.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

// Copies the bytes to the end of the last chunk, opening a new chunk when they don't fit. An empty
// text gets a zero-length reference, which view turns into an empty view without reading any
// chunk.
TextRef TextArena::store(std::string_view text) {
    if (text.empty()) return {};
    if (used_ + text.size() > capacity_) {
        // The chunk number must fit the 12 bits above kChunkBits in a 32-bit offset, which allows
        // 4096 chunks.
        if (chunks_.size() >= (std::size_t{1} << (32 - kChunkBits))) throw std::bad_alloc();
        // Chunks grow from 4 KiB to 1 MiB; a text (at most 1,020 bytes) always fits one.
        capacity_ = capacity_ == 0 ? 4096 : std::min(kChunkSize, capacity_ * 2);
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(capacity_));
        used_ = 0;
        allocated_ += capacity_;
    }
    char* dest = chunks_.back().get() + used_;
    std::memcpy(dest, text.data(), text.size());
    TextRef ref;
    // Example: in chunk index 2, at position 100, the offset is 2 << 20 | 100 = 2097252.
    ref.setOffset(static_cast<std::uint32_t>(((chunks_.size() - 1) << kChunkBits) | used_));
    ref.length = static_cast<std::uint16_t>(text.size());
    used_ += text.size();
    return ref;
}

void TextArena::clear() {
    chunks_.clear();
    capacity_ = 0;
    used_ = 0;
    allocated_ = 0;
    // A fresh id makes references from before the clear stop counting as valid here.
    id_ = nextId();
}

void TextArena::shareTextsOf(const TextArena& source) {
    clear();
    // Copying shared_ptrs shares the chunks; no bytes are copied.
    chunks_ = source.chunks_;
    allocated_ = source.allocated_;
    // The last chunk counts as full: the next text starts a chunk of this arena's own.
    capacity_ = chunks_.empty() ? 0 : kChunkSize;
    // Setting used_ equal to capacity_ forces the next store to open a new 1 MiB chunk.
    used_ = capacity_;
}

std::uint64_t TextArena::nextId() {
    static std::atomic<std::uint64_t> last{0};
    // The counter is atomic, so arenas made on different threads still get distinct ids.
    return ++last;
}

SharedTexts TextArena::share() const {
    SharedTexts texts;
    // Each chunk becomes a shared_ptr to const, so a holder can read the chunk and keeps it alive.
    texts.chunks_.assign(chunks_.begin(), chunks_.end());
    return texts;
}

std::string_view SharedTexts::view(TextRef ref) const {
    if (ref.length == 0) return {};
    // Decodes the reference the same way TextArena::view does.
    return {chunks_[ref.offset() >> TextArena::kChunkBits].get() +
                (ref.offset() & (TextArena::kChunkSize - 1)),
            ref.length};
}
