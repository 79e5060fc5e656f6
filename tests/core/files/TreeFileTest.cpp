// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/TreeFile.h"
#include "core/outline/Outline.h"
#include "core/text/ShortText.h"
#include "support/RandomOutline.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

class TreeFileTest : public ScratchDirTest {
protected:
    std::string write(const std::string& bytes, const std::string& name = "t.tre") {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static std::vector<std::string> lines(const Outline& doc) {
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < doc.itemCount(); ++i) out.push_back(doc.treeLine(i));
        return out;
    }
    // Loads bytes; returns the error message, or "" on success.
    std::string load(Outline& doc, const std::string& bytes) {
        try {
            loadTreeFile(doc, write(bytes));
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

using V = std::vector<std::string>;

}  // namespace

// A load error names the line and what is wrong with it; the items before it stay.
TEST_F(TreeFileTest, LoadingPlacesLinesByTheirIndentation) {
    const char* const kDeeper = "Line 2: indented more than one level below the line before";
    struct Case {
        const char* name;
        std::string bytes;
        V lines;
        std::string error;
    } cases[] = {
        {"empty file", "", {}, ""},
        {"CR LF",
         "Alpha\r\n\tBeta\r\n\t\tGamma\r\nDelta\r\n",
         {"Alpha", "\tBeta", "\t\tGamma", "Delta"},
         ""},
        {"LF and lone CR", "a\n\tb\rc", {"a", "\tb", "c"}, ""},
        {"first line one tab", "\tx\r\n", {"x"}, ""},
        {"first line two tabs", "\t\tx\r\n", {}, "Line 1: indented more than one level"},
        {"two tabs under top", "a\r\n\t\tb\r\n", {"a", "\tb"}, ""},
        {"three tabs under top", "a\r\n\t\t\tb\r\nc\r\n", {"a"}, kDeeper},
        {"spaces as indentation", "a\r\n  b\r\n \t c\r\n", {"a", "\tb", "\t\tc"}, ""},
        {"blank lines", "a\r\n\r\n \r\n", {"a", "", "\t"}, ""},
        {"three blanks under top", "a\r\n   \r\n", {"a"}, kDeeper},
        {"two blanks first", "  a\r\nb\r\n", {}, "Line 1: indented more than one level"},
        {"blank lines count",
         "a\r\n\r\nb\n\t\t\tc\r\n",
         {"a", "", "b"},
         "Line 4: indented more than one level below the line before"},
        {"trailing blanks stay", "a  \r\n", {"a  "}, ""},
        {"Ctrl-Z ends the file",
         "a\r\nb\x1a"
         "c\r\nd\r\n",
         {"a", "b"},
         ""},
        {"NUL ends its line", std::string("a\0b\r\nc", 6), {"a", "b", "c"}, ""},
        {"byte order mark", "\xEF\xBB\xBFtop\r\n", {"top"}, ""},
        {"control characters kept", "a\x01\x7f\r\n", {"a\x01\x7f"}, ""},
    };
    for (const Case& c : cases) {
        Outline doc;
        EXPECT_EQ(load(doc, c.bytes), c.error) << c.name;
        EXPECT_EQ(lines(doc), c.lines) << c.name;
        if (doc.itemCount() > 0) {
            EXPECT_EQ(doc.selectedItem(), 1) << c.name;
            EXPECT_EQ(
                doc.rowCount(), doc.itemCount() -
                                    [&] {
                                        int hidden = 0;
                                        for (const auto& l : c.lines)
                                            hidden += l[0] == '\t' ? 1 : 0;
                                        return hidden;
                                    }())
                << c.name;
        }
    }
}

TEST_F(TreeFileTest, LongLines) {
    Outline doc;
    EXPECT_EQ(load(doc, std::string(300, 'x') + "\r\nnext\r\n"), "");
    EXPECT_EQ(lines(doc), (V{std::string(255, 'x'), "next"}));
    EXPECT_EQ(load(doc, "a\r\n" + std::string(5000, 'x') + "\r\n"),
              "Line 2: longer than 4,096 bytes");
    EXPECT_EQ(lines(doc), (V{"a"}));  // the items before the failure stay
    // CR-only line ends: a short file loads, 4,096 bytes or more fail.
    std::string cr;
    while (cr.size() < 4000) cr += "line\r";
    EXPECT_EQ(load(doc, cr), "");
    while (cr.size() < 4096) cr += "line\r";
    EXPECT_EQ(load(doc, cr), "Line 1: longer than 4,096 bytes");
    // A 4,095-byte line fits the window; its line feed is its last byte.
    EXPECT_EQ(load(doc, std::string(4094, 'y') + "\n" + "z"), "");
    EXPECT_EQ(doc.itemCount(), 2);
    // A UTF-8 text is cut at 255 characters, never inside a character.
    std::string wide;
    for (int i = 0; i < 300; ++i) wide += "\xE2\x82\xAC";  // euro sign, 3 bytes
    EXPECT_EQ(load(doc, wide), "");
    EXPECT_EQ(doc.textOf(1).size(), 255u * 3);
}

TEST_F(TreeFileTest, SavesCrLfTabsAndWholeTexts) {
    Outline doc;
    EXPECT_EQ(load(doc, "Alpha\n\tBeta\n  Gamma\nDelta"), "");
    const std::string out = (dir_ / "out.tre").string();
    linesSaveToFile(doc, out);
    EXPECT_EQ(read(out), "Alpha\r\n\tBeta\r\n\t\tGamma\r\nDelta\r\n");

    // The indentation does not count against the 255 characters of a text.
    Outline deep;
    std::int32_t n = deep.add(0, "1");
    for (int level = 2; level <= 11; ++level) n = deep.addChild(n, std::to_string(level));
    deep.node(n).setText(std::string(250, 'w'));
    linesSaveToFile(deep, out);
    EXPECT_NE(read(out).find(std::string("\n").append(10, '\t').append(250, 'w').append("\r\n")),
              std::string::npos);

    // Blanks and TABs at the start of a text would read back as indentation: they are left
    // out, also where a line break written as a blank would come first.
    Outline lead;
    const std::int32_t top = lead.add(0, "   indented");
    lead.addChild(top, "\t child ");
    lead.add(top, "\r\n after a break");
    linesSaveToFile(lead, out);
    EXPECT_EQ(read(out), "indented\r\n\tchild \r\nafter a break\r\n");

    // Line breaks inside a text are written as blanks, so the structure survives a reload.
    Outline multi;
    const std::int32_t parent = multi.add(0, "two\r\nlines");
    multi.addChild(parent, std::string("nul\0z\x1a", 6));
    linesSaveToFile(multi, out);
    EXPECT_EQ(read(out), "two  lines\r\n\tnul z \r\n");

    Outline empty;
    linesSaveToFile(empty, out);
    EXPECT_EQ(read(out), "");
}

TEST_F(TreeFileTest, FileErrors) {
    Outline doc;
    doc.add(0, "keep");
    const std::string missing = (dir_ / "missing.tre").string();
    try {
        loadTreeFile(doc, missing);
        FAIL();
    } catch (const FileOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + missing);
    }
    EXPECT_EQ(lines(doc), (V{"keep"}));
    // A directory opens for reading but cannot be read: refused before anything is lost.
    try {
        loadTreeFile(doc, dir_.string());
        FAIL();
    } catch (const FileOpenError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file " + dir_.string() + ": not a regular file");
    }
    EXPECT_EQ(lines(doc), (V{"keep"}));
    const std::string noDir = (dir_ / "no" / "such.tre").string();
    try {
        linesSaveToFile(doc, noDir);
        FAIL();
    } catch (const FileCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + noDir);
    }
    try {
        linesSaveToFile(doc, "/dev/full");
        FAIL();
    } catch (const StreamError& e) {
        EXPECT_EQ(std::string(e.what()), "Stream write error");
    }
}

// Found by fuzzing: a first item whose text starts with a byte order mark.
TEST_F(TreeFileTest, FirstTextStartingWithAByteOrderMarkSurvivesASave) {
    Outline doc;
    ASSERT_EQ(load(doc, "\t\xEF\xBB\xBF\t\tx\r\n\tchild\r\n"), "");
    ASSERT_EQ(lines(doc), (V{"\xEF\xBB\xBF\t\tx", "\tchild"}));
    const std::string out = (dir_ / "bom.tre").string();
    linesSaveToFile(doc, out);
    Outline again;
    loadTreeFile(again, out);
    EXPECT_EQ(lines(again), lines(doc));
}

// Inputs the fuzzer found (tests/fixtures/fuzz/treefile-*): whatever loads saves and loads
// again to the same items.
TEST_F(TreeFileTest, FuzzFindingsRoundTrip) {
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(std::string(PARVELIN_FIXTURES) + "/fuzz")) {
        if (entry.path().filename().string().rfind("treefile-", 0) != 0) continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++replayed;
        Outline doc;
        try {
            loadTreeFile(doc, entry.path().string());
        } catch (const Exception&) {
            continue;
        }
        const std::string out = (dir_ / "again.tre").string();
        linesSaveToFile(doc, out);
        Outline again;
        loadTreeFile(again, out);
        EXPECT_EQ(lines(again), lines(doc));
    }
    EXPECT_GT(replayed, 0) << "no fuzz finding found to replay";
}

TEST_F(TreeFileTest, RoundTripKeepsBytesOfAnyCharacterSet) {
    const std::string bytes = "caf\xE9\r\n\tna\xEFve\r\n\t\t\xE6\x97\xA5\xE6\x9C\xAC\r\n";
    Outline doc;
    EXPECT_EQ(load(doc, bytes), "");
    const std::string out = (dir_ / "rt.tre").string();
    linesSaveToFile(doc, out);
    EXPECT_EQ(read(out), bytes);
}

// The 255-character limit is on the text after the indentation, at any level; what is cut
// is counted, and so is text after an end-of-file mark. A file that merely ends with
// Ctrl-Z bytes and line ends reports nothing.
TEST_F(TreeFileTest, LoadReportsWhatItLeftOut) {
    const std::string fixtures = std::string(PARVELIN_FIXTURES) + "/files/";
    std::string deepLines;  // 255 levels of indentation before a 255-character text
    for (int level = 0; level < 256; ++level) deepLines += std::string(level, '\t') + "x\r\n";
    deepLines += std::string(255, '\t') + std::string(255, 'z') + "\r\n";
    std::string wide;  // 255 four-byte characters
    for (int i = 0; i < 255; ++i) wide += "\xF0\x9F\x8C\xB3";
    std::string bigWindows;  // more than one 4,096-byte window
    for (int i = 0; i < 1000; ++i) bigWindows += "line\r\n";
    std::string marks;  // more than one reading chunk of further marks and line ends
    for (int i = 0; i < (1 << 20); ++i) marks += "\x1a\r\n";
    struct Case {
        const char* name;
        std::string path;  // a fixture, or written from bytes
        std::string bytes;
        std::int32_t items;
        std::int32_t lastLevel;
        std::string lastText;
        std::int32_t cutLines;
        bool textAfterEnd;
    } cases[] = {
        {"cut lines", fixtures + "cut-lines.tre", "", 5, 1, "End", 2, false},
        {"text after the mark", fixtures + "text-after-eof-mark.tre", "", 2, 2, "Child", 0, true},
        {"mark at the end", fixtures + "eof-mark-at-end.tre", "", 2, 2, "Child", 0, false},
        {"mark ends a line", "",
         "a\r\nb\x1a"
         "c",
         2, 1, "b", 0, true},
        {"mark then blanks", "", "a\x1a  ", 1, 1, "a", 0, true},
        {"mark only", "", "a\r\n\x1a", 1, 1, "a", 0, false},
        {"255 at level 256", "", deepLines, 257, 256, std::string(255, 'z'), 0, false},
        {"wide text at level 3", "", "a\n\tb\n\t\t" + wide + "\xF0\x9F\x8C\xB3", 3, 3, wide, 1,
         false},
        {"mark in a full window", "", bigWindows + "\x1a\r\n" + bigWindows, 1000, 1, "line", 0,
         true},
        {"mark before a megabyte of line ends", "", "a\x1a" + std::string(3 << 20, '\n') + "x", 1,
         1, "a", 0, true},
        {"mark before megabytes of marks", "", "a\x1a" + marks, 1, 1, "a", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outline doc;
        const TreeLoadReport report = loadTreeFile(doc, c.path.empty() ? write(c.bytes) : c.path);
        ASSERT_EQ(doc.itemCount(), c.items);
        EXPECT_EQ(doc.levelOf(c.items), c.lastLevel);
        EXPECT_EQ(doc.textOf(c.items), c.lastText);
        EXPECT_EQ(report.cutLines, c.cutLines);
        EXPECT_EQ(report.textAfterEnd, c.textAfterEnd);
        EXPECT_EQ(report.lossy(), c.cutLines > 0 || c.textAfterEnd);
    }
    // Within 255 characters of text, a line at level 2 keeps all of them.
    Outline doc;
    loadTreeFile(doc, fixtures + "cut-lines.tre");
    ASSERT_EQ(doc.itemCount(), 5);
    EXPECT_EQ(doc.textOf(2), std::string(255, 'a'));
    EXPECT_EQ(doc.levelOf(2), 2);
    EXPECT_EQ(doc.textOf(3), std::string(255, 'b'));
    EXPECT_EQ(doc.textOf(4), std::string(255, 'c'));
}

namespace {}  // namespace

// Any outline saves and loads back with the same levels and the texts as written.
TEST_F(TreeFileTest, SavedOutlinesLoadBackTheSame) {
    std::mt19937 rng(20261213);
    const std::string path = (dir_ / "prop.tre").string();
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const auto items = randomOutline(rng, round);
        Outline doc;
        for (const auto& [lvl, text] : items) doc.appendLoaded(lvl, text);
        doc.endLoad();
        linesSaveToFile(doc, path);
        Outline again;
        const TreeLoadReport report = loadTreeFile(again, path);
        EXPECT_FALSE(report.lossy());
        std::vector<std::pair<int, std::string>> loaded;
        again.forEachItem([&](int lvl, std::string_view text) { loaded.emplace_back(lvl, text); });
        ASSERT_EQ(loaded.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(loaded[i].first, items[i].first) << i;
            EXPECT_EQ(loaded[i].second, asWritten(items[i].second)) << i;
        }
    }
}
