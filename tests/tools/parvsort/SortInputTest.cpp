// SPDX-License-Identifier: GPL-3.0-or-later
// The sorter reads its input by the tree-file loader's rules: both must find the same items
// in the same bytes, and fail with the same message.
#include "SortInput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/files/TreeFile.h"
#include "core/outline/Outline.h"

namespace {

struct Read {
    std::vector<std::string> lines;  // level - 1 TABs and the text
    std::string error;
    bool operator==(const Read&) const = default;
};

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
        char tmpl[] = "/tmp/parvsort-input-XXXXXX";
        const int fd = mkstemp(tmpl);
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = tmpl;
    }
    void TearDown() override { std::remove(path_.c_str()); }
    void expect(const std::string& bytes, const std::string& name) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
        const Read loader = byLoader(path_), sorter = bySorter(path_);
        EXPECT_EQ(sorter, loader) << name << " (" << bytes.size() << " bytes; loader: '"
                                  << loader.error << "', sorter: '" << sorter.error << "')";
    }
    std::string path_;
};

TEST_F(SortInputTest, ReadsLikeTheLoader) {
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
             std::string s;
             while (s.size() < 4096) s += "item\r";
             return s;
         }()},
        {"blank lines", "\r\n  \r\n\t\r\n"},
    };
    for (const auto& [name, bytes] : cases) expect(bytes, name);
}

TEST_F(SortInputTest, RandomBytesReadLikeTheLoader) {
    std::mt19937 rng(11);
    const std::string alphabet = std::string("abcXYZ019  \t\t\t\r\n\n\n\xe9\xc3\xa4\x80", 22) +
                                 std::string(1, '\0') + "\x1a";
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const std::size_t size = rng() % (round % 10 == 0 ? 20000 : 600);
        for (std::size_t i = 0; i < size; ++i) {
            const unsigned pick = rng() % 100;
            // Mostly letters and line ends, now and then a rarer byte.
            char c = pick < 70   ? "abcdefgh  "[rng() % 10]
                     : pick < 85 ? "\r\n\n\t"[rng() % 4]
                                 : alphabet[rng() % alphabet.size()];
            if (c == '\x1a' && rng() % 4) c = 'z';
            bytes += c;
        }
        expect(bytes, "round " + std::to_string(round));
    }
}

TEST_F(SortInputTest, MissingFileCannotBeOpened) {
    std::remove(path_.c_str());
    EXPECT_EQ(bySorter(path_).error, "Cannot open file " + path_);
}

}  // namespace
