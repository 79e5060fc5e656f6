// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/outline/Find.h"
#include "core/outline/Outline.h"
#include "core/outline/TreeSort.h"
#include "support/OutlineLines.h"

namespace {

using testing_lines::build;
constexpr auto F = FindDirection::Forward;
constexpr auto B = FindDirection::Backward;

}  // namespace

TEST(Find, FindsCollapsedItemsWrapsAndFoldsCaseAsTheSorter) {
    Outline doc;
    build(doc, {
                   "Alpha",           // 1
                   "\tbeta one",      // 2, hidden
                   "\t\tGamma deep",  // 3, hidden
                   "Été",             // 4
                   "\tΑΘΗΝΑ",         // 5, hidden
                   "МОСКВА",          // 6
                   "Beta two",        // 7
                   "\xC9t\xC9",       // 8, Windows-1252
                   "Straße",          // 9
               });
    struct Case {
        const char* text;
        std::int32_t from;
        FindDirection dir;
        bool includeFrom;
        std::int32_t item;
        bool wrapped;
        std::int32_t first = 1, last = 0;  // the items searched: a focused branch
    };
    const Case cases[] = {
        {"gamma", 0, F, true, 3, false},   // whole document, hidden match
        {"BETA", 2, F, true, 2, false},    // as you type: the current item still matches
        {"beta", 2, F, false, 7, false},   // next
        {"beta", 7, F, false, 2, true},    // next, round the end
        {"beta", 7, B, false, 2, false},   // previous
        {"beta", 2, B, false, 7, true},    // previous, round the start
        {"beta", 0, B, true, 7, false},    // whole document from its end
        {"beta", 99, F, false, 2, false},  // no such item: from the start
        {"alpha", 1, F, false, 1, true},   // the only match is where the search began
        {"alpha", 1, B, false, 1, true},
        {"nowhere", 4, F, false, 0, false},
        {"nowhere", 4, B, true, 0, false},
        {"", 1, F, true, 0, false},
        {"ÉTÉ", 0, F, true, 4, false},   // UTF-8
        {"été", 4, F, false, 8, false},  // the same letters in Windows-1252
        {"αθηνα", 0, F, true, 5, false},
        {"москва", 0, F, true, 6, false},
        {"STRAßE", 0, F, true, 9, false},
        {"STRASSE", 0, F, true, 0, false},  // ß is not two letters to the sorter
        // Inside items 1 to 3 (a focused branch): round inside them, never out to item 7.
        {"beta", 1, F, false, 2, false, 1, 3},
        {"beta", 2, F, false, 2, true, 1, 3},
        {"beta", 2, B, false, 2, true, 1, 3},
        {"gamma", 6, F, true, 3, false, 1, 3},  // from outside: the branch from its start
        {"beta", 0, F, true, 0, false, 4, 6},
        {"beta", 9, B, false, 7, false, 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.from) +
                     (c.dir == F ? " forward" : " backward") + (c.includeFrom ? " incl." : "") +
                     " in " + std::to_string(c.first) + ".." + std::to_string(c.last));
        const FindResult r = findItem(doc, c.text, c.from, c.dir, c.includeFrom, c.first, c.last);
        EXPECT_EQ(r.item, c.item);
        EXPECT_EQ(r.wrapped, c.wrapped);
    }
    Outline empty;
    EXPECT_EQ(findItem(empty, "a", 0, F, true).item, 0);
}

// Searches across many storage blocks, both ways, against a plain scan of the lines.
TEST(Find, AgreesWithAPlainScanAcrossBlocks) {
    std::vector<std::string> lines;
    for (int i = 0; i < 5000; ++i)
        lines.push_back(std::string(static_cast<std::size_t>(i % 4), '\t') + "item " +
                        std::to_string(i) + (i % 997 == 0 ? " MARK" : ""));
    Outline doc;
    build(doc, lines);
    const std::int32_t count = doc.itemCount();
    auto matches = [&](std::int32_t n, const std::string& t) {
        return lines[static_cast<std::size_t>(n - 1)].find(t) != std::string::npos;
    };
    std::mt19937 rng(3);
    for (int k = 0; k < 300; ++k) {
        const std::string text = k % 2 ? "mark" : "item " + std::to_string(rng() % 6000);
        const std::string plainText = k % 2 ? "MARK" : text;
        const std::int32_t from = std::uniform_int_distribution<std::int32_t>(1, count)(rng);
        const bool forward = rng() % 2 == 0, include = rng() % 2 == 0;
        SCOPED_TRACE(text + " from " + std::to_string(from) + (forward ? " F" : " B") +
                     (include ? " incl." : ""));
        // The plain answer: step through every item once, starting at from or its neighbour.
        FindResult expected;
        const std::int32_t step = forward ? 1 : -1;
        std::int32_t n = include ? from : from + step;
        bool wrapped = false;
        for (std::int32_t seen = 0; seen < count; ++seen, n += step) {
            if (n > count || n < 1) {
                n = n > count ? 1 : count;
                wrapped = true;
            }
            if (matches(n, plainText)) {
                expected = {n, wrapped};
                break;
            }
        }
        const FindResult r = findItem(doc, text, from, forward ? F : B, include);
        ASSERT_EQ(r.item, expected.item);
        ASSERT_EQ(r.wrapped, expected.wrapped);
        // The stretch scan underneath, bounded at both ends.
        const std::int32_t to = std::uniform_int_distribution<std::int32_t>(1, count)(rng);
        std::int32_t plainFirst = 0;
        for (std::int32_t m = from;; m += from <= to ? 1 : -1) {
            if (matches(m, plainText)) {
                plainFirst = m;
                break;
            }
            if (m == to) break;
        }
        ASSERT_EQ(doc.findItemIf(from, to,
                                 [&](std::string_view t) {
                                     return sortKey(t).find(sortKey(text)) != std::string::npos;
                                 }),
                  plainFirst)
            << "to " << to;
    }
}

// The matcher answers as folding the whole text and searching it does (the sorter's folding),
// on texts of ASCII, UTF-8 and Windows-1252: a table of the cases that tell them apart, then
// random texts and pieces of them, matches spread over the eight-byte words the scan reads.
TEST(Find, MatcherAgreesWithFoldingTheWholeText) {
    auto folded = [](std::string_view text, std::string_view sought) {
        return sortKey(text).find(sortKey(sought)) != std::string::npos;
    };
    struct Case {
        const char* text;
        const char* sought;
        bool match;
    };
    const Case cases[] = {
        {"Hello World", "WORLD", true},
        {"Hello World", "o w", true},
        {"Hello World", "worlds", false},
        {"abcdefghijKLMNOPqrstuvwxyz", "jklmnopq", true},  // across two words
        {"abcdefgh", "H", true},                           // the last byte of a word
        {"@[`{", "`", true},                               // next to the letters, not folded
        {"@[`{", "@", true},
        {"no @ here", "`", false},
        {"\x10\x30", "0", true},  // 0x10 | 0x20 would be '0': only letters are found in either case
        {"\x10\x10", "0", false},
        {"İstanbul", "ISTANBUL", true},  // 'İ' folds to ASCII 'i'
        {"İstanbul", "ist", true},
        {"Été sans fin", "ÉTÉ", true},
        {"Été sans fin", "ete", false},
        {"ete", "Été", false},  // a non-ASCII key never matches an ASCII text
        {"\xC9t\xC9 en 1252", "été", true},
        {"МОСКВА и мир", "москва И", true},
        {"Straße", "STRASSE", false},
        {"x", "xx", false},
        {"", "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.sought);
        ASSERT_EQ(folded(c.text, c.sought), c.match);  // the table itself
        EXPECT_EQ(TextMatcher(c.sought).matches(c.text), c.match);
    }

    static const char* const kPieces[] = {"a", "B", "z", "Q", " ", "0", "9",    "@",    "`", "é",
                                          "É", "İ", "i", "ß", "Ж", "ж", "\xC9", "\x1a", "\t"};
    std::mt19937 rng(28);
    auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const std::size_t pieces = pick(40);
        const bool asciiOnly = round % 2 == 0;
        for (std::size_t i = 0; i < pieces; ++i) text += kPieces[pick(asciiOnly ? 10 : 19)];
        std::string sought;
        if (!text.empty() && round % 3 != 0) {  // a piece of the text, its case changed
            const std::size_t at = pick(text.size());
            sought = text.substr(at, 1 + pick(6));
            for (char& ch : sought)
                if (ch >= 'a' && ch <= 'z' && rng() % 2) ch = static_cast<char>(ch - 32);
        } else {
            for (std::size_t i = 0, n = 1 + pick(3); i < n; ++i) sought += kPieces[pick(19)];
        }
        SCOPED_TRACE(text + " / " + sought);
        EXPECT_EQ(TextMatcher(sought).matches(text), folded(text, sought));
        // The same text at every place in a run of sixteen bytes, between copies of the text
        // sought and non-ASCII bytes: what stands beside a text never counts.
        std::string beside;
        while (beside.size() < 48) beside += sought + "\xC9";
        const std::size_t at = 16 + static_cast<std::size_t>(round) % 16;
        const std::string buffer = beside.substr(0, at) + text + beside;
        EXPECT_EQ(TextMatcher(sought).matches(std::string_view(buffer).substr(at, text.size())),
                  folded(text, sought));
    }
    // A text ending with the start of the text sought, its rest following in memory.
    for (std::size_t len = 0; len < 40; ++len) {
        const std::string buffer = std::string(len, 'x') + "Ab" + "c" + std::string(32, 'x');
        EXPECT_FALSE(TextMatcher("abc").matches(std::string_view(buffer).substr(0, len + 2)));
        EXPECT_TRUE(TextMatcher("abc").matches(std::string_view(buffer).substr(0, len + 3)));
    }
}
