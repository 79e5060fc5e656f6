// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/document/ItemMatch.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "core/outline/Outline.h"

namespace {

struct Line {
    std::string_view text;
    int level;
    bool operator==(const Line&) const = default;
};

std::vector<Line> linesOf(const Outline& outline) {
    std::vector<Line> out;
    out.reserve(static_cast<std::size_t>(outline.itemCount()));
    outline.forEachItem([&out](int level, std::string_view text) { out.push_back({text, level}); });
    return out;
}

std::uint64_t hashOf(const Line& line) {
    std::uint64_t h = mixLine(0, line.level, line.text);
    // A final mix spreads every bit over the low ones, which choose the place in the table.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCD;
    h ^= h >> 33;
    return h;
}

// One distinct line of the earlier version's middle part, by its hash: where it occurs in
// each version, if only once.
struct Slot {
    std::uint32_t tag = 0;       // the hash's high half (the low bits chose the place)
    std::int32_t previous = -1;  // kEmpty, kMany or the only index in the earlier lines
    std::int32_t present = -1;   // kNone, kMany or the only index in the present lines
};
constexpr std::int32_t kEmpty = -1, kNone = -1, kMany = -2;

struct Hashed {
    std::uint64_t hash;
    std::int32_t index;
};

// The lines' hashes grouped by their top bits (a counting sort, document order kept in each
// group): a group's lines fit one small table that stays in the cache, where one table for
// all the lines would miss it at nearly every lookup.
std::vector<Hashed> grouped(const std::vector<Line>& lines, std::int32_t from, std::int32_t end,
                            int bits, std::vector<std::size_t>& start) {
    std::vector<std::uint64_t> hashes;
    hashes.reserve(static_cast<std::size_t>(end - from));
    start.assign((std::size_t{1} << bits) + 1, 0);
    auto groupOf = [bits](std::uint64_t h) {
        return bits == 0 ? std::size_t{0} : static_cast<std::size_t>(h >> (64 - bits));
    };
    for (std::int32_t i = from; i < end; ++i) {
        hashes.push_back(hashOf(lines[static_cast<std::size_t>(i)]));
        ++start[groupOf(hashes.back()) + 1];
    }
    for (std::size_t g = 1; g < start.size(); ++g) start[g] += start[g - 1];
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    std::vector<Hashed> out(hashes.size());
    for (std::size_t k = 0; k < hashes.size(); ++k)
        out[next[groupOf(hashes[k])]++] = {hashes[k], from + static_cast<std::int32_t>(k)};
    return out;
}

// Matches the lines of before[from, beforeEnd) and after[from, afterEnd): match[i] is the
// index in before that after[i] matches, -1 when none. Lines are told apart by a 64-bit hash;
// a match is made only between equal lines, so a collision can only lose a match.
void matchMiddle(const std::vector<Line>& before, const std::vector<Line>& after, std::int32_t from,
                 std::int32_t beforeEnd, std::int32_t afterEnd, std::vector<std::int32_t>& match) {
    // About 2,048 earlier lines a group: a table of 4,096 slots, 48 KB.
    int bits = 0;
    while (bits < 20 && (static_cast<std::size_t>(beforeEnd - from) >> bits) > 2048) ++bits;
    std::vector<std::size_t> startB, startA;
    const std::vector<Hashed> hb = grouped(before, from, beforeEnd, bits, startB);
    const std::vector<Hashed> ha = grouped(after, from, afterEnd, bits, startA);
    std::vector<Slot> table;
    for (std::size_t g = 0; g + 1 < startB.size(); ++g) {
        table.assign(std::bit_ceil(std::max<std::size_t>(2 * (startB[g + 1] - startB[g]), 16)),
                     Slot{});
        const std::size_t mask = table.size() - 1;
        // The slot of the line with hash h; an empty one where it is not in the table.
        auto slotFor = [&](std::uint64_t h) -> Slot& {
            const auto tag = static_cast<std::uint32_t>(h >> 32);
            for (std::size_t i = h & mask;; i = (i + 1) & mask) {
                Slot& s = table[i];
                if (s.previous == kEmpty || s.tag == tag) return s;
            }
        };
        for (std::size_t k = startB[g]; k < startB[g + 1]; ++k) {
            Slot& s = slotFor(hb[k].hash);
            s.tag = static_cast<std::uint32_t>(hb[k].hash >> 32);
            s.previous = s.previous == kEmpty ? hb[k].index : kMany;
        }
        for (std::size_t k = startA[g]; k < startA[g + 1]; ++k) {
            Slot& s = slotFor(ha[k].hash);
            if (s.previous != kEmpty) s.present = s.present == kNone ? ha[k].index : kMany;
        }
        // Lines found once in each version anchor the match.
        for (const Slot& s : table)
            if (s.previous >= 0 && s.present >= 0)
                match[static_cast<std::size_t>(s.present)] = s.previous;
    }
    std::vector<bool> taken(before.size(), false);
    for (std::int32_t i = from; i < afterEnd; ++i) {
        std::int32_t& j = match[static_cast<std::size_t>(i)];
        if (j < 0) continue;
        if (before[static_cast<std::size_t>(j)] == after[static_cast<std::size_t>(i)])
            taken[static_cast<std::size_t>(j)] = true;
        else
            j = -1;  // two lines with one hash
    }
    // Each match spreads to equal neighbours: forward, then backward.
    auto spread = [&](std::int32_t i, int step) {
        const std::int32_t j = match[static_cast<std::size_t>(i)];
        const std::int32_t ni = i + step, nj = j + step;
        if (j < 0 || ni < from || ni >= afterEnd || nj < from || nj >= beforeEnd) return;
        if (match[static_cast<std::size_t>(ni)] >= 0 || taken[static_cast<std::size_t>(nj)]) return;
        if (after[static_cast<std::size_t>(ni)] != before[static_cast<std::size_t>(nj)]) return;
        match[static_cast<std::size_t>(ni)] = nj;
        taken[static_cast<std::size_t>(nj)] = true;
    };
    for (std::int32_t i = from; i < afterEnd; ++i) spread(i, 1);
    for (std::int32_t i = afterEnd; i-- > from;) spread(i, -1);
}

}  // namespace

std::uint64_t mixLine(std::uint64_t h, int level, std::string_view text) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
    auto mix = [](std::uint64_t x, std::uint64_t w) {
        x = (x ^ w) * kMultiplier;
        return x ^ (x >> 29);
    };
    h = mix(h, (static_cast<std::uint64_t>(level) << 32) | text.size());
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        h = mix(h, w);
    }
    if (i < text.size()) {
        std::uint64_t w = 0;
        std::memcpy(&w, text.data() + i, text.size() - i);
        h = mix(h, w);
    }
    return h;
}

ItemMatch::ItemMatch(const Outline& previous, const Outline& present) {
    const std::vector<Line> before = linesOf(previous);
    const std::vector<Line> after = linesOf(present);
    const auto beforeCount = static_cast<std::int32_t>(before.size());
    const auto afterCount = static_cast<std::int32_t>(after.size());
    std::int32_t head = 0;  // lines [0, head) are the same in both
    while (head < beforeCount && head < afterCount &&
           before[static_cast<std::size_t>(head)] == after[static_cast<std::size_t>(head)])
        ++head;
    std::int32_t tail = 0;  // so are the last tail lines
    while (tail < beforeCount - head && tail < afterCount - head &&
           before[static_cast<std::size_t>(beforeCount - 1 - tail)] ==
               after[static_cast<std::size_t>(afterCount - 1 - tail)])
        ++tail;
    // match[i]: the previous line that present line i is (0-based), -1 for none.
    std::vector<std::int32_t> match;
    if (head < beforeCount - tail && head < afterCount - tail) {
        match.assign(static_cast<std::size_t>(afterCount - tail), -1);
        matchMiddle(before, after, head, beforeCount - tail, afterCount - tail, match);
    }
    auto add = [this](std::int32_t p, std::int32_t n) {  // 1-based
        if (!runs_.empty()) {
            Run& last = runs_.back();
            if (last.previous + last.count == p && last.present + last.count == n) {
                ++last.count;
                return;
            }
        }
        runs_.push_back({p, n, 1});
    };
    if (head > 0) runs_.push_back({1, 1, head});
    for (std::int32_t i = head; i < static_cast<std::int32_t>(match.size()); ++i)
        if (match[static_cast<std::size_t>(i)] >= 0)
            add(match[static_cast<std::size_t>(i)] + 1, i + 1);
    if (tail > 0) runs_.push_back({beforeCount - tail + 1, afterCount - tail + 1, tail});
    byPrevious_ = runs_;
    std::sort(byPrevious_.begin(), byPrevious_.end(),
              [](const Run& a, const Run& b) { return a.previous < b.previous; });
}

std::int32_t ItemMatch::presentOf(std::int32_t n) const {
    const auto it = std::upper_bound(byPrevious_.begin(), byPrevious_.end(), n,
                                     [](std::int32_t x, const Run& r) { return x < r.previous; });
    if (it == byPrevious_.begin()) return 0;
    const Run& r = *std::prev(it);
    return n < r.previous + r.count ? r.present + (n - r.previous) : 0;
}
