// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paints the outline view's rows: tree lines, each item's picture, its text with the
// selection's highlight box and the filter's match marked, and the line that shows where a drop
// before or after a row lands. It reads the outline and paints; the view decides what is in sight
// and where.
#include <QPalette>
#include <QRect>
#include <QString>
#include <cstdint>
#include <string_view>

#include "gui/outline/DropPlace.h"

class ItemSelection;
class Outline;
class QPainter;

// An item's picture (folder or page) as drawn in its indentation step.
inline constexpr int kPictureWidth = 18;
inline constexpr int kPictureHeight = 13;

// Item text as shown on one line: control characters (line breaks pasted into an item, tabs)
// show as blanks.
QString rowText(std::string_view bytes);

// What the painter needs of the view for one paint.
struct RowFrame {
    std::int32_t firstRow = 0;  // the row at the top
    int rowHeight = 0;
    int step = 0;   // indentation per level; a picture sits in each step
    int dx = 0;     // horizontal scroll, as a shift of every x
    int width = 0;  // the viewport's size
    int height = 0;
    bool focused = false;
    std::int32_t lastItem = INT32_MAX;  // no row after this item's (the end of a focused branch)
    int levelBase = 0;                  // levels above the focused branch, left out of the indent
    std::string_view highlight;         // the filter's text: its matches are marked (empty: none)
};

class RowPainter {
public:
    RowPainter(const Outline& outline, const ItemSelection& selection, const QPalette& palette)
        : outline_(outline), selection_(selection), palette_(palette) {}

    // Paints the rows from frame.firstRow down to the viewport's bottom (or the empty
    // outline's one row with the focus). Returns the widest row painted: indent, picture step,
    // text and the highlight box's margin.
    int paintRows(QPainter& p, const RowFrame& frame) const;
    // The line that shows where a drop before or after target lands, at y.
    void paintDropLine(QPainter& p, const RowFrame& frame, std::int32_t target, int y) const;

private:
    const Outline& outline_;
    const ItemSelection& selection_;
    const QPalette& palette_;
};
