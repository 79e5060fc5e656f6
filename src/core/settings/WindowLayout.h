// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the main window's controls go for a window size. Plain arithmetic, no toolkit, so the
// rules can be checked by a table.
#include <array>
#include <optional>
#include <string>

struct LayoutRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const LayoutRect&) const = default;
};

struct MainWindowLayout {
    LayoutRect outline;
    LayoutRect backdrop;
    // The buttons in the order addItemButton, addChildButton, editButton, deleteButton.
    std::array<LayoutRect, 4> buttons;
    std::array<std::string, 4> captions;
};

// Outline and backdrop keep their designed lefts and tops, the buttons their height.
inline constexpr LayoutRect kOutlineDesigned{11, 10, 593, 369};
inline constexpr LayoutRect kBackdropDesigned{8, 7, 600, 375};
inline constexpr int kButtonHeight = 33;

// outerWidth and outerHeight are the window's size with its frame, title bar and menu bar;
// clientWidth is its inner width. Windows narrower than 200 pixels keep the layout they
// have: the result is empty then.
std::optional<MainWindowLayout> layOutMainWindow(int outerWidth, int outerHeight, int clientWidth);
