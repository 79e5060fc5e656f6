// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/WindowLayout.h"

#include "core/text/Message.h"

namespace {

struct ButtonSet {
    int width;
    std::array<const char*, 4> captions;
};

// Narrow windows show the pictures only, wider ones short and then full captions.
ButtonSet buttonSetFor(int outerWidth) {
    // Below an outer width of 380, buttons are 40 wide with empty captions; from 380 to 559 they
    // are 80 wide; from 560 on they are 127 wide.
    if (outerWidth < 380) return {40, {"", "", "", ""}};
    if (outerWidth < 560)
        return {80,
                {PARVELIN_TR_NOOP("WindowLayout", " &Add").source,
                 PARVELIN_TR_NOOP("WindowLayout", " &Child").source,
                 PARVELIN_TR_NOOP("WindowLayout", " &Edit").source,
                 PARVELIN_TR_NOOP("WindowLayout", " &Delete").source}};
    return {127,
            {PARVELIN_TR_NOOP("WindowLayout", " &Add parent").source,
             PARVELIN_TR_NOOP("WindowLayout", " Add &child").source,
             PARVELIN_TR_NOOP("WindowLayout", " &Edit item").source,
             PARVELIN_TR_NOOP("WindowLayout", " &Delete item").source}};
}

constexpr int kButtonGap = 8;

}  // namespace

std::optional<MainWindowLayout> layOutMainWindow(int outerWidth, int outerHeight, int clientWidth) {
    if (outerWidth < 200) return std::nullopt;
    MainWindowLayout l;
    // The outline grows with the window; the backdrop extends 3 pixels past it on each side, hence
    // +6 on the width and 114 in place of 120.
    l.outline = {kOutlineDesigned.left, kOutlineDesigned.top, outerWidth - 30, outerHeight - 120};
    l.backdrop = {kBackdropDesigned.left, kBackdropDesigned.top, l.outline.width + 6,
                  outerHeight - 114};
    const ButtonSet set = buttonSetFor(outerWidth);
    const int top = outerHeight - 95;
    // For example, outer 640 by 480 and client 632: rowWidth is 4*127+24 = 532, left starts at 50,
    // buttons sit at 50, 185, 320 and 455, and top is 385.
    const int rowWidth = 4 * set.width + 3 * kButtonGap;
    // This matters when the row is wider than the client area: (301 - 344) / 2 gives -21, not -22.
    int left = (clientWidth - rowWidth) / 2;  // C++ division truncates toward zero
    for (std::size_t i = 0; i < l.buttons.size(); ++i) {
        l.buttons[i] = {left, top, set.width, kButtonHeight};
        l.captions[i] = set.captions[i];
        left += set.width + kButtonGap;
    }
    return l;
}
