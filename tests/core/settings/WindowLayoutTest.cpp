// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/settings/WindowLayout.h"

namespace {

// Each row gives the window sizes passed in, then the expected button width, the first caption and
// the four left edges.
struct LayoutCase {
    int outerWidth, outerHeight, clientWidth;
    int buttonWidth;
    const char* addCaption;
    std::array<int, 4> lefts;  // addItemButton, addChildButton, editButton, deleteButton
};

// Each row: the chosen caption set and the centred row of buttons.
const LayoutCase kCases[] = {
    {200, 300, 192, 40, "", {4, 52, 100, 148}},
    {379, 300, 371, 40, "", {93, 141, 189, 237}},
    {380, 300, 372, 80, " &Add", {14, 102, 190, 278}},
    {400, 300, 392, 80, " &Add", {24, 112, 200, 288}},
    {559, 300, 551, 80, " &Add", {103, 191, 279, 367}},
    {560, 300, 552, 127, " &Add parent", {10, 145, 280, 415}},
    {626, 477, 618, 127, " &Add parent", {43, 178, 313, 448}},
    // A client narrower than the row: the row starts left of the window, truncated toward 0.
    {380, 300, 343, 80, " &Add", {0, 88, 176, 264}},
    {380, 300, 342, 80, " &Add", {-1, 87, 175, 263}},
};

// The button row is centred with 8 between buttons, and the first left edge is (client width − row
// width) / 2. For example, with client width 372 and four 80-wide buttons the row is 4·80 + 3·8 =
// 344, so the first left edge is (372 − 344) / 2 = 14 and each next one is 88 further on. The
// outer width picks the caption set: below 380 there are none, 380 to 559 gives short captions,
// and 560 or more gives long ones.
TEST(WindowLayout, CaptionSetAndCentredButtonRow) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << "outer width " << c.outerWidth << ", client width " << c.clientWidth);
        const auto l = layOutMainWindow(c.outerWidth, c.outerHeight, c.clientWidth);
        // ASSERT rather than EXPECT, because the dereferences below need a value; a failure ends
        // the whole test, not just this row.
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->captions[0], c.addCaption);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(l->buttons[i].left, c.lefts[i]) << "button " << i;
            EXPECT_EQ(l->buttons[i].width, c.buttonWidth);
            // Every row expects the same button height whatever the window size.
            EXPECT_EQ(l->buttons[i].height, 33);
        }
    }
}

TEST(WindowLayout, CaptionSetsInButtonOrder) {
    using Captions = std::array<std::string, 4>;
    // The captions are listed in button order: add, child, edit, delete.
    EXPECT_EQ(layOutMainWindow(379, 300, 371)->captions, (Captions{"", "", "", ""}));
    EXPECT_EQ(layOutMainWindow(380, 300, 372)->captions,
              (Captions{" &Add", " &Child", " &Edit", " &Delete"}));
    EXPECT_EQ(layOutMainWindow(560, 300, 552)->captions,
              (Captions{" &Add parent", " Add &child", " &Edit item", " &Delete item"}));
}

TEST(WindowLayout, HeightDrivesOutlineBackdropAndButtonTop) {
    const auto l = layOutMainWindow(400, 300, 392);
    ASSERT_TRUE(l.has_value());
    // The backdrop is the outline grown by 3 on each side: its first two values are 3 less and its
    // last two are 6 more.
    EXPECT_EQ(l->outline, (LayoutRect{11, 10, 370, 180}));
    EXPECT_EQ(l->backdrop, (LayoutRect{8, 7, 376, 186}));
    for (const LayoutRect& b : l->buttons) EXPECT_EQ(b.top, 205);
}

// 200 is the smallest outer width that gets a layout; anything narrower, zero included, returns an
// empty optional.
TEST(WindowLayout, NarrowerThan200LeavesTheLayoutAlone) {
    EXPECT_FALSE(layOutMainWindow(199, 300, 191).has_value());
    EXPECT_FALSE(layOutMainWindow(0, 0, 0).has_value());
    EXPECT_TRUE(layOutMainWindow(200, 300, 192).has_value());
}

}  // namespace
