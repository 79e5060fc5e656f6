// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/outline/TreeSort.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/outline/Outline.h"
#include "core/text/ShortText.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::uint64_t kOnesTimes(std::uint64_t b) {
    return 0x0101010101010101u * b;
}

// The eight bytes as read from memory on a little-endian machine (first byte lowest).
std::uint64_t le64(std::uint64_t w) {
    if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(w);
    return w;
}

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones stand for themselves.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Simple lower-case folding for the scripts an outline is most often written in: Latin
// (ASCII, Latin-1, Latin Extended-A), Greek and Cyrillic. Other code points stay.
char32_t foldCase(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130) return 'i';
        if (c == 0x178) return 0xFF;
        const bool upperIsEven = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        if (upperIsEven) return (c % 2 == 0) ? c + 1 : c;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c % 2 == 1) ? c + 1 : c;
        return c;
    }
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if (c >= 0x391 && c <= 0x3AB) return c + 32;
    if (c == 0x3C2) return 0x3C3;  // final sigma
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    return c;
}

void appendKey(std::string& out, std::string_view text) {
    if (isAscii(text)) {
        const std::size_t at = out.size();
        out.resize(at + text.size());
        char* dst = out.data() + at;
        std::size_t i = 0;
        // Eight bytes at a time: a byte is an upper-case letter when adding 0x3F reaches 0x80
        // ('A' and above) and adding 0x25 does not ('Z' and below); such bytes gain 0x20.
        // No byte exceeds 0x7F, so no sum carries into the next byte.
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, text.data() + i, 8);
            const std::uint64_t upper =
                (w + 0x3F3F3F3F3F3F3F3Fu) & ~(w + 0x2525252525252525u) & 0x8080808080808080u;
            w |= upper >> 2;
            std::memcpy(dst + i, &w, 8);
        }
        for (; i < text.size(); ++i) {
            const char ch = text[i];
            dst[i] = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch;
        }
        return;
    }
    if (isValidUtf8(text)) {
        for (std::size_t i = 0; i < text.size();) {
            const auto b = static_cast<unsigned char>(text[i]);
            const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
            for (int k = 1; k < len; ++k)
                c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            appendUtf8(out, foldCase(c));
            i += static_cast<std::size_t>(len);
        }
        return;
    }
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        const char32_t c = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char32_t{b};
        appendUtf8(out, foldCase(c));
    }
}

}  // namespace

std::string sortKey(std::string_view text) {
    std::string key;
    key.reserve(text.size());
    appendKey(key, text);
    return key;
}

void appendSortKey(std::string& out, std::string_view text) {
    appendKey(out, text);
}

int compareSortKeys(std::string_view a, std::string_view b) {
    // ASCII letters are folded here too, so that an ASCII text can serve as its own key.
    auto fold = [](char c) {
        return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
    };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Compare the two numbers by value: without leading zeros, the longer is
            // larger, and of equal length the first differing digit decides.
            while (i < a.size() && a[i] == '0') ++i;
            while (j < b.size() && b[j] == '0') ++j;
            std::size_t ei = i, ej = j;
            while (ei < a.size() && isDigit(a[ei])) ++ei;
            while (ej < b.size() && isDigit(b[ej])) ++ej;
            if (ei - i != ej - j) return (ei - i < ej - j) ? -1 : 1;
            for (; i < ei; ++i, ++j)
                if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
            continue;
        }
        const unsigned char ca = fold(a[i]), cb = fold(b[j]);
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i, ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

int compareItemTexts(std::string_view a, std::string_view b) {
    return compareSortKeys(sortKey(a), sortKey(b));
}

std::vector<std::int32_t> sortedTreeOrder(std::span<const std::uint16_t> levels,
                                          std::span<const std::string_view> texts, bool allAscii) {
    const auto n = static_cast<std::int32_t>(levels.size());
    const std::int32_t root = n;  // the invisible parent of the top-level items

    // What is compared: an ASCII text itself, any other text its folded key.
    std::span<const std::string_view> compared = texts;
    std::vector<std::string_view> withKeys;
    std::string keys;
    std::vector<std::pair<std::int32_t, std::size_t>> keyStart;  // item, offset in keys
    for (std::int32_t i = 0; i < n && !allAscii; ++i) {
        const std::string_view t = texts[std::size_t(i)];
        if (isAscii(t)) continue;
        keyStart.emplace_back(i, keys.size());
        appendKey(keys, t);
    }
    if (!keyStart.empty()) {
        withKeys.assign(texts.begin(), texts.end());
        for (std::size_t k = 0; k < keyStart.size(); ++k) {
            const std::size_t end = k + 1 < keyStart.size() ? keyStart[k + 1].second : keys.size();
            withKeys[std::size_t(keyStart[k].first)] =
                std::string_view(keys).substr(keyStart[k].second, end - keyStart[k].second);
        }
        compared = withKeys;
    }

    // Every item's parent, found with a stack of the open ancestors.
    std::vector<std::int32_t> parent(static_cast<std::size_t>(n));
    std::vector<std::int32_t> open;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::size_t depth = std::max<std::uint16_t>(levels[std::size_t(i)], 1) - 1u;
        if (open.size() > depth) open.resize(depth);
        parent[std::size_t(i)] = open.empty() ? root : open.back();
        open.push_back(i);
    }

    // The children of every item as one range of an array, first[p] to first[p + 1], in
    // document order. Each entry holds the first eight compared bytes, so that most
    // comparisons never touch the texts; a prefix decides only when it holds no digit
    // (numbers compare by value) and the two prefixes differ.
    struct Entry {
        std::uint64_t prefix;
        std::int32_t item;
        bool plain;   // no digit in the prefix
        bool parent;  // the item has children
    };
    std::vector<std::int32_t> first(static_cast<std::size_t>(n) + 3, 0);
    for (std::int32_t p : parent) ++first[std::size_t(p) + 2];
    for (std::size_t k = 2; k < first.size(); ++k) first[k] += first[k - 1];
    std::vector<Entry> entries(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string_view t = compared[std::size_t(i)];
        // The first eight bytes (zeros after the end) as one word, the first byte highest:
        // ASCII capitals folded, and digits looked for, eight bytes at a time. x keeps each
        // byte below 0x80, so no sum carries into the next byte; ~w drops bytes above 127.
        std::uint64_t w = 0;
        if (t.size() >= 8)
            std::memcpy(&w, t.data(), 8);
        else if (!t.empty())  // an empty text's data may be null, which memcpy must not get
            std::memcpy(&w, t.data(), t.size());
        w = le64(w);
        constexpr std::uint64_t kHighs = 0x8080808080808080u;
        const std::uint64_t x = w & ~kHighs;
        auto inRange = [&](std::uint64_t low, std::uint64_t high) {  // low <= byte <= high
            return (x + kOnesTimes(0x80 - low)) & ~(x + kOnesTimes(0x7F - high)) & ~w & kHighs;
        };
        w |= inRange('A', 'Z') >> 2;
        const bool plain = inRange('0', '9') == 0;
        const bool hasChildren = i + 1 < n && levels[std::size_t(i) + 1] > levels[std::size_t(i)];
        entries[std::size_t(first[std::size_t(parent[std::size_t(i)]) + 1]++)] = {
            __builtin_bswap64(w), i, plain, hasChildren};
    }
    parent = {};

    auto less = [&](const Entry& x, const Entry& y) {
        if (x.plain && y.plain && x.prefix != y.prefix) return x.prefix < y.prefix;
        return compareSortKeys(compared[std::size_t(x.item)], compared[std::size_t(y.item)]) < 0;
    };
    for (std::int32_t p = 0; p <= n; ++p) {
        const auto b = entries.begin() + first[std::size_t(p)];
        const auto e = entries.begin() + first[std::size_t(p) + 1];
        if (e - b < 2) continue;  // nothing to order (and no pointer may step past the end)
        if (e - b > 16) {
            std::stable_sort(b, e, less);
        } else {
            for (auto k = b + 1; k < e; ++k)  // insertion sort: stable, no allocation
                for (auto m = k; m > b && less(*m, *(m - 1)); --m) std::iter_swap(m, m - 1);
        }
    }

    // Walk the sorted tree in document order; a leaf needs no look at its (empty) children.
    std::vector<std::int32_t> order(static_cast<std::size_t>(n));
    std::size_t out = 0;
    struct Pos {
        std::int32_t next, end;
    };
    std::vector<Pos> stack{{first[std::size_t(root)], first[std::size_t(root) + 1]}};
    while (!stack.empty()) {
        Pos& top = stack.back();
        if (top.next == top.end) {
            stack.pop_back();
            continue;
        }
        // Each parent's children are a range of their own, read out of place: ask ahead for
        // the next sibling's range (its start a step earlier still), which is needed once this
        // item's subtree has been walked.
        if (top.next + 2 < top.end)
            __builtin_prefetch(&first[std::size_t(entries[std::size_t(top.next + 2)].item)]);
        if (top.next + 1 < top.end) {
            const Entry& after = entries[std::size_t(top.next + 1)];
            if (after.parent)
                __builtin_prefetch(&entries[std::size_t(first[std::size_t(after.item)])]);
        }
        const Entry& e = entries[std::size_t(top.next++)];
        order[out++] = e.item;
        if (e.parent) stack.push_back({first[std::size_t(e.item)], first[std::size_t(e.item) + 1]});
    }
    return order;
}

void forEachSortedItem(const Outline& source,
                       const std::function<void(int level, std::string_view text)>& emit) {
    std::vector<std::uint16_t> levels;
    std::vector<std::string_view> texts;
    levels.reserve(static_cast<std::size_t>(source.itemCount()));
    texts.reserve(static_cast<std::size_t>(source.itemCount()));
    source.forEachItem([&](int level, std::string_view text) {
        levels.push_back(static_cast<std::uint16_t>(level));
        texts.push_back(text);
    });
    for (std::int32_t i : sortedTreeOrder(levels, texts))
        emit(levels[std::size_t(i)], texts[std::size_t(i)]);
}

void sortOutlineInto(const Outline& source, Outline& target) {
    target.clear();
    forEachSortedItem(source,
                      [&](int level, std::string_view text) { target.appendLoaded(level, text); });
    target.endLoad();
}
