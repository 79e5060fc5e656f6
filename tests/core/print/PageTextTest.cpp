// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/print/PageText.h"

namespace {
// The clock always returns the given reading, so each expansion gives the same time; the last
// field stays at its default.
PageTextSource at(ClockReading t, TimeFormat f = {}, std::string file = {}) {
    return {std::move(file), [t] { return t; }, std::move(f), {}};
}
// Hour 14 is used so the twelve-hour cases show 2 PM.
const ClockReading kAfternoon{2026, 12, 9, 14, 5, 9};
}  // namespace

TEST(PageText, Codes) {
    const PageTextSource src = at(kAfternoon, {}, "/home/ann/Notes/Pets.tre");
    struct Case {
        const char* templ;
        std::int32_t page;
        const char* expected;
    };
    // Only &p, &f and &d are replaced here. "&&p", "&P", "&x" and lone ampersands stay as written,
    // and "&p&p" on page 12 gives "1212".
    const Case cases[] = {
        {"Page: &p", 1, "Page: 1"}, {"Page: &p", 2, "Page: 2"},    {"&f - &p", 1, "Pets.tre - 1"},
        {"&&p", 3, "&&p"},          {"&P &x & &", 1, "&P &x & &"}, {"&", 1, "&"},
        {"&d", 1, "Dec 09, 2026"},  {"&p&p", 12, "1212"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandPageText(c.templ, c.page, src), c.expected) << c.templ;
    // Without a file name &f expands to nothing.
    EXPECT_EQ(expandPageText("&f - &p", 1, at(kAfternoon)), " - 1");
    // The file's name as it is on disk; codes in it are not replaced.
    EXPECT_EQ(expandPageText("&f", 1, at(kAfternoon, {}, "/tmp/a&d.tre")), "a&d.tre");
    EXPECT_EQ(expandPageText("&f &p", 7, at(kAfternoon, {}, "/tmp/X&t&p")), "X&t&p 7");
    EXPECT_EQ(expandPageText("&f", 1, at(kAfternoon, {}, "/tmp/sample.tre")), "sample.tre");
    // 254 letters plus "100" would be 257 bytes, cut to 255.
    EXPECT_EQ(expandPageText(std::string(254, 'a') + "&p", 100, src).size(), 255u);
}

TEST(PageText, FocusPathFollowsTheFileNameCutAndNotExpandedAgain) {
    PageTextSource src = at(kAfternoon, {}, "/home/ann/Notes/Pets.tre");
    src.focusPath = " > Dogs & &d > &t";
    EXPECT_EQ(expandPageText("&f (&p)", 2, src), "Pets.tre > Dogs & &d > &t (2)");
    src.focusPath = " > " + std::string(300, 'x');
    // "Pets.tre > " is 11 bytes, so 244 of the x's fill the text up to 255.
    EXPECT_EQ(expandPageText("&f", 1, src), "Pets.tre > " + std::string(255 - 11, 'x'));
    // A cut never splits a UTF-8 character.
    src.focusPath = " > " + std::string(243, 'y') + "\xC3\xA4\xC3\xA4";
    EXPECT_EQ(expandPageText("&f", 1, src), "Pets.tre > " + std::string(243, 'y') + "\xC3\xA4");
}

TEST(PageText, DateAndTime) {
    TimeFormat twelve;
    twelve.pmDesignator = "PM";
    twelve.amDesignator = "AM";
    TimeFormat twentyFour;
    twentyFour.twentyFourHour = true;
    TimeFormat zeroDot = twelve;
    zeroDot.hourLeadingZero = true;
    zeroDot.separator = ".";
    struct Case {
        ClockReading t;
        TimeFormat f;
        const char* expected;
    };
    const Case cases[] = {
        {kAfternoon, twelve, "2:05:09 PM"},
        {kAfternoon, twentyFour, "14:05:09"},
        {kAfternoon, zeroDot, "02.05.09 PM"},
        {{2026, 1, 1, 0, 0, 0}, twelve, "12:00:00 AM"},
        {{2026, 1, 1, 12, 30, 0}, twelve, "12:30:00 PM"},
        {{2026, 1, 1, 11, 59, 59}, TimeFormat{}, "11:59:59 am"},
        {{2026, 1, 1, 7, 1, 2}, twentyFour, "7:01:02"},
    };
    for (const Case& c : cases) EXPECT_EQ(expandPageText("&t", 1, at(c.t, c.f)), c.expected);
    // The year is padded to four digits.
    EXPECT_EQ(formatPageDate({987, 5, 31, 0, 0, 0}), "May 31, 0987");
    EXPECT_EQ(expandPageText("&d &t", 1, at({2027, 3, 4, 23, 0, 0}, twentyFour)),
              "Mar 04, 2027 23:00:00");
}
