// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/LineScan.h"

#include <algorithm>

#include "core/outline/Outline.h"
#include "core/text/ShortText.h"

Message lineError(std::int64_t line, Message reason) {
    return {PARVELIN_TR_NOOP("Formats", "Line %1: %2"), {std::to_string(line), std::move(reason)}};
}

void Placer::place(int depth, std::string_view text, std::int64_t line) {
    // The depth is clamped to at least 1 and to at most one below the previous item, so with last_
    // at 2 a wanted depth of 5 becomes 3; the depth check runs before anything is handed on.
    const int level = std::min(std::max(depth, 1), last_ + 1);
    if (level > Outline::kMaxLevel)
        throw FormatError(
            lineError(line, {PARVELIN_TR_NOOP("Formats", "the outline is deeper than %1 levels"),
                             {std::to_string(Outline::kMaxLevel)}}));
    const std::size_t start = text.find_first_not_of(" \t");
    text = start == std::string_view::npos ? std::string_view() : text.substr(start);
    // The byte size is checked first; prefixBytesForChars then gives the bytes of the first
    // kShortTextMax characters, so multi-byte text that fits in characters is kept whole and not
    // counted.
    if (text.size() > kShortTextMax) {
        const std::size_t keep = prefixBytesForChars(text, kShortTextMax);
        if (keep < text.size()) {
            text = text.substr(0, keep);
            ++report_.cutTexts;
        }
    }
    add_(level, text);
    ++report_.items;
    // Stored so that the next item cannot go more than one level below this one.
    last_ = level;
}

bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::size_t bulletLength(std::string_view s) {
    std::size_t n = 0;
    if (!s.empty() && (s[0] == '-' || s[0] == '*' || s[0] == '+')) {
        n = 1;
    } else {
        while (n < s.size() && n < 9 && s[n] >= '0' && s[n] <= '9') ++n;
        // Example: "12. a" gives 3, while "12x" or "12." followed by a letter gives 0.
        if (n == 0 || n >= s.size() || (s[n] != '.' && s[n] != ')')) return 0;
        ++n;
    }
    return (n == s.size() || s[n] == ' ' || s[n] == '\t') ? n : 0;
}

int headingRank(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && s[n] == '#') ++n;
    // Seven or more '#' is no heading.
    if (n == 0 || n > 6) return 0;
    return (n == s.size() || s[n] == ' ' || s[n] == '\t') ? static_cast<int>(n) : 0;
}

std::string_view trimRight(std::string_view s) {
    const std::size_t end = s.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

std::int64_t lineAt(std::string_view data, std::ptrdiff_t offset) {
    if (offset < 0) return 1;
    // Counts only LFs before the offset, clamped to the data's end, so lines ended by a CR alone
    // are not counted.
    const auto end =
        data.begin() + std::min<std::size_t>(static_cast<std::size_t>(offset), data.size());
    return 1 + std::count(data.begin(), end, '\n');
}
