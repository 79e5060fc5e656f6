// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/TextReader.h"

#include <algorithm>

#include "core/formats/LineScan.h"
#include "core/formats/MarkdownReader.h"
#include "core/formats/OpmlReader.h"

// The first pass settles the indent character and step. The second gives each non-blank line the
// level (indent − least) / unit + 1. Example: lines indented 2, 6 and 4 spaces give least 2, next
// 4, unit 2, so the 6-space line gets depth (6 − 2) / 2 = 2, level 3.
ImportReport readIndentedText(std::string_view data, const ItemSink& add) {
    // First pass: TABs or spaces, the least indentation and the space unit (the step from
    // the least indentation to the next larger one).
    bool tabs = false;
    std::size_t leastTabs = std::string_view::npos;
    std::size_t leastSpaces = std::string_view::npos, nextSpaces = std::string_view::npos;
    forEachLine(data, [&](std::string_view line, std::int64_t) {
        if (isBlankLine(line)) return;
        // One non-blank line that starts with a TAB makes the whole text count TABs, and spaces
        // then say nothing about depth.
        if (line[0] == '\t') tabs = true;
        leastTabs = std::min(leastTabs, line.find_first_not_of('\t'));
        const std::size_t n = line.find_first_not_of(' ');
        // Keeps the two smallest distinct space indents: a new smallest pushes the old one to
        // second place.
        if (n < leastSpaces) {
            nextSpaces = leastSpaces;
            leastSpaces = n;
        } else if (n > leastSpaces && n < nextSpaces) {
            nextSpaces = n;
        }
    });
    const char indent = tabs ? '\t' : ' ';
    const std::size_t least = tabs ? leastTabs : leastSpaces;
    // With spaces and one indentation shared by every line, unit is 0 and every line lands at
    // level 1.
    const std::size_t unit = tabs                                   ? 1
                             : nextSpaces == std::string_view::npos ? 0
                                                                    : nextSpaces - leastSpaces;
    ImportReport report;
    Placer placer(add, report);
    forEachLine(data, [&](std::string_view line, std::int64_t number) {
        if (isBlankLine(line)) return;
        // least is the minimum over these same non-blank lines, so the subtraction never goes
        // below zero; an indent between steps rounds down, as 5 spaces with least 2 and unit 2
        // gives depth 1.
        const std::size_t depth = unit == 0 ? 0 : (line.find_first_not_of(indent) - least) / unit;
        // Depth is capped at 2^20 before the cast to int; trailing blanks go and the line number
        // is passed along.
        placer.place(static_cast<int>(std::min<std::size_t>(depth, 1u << 20)) + 1, trimRight(line),
                     number);
    });
    return report;
}

ImportReport readPastedLines(std::string_view data, const ItemSink& add) {
    if (looksLikeOpml(data)) return readOpmlText(data, add);
    bool markdown = false;
    // Once one line has shown Markdown, the remaining lines are passed over.
    forEachLine(data, [&](std::string_view line, std::int64_t) {
        if (markdown || isBlankLine(line)) return;
        const std::string_view rest = line.substr(line.find_first_not_of(" \t"));
        const std::size_t bullet = bulletLength(rest);
        // A lone "-" or "1." is a text, not an empty bullet.
        if ((bullet > 0 && bullet < rest.size()) || headingRank(rest) > 0) markdown = true;
    });
    return markdown ? readMarkdown(data, add) : readIndentedText(data, add);
}
