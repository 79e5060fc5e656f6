// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/outline/RowPainter.h"

#include <QPainter>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/outline/Find.h"
#include "core/outline/ItemSelection.h"
#include "core/outline/Outline.h"
#include "gui/common/MessageBox.h"

namespace {

enum Picture { kOpen, kClosed, kLeaf };

// Draws an item's picture with its top left at (x, y), in the view's own coordinates: drawn
// rather than copied from a bitmap, so it is as sharp as the screen at any scale factor.
// Outlines take the palette's text colour (readable on light and dark backgrounds) and stay
// one device pixel thin; the fills are light enough for either.
void drawPicture(QPainter& p, int x, int y, Picture kind, const QPalette& pal) {
    p.save();
    p.translate(x, y);
    QPen edge(pal.color(QPalette::Text), 0);  // cosmetic: one device pixel at any scale
    p.setPen(edge);
    if (kind == kLeaf) {
        // A page with a folded corner and three lines of writing.
        QPolygon page;
        page << QPoint(4, 0) << QPoint(11, 0) << QPoint(14, 3) << QPoint(14, 12) << QPoint(4, 12);
        p.setBrush(Qt::white);
        p.drawPolygon(page);
        p.drawLine(11, 0, 11, 3);
        p.drawLine(11, 3, 14, 3);
        p.setPen(QPen(QColor(0, 0, 160), 0));
        for (int ly : {5, 7, 9}) p.drawLine(6, ly, 12, ly);
        p.restore();
        return;
    }
    // A folder: tab and body; the open one shows its front flap tilted down.
    p.setBrush(QColor(240, 200, 80));
    QPolygon back;
    back << QPoint(1, 1) << QPoint(6, 1) << QPoint(8, 3) << QPoint(16, 3) << QPoint(16, 12)
         << QPoint(1, 12);
    p.drawPolygon(back);
    if (kind == kOpen) {
        QPolygon front;
        front << QPoint(4, 6) << QPoint(17, 6) << QPoint(14, 12) << QPoint(1, 12);
        p.setBrush(QColor(255, 236, 150));
        p.drawPolygon(front);
    } else {
        p.drawLine(2, 5, 15, 5);
    }
    p.restore();
}

// Whether a later sibling of item n shows as a row, so n's tree line runs on down: the first
// row after n's subtree is one when it stands at n's level (a filter may hide siblings).
bool laterSiblingShows(const Outline& outline, std::int32_t n) {
    const std::int32_t next = outline.nextVisibleItem(outline.lastInSubtree(n));
    return next > 0 && outline.levelOf(next) == outline.levelOf(n);
}

// Marks where the filter's text stands in a matching row's text (box: the text's highlight
// box): the piece found case-insensitively, or the whole text where Qt's case folding differs
// from the matcher's.
void markMatch(QPainter& p, const QFontMetrics& fm, const QRect& box, const QString& text,
               const QString& sought) {
    const qsizetype at = text.indexOf(sought, 0, Qt::CaseInsensitive);
    QRect mark = box;
    if (at >= 0) {
        const int left = fm.horizontalAdvance(text.left(at));
        mark = QRect(box.left() + 2 + left, box.top(),
                     fm.horizontalAdvance(text.mid(at, sought.size())), box.height());
    }
    p.fillRect(mark, QColor(255, 200, 0, 150));  // a marker's yellow, readable on both palettes
}

}  // namespace

QString rowText(std::string_view bytes) {
    QString s = toDisplay(std::string(bytes));
    for (QChar& c : s)
        if (c.unicode() < 0x20) c = QLatin1Char(' ');
    return s;
}

int RowPainter::paintRows(QPainter& p, const RowFrame& frame) const {
    const QFontMetrics fm(p.font());
    const int h = frame.rowHeight;
    const int step = frame.step;
    const int dx = frame.dx;
    const int width = frame.width;
    const int rowsShown = frame.height / h + 1;
    const QPen treePen(palette_.color(QPalette::Text), 1);
    const bool focused = frame.focused;
    int paintedWidest = 0;
    std::optional<TextMatcher> matcher;
    QString sought;
    if (!frame.highlight.empty()) {
        matcher.emplace(frame.highlight);
        sought = rowText(frame.highlight);
    }

    std::int32_t n = outline_.itemAtRow(frame.firstRow);
    if (n <= 0) {
        // Empty document: its one empty row carries the focus rectangle.
        if (focused && outline_.itemCount() == 0) {
            QPen dots(palette_.text().color(), 1, Qt::DotLine);
            p.setPen(dots);
            p.drawRect(QRect(dx + step, 1, width - dx - step - 1, h - 3));
        }
        return 0;
    }

    // continues[k]: the ancestor (or item) at level k has a later sibling, so a tree line runs
    // down through this row in that level's column. Filled for the first row's ancestors once,
    // then carried along row by row.
    // Levels count from the focused branch's item, whose own siblings lie outside the rows.
    const int base = frame.levelBase;
    std::vector<char> continues(static_cast<std::size_t>(outline_.levelOf(n) - base) + 2, 0);
    for (std::int32_t a = outline_.parentOf(n); a > 0 && outline_.levelOf(a) > base + 1;
         a = outline_.parentOf(a))
        continues[static_cast<std::size_t>(outline_.levelOf(a) - base)] =
            laterSiblingShows(outline_, a);

    for (int i = 0, y = 0; n > 0 && n <= frame.lastItem && i < rowsShown; ++i, y += h) {
        const int level = outline_.levelOf(n) - base;
        if (continues.size() < static_cast<std::size_t>(level) + 2)
            continues.resize(static_cast<std::size_t>(level) + 2, 0);
        const bool hasLater = level > 1 && laterSiblingShows(outline_, n);
        continues[static_cast<std::size_t>(level)] = hasLater;
        const bool hasChildren = outline_.hasChildren(n);
        const bool expanded = outline_.expandedOf(n);
        const int stepX = dx + (level - 1) * step;  // this item's picture step
        const int mid = y + h / 2;

        // Tree lines. The root has no line, so top-level items have none to their parent.
        p.setPen(treePen);
        for (int k = 2; k < level; ++k)
            if (continues[static_cast<std::size_t>(k)]) {
                const int x = dx + (k - 2) * step + step / 2;
                p.drawLine(x, y, x, y + h - 1);
            }
        const int picX = stepX + (step - kPictureWidth) / 2;
        const int picY = y + (h - kPictureHeight) / 2;
        if (level > 1) {
            const int x = stepX - step + step / 2;
            p.drawLine(x, y, x, hasLater ? y + h - 1 : mid);
            p.drawLine(x, mid, picX - 1, mid);
        }
        if (hasChildren && expanded) {
            const int x = stepX + step / 2;
            p.drawLine(x, picY + kPictureHeight, x, y + h - 1);
        }
        drawPicture(p, picX, picY, !hasChildren ? kLeaf : expanded ? kOpen : kClosed, palette_);

        // Text, with the selected one on a highlight box as wide as the text.
        const QString text = rowText(outline_.textOf(n));
        const int textX = stepX + step;
        const int textW = fm.horizontalAdvance(text);
        const int boxH = std::min(h, fm.height() + 2);
        const QRect box(textX, y + (h - boxH) / 2, textW + 4, boxH);
        paintedWidest = std::max(paintedWidest, textX - dx + textW + 6);
        if (selection_.isSelected(n)) {
            p.fillRect(box, palette_.highlight());
            p.setPen(palette_.highlightedText().color());
            // The focus rectangle marks the current row, where single-item commands act.
            if (focused && n == outline_.selectedItem()) {
                QPen dots(palette_.text().color(), 1, Qt::DotLine);
                p.setPen(dots);
                p.drawRect(QRect(textX, y + 1, std::max(width - textX - 1, textW + 3), h - 3));
                p.setPen(palette_.highlightedText().color());
            }
        } else {
            p.setPen(palette_.text().color());
        }
        if (matcher && matcher->matches(outline_.textOf(n))) markMatch(p, fm, box, text, sought);
        p.drawText(QPoint(textX + 2, y + (h - fm.height()) / 2 + fm.ascent()), text);

        n = outline_.nextVisibleItem(n);
    }
    return paintedWidest;
}

void RowPainter::paintDropLine(QPainter& p, const RowFrame& frame, std::int32_t target,
                               int y) const {
    const int x = frame.dx + (outline_.levelOf(target) - frame.levelBase) * frame.step;
    p.setPen(QPen(palette_.color(QPalette::Text), 2));
    p.drawLine(x, y, frame.width, y);
    p.drawLine(x, y - 3, x, y + 3);
}
