// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/text/ShortText.h"

// 300 copies of a two-byte character are cut to 255 characters, which is 510 bytes.
TEST(ShortText, CutCountsUtf8SequencesAsOneCharacter) {
    const std::string e_acute = "\xC3\xA9";  // one character, two bytes
    std::string s;
    for (int i = 0; i < 300; ++i) s += e_acute;
    EXPECT_EQ(charCount(cutToChars(s)), 255u);
    EXPECT_EQ(cutToChars(s).size(), 510u);
    // A stray byte counts as one character and never swallows its neighbour.
    EXPECT_EQ(charCount("a\xC3"
                        "b"),
              3u);
    // A two-byte character that is the 255th character is kept whole, and the 256th character is
    // dropped.
    EXPECT_EQ(cutToChars(std::string(254, 'x') + e_acute + "y"), std::string(254, 'x') + e_acute);
    EXPECT_EQ(cutToChars(std::string(255, 'x')), std::string(255, 'x'));
}

// Only tabs at the very start are removed; a leading space stops the stripping.
TEST(ShortText, StripLeadingTabs) {
    EXPECT_EQ(stripLeadingTabs("\t\tword\tsecond"), "word\tsecond");
    EXPECT_EQ(stripLeadingTabs("\t\t"), "");
    EXPECT_EQ(stripLeadingTabs(" \tx"), " \tx");
    EXPECT_EQ(stripLeadingTabs(""), "");
}

// Matching is case-sensitive, an empty search text leaves the input as it is, and a tab can be
// replaced with several spaces.
TEST(ShortText, ReplaceText) {
    struct Case {
        const char *s, *f, *r, *want;
    } cases[] = {
        {"Page: &p", "&p", "7", "Page: 7"},
        {"&&p", "&p", "1", "&&p"},  // the breaking character never starts a new match
        {"&p&p", "&p", "12", "1212"},
        {"&", "&p", "1", "&"},
        {"&P &x", "&p", "1", "&P &x"},
        {"", "&p", "1", ""},
        {"abc", "", "1", "abc"},
        {"\t\tx", "\t", "      ", "            x"},
    };
    for (const Case& c : cases) EXPECT_EQ(replaceText(c.s, c.f, c.r), c.want) << c.s;
    // 200 "a" plus 100 "b" would make 300 characters, so the result is cut to 255.
    EXPECT_EQ(replaceText(std::string(200, 'a') + "&p", "&p", std::string(100, 'b')).size(), 255u);
}
