// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ButtonPictures.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <cmath>
#include <initializer_list>

namespace {

const QColor kMaroon(128, 0, 0), kNavy(0, 0, 128), kGrey(128, 128, 128), kRed(255, 0, 0),
    kLime(0, 255, 0), kYellow(255, 255, 0), kSilver(192, 192, 192), kWhite(255, 255, 255),
    kOlive(128, 128, 0), kTeal(0, 128, 128);

// Draws a picture in its own pixel grid; the painter is scaled to the pixels wanted.
using DrawFn = void (*)(QPainter& p, const QColor& outline);

// Diagonals are smoothed where there are pixels enough; at the pictures' own size they keep
// hard pixel edges, like the straight lines always do.
void smoothDiagonals(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, p.transform().m11() > 1.5);
}

// A line through the centres of the grid pixels from (x1, y1) to (x2, y2), as thin as the
// pen (one device pixel for a cosmetic pen).
void stroke(QPainter& p, const QColor& c, qreal x1, qreal y1, qreal x2, qreal y2, qreal width = 0) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
}

// A filled box of w x h grid pixels with a thin outline.
void box(QPainter& p, int x, int y, int w, int h, const QColor& fill, const QColor& outline) {
    const QRectF r(x + 0.5, y + 0.5, w - 1, h - 1);
    p.setPen(QPen(outline, 0));
    p.setBrush(fill);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}

void plus(QPainter& p, int x, int y) {  // 5 x 5, centre at x+2, y+2
    stroke(p, kRed, x, y + 2, x + 4, y + 2, 1);
    stroke(p, kRed, x + 2, y, x + 2, y + 4, 1);
}

void drawAddParent(QPainter& p, const QColor& outline) {
    // An item and a new one below it at the same level.
    box(p, 0, 0, 5, 5, kNavy, outline);
    stroke(p, kGrey, 6, 2, 12, 2, 1);
    box(p, 0, 7, 5, 5, kLime, outline);
    stroke(p, kGrey, 6, 9, 10, 9, 1);
    plus(p, 13, 7);
}

void drawAddChild(QPainter& p, const QColor& outline) {
    // An item and a new one indented below it, joined by a tree line.
    box(p, 0, 0, 5, 5, kNavy, outline);
    stroke(p, kGrey, 6, 2, 12, 2, 1);
    stroke(p, outline, 2, 5, 2, 9);
    stroke(p, outline, 2, 9, 4, 9);
    box(p, 5, 7, 5, 5, kLime, outline);
    plus(p, 13, 7);
}

void drawDelete(QPainter& p, const QColor& outline) {
    // A waste bin with a red cross over it.
    p.fillRect(QRectF(6, 1, 4, 2), outline);
    stroke(p, outline, 3, 3, 12, 3, 1);
    box(p, 4, 4, 8, 12, kSilver, outline);
    for (int x : {5, 7, 9}) stroke(p, kGrey, x, 6, x, 13);
    smoothDiagonals(p);
    stroke(p, kRed, 2.5, 3, 13.5, 14, 1.5);
    stroke(p, kMaroon, 12.5, 3, 1.5, 14, 1.5);
}

void drawEdit(QPainter& p, const QColor& outline) {
    // A pencil from the upper right to the lower left, over a line of writing.
    stroke(p, kTeal, 0, 15, 15, 15, 1);
    smoothDiagonals(p);
    QPolygonF body;
    body << QPointF(12, 1) << QPointF(15, 1) << QPointF(6, 11) << QPointF(3, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawPolygon(body);
    p.setBrush(Qt::NoBrush);
    stroke(p, outline, 11.5, 0.5, 2.5, 10.5, 1);
    stroke(p, kOlive, 15, 1, 6, 10);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(13, 0, 2, 1), kRed);
    p.fillRect(QRectF(14, 1, 1, 1), kRed);
    p.fillRect(QRectF(2, 11, 2, 1), kWhite);
    p.fillRect(QRectF(1, 12, 2, 1), kWhite);
    stroke(p, outline, 1, 13, 0, 14);
}

// The disabled look: the shape in dark grey with a white shadow one grid pixel down and right.
QPixmap greyed(const QImage& src, int shift) {
    QImage out(src.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int pass = 0; pass < 2; ++pass) {
        const int d = pass == 0 ? shift : 0;
        const QRgb c = pass == 0 ? kWhite.rgba() : kGrey.rgba();
        for (int y = 0; y + d < out.height(); ++y)
            for (int x = 0; x + d < out.width(); ++x)
                if (qAlpha(src.pixel(x, y)) > 127) out.setPixel(x + d, y + d, c);
    }
    return QPixmap::fromImage(out);
}

// Draws the picture for whatever size and scale the button asks, so that it is rendered at
// the screen's own resolution instead of being enlarged from a small bitmap.
class PictureEngine final : public QIconEngine {
public:
    PictureEngine(QSize grid, DrawFn draw) : grid_(grid), draw_(draw) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        if (size.isEmpty()) return {};
        QImage img(size, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        const qreal sx = qreal(size.width()) / grid_.width();
        const qreal sy = qreal(size.height()) / grid_.height();
        {
            QPainter p(&img);
            p.scale(sx, sy);
            draw_(p, QGuiApplication::palette().color(QPalette::ButtonText));
        }
        if (mode == QIcon::Disabled)
            return greyed(img, std::max(1, static_cast<int>(std::lround(sx))));
        return QPixmap::fromImage(img);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap((QSizeF(rect.size()) * dpr).toSize(), mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect, pm);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return grid_.scaled(size, Qt::KeepAspectRatio);
    }
    QIconEngine* clone() const override { return new PictureEngine(grid_, draw_); }

private:
    QSize grid_;
    DrawFn draw_;
};

QIcon picture(int w, int h, DrawFn draw) {
    return QIcon(new PictureEngine(QSize(w, h), draw));
}

}  // namespace

QIcon addParentPicture() {
    return picture(18, 13, drawAddParent);
}

QIcon addChildPicture() {
    return picture(18, 13, drawAddChild);
}

QIcon deletePicture() {
    return picture(16, 17, drawDelete);
}

QIcon editPicture() {
    return picture(16, 16, drawEdit);
}
