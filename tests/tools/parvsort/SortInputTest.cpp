// SPDX-License-Identifier: GPL-3.0-or-later
// The sorter reads its input by the tree-file loader's rules: both must find the same items
// in the same bytes, and fail with the same message.
#include "SortInput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/SortAnswer.h"
#include "core/files/TreeFile.h"
#include "core/outline/Outline.h"
#include "support/OutlineLines.h"

namespace {

// One reading of a file, reduced to what both readers must agree on: each item as its text behind
// level - 1 TABs, and the message of the exception, if any, that stopped the reading.
struct Read {
    std::vector<std::string> lines;  // level - 1 TABs and the text
    std::string error;
    // The defaulted comparison takes lines and error together, so a case passes only when both
    // readers find the same items or both fail with the same message; on failure both leave lines
    // empty.
    bool operator==(const Read&) const = default;
};

// Loads path into an outline the way the program loads tree files, then walks the items back out
// in the shared line form.
Read byLoader(const std::string& path) {
    Read r;
    Outline doc;
    try {
        loadTreeFile(doc, path);
    } catch (const std::exception& e) {
        r.error = e.what();
        return r;  // what was read before an error does not matter to the sorter
    }
    doc.forEachItem([&](int level, std::string_view text) {
        r.lines.push_back(std::string(level - 1, '\t') + std::string(text));
    });
    return r;
}

// Reads path through readSortInput with no index file, so the lines are always split, and rebuilds
// the same line form from the parallel levels and texts vectors.
Read bySorter(const std::string& path) {
    Read r;
    SortInput in;
    try {
        readSortInput(in, path);
    } catch (const std::exception& e) {
        r.error = e.what();
        return r;
    }
    for (std::size_t i = 0; i < in.texts.size(); ++i)
        r.lines.push_back(std::string(in.levels[i] - 1u, '\t') + std::string(in.texts[i]));
    return r;
}

class SortInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkstemp creates the file and fills in the XXXXXX of tmpl, so path_ names a file unique
        // to this test; each case later overwrites it.
        char tmpl[] = "/tmp/parvsort-input-XXXXXX";
        const int fd = mkstemp(tmpl);
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = tmpl;
    }
    void TearDown() override { std::remove(path_.c_str()); }
    void expect(const std::string& bytes, const std::string& name) {
        // Written in binary with truncation so CR, NUL and high bytes reach the file unchanged and
        // nothing of a longer earlier case remains.
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
        const Read loader = byLoader(path_), sorter = bySorter(path_);
        EXPECT_EQ(sorter, loader) << name << " (" << bytes.size() << " bytes; loader: '"
                                  << loader.error << "', sorter: '" << sorter.error << "')";
    }
    std::string path_;
};

TEST_F(SortInputTest, ReadsLikeTheLoader) {
    // The NUL case builds its string with an explicit length of 7, because the literal passed
    // alone would end at the NUL.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"line ends", "a\r\nb\nc\rd"},
        {"blanks as indentation", "a\r\n \tb\r\n\t\tc\r\n  d\r\ne"},
        {"one step too deep at the start", "\tA\r\n\t\t\tB\r\n"},
        {"two steps too deep", "A\r\n\t\t\tB\r\n"},
        {"byte order mark", "\xEF\xBB\xBFtop\r\n\tchild\r\n"},
        {"Ctrl-Z ends the file",
         "a\r\nb\x1a"
         "c\r\nd\r\n"},
        {"NUL ends a line", std::string("a\0b\r\nc", 7)},
        {"long line cut to 255 characters",
         std::string(300, 'x') + "\r\n" + std::string(600, '\xC3') + "\r\n"},
        {"UTF-8 cut whole", "\t" + std::string(130, 'a') + std::string(130, 'b') + "\r\n"},
        {"line too long", std::string(5000, 'y') + "\r\n"},
        {"CR-only file of 4096 bytes",
         [] {
             // Appends the five bytes "item\r" until the size reaches 4096; 820 copies give 4100
             // bytes, so the last line end falls just past the 4096 mark.
             std::string s;
             while (s.size() < 4096) s += "item\r";
             return s;
         }()},
        {"blank lines", "\r\n  \r\n\t\r\n"},
    };
    for (const auto& [name, bytes] : cases) expect(bytes, name);
}

TEST_F(SortInputTest, RandomBytesReadLikeTheLoader) {
    // A fixed seed makes every run produce the same 300 inputs, so a failing round can be
    // reproduced by its number.
    std::mt19937 rng(11);
    // The first 22 bytes are the whole literal; the NUL has to be appended as a one-character
    // string, since a char pointer ends at it, and Ctrl-Z goes last.
    const std::string alphabet = std::string("abcXYZ019  \t\t\t\r\n\n\n\xe9\xc3\xa4\x80", 22) +
                                 std::string(1, '\0') + "\x1a";
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        // Rounds 0, 10, 20 and so on, 30 of the 300, may reach 19999 bytes; the rest stay under
        // 600.
        const std::size_t size = rng() % (round % 10 == 0 ? 20000 : 600);
        for (std::size_t i = 0; i < size; ++i) {
            // Out of 100, picks 0 to 69 take a letter or space, 70 to 84 a line end or TAB, and 85
            // to 99 any byte of the alphabet.
            const unsigned pick = rng() % 100;
            // Mostly letters and line ends, now and then a rarer byte.
            char c = pick < 70   ? "abcdefgh  "[rng() % 10]
                     : pick < 85 ? "\r\n\n\t"[rng() % 4]
                                 : alphabet[rng() % alphabet.size()];
            // Only about one Ctrl-Z in four is kept; since it ends the file, keeping each one
            // would cut most long inputs short.
            if (c == '\x1a' && rng() % 4) c = 'z';
            bytes += c;
        }
        expect(bytes, "round " + std::to_string(round));
    }
}

// The program's index of the input finds the same items as splitting its lines, and an index
// that does not describe the file is passed over.
TEST_F(SortInputTest, TheIndexFindsWhatTheLinesHold) {
    // The index sits beside the input under its path plus .IDX, and is removed at the end of the
    // test, since TearDown removes only path_.
    const std::string index = path_ + ".IDX";
    // Compares levels, texts by content and the ascii flag, everything a reader fills in.
    struct Items {
        std::vector<std::uint16_t> levels;
        std::vector<std::string_view> texts;
        bool ascii;
        bool operator==(const Items&) const = default;
    };
    // An empty index name makes readSortInput skip the index and split the lines.
    auto read = [&](bool withIndex, SortInput& in) {
        readSortInput(in, path_, withIndex ? index : std::string());
        return Items{in.levels, in.texts, in.ascii};
    };
    const std::vector<std::string> outlines[] = {
        {},
        {"a", "\tb", "\t\tc", "d"},
        {"\xEF\xBB\xBFmarked first text", "\tchild"},
        {"  blanks first", "\t\ttabs inside the text", "line\rbreaks\ninside", "caf\xC3\xA9"},
        {std::string(300, 'x'), "\t" + std::string(200, '\xC3')},
        [] {  // every level down to the deepest
            // depth runs from 0 to kMaxLevel - 1 TABs, giving items at levels 1 through kMaxLevel.
            std::vector<std::string> chain;
            for (std::size_t depth = 0; depth < Outline::kMaxLevel; ++depth)
                chain.push_back(std::string(depth, '\t') + "level");
            return chain;
        }(),
    };
    for (const auto& lines : outlines) {
        Outline doc;
        testing_lines::build(doc, lines);
        writeSortInput(doc, path_, index);
        // Two separate inputs stay alive, since each Items holds views into the mapping its own
        // SortInput owns.
        SortInput byIndex, byLines;
        const Items indexed = read(true, byIndex), split = read(false, byLines);
        EXPECT_EQ(indexed, split) << lines.size() << " lines";
        // Every line built gives exactly one item, including the one whose text holds a CR and an
        // LF.
        EXPECT_EQ(byIndex.levels.size(), lines.size());
    }
    // Indexes that do not fit the file: each is passed over, and the lines are split.
    Outline doc;
    testing_lines::build(doc, {"a", "\tb", "c"});
    writeSortInput(doc, path_, index);
    // The index written for these three items is the base each bad case alters.
    std::string good;
    {
        std::ifstream in(index, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::pair<const char*, std::string> bad[] = {
        {"no index", ""},
        {"another header", "PARVSORT INDEX 2\n" + good.substr(kSortIndexHeader.size())},
        {"an entry short", good.substr(0, good.size() - 4)},
        {"part of an entry", good.substr(0, good.size() - 1)},
        {"an entry too many", good + good.substr(good.size() - 4)},
        {"a line longer", good.substr(0, good.size() - 2) + '\x09' + good.back()},
        {"two lines' lengths exchanged",
         [&] {
             std::string b = good;
             const std::size_t h = kSortIndexHeader.size();
             // Swaps the two bytes starting at header + 6 with the two starting at header + 10,
             // which the case names as two lines' lengths.
             std::swap_ranges(b.begin() + long(h) + 6, b.begin() + long(h) + 8,
                              b.begin() + long(h) + 10);
             return b;
         }()},
        {"a level too deep", good.substr(0, kSortIndexHeader.size() + 4) + '\x03' +
                                 good.substr(kSortIndexHeader.size() + 5)},
    };
    for (const auto& [name, bytes] : bad) {
        // Only "no index" starts with n; for it the index file is deleted rather than written.
        if (*name == 'n')
            std::remove(index.c_str());
        else
            std::ofstream(index, std::ios::binary | std::ios::trunc) << bytes;
        SortInput in;
        // None of these readings may throw or differ: each unfitting index must give way to
        // splitting the lines.
        readSortInput(in, path_, index);
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < in.texts.size(); ++i)
            lines.push_back(std::string(in.levels[i] - 1u, '\t') + std::string(in.texts[i]));
        EXPECT_EQ(lines, (std::vector<std::string>{"a", "\tb", "c"})) << name;
    }
    std::remove(index.c_str());
}

TEST_F(SortInputTest, MissingFileCannotBeOpened) {
    std::remove(path_.c_str());
    // The message must match exactly, naming the path as it was given.
    EXPECT_EQ(bySorter(path_).error, "Cannot open file " + path_);
}

}  // namespace
