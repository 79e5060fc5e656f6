#include "app/ButtonPictures.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <initializer_list>

namespace {

// The 16-colour palette the pictures keep to.
const QColor kBlack(0, 0, 0), kMaroon(128, 0, 0), kNavy(0, 0, 128), kGrey(128, 128, 128),
    kRed(255, 0, 0), kLime(0, 255, 0), kYellow(255, 255, 0), kSilver(192, 192, 192),
    kWhite(255, 255, 255), kOlive(128, 128, 0), kTeal(0, 128, 128);

QImage Blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

void Box(QPainter& p, int x, int y, int w, int h, const QColor& fill) {
    p.fillRect(x, y, w, h, kBlack);
    p.fillRect(x + 1, y + 1, w - 2, h - 2, fill);
}

void Plus(QPainter& p, int x, int y, const QColor& c) {  // 5 x 5, centre at x+2, y+2
    p.fillRect(x, y + 2, 5, 1, c);
    p.fillRect(x + 2, y, 1, 5, c);
}

// The disabled look: the shape in dark grey with a white shadow one pixel down and right.
QPixmap Greyed(const QImage& src) {
    QImage out = Blank(src.width(), src.height());
    for (int pass = 0; pass < 2; ++pass) {
        const int d = pass == 0 ? 1 : 0;
        const QRgb c = pass == 0 ? kWhite.rgba() : kGrey.rgba();
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x)
                if (qAlpha(src.pixel(x, y)) != 0 && x + d < out.width() && y + d < out.height())
                    out.setPixel(x + d, y + d, c);
    }
    return QPixmap::fromImage(out);
}

QIcon WithGreyed(const QImage& img) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(img), QIcon::Normal);
    icon.addPixmap(Greyed(img), QIcon::Disabled);
    return icon;
}

}  // namespace

QIcon AddParentPicture() {
    QImage img = Blank(18, 13);
    QPainter p(&img);
    // An item and a new one below it at the same level.
    Box(p, 0, 0, 5, 5, kNavy);
    p.fillRect(6, 2, 7, 1, kGrey);
    Box(p, 0, 7, 5, 5, kLime);
    p.fillRect(6, 9, 5, 1, kGrey);
    Plus(p, 13, 7, kRed);
    p.end();
    return WithGreyed(img);
}

QIcon AddChildPicture() {
    QImage img = Blank(18, 13);
    QPainter p(&img);
    // An item and a new one indented below it, joined by a tree line.
    Box(p, 0, 0, 5, 5, kNavy);
    p.fillRect(6, 2, 7, 1, kGrey);
    p.fillRect(2, 5, 1, 5, kBlack);
    p.fillRect(3, 9, 2, 1, kBlack);
    Box(p, 5, 7, 5, 5, kLime);
    Plus(p, 13, 7, kRed);
    p.end();
    return WithGreyed(img);
}

QIcon DeletePicture() {
    QImage img = Blank(16, 17);
    QPainter p(&img);
    // A waste bin with a red cross over it.
    p.fillRect(3, 3, 10, 1, kBlack);
    p.fillRect(6, 1, 4, 2, kBlack);
    Box(p, 4, 4, 8, 12, kSilver);
    for (int x : {6, 8, 10}) p.fillRect(x - 1, 6, 1, 8, kGrey);
    for (int i = 0; i < 12; ++i) {
        p.fillRect(2 + i, 3 + i, 2, 1, kRed);
        p.fillRect(12 - i, 3 + i, 2, 1, kMaroon);
    }
    p.end();
    return WithGreyed(img);
}

QIcon EditPicture() {
    QImage img = Blank(16, 16);
    QPainter p(&img);
    // A pencil from the upper right to the lower left, over a line of writing.
    p.fillRect(0, 15, 16, 1, kTeal);
    for (int i = 0; i < 10; ++i) {
        const int x = 12 - i, y = 1 + i;
        p.fillRect(x, y, 3, 1, kYellow);
        p.fillRect(x - 1, y, 1, 1, kBlack);
        p.fillRect(x + 3, y, 1, 1, kOlive);
    }
    p.fillRect(13, 0, 2, 1, kRed);
    p.fillRect(14, 1, 1, 1, kRed);
    p.fillRect(2, 11, 2, 1, kWhite);
    p.fillRect(1, 12, 2, 1, kWhite);
    p.fillRect(1, 13, 1, 1, kBlack);
    p.fillRect(0, 14, 1, 1, kBlack);
    p.end();
    return WithGreyed(img);
}
