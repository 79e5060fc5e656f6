// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/outline/TreeSort.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/outline/Outline.h"
#include "support/OutlineLines.h"

namespace {

using testing_lines::build;
using testing_lines::lines;

// Sorts into a second outline rather than in place, then returns its lines with tabs for levels,
// so cases compare plain text.
std::vector<std::string> sorted(const std::vector<std::string>& input) {
    Outline in, out;
    build(in, input);
    sortOutlineInto(in, out);
    return lines(out);
}

struct SortCase {
    const char* name;
    std::vector<std::string> input;
    std::vector<std::string> expected;
};

// "Item 02b" follows "Item 2a" because the digit runs 02 and 2 are equal by value and "a" then
// precedes "b". "x 01" and "x 1" compare equal for the same reason, which is why they keep their
// input order.
const SortCase kCases[] = {
    {"case is ignored",
     {"banana", "Apple", "cherry", "APRICOT"},
     {"Apple", "APRICOT", "banana", "cherry"}},
    {"numbers by value",
     {"Item 10", "Item 2", "Item 1", "Item 02b", "Item 2a"},
     {"Item 1", "Item 2", "Item 2a", "Item 02b", "Item 10"}},
    {"numbers longer than 64 bits",
     {"n 100000000000000000000000", "n 99999999999999999999", "n 7"},
     {"n 7", "n 99999999999999999999", "n 100000000000000000000000"}},
    {"digits before letters, shorter text first",
     {"ab", "a", "a1", "9", "10"},
     {"9", "10", "a", "a1", "ab"}},
    {"equal texts keep their order",
     {"a", "\tfirst", "A", "\tsecond", "b", "a", "\tthird", "x 01", "x 1"},
     {"a", "\tfirst", "A", "\tsecond", "a", "\tthird", "b", "x 01", "x 1"}},
    {"nested subtrees move whole",
     {"b", "\tz", "\ty", "\t\tq", "\t\tp", "\tx", "a", "\tc", "\t\tm", "\t\t\tk"},
     {"a", "\tc", "\t\tm", "\t\t\tk", "b", "\tx", "\ty", "\t\tp", "\t\tq", "\tz"}},
    {"empty texts first",
     {"b", "", "\tchild of empty", "a", ""},
     {"", "\tchild of empty", "", "a", "b"}},
    {"UTF-8 compared by letter, case folded",
     {"\xC3\xA4rger", "\xC3\x84rmel", "Apfel", "zebra", "\xD0\x91", "\xD0\xB0"},
     {"Apfel", "zebra", "\xC3\xA4rger", "\xC3\x84rmel", "\xD0\xB0", "\xD0\x91"}},
    // Windows-1252 bytes: 0xC9 is E acute, 0xE9 e acute, 0x8A S caron, 0x9A s caron.
    {"non-UTF-8 texts kept byte for byte",
     {"\xE9t\xE9", "Zulu",
      "\xC9"
      "cole",
      "\x9A"
      "b",
      "\x8A"
      "a",
      "\xFF\x01\x7F"},
     {"Zulu",
      "\xC9"
      "cole",
      "\xE9t\xE9", "\xFF\x01\x7F",
      "\x8A"
      "a",
      "\x9A"
      "b"}},
    {"empty outline", {}, {}},
    {"one item", {"only"}, {"only"}},
};

TEST(TreeSort, OrdersEveryLevel) {
    for (const SortCase& c : kCases) EXPECT_EQ(sorted(c.input), c.expected) << c.name;
}

// Each pair is checked in both directions, so equal texts must give zero both ways and unequal
// ones opposite signs.
TEST(TreeSort, CompareItemTexts) {
    struct Cmp {
        const char* a;
        const char* b;
        int sign;
    };
    // "2.5" precedes "2.10" because 5 and 10 are separate digit runs compared by value, and "a0"
    // follows "a" because it is longer.
    const Cmp cases[] = {
        {"Item 2", "Item 10", -1},
        {"item 2", "ITEM 2", 0},
        {"007", "7", 0},
        {"a0", "a", 1},
        {"", "a", -1},
        {"x9y", "x10", -1},
        {"2.5", "2.10", -1},
        {"b", "A", 1},
    };
    for (const Cmp& c : cases) {
        const int r = compareItemTexts(c.a, c.b);
        // Only the sign is compared, since the size of the result is not part of the rule.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        const int back = compareItemTexts(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(TreeSort, SortedOutlineIsLoadedCollapsed) {
    Outline in, out;
    build(in, {"b", "\tc", "a"});
    in.fullExpand();
    build(out, {"old"});
    sortOutlineInto(in, out);
    EXPECT_EQ(lines(out), (std::vector<std::string>{"a", "b", "\tc"}));
    // Two rows for three items means only a and b are shown and c stays folded under b; the
    // earlier "old" line is gone.
    EXPECT_EQ(out.rowCount(), 2);
    EXPECT_EQ(out.selectedItem(), 1);
}

// A random deep tree: the sorted tree holds the same items under the same parents, and
// every group of siblings is in order.
TEST(TreeSort, RandomTreeKeepsParentsAndOrdersSiblings) {
    // A fixed seed makes the random tree identical on every run.
    std::mt19937 rng(7);
    std::vector<std::uint16_t> levels;
    std::vector<std::string> texts;
    int level = 1;
    for (int i = 0; i < 5000; ++i) {
        // The step is -1, 0 or +1, never below level 1 and never more than one deeper than the
        // item before, and the first item is always at level 1; for example, level 3 with rng() %
        // 3 == 2 becomes level 4.
        level = std::max(1, std::min<int>(level + int(rng() % 3) - 1, i == 0 ? 1 : level + 1));
        levels.push_back(static_cast<std::uint16_t>(level));
        // The "#" and index suffix makes every text unique, so the parent maps below can be keyed
        // by text.
        texts.push_back((rng() % 2 ? "Item " : "item ") + std::to_string(rng() % 50) + "#" +
                        std::to_string(i));
    }
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    // order[k] is the input index of the item at position k of the sorted document.
    const std::vector<std::int32_t> order = sortedTreeOrder(levels, views);
    ASSERT_EQ(order.size(), texts.size());

    // Parent of every item, by its unique text, in both documents.
    auto parents = [&](auto itemAt) {
        std::map<std::string, std::string> parentOf;
        std::vector<std::string> open;
        for (std::size_t k = 0; k < texts.size(); ++k) {
            const std::size_t i = itemAt(k);
            open.resize(levels[i] - 1u);
            parentOf[texts[i]] = open.empty() ? "" : open.back();
            open.push_back(texts[i]);
        }
        return parentOf;
    };
    EXPECT_EQ(parents([](std::size_t k) { return k; }),
              parents([&](std::size_t k) { return std::size_t(order[k]); }));

    // Consecutive siblings in the sorted document are in order.
    std::vector<std::int32_t> lastAt(300, -1);
    for (std::int32_t i : order) {
        const int lv = levels[std::size_t(i)];
        if (lastAt[std::size_t(lv)] >= 0) {
            EXPECT_LE(compareItemTexts(texts[std::size_t(lastAt[std::size_t(lv)])],
                                       texts[std::size_t(i)]),
                      0);
        }
        lastAt[std::size_t(lv)] = i;
        // Seeing an item closes every group below it, so its children start a fresh comparison.
        std::fill(lastAt.begin() + lv + 1, lastAt.end(), -1);
    }

    // Siblings whose first eight bytes decide (or nearly do): capitals and the bytes beside
    // them, digits and the bytes beside them, non-ASCII bytes, texts shorter than eight bytes.
    static const char* const kPieces[] = {"a", "A", "z", "Z", "@", "[",        "`",        "{",
                                          "/", "0", "9", ":", " ", "\xC3\xA9", "\xC3\x89", "\xC9"};
    std::vector<std::string> flat;
    for (int i = 0; i < 3000; ++i) {
        std::string t;
        // Zero to eleven pieces, so some texts are empty and many tie.
        for (std::size_t k = rng() % 12; k > 0; --k) t += kPieces[rng() % 16];
        flat.push_back(t);
    }
    const std::vector<std::string_view> flatViews(flat.begin(), flat.end());
    // All at level 1: one group of 3000 siblings.
    const std::vector<std::int32_t> flatOrder =
        sortedTreeOrder(std::vector<std::uint16_t>(flat.size(), 1), flatViews);
    for (std::size_t k = 1; k < flatOrder.size(); ++k) {
        const std::size_t a = std::size_t(flatOrder[k - 1]), b = std::size_t(flatOrder[k]);
        const int c = compareItemTexts(flat[a], flat[b]);
        // Equal texts must keep their input order, so the sort has to be stable.
        EXPECT_TRUE(c < 0 || (c == 0 && a < b)) << flat[a] << " / " << flat[b];
    }
}

}  // namespace

// Found by fuzzing: an empty tree, and groups of one, stepped a pointer past the end.
TEST(TreeSort, EmptyTreeAndSingleItems) {
    EXPECT_TRUE(sortedTreeOrder({}, {}).empty());
    const std::vector<std::uint16_t> levels{1, 2, 3};
    const std::vector<std::string_view> texts{"a", "b", "c"};
    // Each group holds a single item, so the order stays 0, 1, 2.
    EXPECT_EQ(sortedTreeOrder(levels, texts), (std::vector<std::int32_t>{0, 1, 2}));
}

// Every ASCII byte, at every position of an eight-byte group and in the tail after it: only
// 'A' to 'Z' change, each to its lower-case letter.
TEST(TreeSort, SortKeyFoldsExactlyTheAsciiCapitals) {
    // Prefixing 0 to 7 dots shifts every character through each offset; byte 0 is left out since c
    // starts at 1, and a capital plus 32 is its lower-case letter.
    for (std::size_t shift = 0; shift < 8; ++shift) {
        std::string text(shift, '.'), expected(shift, '.');
        for (int c = 1; c < 128; ++c) {
            text += static_cast<char>(c);
            expected += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        }
        EXPECT_EQ(sortKey(text), expected) << "shift " << shift;
    }
}
