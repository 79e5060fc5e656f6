// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/outline/SortWaitWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <cstdlib>

#include "gui/common/DesktopFont.h"

SortWaitWindow::SortWaitWindow(bool stayOnTop)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // A title bar without text, system menu or buttons; the frame stays sizeable.
    setObjectName(QStringLiteral("sortWaitWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (stayOnTop) setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // A blank, not an empty title: an empty one is shown as the program's name.
    setWindowTitle(QStringLiteral(" "));
    setAccessibleName(QCoreApplication::translate("SortWaitWindow", "Sorting"));
    setFont(desktopFont(true));
    growth_ = desktopFontGrowth(13);

    auto label = [this](const char* name, const char* text, const QRect& r) {
        auto* l = new QLabel(QCoreApplication::translate("SortWaitWindow", text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAttribute(Qt::WA_TranslucentBackground);  // drawn over the form, no fill
        l->setAutoFillBackground(false);
        // The place is fixed; a wider font widens the label rather than cutting its text.
        l->setGeometry(r.x(), r.y(), std::max(r.width(), l->sizeHint().width()), r.height());
        return l;
    };
    waitLabel =
        label("waitLabel", QT_TRANSLATE_NOOP("SortWaitWindow", "Please wait..."), {97, 28, 87, 16});
    sortingLabel =
        label("sortingLabel", QT_TRANSLATE_NOOP("SortWaitWindow", "Sorting in progress!"),
              {97, 56, 128, 16});
    hourglassLabel = new QLabel(this);
    hourglassLabel->setObjectName(QStringLiteral("hourglassLabel"));
    hourglassLabel->setGeometry(34, 34, 39, 37);
    hourglassLabel->setAlignment(Qt::AlignCenter);
    hourglassLabel->setPixmap(QPixmap::fromImage(hourglassPicture()));
    growWithFont(*this, growth_);
    fitOuterSize();
}

void SortWaitWindow::fitOuterSize() {
    const QRect frame = frameGeometry();
    const int outerWidth = int(kOuterWidth * growth_), outerHeight = int(kOuterHeight * growth_);
    const QSize client(outerWidth - (frame.width() - width()),
                       outerHeight - (frame.height() - height()));
    if (client != size()) resize(client);
    if (const QScreen* screen =
            this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const QPoint topLeft(area.x() + (area.width() - outerWidth) / 2,
                             area.y() + (area.height() - outerHeight) / 2);
        if (frameGeometry().topLeft() != topLeft) move(topLeft);
    }
}

void SortWaitWindow::closeEvent(QCloseEvent* e) {
    // It offers no way to close it (some window managers add a close button regardless);
    // the sort command removes it when the sort is over.
    e->ignore();
}

bool SortWaitWindow::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    // The window manager frames the window after it is shown; keep the outer size then.
    // A few times only, so that a window manager with its own idea of the place cannot
    // make the two of them chase each other.
    if ((e->type() == QEvent::Show || (e->type() == QEvent::Move && isVisible())) && refits_ < 8) {
        ++refits_;
        fitOuterSize();
    }
    return handled;
}

QImage SortWaitWindow::hourglassPicture() {
    // The 16 colours of the standard palette; the picture uses a few of them.
    enum { kBlack = 0, kOlive = 3, kSilver = 7, kGray = 8, kYellow = 11, kWhite = 15 };
    const QList<QRgb> palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    constexpr int kSize = 33, kMid = 16;
    QImage img(kSize, kSize, QImage::Format_Indexed8);
    img.setColorTable(palette);
    img.fill(kSilver);
    auto put = [&img](int x, int y, int colour) {
        if (x >= 0 && x < kSize && y >= 0 && y < kSize) img.setPixel(x, y, uint(colour));
    };
    // Top and bottom boards, outlined in black.
    for (int board : {0, kSize - 4}) {
        for (int y = board; y < board + 4; ++y)
            for (int x = 2; x <= kSize - 3; ++x) {
                const bool edge = y == board || y == board + 3 || x == 2 || x == kSize - 3;
                put(x, y, edge ? kBlack : kOlive);
            }
    }
    // Two posts between the boards.
    for (int y = 4; y < kSize - 4; ++y) {
        put(4, y, kGray);
        put(kSize - 5, y, kGray);
    }
    // The glass: narrowing from the top board to the neck in the middle and widening again.
    for (int y = 4; y < kSize - 4; ++y) {
        const int half = 1 + (std::abs(y - kMid) * 9) / (kMid - 4);
        for (int x = kMid - half; x <= kMid + half; ++x) {
            int colour = kWhite;
            if (x == kMid - half || x == kMid + half)
                colour = kBlack;
            else if (y < kMid && y >= 10)
                colour = kYellow;  // sand left above
            else if (y > kMid && y >= kSize - 4 - 6)
                colour = kYellow;  // sand fallen below
            else if (x == kMid && y > kMid)
                colour = kYellow;  // the falling stream
            put(x, y, colour);
        }
    }
    return img;
}
