// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Storage for item texts: append-only chunks of bytes, so a million items cost their text
// bytes and a small reference each instead of a string object each. A replaced text leaves
// its old bytes behind until the document is cleared.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Where a text is: chunk number << kChunkBits | position in the chunk, and its length. The
// offset is kept as two halves, so a reference needs only 2-byte alignment and an item record
// holding it takes 10 bytes instead of 12.
struct TextRef {
    std::uint16_t offsetLow = 0, offsetHigh = 0;
    std::uint16_t length = 0;
    std::uint32_t offset() const { return offsetLow | std::uint32_t{offsetHigh} << 16; }
    void setOffset(std::uint32_t offset) {
        offsetLow = static_cast<std::uint16_t>(offset);
        offsetHigh = static_cast<std::uint16_t>(offset >> 16);
    }
};

// The texts an arena held at one moment, readable on another thread while the arena goes on
// storing texts or is cleared: stored bytes never change, and the chunks live as long as any
// holder does.
class SharedTexts {
public:
    std::string_view view(TextRef ref) const;

private:
    friend class TextArena;
    std::vector<std::shared_ptr<const char[]>> chunks_;
};

class TextArena {
public:
    static constexpr unsigned kChunkBits = 20;  // 1 MiB chunks
    static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;

    TextRef store(std::string_view text);
    std::string_view view(TextRef ref) const {
        if (ref.length == 0) return {};
        return {chunks_[ref.offset() >> kChunkBits].get() + (ref.offset() & (kChunkSize - 1)),
                ref.length};
    }
    void clear();
    // Empties this arena and makes it hold source's texts, sharing its chunks: every reference
    // valid in source is valid here. Texts stored here afterwards go to chunks of this arena's
    // own, so neither arena ever writes where the other reads.
    void shareTextsOf(const TextArena& source);
    // Identifies the arena's contents: a reference from an arena with the same id is valid
    // here. Every arena gets its own, and clear() gives it a new one.
    std::uint64_t id() const { return id_; }
    // The memory the chunks hold, in bytes.
    std::size_t bytes() const { return allocated_ + chunks_.capacity() * sizeof(chunks_[0]); }
    SharedTexts share() const;

private:
    std::vector<std::shared_ptr<char[]>> chunks_;
    std::size_t capacity_ = 0;   // size of the last chunk: small documents get small chunks
    std::size_t used_ = 0;       // bytes used in the last chunk
    std::size_t allocated_ = 0;  // bytes of every chunk together
    std::uint64_t id_ = nextId();

    static std::uint64_t nextId();
};
