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
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
    auto mix = [](std::uint64_t h, std::uint64_t w) {
        h = (h ^ w) * kMultiplier;
        return h ^ (h >> 29);
    };
    std::uint64_t h = mix(static_cast<std::uint64_t>(line.level), line.text.size());
    std::size_t i = 0;
    for (; i + 8 <= line.text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, line.text.data() + i, 8);
        h = mix(h, w);
    }
    if (i < line.text.size()) {
        std::uint64_t w = 0;
        std::memcpy(&w, line.text.data() + i, line.text.size() - i);
        h = mix(h, w);
    }
    return h;
}

// One distinct line of the middle part: how often it occurs in each version (two meaning
// "more than once") and where it occurs.
struct Slot {
    std::uint64_t hash = 0;
    std::int32_t previous = -1;  // index into the previous lines; -1: the slot is empty
    std::int32_t present = -1;
    std::uint8_t previousCount = 0;
    std::uint8_t presentCount = 0;
};

// Matches the lines of before[from, beforeEnd) and after[from, afterEnd): match[i] is the
// index in before that after[i] matches, -1 when none.
void matchMiddle(const std::vector<Line>& before, const std::vector<Line>& after, std::int32_t from,
                 std::int32_t beforeEnd, std::int32_t afterEnd, std::vector<std::int32_t>& match) {
    const std::size_t lines = static_cast<std::size_t>(beforeEnd - from + afterEnd - from);
    std::vector<Slot> table(std::bit_ceil(std::max<std::size_t>(2 * lines, 16)));
    const std::size_t mask = table.size() - 1;
    auto slotFor = [&](const Line& line, std::uint64_t h) -> Slot& {
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& s = table[i];
            if (s.previous < 0 && s.present < 0) {
                s.hash = h;
                return s;
            }
            if (s.hash == h &&
                (s.previous >= 0 ? before[static_cast<std::size_t>(s.previous)]
                                 : after[static_cast<std::size_t>(s.present)]) == line)
                return s;
        }
    };
    auto bump = [](std::uint8_t& count) { count = count < 2 ? count + 1 : 2; };
    std::vector<std::uint64_t> afterHash(static_cast<std::size_t>(afterEnd - from));
    for (std::int32_t i = from; i < beforeEnd; ++i) {
        const Line& line = before[static_cast<std::size_t>(i)];
        Slot& s = slotFor(line, hashOf(line));
        s.previous = i;
        bump(s.previousCount);
    }
    for (std::int32_t i = from; i < afterEnd; ++i) {
        const Line& line = after[static_cast<std::size_t>(i)];
        const std::uint64_t h = hashOf(line);
        afterHash[static_cast<std::size_t>(i - from)] = h;
        Slot& s = slotFor(line, h);
        s.present = i;
        bump(s.presentCount);
    }
    std::vector<bool> taken(before.size(), false);
    // Lines found once in each version anchor the match.
    for (std::int32_t i = from; i < afterEnd; ++i) {
        const Slot& s = slotFor(after[static_cast<std::size_t>(i)],
                                afterHash[static_cast<std::size_t>(i - from)]);
        if (s.previousCount == 1 && s.presentCount == 1) {
            match[static_cast<std::size_t>(i)] = s.previous;
            taken[static_cast<std::size_t>(s.previous)] = true;
        }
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
