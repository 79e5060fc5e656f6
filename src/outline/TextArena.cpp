/*
 * Copies strings into fixed-size chunks; each reference packs the chunk index above kChunkBits and
 * the position in the chunk below.
 */
#include "outline/TextArena.h"

#include <cstring>
#include <new>

TextRef TextArena::store(std::string_view text) {
    if (text.empty()) return {};
    if (used_ + text.size() > kChunkSize) {
        if (chunks_.size() >= (std::size_t{1} << (32 - kChunkBits))) throw std::bad_alloc();
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunkSize));
        used_ = 0;
    }
    char* dest = chunks_.back().get() + used_;
    std::memcpy(dest, text.data(), text.size());
    TextRef ref;
    ref.offset = static_cast<std::uint32_t>(((chunks_.size() - 1) << kChunkBits) | used_);
    ref.length = static_cast<std::uint16_t>(text.size());
    used_ += text.size();
    return ref;
}

void TextArena::clear() {
    chunks_.clear();
    // Marking the chunk full makes the next store allocate a chunk before it uses chunks_.back().
    used_ = kChunkSize;
}
