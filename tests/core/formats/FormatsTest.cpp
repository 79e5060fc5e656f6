// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/files/MappedFile.h"
#include "core/formats/CommandLine.h"
#include "core/formats/Convert.h"
#include "core/formats/OutlineFormats.h"
#include "core/formats/OutlineTransfer.h"
#include "core/outline/Outline.h"
#include "support/RandomOutline.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using Items = std::vector<std::pair<int, std::string>>;

std::string fixture(const std::string& name) {
    return std::string(PARVELIN_FIXTURES) + "/formats/" + name;
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void spit(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

template <class Reader>
Items read(Reader reader, std::string data, ImportReport* report = nullptr) {
    Items items;
    const ImportReport r = reader(data, [&](int level, std::string_view text) {
        items.emplace_back(level, std::string(text));
    });
    if (report) *report = r;
    return items;
}

// Markdown read in pieces of at least bytes where a piece may start (0: whole).
auto markdownInPieces(std::size_t bytes) {
    return [bytes](std::string_view data, const ItemSink& add) {
        return readMarkdownPieces(data, add, bytes);
    };
}

ImportReport readOpmlCopy(std::string& data, const ItemSink& add) {
    return readOpml(data, add);
}

template <class Writer>
std::string write(const Items& items) {
    std::string out;
    Writer w([&](std::string_view b) { out.append(b); });
    for (const auto& [level, text] : items) w.add(level, text);
    w.finish();
    return out;
}

std::string writeOpml(const Items& items) {
    std::string out;
    OpmlWriter w([&](std::string_view b) { out.append(b); }, "t");
    for (const auto& [level, text] : items) w.add(level, text);
    w.finish();
    return out;
}

const Items kSample = {
    {1, "Top & <one>"}, {2, "child \"q\""}, {3, "grand\tchild"}, {2, "second"}, {1, "Top two"}};

class FormatsTest : public ScratchDirTest {
protected:
    std::string path(const std::string& name) const { return pathOf(name); }
};

// Each fixture reads to the sample outline and writes back byte for byte.
TEST_F(FormatsTest, FixturesReadAndWriteBackUnchanged) {
    const std::string opml = slurp(fixture("sample.opml"));
    const std::string md = slurp(fixture("sample.md"));
    const std::string txt = slurp(fixture("sample.txt"));
    EXPECT_EQ(read(readOpmlCopy, opml), kSample);
    EXPECT_EQ(read(readMarkdown, md), kSample);
    EXPECT_EQ(read(readIndentedText, txt), kSample);
    std::string out;
    OpmlWriter w([&](std::string_view b) { out.append(b); }, "sample");
    for (const auto& [level, text] : kSample) w.add(level, text);
    w.finish();
    EXPECT_EQ(out, opml);
    EXPECT_EQ(write<MarkdownWriter>(kSample), md);
    EXPECT_EQ(write<IndentedTextWriter>(kSample), txt);
}

// Awkward texts survive each format: markup characters, marks that look like list syntax,
// empty texts, deep nesting and a return of several levels at once.
TEST_F(FormatsTest, AwkwardTextsRoundTrip) {
    Items items = {{1, "# not a heading"},
                   {2, "- not a bullet"},
                   {2, "1. not a number"},
                   {3, "&amp; <b> \"x\" 'y'"},
                   {2, ""},
                   {1, "---"},
                   {2, "* * *"},
                   {2, "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
                   {1, "```"}};
    for (int level = 1; level <= Outline::kMaxLevel; ++level)
        items.emplace_back(level, "deep " + std::to_string(level));
    items.emplace_back(1, "end");
    EXPECT_EQ(read(readOpmlCopy, writeOpml(items)), items);
    EXPECT_EQ(read(readMarkdown, write<MarkdownWriter>(items)), items);
    // Indented text has no mark for an empty item at all: only that one is lost.
    Items noEmpty = items;
    std::erase_if(noEmpty, [](const auto& it) { return it.second.empty(); });
    EXPECT_EQ(read(readIndentedText, write<IndentedTextWriter>(noEmpty)), noEmpty);
}

// Any outline written as Markdown reads back with the same levels and texts, whatever
// characters of Markdown's syntax the texts hold; only blanks at a text's end are lost, and
// counted.
TEST_F(FormatsTest, MarkdownWrittenReadsBackAsTheOutline) {
    // Empty items in a row, after a text and before a deeper or shallower item.
    const std::vector<Items> fixed = {
        {{1, "a"}, {2, "b"}, {2, ""}, {2, ""}, {2, "c"}, {1, "d"}},
        {{1, "a"}, {2, ""}, {3, ""}, {2, ""}, {1, ""}, {1, "e"}},
    };
    std::mt19937 rng(26);
    for (int round = 0; round < 300 + static_cast<int>(fixed.size()); ++round) {
        SCOPED_TRACE(round);
        const Items items = round >= 300
                                ? fixed[static_cast<std::size_t>(round - 300)]
                                : randomOutline(rng, round, "\\`*_{}[]<>()#+-.!|~=&:;\"' \t1\n");
        std::string md;
        MarkdownWriter writer([&md](std::string_view b) { md.append(b); });
        std::int64_t trailing = 0;
        for (const auto& [level, text] : items) {
            writer.add(level, text);
            const std::string written = asWritten(text);
            trailing += written.find_last_not_of(" \t") + 1 < written.size();
        }
        writer.finish();
        EXPECT_EQ(writer.lost().trailingBlanks, trailing);
        const Items back = read(readMarkdown, md);
        EXPECT_EQ(read(markdownInPieces(1), md), back) << md;
        ASSERT_EQ(back.size(), items.size()) << md;
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::string want = asWritten(items[i].second);
            want.erase(want.find_last_not_of(" \t") + 1);
            EXPECT_EQ(back[i].first, items[i].first) << i << "\n" << md;
            EXPECT_EQ(back[i].second, want) << i;
        }
    }
}

// Line ends in a text become blanks; texts lose leading blanks; a level jump on writing is
// attached below the item before.
TEST_F(FormatsTest, WritersKeepOneLinePerItem) {
    const Items in = {{1, "a\r\nb"},
                      {3, " \tc\0d"},
                      {1,
                       "\xEF\xBB\xBF"
                       "bom"}};
    const Items want = {{1, "a  b"},
                        {2, "c d"},
                        {1,
                         "\xEF\xBB\xBF"
                         "bom"}};
    Items in2 = in;
    in2[1].second = std::string(" \tc\0d", 5);
    EXPECT_EQ(read(readMarkdown, write<MarkdownWriter>(in2)), want);
    EXPECT_EQ(read(readIndentedText, write<IndentedTextWriter>(in2)), want);
    // A first text starting with a byte order mark keeps it in a text file.
    const Items bomFirst = {{1,
                             "\xEF\xBB\xBF"
                             "x"}};
    EXPECT_EQ(read(readIndentedText, write<IndentedTextWriter>(bomFirst)), bomFirst);
}

// Any bytes give well-formed UTF-8 XML: invalid UTF-8 is read as Windows-1252, control
// characters become blanks, non-characters the replacement character.
TEST_F(FormatsTest, OpmlIsValidXmlForAnyBytes) {
    const Items in = {{1, "caf\xE9 \x80 \x81"},
                      {1, std::string("a\x01\x1F"
                                      "b\0c",
                                      6)},
                      {1, "x\xEF\xBF\xBEy"},
                      {1, "tab\there"}};
    const std::string xml = writeOpml(in);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    const Items want = {{1, "caf\xC3\xA9 \xE2\x82\xAC \xC2\x81"},
                        {1, "a  b c"},
                        {1, "x\xEF\xBF\xBDy"},
                        {1, "tab\there"}};
    EXPECT_EQ(read(readOpmlCopy, xml), want);
}

TEST_F(FormatsTest, OpmlNotesAndOtherAttributesAreDroppedAndCounted) {
    ImportReport report;
    const Items items = read(readOpmlCopy, slurp(fixture("notes.opml")), &report);
    const Items want = {{1, "Plans"}, {2, "Trip  to  the sea"}, {2, "Caf\xC3\xA9"}, {1, ""}};
    EXPECT_EQ(items, want);
    // _note and created; type and url; the CDATA text; the text-less item's _note; <note>.
    EXPECT_EQ(report.dropped, 7);
    EXPECT_EQ(report.items, 4);
}

// A malformed file names the line and what is wrong, and nothing of it reaches the outline.
TEST_F(FormatsTest, MalformedOpmlNamesTheLineAndImportsNothing) {
    struct Case {
        std::string data;
        std::string message;
    };
    std::string deep = "<opml><body>\n";
    for (int i = 0; i <= Outline::kMaxLevel; ++i) deep += "<outline text=\"d\">\n";
    for (int i = 0; i <= Outline::kMaxLevel; ++i) deep += "</outline>";
    deep += "</body></opml>";
    const Case cases[] = {
        {slurp(fixture("malformed.opml")), "Line 5: Error parsing element attribute"},
        {"<opml><body>\n<outline text=\"a\">\n</body></opml>", "Line 3: Start-end tags mismatch"},
        {"\n\n<html><body/></html>", "Line 3: the root element is <html>, not <opml>"},
        {"<opml version=\"2.0\">\n<head/>\n</opml>", "Line 1: <opml> has no <body>"},
        {"", "Line 1: No document element found"},
        {"\n\n", "Line 3: No document element found"},
        {deep, "Line 258: the outline is deeper than 256 levels"},
        // Found by the fuzzer: an error at the end, after a last line feed.
        {slurp(std::string(PARVELIN_FIXTURES) + "/fuzz/opml-error-after-last-line-feed.opml"),
         "Line 3: Error parsing document declaration"},
    };
    for (const Case& c : cases) {
        Outline outline;
        outline.appendLoaded(1, "kept");
        outline.endLoad();
        try {
            importInto(outline, [&](const ItemSink& add) {
                std::string data = c.data;
                return readOpml(data, add);
            });
            ADD_FAILURE() << "no error for " << c.data;
        } catch (const FormatError& e) {
            EXPECT_THAT(e.what(), ::testing::StartsWith(c.message)) << c.data;
        }
        ASSERT_EQ(outline.itemCount(), 1);
        EXPECT_EQ(outline.textOf(1), "kept");
    }
}

// What the library makes of an OPML text: its items and counts, or its error.
struct OpmlResult {
    Items items;
    std::int64_t dropped = 0;
    std::int64_t misplaced = 0;
    std::string title;
    std::string error;
    bool operator==(const OpmlResult&) const = default;
};

ImportReport opmlText(std::string_view data, const ItemSink& add) {
    return readOpmlText(data, add);
}
ImportReport opmlInPlace(std::string& data, const ItemSink& add) {
    return readOpml(data, add);
}

template <class Reader>
OpmlResult readOpmlWith(Reader read, std::string data) {
    OpmlResult r;
    try {
        const ImportReport report = read(data, [&](int level, std::string_view text) {
            r.items.emplace_back(level, std::string(text));
        });
        r.dropped = report.dropped;
        r.misplaced = report.misplaced;
        r.title = report.title;
    } catch (const FormatError& e) {
        r = OpmlResult();
        r.error = e.what();
    }
    return r;
}

// Plain OPML is read in one pass without the library, with the library's result: references,
// both quotes, line ends and TABs in values, foreign elements, text outside the body.
TEST_F(FormatsTest, PlainOpmlReadsAsTheLibraryDoes) {
    const Items want = {{1, "Caf\xC3\xA9 <b> \"q\" 'a' &amp;"},
                        {2, "single \"quoted\""},
                        {2, "tab here\tkept"},
                        {3, "line end  refs"},
                        {2, ""},
                        {2, ""},
                        {2, "leading blanks \xF0\x9F\x98\x80"},
                        {1, "second"}};
    for (const char* name : {"plain.opml", "sample.opml"}) {
        const std::string data = slurp(fixture(name));
        OpmlResult plain;
        ImportReport report;
        ASSERT_TRUE(readPlainOpml(
            data,
            [&](int level, std::string_view text) {
                plain.items.emplace_back(level, std::string(text));
            },
            report))
            << name;
        plain.dropped = report.dropped;
        plain.misplaced = report.misplaced;
        plain.title = report.title;
        EXPECT_EQ(report.items, static_cast<std::int64_t>(plain.items.size()));
        EXPECT_EQ(plain, readOpmlWith(opmlText, data)) << name;
        if (std::string(name) == "plain.opml") {
            EXPECT_EQ(plain.items, want);
            EXPECT_EQ(plain.dropped, 3);  // _note, x and <foreign>
        }
    }
}

// Whatever the plain reader does not read, or finds malformed, goes to the library whole:
// nothing handed on twice, the library's items or its error with the line.
TEST_F(FormatsTest, PlainOpmlLeavesTheRestToTheLibrary) {
    const std::string head = "<opml>\n<body>\n";
    const std::string tail = "\n</body>\n</opml>\n";
    std::string deep = head;
    for (int i = 0; i <= Outline::kMaxLevel; ++i) deep += "<outline text=\"d\">";
    for (int i = 0; i <= Outline::kMaxLevel; ++i) deep += "</outline>";
    deep += tail;
    const std::string cases[] = {
        head + "<!-- a comment --><outline text=\"a\"/>" + tail,
        head + "<outline text=\"a\"><![CDATA[x]]></outline>" + tail,
        "<!DOCTYPE opml [<!ENTITY e \"ee\">]>\n" + head + "<outline text=\"&e;\"/>" + tail,
        head + "<?pi x?><outline text=\"a\"/>" + tail,
        head + "<outline text=\"a\">stray text</outline>" + tail,
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + head + "<outline text=\"caf\xE9\"/>" +
            tail,
        head + "<outline text=\"a\" \xC3\xA9t\xC3\xA9=\"1\"/>" + tail,
        head + "<outline text=\"a &unknown; b\"/>" + tail,
        head + "<outline text=\"a & b\"/>" + tail,
        head + "<outline text=\"a &#0; &#xD800; b\"/>" + tail,
        head + "<outline text=\"a < b\"/>" + tail,
        head + "<outline text=\"\" text=\"b\"/>" + tail,
        head + std::string("<outline text=\"a\0b\"/>", 21) + tail,
        head + "<outline text=\"a\"></outlin>" + tail,
        head + "<outline text=\"a\">" + tail,
        head + "<outline text=\"a\"/>" + tail + "<opml/>",
        head + "<outline text=\"a\"/>",
        "<opml><head/></opml>",
        "<html><body><outline text=\"a\"/></body></html>",
        deep,
        slurp(fixture("malformed.opml")),
        slurp(fixture("notes.opml")),
    };
    for (const std::string& data : cases) {
        Items handedOn;
        ImportReport report;
        EXPECT_FALSE(readPlainOpml(
            data, [&](int level, std::string_view text) { handedOn.emplace_back(level, text); },
            report))
            << data;
        EXPECT_TRUE(handedOn.empty()) << data;
        EXPECT_EQ(readOpmlWith(opmlInPlace, data), readOpmlWith(opmlText, data)) << data;
    }
    // The encoding named in the declaration is the library's to convert.
    EXPECT_EQ(readOpmlWith(opmlInPlace, cases[5]).items, (Items{{1, "caf\xC3\xA9"}}));
}

// Inputs the fuzzer found (tests/fixtures/fuzz/opml-*): the in-place read names the error's
// line as the copying one does.
TEST_F(FormatsTest, InPlaceAndCopyingReadsAgreeOnFuzzFindings) {
    for (const auto& entry : fs::directory_iterator(std::string(PARVELIN_FIXTURES) + "/fuzz")) {
        if (!entry.path().filename().string().starts_with("opml-")) continue;
        const std::string data = slurp(entry.path().string());
        const OpmlResult copying = readOpmlWith(opmlText, data);
        EXPECT_FALSE(copying.error.empty()) << entry.path();
        EXPECT_EQ(copying.error.substr(0, copying.error.find(':')),
                  readOpmlWith(opmlInPlace, data).error.substr(0, copying.error.find(':')))
            << entry.path();
    }
}

// Markdown is read as CommonMark reads it: each case's items are those of the blocks a
// CommonMark reader finds (headings, list items, paragraphs).
TEST_F(FormatsTest, MarkdownReadsAsCommonMark) {
    struct Case {
        const char* what;
        std::string text;
        Items want;
        std::int64_t definitions = 0;
    };
    const Case cases[] = {
        {"indentation below the content does not nest",
         "- 1\n - 2\n  - 3\n",
         {{1, "1"}, {1, "2"}, {1, "3"}}},
        {"setext heading", "Title\n=====\n- a\n", {{1, "Title"}, {2, "a"}}},
        {"dashes under a paragraph", "Para\n---\n- a\n", {{1, "Para"}, {2, "a"}}},
        {"a continuation line belongs to the paragraph",
         "1. this\n    2. is more\n",
         {{1, "this 2. is more"}}},
        {"continuation after TABs",
         "- States\n\t- California\n\tcapital:: Sacramento\n",
         {{1, "States"}, {2, "California capital:: Sacramento"}}},
        {"list items in list items", "- - - a\n", {{1, ""}, {2, ""}, {3, "a"}}},
        {"later paragraphs are children",
         "- a\n\n  more\n- b\n",
         {{1, "a"}, {2, "more"}, {1, "b"}}},
        {"paragraphs under headings",
         "# H\nline one\nline two\n\n## S\ntext\n# H2\n",
         {{1, "H"}, {2, "line one line two"}, {2, "S"}, {3, "text"}, {1, "H2"}}},
        {"block quotes without their marks",
         "> **Tip:** use it\n>\n> - a\n>   - b\n",
         {{1, "**Tip:** use it"}, {1, "a"}, {2, "b"}}},
        {"link definitions hold no item",
         "See [x].\n\n[x]: http://a\n- [y]: z\n",
         {{1, "See [x](http://a)."}, {1, ""}},
         2},
        {"fenced code: a line an item",
         "```\ncode 1\n\n  code 2\n```\n",
         {{1, "code 1"}, {1, "code 2"}}},
        {"inline text",
         "a \\*b\\* &amp; &copy; &bogus; &#65; &#0; _em_ __st__ ``c`d`` [t](u \"x\")\n",
         {{1, "a *b* & \xC2\xA9 &bogus; A \xEF\xBF\xBD *em* **st** ``c`d`` [t](u)"}}},
        {"empty items stay", "-\n- x\n-\n", {{1, ""}, {1, "x"}, {1, ""}}},
        {"breaks hold no item", "a\n\n***\n\nb\n", {{1, "a"}, {1, "b"}}},
    };
    for (const Case& c : cases) {
        ImportReport report;
        EXPECT_EQ(read(readMarkdown, c.text, &report), c.want) << c.what;
        EXPECT_EQ(report.linkDefinitions, c.definitions) << c.what;
    }
    const Items mixed = {
        {1, "Home"}, {2, "Intro paragraph"},  {2, "one"},    {3, "one.a"}, {4, "one.a.i"},
        {2, "two"},  {2, "three 2) three.b"}, {2, "Garden"}, {3, "roses"}, {1, "Work"},
        {2, ""}};
    EXPECT_EQ(read(readMarkdown, slurp(fixture("mixed.md"))), mixed);
}

// A large document is read in pieces where nothing passes from one piece to the next. Read
// with a cut at every line where a piece may start, each document gives the items it gives
// read whole: lines that close everything open, lines that look as if they did, documents
// that must be read whole (fences and HTML blocks hold blank lines and lines at the left
// edge; a link definition serves links before it; md4c reads TABs and CRs by what stands
// before them), and the outlines written as Markdown above.
TEST_F(FormatsTest, MarkdownReadInPiecesReadsAsWhole) {
    const std::string docs[] = {
        "foo\n- bar\n- baz\n",
        "- a\n  - b\n- c\n  - d\n    - e\n# h\n",
        "- a\n\n- b\n\n  c\n- d\n\n  e\n",
        "> quote\n- b\n> q2\n\nc\n> - d\n- e\n",
        "para\n-\n- x\npara\n- - -\n- y\npara\n* * *\n",
        "para\n- \n- x\npara\n+ \n- y\npara\n-\t\n",
        "# h\ntext\n## s\n- a\n\nb\n# h2\n- c\n",
        "Title\n=====\n- a\n\n===\n\n---\nb\n---\n",
        "1. a\n2. b\n\n3. c\n- d\n\n1) e\n",
        "- a\n\n      code\n\nb\n    code\n- x\n",
        "- a\n  b\nc\n- d\n  - e\nf\n",
        "-\n\n  foo\n- x\n\n-\n- y\n",
        "+ a\r\n+ b\r\n\r\nc\r\n- d\r\n",
        "a\rb\r- c\n- d\n",
        "#5 not a heading\n# h\n#\n- x\n####### seven\n- y\n",
        "- a\n-\tb\n-  \n*\tc\n+ \n- --\n",
        "```\n- a\n\n# b\n```\n- c\n",
        "~~~\n- a\n~~~\n- b\n",
        "  ```\n\n# h\n  ```\n",
        "<!--\n\n- a\n-->\n- b\n",
        "<div>\n- a\n\nb\n</div>\n",
        "See [x].\n\n- a\n\n[x]: /u\n",
        "[x\ny]: /u\n\n- [x y]\n",
        // md4c reads these differently after other lines or with a blank line in front.
        "*\n- a2) `c`  \n\n        \n  \n   &amp;  \n",
        "+\n- a+     \n\n  \n\n    - a*em*\n-- - -\n",
        "+ a\n+ c\n-->  \n    \n  \n   - z  - x\n\n\n",
        "- x\n+ #\r\n\r\n  y\n- z\n",
        "- x\n2) a\n\n\n\tb\n- c\n",
        slurp(fixture("mixed.md")),
    };
    for (const std::string& md : docs)
        EXPECT_EQ(read(markdownInPieces(1), md), read(markdownInPieces(0), md)) << md;
}

TEST_F(FormatsTest, IndentationUnitIsDetected) {
    const Items spaces = {{1, "Errands"}, {2, "milk"},  {2, "bread"}, {3, "rye"},
                          {4, "seeded"},  {1, "Calls"}, {2, "mum"}};
    EXPECT_EQ(read(readIndentedText, slurp(fixture("spaces.txt"))), spaces);
    struct Case {
        std::string text;
        Items want;
    };
    const Case cases[] = {
        // Two spaces per level, the whole block indented (as pasted from a mail).
        {"    a\n      b\n        c\n    d\n", {{1, "a"}, {2, "b"}, {3, "c"}, {1, "d"}}},
        // TABs, CR LF line ends; a jump of two levels is attached below the item before.
        {"a\r\n\t\tb\r\n\tc\r\n", {{1, "a"}, {2, "b"}, {2, "c"}}},
        // The first line deeper than the rest.
        {"\tx\ny\n", {{1, "x"}, {1, "y"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(read(readIndentedText, c.text), c.want) << c.text;
}

TEST_F(FormatsTest, TooDeepTextIsAnErrorNamingTheLine) {
    std::string text;
    for (int i = 0; i <= Outline::kMaxLevel; ++i) text += std::string(i, '\t') + "x\n";
    try {
        read(readIndentedText, text);
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "Line 257: the outline is deeper than 256 levels");
    }
    std::string md;
    for (int i = 0; i <= Outline::kMaxLevel; ++i) md += std::string(i * 2, ' ') + "- x\n";
    EXPECT_THROW(read(readMarkdown, md), FormatError);
}

// Pasted lines: TABs, spaces or Markdown bullets, whichever the text uses.
TEST_F(FormatsTest, PastedLinesDetectTheirKind) {
    struct Case {
        std::string text;
        Items want;
    };
    const Case cases[] = {
        {"a\n\tb\n\t\tc\n", {{1, "a"}, {2, "b"}, {3, "c"}}},
        {"  a\n     b\n  c", {{1, "a"}, {2, "b"}, {1, "c"}}},
        {"  * a\n    * b\n  * c\n", {{1, "a"}, {2, "b"}, {1, "c"}}},
        {"List:\n- a\n  - b\n", {{1, "List:"}, {1, "a"}, {2, "b"}}},
        // A lone dash is a text, not a bullet.
        {"-\n\t-x\n", {{1, "-"}, {2, "-x"}}},
        // An OPML document is read as OPML, not as lines of XML.
        {"\xEF\xBB\xBF <!DOCTYPE opml>\n<opml version=\"2.0\"><body><outline text=\"a\">"
         "<outline text=\"b\"/></outline></body></opml>",
         {{1, "a"}, {2, "b"}}},
        {"<opmlish>\n\tx\n", {{1, "<opmlish>"}, {2, "x"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(read(readPastedLines, c.text), c.want) << c.text;
}

TEST_F(FormatsTest, ConvertBetweenEveryPairOfFormats) {
    const char* exts[] = {"tre", "opml", "md", "txt"};
    for (const char* from : exts) {
        for (const char* to : exts) {
            const std::string out = path(std::string("out-") + from + "." + to);
            std::string o, e;
            ASSERT_EQ(runCommandLine({"--convert", fixture(std::string("sample.") + from), out},
                                     "1", o, e),
                      0)
                << e;
            // The title is the input's: OPML's own, else the input's name ("sample").
            EXPECT_EQ(slurp(out), slurp(fixture(std::string("sample.") + to)))
                << from << " -> " << to;
        }
    }
    // Extensions in any case.
    std::string o, e;
    EXPECT_EQ(runCommandLine({"--convert", fixture("sample.md"), path("UP.TXT")}, "1", o, e), 0);
    EXPECT_EQ(slurp(path("UP.TXT")), slurp(fixture("sample.txt")));
}

// Failures exit non-zero with a message and leave an existing OUT as it was.
TEST_F(FormatsTest, ConvertFailuresLeaveOutUntouched) {
    const std::string out = path("out.tre");
    spit(out, "old\r\n");
    spit(path("in.doc"), "x");
    spit(path("bad.tre"), "a\r\n\t\t\tb\r\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"--convert", fixture("malformed.opml"), out}, 1, "malformed.opml: Line 5: "},
        {{"--convert", path("missing.md"), out}, 1, "Cannot open file"},
        {{"--convert", path("bad.tre"), path("out.md")},
         1,
         "bad.tre: Line 2: indented more than one level below the line before"},
        {{"--convert", path("in.doc"), out}, 2, "in.doc: unknown file type"},
        {{"--convert", fixture("sample.md"), path("out.rtf")}, 2, "out.rtf: unknown file type"},
        {{"--convert", fixture("sample.md")}, 2, "needs an input and an output"},
        {{"--convert", fixture("sample.md"), out, "extra"}, 2, "needs an input and an output"},
        {{"FILE.tre", "--convert"}, 2, "--convert takes no other arguments"},
    };
    for (const Case& c : cases) {
        std::string o, e;
        EXPECT_EQ(runCommandLine(c.args, "1", o, e), c.status) << c.message;
        EXPECT_THAT(e, ::testing::HasSubstr(c.message));
        EXPECT_EQ(slurp(out), "old\r\n");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

// OPML's edges: outline elements outside the body's tree, the head's title, entities a DOCTYPE
// declares, other encodings, references to characters XML forbids. The plain reader and the
// library agree on each.
TEST_F(FormatsTest, OpmlEdgesAreReportedOrRefused) {
    const std::string misplaced =
        "<opml><head><outline text=\"h\"/><title>\r\n A &amp; B\r\n</title></head>\n"
        "<body><outline text=\"a\"><foo><outline text=\"x\"><outline/></outline></foo>"
        "</outline></body><outline text=\"after\"/></opml>";
    OpmlResult want;
    want.items = {{1, "a"}};
    want.dropped = 1;  // <foo>
    want.misplaced = 4;
    want.title = "A & B";
    ImportReport report;
    EXPECT_TRUE(readPlainOpml(
        misplaced, [](int, std::string_view) {}, report));
    EXPECT_EQ(readOpmlWith(opmlText, misplaced), want);
    EXPECT_EQ(readOpmlWith(opmlInPlace, misplaced), want);
    EXPECT_EQ(readOpmlWith(opmlInPlace, "<!-- x -->" + misplaced), want);  // the library's

    const std::string tail = "<opml><body><outline text=\"caf\xE9 \x80\"/></body></opml>";
    const std::string doctype =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE opml [\n<!ENTITY e \"ee\">\n]>\n"
        "<opml><body><outline text=\"&e; &#x26;\"/></body></opml>";
    EXPECT_EQ(read(readOpmlCopy, doctype, &report), (Items{{1, "&e; &"}}));
    EXPECT_EQ(report.entityLine, 3);
    struct Case {
        std::string data;
        std::string result;  // the text of the one item, or the error
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n" + tail, "caf\xC3\xA9 \xE2\x82\xAC"},
        {"<?xml version='1.0' encoding='ISO-8859-1'?>\n" + tail, "caf\xC3\xA9 \xC2\x80"},
        {"<?xml version=\"1.0\" encoding=\"x-nonsense\"?>\n" + tail,
         "Line 1: the encoding \"x-nonsense\" cannot be read"},
        {"<?xml version=\"1.0\" encoding=\"us-ascii\"?>\n\n" + tail,
         "Line 3: a byte that is not us-ascii"},
        {"<opml><body>\n<outline text=\"a&#0;b\"/></body></opml>",
         "Line 2: the character reference &#0; stands for a character XML does not allow"},
        {"<opml><body>\n\n<outline text=\"a&#1;b\"/></body></opml>",
         "Line 3: the character reference &#1; stands for a character XML does not allow"},
        {"<opml><body><outline text=\"a&#xFFFE;b\"/></body></opml>",
         "Line 1: the character reference &#xFFFE; stands for a character XML does not allow"},
        {"<opml><body><!-- &#0; --><outline text=\"a&#9;b\"/></body></opml>", "a\tb"},
    };
    for (const Case& c : cases) {
        for (const OpmlResult& r :
             {readOpmlWith(opmlText, c.data), readOpmlWith(opmlInPlace, c.data)}) {
            if (r.error.empty()) {
                EXPECT_EQ(r.items, (Items{{1, c.result}})) << c.data;
            } else {
                EXPECT_EQ(r.error, c.result) << c.data;
            }
        }
    }
}

// --convert writes the input's title into OPML: OPML's own, else the input's name; a format
// without a title says it was left out. Declared entities are reported with their line.
TEST_F(FormatsTest, ConvertCarriesTheTitle) {
    spit(path("x.opml"),
         "<opml><head><title>Feeds</title></head><body><outline text=\"a\"/></body></opml>");
    spit(path("y.md"), "- a\n");
    std::string o, e;
    ASSERT_EQ(runCommandLine({"--convert", path("x.opml"), path("x.opml.b.opml")}, "1", o, e), 0);
    EXPECT_THAT(slurp(path("x.opml.b.opml")), ::testing::HasSubstr("<title>Feeds</title>"));
    EXPECT_EQ(e, "");
    ASSERT_EQ(runCommandLine({"--convert", path("y.md"), path("y.b.opml")}, "1", o, e), 0);
    EXPECT_THAT(slurp(path("y.b.opml")), ::testing::HasSubstr("<title>y</title>"));
    ASSERT_EQ(runCommandLine({"--convert", path("x.opml"), path("x.tre")}, "1", o, e), 0);
    EXPECT_THAT(e, ::testing::HasSubstr("the title \"Feeds\" was left out"));
    spit(path("d.opml"),
         "<!DOCTYPE opml [\n<!ENTITY e \"ee\">]>\n<opml><body><outline "
         "text=\"&e;\"/></body></opml>");
    e.clear();
    ASSERT_EQ(runCommandLine({"--convert", path("d.opml"), path("d.tre")}, "1", o, e), 0);
    EXPECT_THAT(e, ::testing::HasSubstr("Line 2: entities the DOCTYPE declares are not expanded"));
    EXPECT_EQ(slurp(path("d.tre")), "&e;\r\n");
}

// OUT is replaced as Save replaces a file: through a symbolic link, never a read-only file or
// a folder. IN must be a regular file: a pipe or device is refused at once, never read.
TEST_F(FormatsTest, ConvertOutputAndInputRules) {
    spit(path("target.md"), "old");
    fs::create_symlink("target.md", path("link.md"));
    spit(path("ro.md"), "old");
    fs::permissions(path("ro.md"), fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(path("dir.md"));
    ASSERT_EQ(::mkfifo(path("pipe.md").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", path("zero.tre"));
    const std::string in = fixture("sample.txt");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"--convert", in, path("link.md")}, 0, ""},
        {{"--convert", in, path("ro.md")}, 1, "ro.md: the file is read-only"},
        {{"--convert", in, path("dir.md")}, 1, "dir.md: it is a folder"},
        {{"--convert", path("pipe.md"), path("o.tre")}, 1, "pipe.md: not a regular file"},
        {{"--convert", path("zero.tre"), path("o.md")}, 1, "zero.tre: not a regular file"},
        {{"--convert", "-h", path("o.md")}, 2, "--convert takes no option -h"},
        {{"--convert", in, path("o.rtf")}, 2, "o.rtf: unknown file type"},
    };
    for (const Case& c : cases) {
        std::string o, e;
        EXPECT_EQ(runCommandLine(c.args, "1", o, e), c.status) << c.message;
        EXPECT_THAT(e, ::testing::HasSubstr(c.message));
    }
    EXPECT_TRUE(fs::is_symlink(path("link.md")));
    EXPECT_EQ(slurp(path("target.md")), slurp(fixture("sample.md")));
    EXPECT_EQ(slurp(path("ro.md")), "old");
    EXPECT_FALSE(fs::exists(path("o.tre")) || fs::exists(path("o.md")));

    // Names that start with a dash come after "--"; bytes that are not UTF-8 are kept.
    const fs::path here = fs::current_path();
    fs::current_path(dir_);
    spit("-x.tre", "a\r\n");
    spit("caf\xE9.tre", "b\r\n");
    std::string o, e;
    EXPECT_EQ(runCommandLine({"--convert", "--", "-x.tre", "out.md"}, "1", o, e), 0) << e;
    EXPECT_EQ(runCommandLine({"--convert", "caf\xE9.tre", "caf\xE9.md"}, "1", o, e), 0) << e;
    fs::current_path(here);
    EXPECT_EQ(slurp(path("out.md")), "- a\n");
    EXPECT_EQ(slurp(path("caf\xE9.md")), "- b\n");
    struct Arg {
        std::vector<std::string> args;
        std::optional<std::string> file;
    };
    const Arg files[] = {{{"--", "-x.tre"}, "-x.tre"},
                         {{"./-x.tre"}, "./-x.tre"},
                         {{"-x.tre"}, std::nullopt},
                         {{"a.tre", "b.tre"}, "a.tre"},
                         {{"--"}, std::nullopt}};
    for (const Arg& a : files) EXPECT_EQ(fileArgument(a.args), a.file);
}

// A file shortened by another program while it is read in place: the pages gone read as NULs
// instead of ending the program (SIGBUS), and the read is refused.
TEST_F(FormatsTest, FileShortenedWhileMappedIsNoCrash) {
    const std::string name = path("big.txt");
    spit(name, std::string(1 << 16, 'x') + "\n");
    {
        const MappedFile file(name);
        ASSERT_EQ(file.bytes().size(), (1u << 16) + 1);
        ASSERT_EQ(::truncate(name.c_str(), 100), 0);
        EXPECT_EQ(file.bytes()[50], 'x');
        EXPECT_EQ(file.bytes()[40000], '\0');
        EXPECT_TRUE(file.changed());
    }
    EXPECT_FALSE(MappedFile(name).changed());
}

// What text and Markdown cannot hold is counted: text has no mark for an empty item (its
// subtree moves up in its place, not under the item before), neither keeps blanks at a
// text's end. Markdown keeps an empty item an item.
TEST_F(FormatsTest, ConvertCountsWhatTheOutputCannotKeep) {
    spit(path("in.tre"), "Feeds\r\n\t\r\n\t\tchild\r\nend  \r\n");
    std::string o, e;
    ASSERT_EQ(runCommandLine({"--convert", path("in.tre"), path("out.txt")}, "1", o, e), 0);
    EXPECT_EQ(slurp(path("out.txt")), "Feeds\n\tchild\nend\n");
    EXPECT_THAT(e, ::testing::HasSubstr("1 empty item could not be kept"));
    EXPECT_THAT(e, ::testing::HasSubstr("1 text lost blanks at their end"));
    e.clear();
    ASSERT_EQ(runCommandLine({"--convert", path("in.tre"), path("out.md")}, "1", o, e), 0);
    EXPECT_EQ(slurp(path("out.md")), "- Feeds\n\n  -\n    - child\n- end\n");
    EXPECT_EQ(read(readMarkdown, slurp(path("out.md"))),
              (Items{{1, "Feeds"}, {2, ""}, {3, "child"}, {1, "end"}}));
    EXPECT_EQ(e, "parvelin: 1 text lost blanks at their end (Markdown has no place for them)\n");
}

TEST_F(FormatsTest, ConvertReportsDroppedNotes) {
    std::string o, e;
    EXPECT_EQ(runCommandLine({"--convert", fixture("notes.opml"), path("n.md")}, "1", o, e), 0);
    EXPECT_THAT(e, ::testing::HasSubstr("7 notes or other attributes were left out"));
}

// A full disk: the output does not fit, OUT keeps its old contents and no temporary file
// stays behind.
TEST_F(FormatsTest, ConvertOnFullDiskNeverLeavesPartialOut) {
    const std::string mnt = path("small");
    fs::create_directories(mnt);
    if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    struct Unmount {
        std::string m;
        ~Unmount() { ::umount(m.c_str()); }
    } unmount{mnt};
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "item number " + std::to_string(i) + "\n";
    spit(path("big.txt"), big);
    const std::string out = mnt + "/out.opml";
    spit(out, "old");
    for (const char* ext : {"opml", "tre"}) {
        const std::string target = mnt + "/out." + ext;
        spit(target, "old");
        std::string o, e;
        EXPECT_EQ(runCommandLine({"--convert", path("big.txt"), target}, "1", o, e), 1);
        EXPECT_THAT(e, ::testing::HasSubstr("write error")) << e;
        EXPECT_EQ(slurp(target), "old");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(mnt), fs::directory_iterator()), 2);
}

TEST_F(FormatsTest, HelpAndVersion) {
    for (const char* arg : {"--help", "-h"}) {
        std::string o, e;
        EXPECT_EQ(runCommandLine({arg}, "1.1", o, e), 0);
        EXPECT_THAT(o, ::testing::HasSubstr("--convert IN OUT"));
        EXPECT_THAT(o, ::testing::HasSubstr("FILE"));
    }
    std::string o, e;
    EXPECT_EQ(runCommandLine({"--version"}, "1.1", o, e), 0);
    EXPECT_EQ(o, "Parvelin 1.1\n");
    // A file name or nothing at all starts the window.
    EXPECT_FALSE(runCommandLine({}, "1.1", o, e));
    EXPECT_FALSE(runCommandLine({"notes.tre"}, "1.1", o, e));
}

}  // namespace
