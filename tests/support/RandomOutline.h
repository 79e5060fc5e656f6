// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Random outlines for property tests: levels that never jump more than one deeper, and texts
// of 0 to 255 characters mixing blanks, control characters, UTF-8, stray bytes and ASCII.
#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/outline/Outline.h"
#include "core/text/ShortText.h"

// What a text reads back as: line ends, NUL and Ctrl-Z become blanks, and blanks and TABs
// at the start are gone.
inline std::string asWritten(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\0' || c == '\x1a') c = ' ';
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// A random text of 0 to 255 characters: blanks and TABs first at times, then a mix of
// ASCII, control characters, UTF-8 sequences and stray bytes.
inline std::string randomText(std::mt19937& rng, bool bomFirst, std::string_view extra = {}) {
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    static const char* const kUtf8[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8C\xB3",
                                        "\xEF\xBB\xBF", "\xE6\x97\xA5"};
    std::string s = bomFirst ? std::string(pick(3), ' ') + "\xEF\xBB\xBF" : std::string();
    if (pick(3) == 0) s += std::string(pick(4), '\t') + std::string(pick(4), ' ');
    const int length = pick(4) == 0 ? 255 : pick(256);
    for (int i = 0; i < length; ++i) {
        switch (pick(extra.empty() ? 6 : 7)) {
            case 0:
                s += static_cast<char>(pick(32));
                break;  // control characters
            case 1:
                s += kUtf8[pick(5)];
                break;
            case 2:
                s += static_cast<char>(0x80 + pick(128));
                break;
            case 3:
                s += pick(2) ? ' ' : '\t';
                break;
            case 6:
                s += extra[static_cast<std::size_t>(pick(static_cast<int>(extra.size())))];
                break;  // characters the caller wants more of
            default:
                s += static_cast<char>(' ' + pick(95));
                break;
        }
    }
    return cutToChars(s);
}

// Round `round` of a property test: up to 59 items at random levels, or every tenth round a
// chain down to the deepest level. extra: characters drawn as often as each other kind.
inline std::vector<std::pair<int, std::string>> randomOutline(std::mt19937& rng, int round,
                                                              std::string_view extra = {}) {
    std::vector<std::pair<int, std::string>> items;
    const int count = static_cast<int>(rng() % 60);
    const bool deep = round % 10 == 9;
    int level = 0;
    for (int i = 0; i < (deep ? Outline::kMaxLevel : count); ++i) {
        level = level == 0 || deep || rng() % 2
                    ? std::min(level + 1, Outline::kMaxLevel)
                    : 1 + static_cast<int>(rng() % static_cast<unsigned>(level));
        items.emplace_back(level, randomText(rng, i == 0 && round % 3 == 0, extra));
    }
    return items;
}
