#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/outline/Outline.h"
#include "core/outline/OutlineSnapshot.h"
#include "support/OutlineLines.h"

namespace {

std::vector<std::string> Lines(const OutlineSnapshot& snapshot) {
    std::vector<std::string> out;
    snapshot.ForEachItem([&out](int level, std::string_view text) {
        out.push_back(std::string(static_cast<std::size_t>(level - 1), '\t') + std::string(text));
    });
    return out;
}

}  // namespace

// A snapshot shares the outline's texts: whatever the outline does afterwards (edits, deletes,
// emptying it, which frees its texts, and new texts that reuse the memory) leaves it as taken.
TEST(OutlineSnapshot, KeepsTheItemsAsTheyWereWhateverTheOutlineDoesNext) {
    Outline doc;
    const std::vector<std::string> lines = {"Alpha", "\tBeta", "\t\tGamma", "Delta"};
    testing_lines::Build(doc, lines);
    const OutlineSnapshot snapshot(doc);
    doc.Items(2).SetText("changed");
    doc.Delete(4);
    doc.Clear();
    for (int i = 0; i < 20000; ++i) doc.AppendLoaded(1, std::string(100, 'z'));
    doc.EndLoad();
    EXPECT_EQ(snapshot.ItemCount(), 4);
    EXPECT_EQ(Lines(snapshot), lines);
    EXPECT_EQ(Lines(OutlineSnapshot(Outline())), std::vector<std::string>{});
}
