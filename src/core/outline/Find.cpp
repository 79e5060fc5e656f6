// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/outline/Find.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/outline/Outline.h"
#include "core/outline/TreeSort.h"
#include "core/text/ShortText.h"

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Fu;

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The high bit of each byte of w that equals the byte repeated in bytes; no false flags.
std::uint64_t equalBytes(std::uint64_t w, std::uint64_t bytes) {
    const std::uint64_t x = w ^ bytes;
    return ~(((x & kLows) + kLows) | x | kLows);
}

// What finds a byte of the (folded, ASCII) key in either case: a letter is compared with 0x20
// OR-ed into the text's byte, which makes an upper-case letter lower and makes no other byte a
// lower-case letter; any other byte is compared as it is.
struct ByteSought {
    std::uint64_t caseBits, bytes;
    explicit ByteSought(char c)
        : caseBits(c >= 'a' && c <= 'z' ? kOnes * 0x20 : 0),
          bytes(kOnes * static_cast<unsigned char>(c)) {}
    std::uint64_t in(std::uint64_t w) const { return equalBytes(w | caseBits, bytes); }
};

}  // namespace

TextMatcher::TextMatcher(std::string_view sought) : key_(sortKey(sought)) {
    keyAscii_ = isAscii(key_);
    for (std::size_t i = 0; i < 2; ++i) {
        const char c = i < key_.size() ? key_[i] : '\0';
        std::memset(firstTwo_[2 * i], c >= 'a' && c <= 'z' ? 0x20 : 0, 16);
        std::memset(firstTwo_[2 * i + 1], c, 16);
    }
    folded_.reserve(1024);
}

// Looks for the (ASCII, folded) key in text's bytes as they stand, each byte of text folded as
// it is compared. Every byte of a match is ASCII, and ASCII folds byte by byte, so a match here
// is a match of the folded text. nonAscii: the text holds a byte above 127 (known only when
// nothing was found: the scan stops at a match).
#ifdef __SSE2__
// Sixteen places at a time, from the aligned block that holds the text's first byte to the one
// that holds its last: an aligned load never crosses a page, so the bytes of a block outside
// the text (whoever's they are) may be read, and are masked out. The address sanitizer would
// take those bytes for an overflow, so it leaves this function alone.
__attribute__((no_sanitize_address)) bool TextMatcher::findAscii(std::string_view text,
                                                                 bool& nonAscii) const {
    const char* const p = text.data();
    const std::size_t n = text.size(), k = key_.size();
    if (n < k) {
        nonAscii = !isAscii(text);
        return false;
    }
    auto matchAt = [&](std::size_t at) {
        for (std::size_t j = 0; j < k; ++j)
            if (asciiLower(p[at + j]) != key_[j]) return false;
        return true;
    };
    // A letter of the key is compared with 0x20 OR-ed into the text's byte (see ByteSought).
    auto load = [](const char* bytes) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
    };
    const __m128i case1 = load(firstTwo_[0]), key1 = load(firstTwo_[1]);
    const __m128i case2 = load(firstTwo_[2]), key2 = load(firstTwo_[3]);
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const char* block = reinterpret_cast<const char*>(start & ~std::uintptr_t{15});
    const char* const lastStart = p + (n - k);  // the last place a match can start
    unsigned high = 0;
    unsigned inText = 0xFFFFu << (start & 15);  // the block's bytes that belong to the text
    for (const char* const end = p + n; block < end; block += 16) {
        if (end - block < 16) inText &= (1u << (end - block)) - 1;
        const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(block));
        high |= static_cast<unsigned>(_mm_movemask_epi8(v)) & inText;
        unsigned found =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, case1), key1)));
        if (k > 1)  // and the second byte after it (the block's last place is tried anyway)
            found &= (static_cast<unsigned>(
                          _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, case2), key2))) >>
                      1) |
                     0x8000u;
        if (block + 15 > lastStart)
            found &= lastStart >= block ? (2u << (lastStart - block)) - 1 : 0;
        for (found &= inText; found != 0; found &= found - 1)
            if (matchAt(static_cast<std::size_t>(block + std::countr_zero(found) - p))) return true;
        inText = 0xFFFF;
    }
    nonAscii = high != 0;
    return false;
}
#else
bool TextMatcher::findAscii(std::string_view text, bool& nonAscii) const {
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    const char* const p = text.data();
    const std::size_t n = text.size(), k = key_.size();
    auto matchAt = [&](std::size_t at) {
        if (at + k > n) return false;
        for (std::size_t j = 0; j < k; ++j)
            if (asciiLower(p[at + j]) != key_[j]) return false;
        return true;
    };
    // Eight places at a time, each tried only where the key's first two bytes are found.
    const ByteSought first(key_[0]), second(k > 1 ? key_[1] : '\0');
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 9 <= n; i += 8) {
        std::uint64_t w, next;
        std::memcpy(&w, p + i, 8);
        std::memcpy(&next, p + i + 1, 8);
        high |= w;
        for (std::uint64_t m = first.in(w) & (k > 1 ? second.in(next) : kHighs); m != 0; m &= m - 1)
            if (matchAt(i + static_cast<std::size_t>(std::countr_zero(m)) / 8)) return true;
    }
    for (; i < n; ++i) {
        high |= static_cast<unsigned char>(p[i]);
        if (matchAt(i)) return true;
    }
    nonAscii = (high & kHighs) != 0;
    return false;
}
#endif

bool TextMatcher::matches(std::string_view text) {
    if (key_.empty()) return false;
    if (keyAscii_) {
        bool nonAscii = false;
        if (findAscii(text, nonAscii)) return true;
        if (!nonAscii) return false;
    } else if (isAscii(text)) {
        return false;  // a key with other bytes: ASCII folds to ASCII
    }
    folded_.clear();
    appendSortKey(folded_, text);
    return folded_.find(key_) != std::string::npos;
}

FindResult findItem(const Outline& doc, std::string_view text, std::int32_t from,
                    FindDirection direction, bool includeFrom, std::int32_t first,
                    std::int32_t last) {
    const std::int32_t count = doc.itemCount();
    if (last <= 0 || last > count) last = count;
    first = std::max(first, std::int32_t{1});
    if (text.empty() || count == 0 || first > last) return {};
    TextMatcher matcher(text);
    auto matches = [&matcher](std::string_view t) { return matcher.matches(t); };
    const bool forward = direction == FindDirection::Forward;
    if (from < first || from > last) {
        from = forward ? first : last;
        includeFrom = true;
    }
    // Two stretches: from (or its neighbour) to the range's end, then round to from.
    if (forward) {
        const std::int32_t start = includeFrom ? from : from + 1;
        const std::int32_t stop = includeFrom ? from - 1 : from;
        if (start <= last)
            if (const std::int32_t n = doc.findItemIf(start, last, matches)) return {n, false};
        if (stop >= first)
            if (const std::int32_t n = doc.findItemIf(first, stop, matches)) return {n, true};
    } else {
        const std::int32_t start = includeFrom ? from : from - 1;
        const std::int32_t stop = includeFrom ? from + 1 : from;
        if (start >= first)
            if (const std::int32_t n = doc.findItemIf(start, first, matches)) return {n, false};
        if (stop <= last)
            if (const std::int32_t n = doc.findItemIf(last, stop, matches)) return {n, true};
    }
    return {};
}
