// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/outline/Outline.h"
#include "core/print/PageLayout.h"
#include "core/text/Errors.h"
#include "support/FakePrintDevice.h"
#include "support/OutlineLines.h"

namespace {

using Lines = std::vector<std::string>;
using testing_lines::build;

PageTextSource fixedSource(std::string fileName = {}) {
    return {std::move(fileName), [] { return ClockReading{2026, 12, 9, 14, 5, 9}; }, {}, {}};
}

PrintSettings noHeader(double left = 0.5, double right = 0.5) {
    PrintSettings s;
    s.leftMargin = left;
    s.rightMargin = right;
    s.headerText.clear();
    return s;
}

// Prints one text on a tall page with the given wrap width (Right - Left) and returns the
// printed lines, empty lines included (their place is told by the next line's position),
// each after as many blanks as its distance from the left margin is wide.
Lines wrap(const std::string& text, std::int32_t width) {
    FakePrintDevice dev;
    PrintJob job(dev, noHeader(), fixedSource());
    dev.beginDoc();
    const PrintArea area{0, 0, width, 1'000'000};
    job.printY = 0;
    job.printItemText("", 10, text, area);
    Lines out(std::size_t(job.printY / 200));
    for (const auto& d : dev.pages[0]) {
        EXPECT_EQ(d.x % 100, 0);
        out.at(std::size_t(d.y / 200)) = std::string(std::size_t(d.x / 100), ' ') + d.text;
    }
    return out;
}

}  // namespace

TEST(PageLayout, WrapRule) {
    struct Case {
        const char* text;
        std::int32_t width;
        Lines lines;
    };
    const std::string longWord(300, 'x');
    const Case cases[] = {
        // "aaa bbb" is 700 wide, "aaa bbb ccc" 1100: the word reaching the limit stays.
        {"aaa bbb ccc ddd", 701, {"aaa bbb ccc", "ddd"}},
        {"aaa bbb ccc ddd", 1100, {"aaa bbb ccc", "ddd"}},
        {"aaa bbb ccc ddd", 1101, {"aaa bbb ccc ddd"}},
        {"aaa bbb ccc", 701, {"aaa bbb ccc"}},  // the last word is never measured
        {"aaa bbb ccc ddd", 700, {"aaa bbb", "ccc ddd"}},
        // Continuation lines keep the indentation, and the wrap width is what is left of
        // the line beside it.
        {"            abc def", 1500, {"            abc", "            def"}},
        {"      ab cd ef", 1100, {"      ab cd", "      ef"}},
        {"            abc", 100, {"            abc"}},
        // No room at all: every word on its own line.
        {"      ab cd ef", 0, {"      ab", "      cd", "      ef"}},
        {"ab cd", -500, {"ab", "cd"}},
        // Runs of blanks inside a line are kept; the blank at a cut is dropped.
        {"a  b   c", 10000, {"a  b   c"}},
        {"aa   bb", 200, {"aa", "bb"}},
        // CR and LF end a line; CR LF is one break; blanks after a break go.
        {"one\r\ntwo", 10000, {"one", "two"}},
        {"one\ntwo\r  three", 10000, {"one", "two", "three"}},
        {"one\r\r", 10000, {"one", ""}},
        {"", 10000, {""}},
        {"a   ", 10000, {"a   "}},  // trailing blanks stay with the last word
        {"ab\n\n  cd", 10000, {"ab", "cd"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrap(c.text, c.width), c.lines) << '"' << c.text << "\" at " << c.width;
    EXPECT_EQ(wrap(longWord + " y", 1000), (Lines{longWord.substr(0, 255)}));
}

TEST(PageLayout, JobPrintsEveryItemIndentedWithClosingFooter) {
    Outline doc;
    build(doc, {"top", "\tchild", "\t\tabc", "next"});
    FakePrintDevice dev;
    PrintSettings s = noHeader();
    s.footerText = "end &p";
    PrintJob job(dev, s, fixedSource());
    job.printOutline(doc, "Sans", 10);
    EXPECT_EQ(dev.log, (Lines{"BeginDoc", "busy", "idle", "EndDoc"}));
    ASSERT_EQ(dev.pages.size(), 1u);
    const auto& p = dev.pages[0];
    ASSERT_EQ(p.size(), 5u);
    const Lines texts = dev.texts(0);
    EXPECT_EQ(texts, (Lines{"top", "child", "abc", "next", "end 1"}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i].y, 720 + 200 * i);
    // Six blanks' width a level, as a distance: no blanks are drawn.
    EXPECT_EQ(p[0].x, 720);
    EXPECT_EQ(p[1].x, 720 + 600);
    EXPECT_EQ(p[2].x, 720 + 1200);
    EXPECT_EQ(p[3].x, 720);
    // The closing footer stands one line advance below Bottom.
    EXPECT_EQ(p[4].y, 15840 - 720 + 200);
}

TEST(PageLayout, EmptyOutlinePrintsOnePageWithOnlyTheFooter) {
    Outline doc;
    build(doc, {});
    for (const char* footer : {"", "&p"}) {
        FakePrintDevice dev;
        PrintSettings s;  // with the header "Page: &p"
        s.footerText = footer;
        PrintJob job(dev, s, fixedSource());
        job.printOutline(doc, "", 10);
        ASSERT_EQ(dev.pages.size(), 1u);
        EXPECT_EQ(dev.texts(0), *footer ? Lines{"1"} : Lines{});
        EXPECT_EQ(dev.log.back(), "EndDoc");
    }
}

TEST(PageLayout, FocusedBranchPrintsAloneFromItsOwnLevel) {
    Outline doc;
    build(doc, {"top", "\tchild", "\t\tabc", "\t\tdef", "next"});
    FakePrintDevice dev;
    PrintSettings s = noHeader();
    s.footerText = "end &p";
    PrintJob job(dev, s, fixedSource());
    job.printOutline(doc, "Sans", 10, 2, 4);
    ASSERT_EQ(dev.pages.size(), 1u);
    EXPECT_EQ(dev.texts(0), (Lines{"child", "abc", "def", "end 1"}));
    // The branch's item at the left margin, its children one level in.
    EXPECT_EQ(dev.pages[0][0].x, 720);
    EXPECT_EQ(dev.pages[0][1].x, 720 + 600);
    EXPECT_EQ(dev.pages[0][2].x, 720 + 600);
}

TEST(PageLayout, HeaderOnEveryPageLineSpacingAndPageBreaks) {
    Outline doc;
    Lines items;
    for (int i = 0; i < 40; ++i) items.push_back("item" + std::to_string(i));
    build(doc, items);
    // A 6-inch page: header at Top 720, body from 1120 (after a one-line gap) to Bottom 7920.
    for (std::uint8_t spacing : {1, 2, 3}) {
        FakePrintDevice dev;
        dev.heightTwips = 6 * 1440;
        PrintSettings s;
        s.lineSpacing = spacing;
        PrintJob job(dev, s, fixedSource());
        job.printOutline(doc, "", 10);
        const std::int32_t advance = 200 * spacing;
        const std::size_t perPage =
            std::size_t((7920 - 1120 + advance - 1) / advance);  // 34, 17, 12
        ASSERT_EQ(dev.pages.size(), (40 + perPage - 1) / perPage) << int(spacing);
        for (std::size_t page = 0; page < 2; ++page) {
            const auto& p = dev.pages[page];
            EXPECT_EQ(p[0].text, "Page: " + std::to_string(page + 1));
            EXPECT_EQ(p[0].y, 720);
            EXPECT_EQ(p[1].text, "item" + std::to_string(page * perPage));
        }
        for (std::size_t i = 1; i < dev.pages[0].size(); ++i)
            EXPECT_EQ(dev.pages[0][i].y, 1120 + advance * std::int32_t(i - 1));
        EXPECT_EQ(dev.pages[0].size(), perPage + 1);
    }
}

TEST(PageLayout, FooterEndsEachPageAndClosingFooterMayTakeAPageOfItsOwn) {
    // Body from Top 720 to Bottom 2160. After the line at 1920 PrintY is 2120 and another
    // line would not fit (2120 + 200 >= 2160), so the footer follows at 2320 + 200.
    Outline doc;
    build(doc, {"a", "b", "c", "d", "e", "f", "g"});
    FakePrintDevice dev;
    dev.heightTwips = 5760;
    PrintSettings s = noHeader();
    s.bottomMargin = 2.5;
    s.footerText = "- &p -";
    PrintJob job(dev, s, fixedSource());
    job.printOutline(doc, "", 10);
    ASSERT_EQ(dev.pages.size(), 2u);
    EXPECT_EQ(dev.texts(0), (Lines{"a", "b", "c", "d", "e", "f", "g", "- 1 -"}));
    EXPECT_EQ(dev.pages[0][6].y, 1920);
    EXPECT_EQ(dev.pages[0][7].y, 2520);         // between one and two advances below Bottom
    EXPECT_EQ(dev.texts(1), (Lines{"- 2 -"}));  // nothing else: no header, no body
    EXPECT_EQ(dev.pages[1][0].y, 2160 + 200);

    // One line less: the closing footer ends the first page, one advance below Bottom.
    build(doc, {"a", "b", "c", "d", "e", "f"});
    FakePrintDevice d2;
    d2.heightTwips = 5760;
    PrintJob j2(d2, s, fixedSource());
    j2.printOutline(doc, "", 10);
    ASSERT_EQ(d2.pages.size(), 1u);
    EXPECT_EQ(d2.pages[0].back().text, "- 1 -");
    EXPECT_EQ(d2.pages[0].back().y, 2360);
}

// Margins that leave no room between them get the paper message and print nothing; a
// sliver of room still prints, a line a page.
TEST(PageLayout, MarginsThatLeaveNoRoomAreRefused) {
    const struct {
        double left, right, top, bottom;
        bool refused;
    } cases[] = {
        {5, 5, 0.5, 0.5, true},         // Right - Left = 12240 - 14400
        {4.25, 4.25, 0.5, 0.5, true},   // Right = Left
        {0.5, 9, 0.5, 0.5, true},       // the right margin alone is wider than the page
        {0.5, 0.5, 6, 6, true},         // Bottom above Top
        {0.5, 0.5, 5.5, 5.5, true},     // Bottom = Top
        {4.2, 4.2, 0.5, 0.5, false},    // 144 twips wide
        {0.5, 0.5, 5.45, 5.45, false},  // 144 twips high
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.left << " " << c.right << " " << c.top << " " << c.bottom);
        Outline doc;
        build(doc, {"ab cd", "e", "f"});
        FakePrintDevice dev;
        PrintSettings s = noHeader(c.left, c.right);
        s.topMargin = c.top;
        s.bottomMargin = c.bottom;
        PrintJob job(dev, s, fixedSource());
        std::string raised;
        try {
            job.printOutline(doc, "", 10);
        } catch (const PrintError& e) {
            raised = e.what();
        }
        if (c.refused) {
            EXPECT_EQ(raised, "The paper size is too small to print on.");
            EXPECT_EQ(dev.log, (Lines{"BeginDoc", "EndDoc"}));
        } else {
            EXPECT_EQ(raised, "");
            std::size_t lines = 0;
            for (std::size_t i = 0; i < dev.pages.size(); ++i) lines += dev.pages[i].size();
            EXPECT_GE(lines, 3u);
        }
    }
}

TEST(PageLayout, LineSpacingZeroOverprintsWithoutPageBreaks) {
    Outline doc;
    build(doc, {"a", "b", "c"});
    FakePrintDevice dev;
    PrintSettings s = noHeader();
    s.lineSpacing = 0;
    PrintJob job(dev, s, fixedSource());
    job.printOutline(doc, "", 10);
    ASSERT_EQ(dev.pages.size(), 1u);
    for (const auto& d : dev.pages[0]) EXPECT_EQ(d.y, 720);
}

TEST(PageLayout, PaperSizeLimit) {
    struct Case {
        std::int32_t w, h;
        bool refused;
    };
    for (const Case c : {Case{5760, 5760, false}, Case{5759, 5760, true}, Case{5760, 5759, true}}) {
        Outline doc;
        build(doc, {"x"});
        FakePrintDevice dev;
        dev.widthTwips = c.w;
        dev.heightTwips = c.h;
        PrintJob job(dev, noHeader(), fixedSource());
        std::string raised;
        try {
            job.printOutline(doc, "", 10);
        } catch (const PrintError& e) {
            raised = e.what();
        }
        if (c.refused) {
            EXPECT_EQ(raised, "The paper size is too small to print on.");
            EXPECT_EQ(dev.log, (Lines{"BeginDoc", "EndDoc"}));  // ended empty, pointer untouched
            EXPECT_TRUE(dev.pages[0].empty());
        } else {
            EXPECT_EQ(raised, "");
            EXPECT_EQ(dev.texts(0), (Lines{"x"}));
        }
    }
}

TEST(PageLayout, CoordinatesAre32Bit) {
    // A 30-inch page and 25-inch margins lie far beyond 16 bits of twips.
    Outline doc;
    build(doc, {"aaa bbb"});
    FakePrintDevice dev;
    dev.widthTwips = dev.heightTwips = 30 * 1440;
    dev.ppi = 600;
    PrintSettings s = noHeader(25, 0.5);
    s.topMargin = 25;
    PrintJob job(dev, s, fixedSource());
    const PrintArea a = job.computePrintArea(43200, 43200);
    EXPECT_EQ(a.left, 36000);
    EXPECT_EQ(a.right, 42480);
    EXPECT_EQ(a.top, 36000);
    job.printOutline(doc, "", 10);
    ASSERT_EQ(dev.pages.size(), 1u);
    EXPECT_EQ(dev.pages[0][0].x, 36000);
    EXPECT_EQ(dev.pages[0][0].y, 36000);
    // Margins beyond the range stop at its end instead of wrapping around.
    PrintJob huge(dev, noHeader(1e30, -1e30), fixedSource());
    const PrintArea h = huge.computePrintArea(43200, 43200);
    EXPECT_EQ(h.left, INT32_MAX);
    EXPECT_EQ(h.right, INT32_MAX);
}

// The limit is the text's: a deep item prints its whole text after its indentation.
TEST(PageLayout, LevelsBecomeSixBlanksEachAndTheTextIsCutTo255) {
    Outline doc;
    build(doc, {std::string(40, '\t') + std::string(300, 'z')});
    FakePrintDevice dev;
    dev.widthTwips = 60000;  // room for the whole line
    PrintJob job(dev, noHeader(), fixedSource());
    job.printOutline(doc, "", 10);
    ASSERT_EQ(dev.pages[0].size(), 1u);
    EXPECT_EQ(dev.pages[0][0].x, 720 + 240 * 100);
    EXPECT_EQ(dev.pages[0][0].text, std::string(255, 'z'));
}

// A right-to-left text is drawn without blanks before it, which the printer would set at its
// far (left) end, so it keeps its level's indentation like any other text.
TEST(PageLayout, RightToLeftItemKeepsItsIndentation) {
    const std::string arabic = "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7";  // "marhaba"
    Outline doc;
    build(doc, {"top", "\tmiddle", "\t\t" + arabic + " " + arabic});
    FakePrintDevice dev;
    PrintJob job(dev, noHeader(), fixedSource());
    job.printOutline(doc, "", 10);
    ASSERT_EQ(dev.pages[0].size(), 3u);
    EXPECT_EQ(dev.pages[0][2].x, 720 + 1200);
    EXPECT_EQ(dev.pages[0][2].text, arabic + " " + arabic);
}

TEST(PageLayout, FontSizeForTheTwipsMapping) {
    EXPECT_EQ(printFontSize(10, 300), 48);
    EXPECT_EQ(mulDiv(48, 300, 72), 200);
    EXPECT_EQ(mulDiv(printFontSize(8, 300), 300, 72), 158);
    EXPECT_EQ(printFontSize(24, 300), 115);
    EXPECT_EQ(mulDiv(115, 300, 72), 479);
    EXPECT_EQ(mulDiv(-7, 1, 2), -4);  // halves round away from zero
    EXPECT_EQ(mulDiv(1, 1, 0), 0);
    Outline doc;
    build(doc, {"a"});
    FakePrintDevice dev;
    dev.ppi = 300;
    PrintJob job(dev, noHeader(), fixedSource());
    job.printOutline(doc, "", 24);
    EXPECT_EQ(dev.fontSizes, (std::vector<std::int32_t>{115}));
}

// The device is asked before every item and may cancel: the job then stops at once and is
// aborted, not ended, and the busy pointer is given back.
TEST(PageLayout, TheDeviceCanCancelTheJob) {
    Outline doc;
    Lines items;
    for (int i = 0; i < 200; ++i) items.push_back("item " + std::to_string(i));
    build(doc, items);
    PrintSettings s = noHeader();
    s.footerText = "end";
    {
        FakePrintDevice dev;
        PrintJob job(dev, s, fixedSource());
        EXPECT_TRUE(job.printOutline(doc, "", 10));
        ASSERT_EQ(dev.asked.size(), 200u);
        EXPECT_EQ(dev.asked[7].itemsDone, 7);
        EXPECT_EQ(dev.asked[7].itemCount, 200);
        EXPECT_EQ(dev.asked.back().pageNumber, job.pageNumber);
    }
    FakePrintDevice dev;
    dev.cancelOnPage = 2;
    PrintJob job(dev, s, fixedSource());
    EXPECT_FALSE(job.printOutline(doc, "", 10));
    EXPECT_EQ(dev.log, (Lines{"BeginDoc", "busy", "NewPage", "idle", "AbortDoc"}));
    ASSERT_EQ(dev.pages.size(), 2u);
    EXPECT_TRUE(dev.pages[1].empty());  // nothing after the cancel, no closing footer
    EXPECT_EQ(dev.asked.back().pageNumber, 2);
    EXPECT_EQ(dev.texts(0).back(), "end");  // the first page was whole
}
