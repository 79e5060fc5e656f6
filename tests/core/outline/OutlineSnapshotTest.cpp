// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/outline/Outline.h"
#include "core/outline/OutlineSnapshot.h"
#include "support/OutlineLines.h"

namespace {

std::vector<std::string> lines(const OutlineSnapshot& snapshot) {
    std::vector<std::string> out;
    snapshot.forEachItem([&out](int level, std::string_view text) {
        out.push_back(std::string(static_cast<std::size_t>(level - 1), '\t') + std::string(text));
    });
    return out;
}

}  // namespace

// A snapshot shares the outline's texts: whatever the outline does afterwards (edits, deletes,
// emptying it, which frees its texts, and new texts that reuse the memory) leaves it as taken.
TEST(OutlineSnapshot, KeepsTheItemsAsTheyWereWhateverTheOutlineDoesNext) {
    Outline doc;
    const std::vector<std::string> written = {"Alpha", "\tBeta", "\t\tGamma", "Delta"};
    testing_lines::build(doc, written);
    const OutlineSnapshot snapshot(doc);
    doc.node(2).setText("changed");
    doc.deleteItem(4);
    doc.clear();
    for (int i = 0; i < 20000; ++i) doc.appendLoaded(1, std::string(100, 'z'));
    doc.endLoad();
    EXPECT_EQ(snapshot.itemCount(), 4);
    EXPECT_EQ(lines(snapshot), written);
    EXPECT_EQ(lines(OutlineSnapshot(Outline())), std::vector<std::string>{});
}
