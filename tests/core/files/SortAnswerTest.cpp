// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the sorter's answer: an order of the items the program still holds, checked to be
// the same tree with only its siblings reordered, or a whole tree file.
#include "core/files/SortAnswer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/outline/Outline.h"
#include "core/text/Errors.h"
#include "support/OutlineLines.h"

namespace fs = std::filesystem;
using testing_lines::build;
using testing_lines::lines;

namespace {

// The fixture gives each test a fresh temporary directory and a source outline of b (children y,
// then x with child deep) and a (child z); an order lists positions counted from 0 in that tree
// order, so b=0, y=1, x=2, deep=3, a=4, z=5.
class SortAnswer : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/sort-answer-XXXXXX";
        // mkdtemp fills in the XXXXXX inside tmpl itself, so tmpl has to be a writable array; dir_
        // copies the result before tmpl goes out of scope.
        dir_ = mkdtemp(tmpl);
        build(source_, {"b", "\ty", "\tx", "\t\tdeep", "a", "\tz"});
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string answer(const std::string& bytes) const {
        const std::string path = (dir_ / "-$TEMP$-").string();
        // The file is truncated so that each call replaces the previous answer's bytes completely,
        // since every case in a test reuses this one path.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    static std::string orderBytes(const std::vector<std::int32_t>& order) {
        // An order file is the header followed by the raw int32 positions in the machine's byte
        // order, with no count; {4, 5, 0, 2, 3, 1} gives the header plus 24 bytes.
        return std::string(kSortOrderHeader) +
               std::string(reinterpret_cast<const char*>(order.data()),
                           order.size() * sizeof(std::int32_t));
    }

    fs::path dir_;
    Outline source_;
};

TEST_F(SortAnswer, AnOrderRearrangesTheItemsHeld) {
    const std::string path = answer(orderBytes({4, 5, 0, 2, 3, 1}));
    // This rewrites the same path with writeSortOrder's own output for the same order, so the load
    // reads what writeSortOrder produces.
    writeSortOrder(path, std::vector<std::int32_t>{4, 5, 0, 2, 3, 1});
    Outline sorted;
    loadSortAnswer(source_, path, sorted);
    // Whole subtrees move: a (4) and z (5) come first, then b (0) with its children reordered to x
    // (2), deep (3), y (1).
    EXPECT_EQ(lines(sorted), (std::vector<std::string>{"a", "\tz", "b", "\tx", "\t\tdeep", "\ty"}));
    EXPECT_EQ(sorted.rowCount(), 2) << "collapsed, as a load leaves it";
    EXPECT_EQ(sorted.selectedItem(), 1);
    EXPECT_EQ(lines(source_),
              (std::vector<std::string>{"b", "\ty", "\tx", "\t\tdeep", "a", "\tz"}));

    // The two outlines share their texts; a text stored in either afterwards must not land
    // where the other reads.
    sorted.node(1).setText("A, edited after the sort");
    // Node numbers count from 1 in tree order, so node 1 is a in the sorted outline but b in the
    // source.
    source_.node(1).setText("B, edited in the outline before it");
    sorted.addChild(1, "new in the sorted");
    // add puts the new item after the whole subtree of item 5 (a), so it lands at the top level
    // after z.
    source_.add(5, "new in the source");
    EXPECT_EQ(lines(sorted),
              (std::vector<std::string>{"A, edited after the sort", "\tz", "\tnew in the sorted",
                                        "b", "\tx", "\t\tdeep", "\ty"}));
    EXPECT_EQ(lines(source_),
              (std::vector<std::string>{"B, edited in the outline before it", "\ty", "\tx",
                                        "\t\tdeep", "a", "\tz", "new in the source"}));
}

TEST_F(SortAnswer, AnOrderThatIsNotTheSameTreeIsRefused) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"an item missing", orderBytes({4, 5, 0, 2, 3})},
        {"an item too many", orderBytes({4, 5, 0, 2, 3, 1, 1})},
        {"an item twice", orderBytes({4, 5, 0, 2, 2, 1})},
        {"a position out of range", orderBytes({4, 5, 0, 2, 3, 6})},
        {"a negative position", orderBytes({4, 5, 0, 2, 3, -1})},
        {"a child under another parent", orderBytes({0, 5, 1, 2, 3, 4})},
        {"a child before its parent", orderBytes({1, 0, 2, 3, 4, 5})},
        {"a grandchild moved up a level", orderBytes({0, 1, 3, 2, 4, 5})},
        {"a piece of a position at the end", orderBytes({4, 5, 0, 2, 3, 1}) + "\x01"},
        {"the header alone", std::string(kSortOrderHeader)},
    };
    // A fresh outline for each case lets the check below show that a refused answer adds nothing.
    for (const auto& c : cases) {
        Outline sorted;
        try {
            loadSortAnswer(source_, answer(c.bytes), sorted);
            ADD_FAILURE() << c.name << ": taken";
        } catch (const OutlineError& e) {
            EXPECT_STREQ(e.what(),
                         "The sorter's answer does not fit the outline that was given to it")
                << c.name;
        }
        EXPECT_EQ(sorted.itemCount(), 0) << c.name;
    }
}

TEST_F(SortAnswer, ATreeFileIsLoaded) {
    Outline sorted;
    // Bytes that do not start with the order header are read as a tree file, whatever source
    // holds.
    loadSortAnswer(source_, answer("a\r\n\tz\r\nb\r\n"), sorted);
    EXPECT_EQ(lines(sorted), (std::vector<std::string>{"a", "\tz", "b"}));
    // Shorter than the header, and a file that begins like it without being one.
    loadSortAnswer(source_, answer("PARV\r\n"), sorted);
    EXPECT_EQ(lines(sorted), (std::vector<std::string>{"PARV"}));
    loadSortAnswer(source_, answer("PARVSORT ORDER 2\r\n\tx\r\n"), sorted);
    EXPECT_EQ(lines(sorted), (std::vector<std::string>{"PARVSORT ORDER 2", "\tx"}));
}

}  // namespace
