// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which items of an earlier version of an outline are which items of the present one, after
// the file was changed by another program and loaded again: an item matches when its line
// (level and text) is the same and it stands where a diff of the two lists of lines puts it.
// The common start and end match line by line; in between, a line found exactly once in each
// version anchors a match, and each match spreads to the equal lines next to it (so repeated
// lines such as empty ones match beside a unique neighbour). Linear in the items, with a hash
// table over the part between the common start and end.
#include <cstdint>
#include <string_view>
#include <vector>

class Outline;

class ItemMatch {
public:
    // Runs of matching items: previous items [previous, previous + count) are present items
    // [present, present + count).
    struct Run {
        std::int32_t previous = 0;
        std::int32_t present = 0;
        std::int32_t count = 0;
    };

    ItemMatch() = default;
    ItemMatch(const Outline& previous, const Outline& present);

    // The present item that previous item n is, 0 when it has none.
    std::int32_t presentOf(std::int32_t n) const;
    // The runs in the present items' order.
    const std::vector<Run>& runs() const { return runs_; }

private:
    std::vector<Run> runs_;        // by present
    std::vector<Run> byPrevious_;  // the same runs by previous
};

// Mixes one line, its level and its text, into h eight bytes at a time: the step both the
// outline's fingerprint (ViewState) and the matching of lines build on.
std::uint64_t mixLine(std::uint64_t h, int level, std::string_view text);
