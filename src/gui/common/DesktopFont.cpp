// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/DesktopFont.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLayout>
#include <cmath>

QFont desktopFont(bool bold) {
    QFont f = QApplication::font();
    f.setBold(bold);
    return f;
}

double desktopFontGrowth(int designPixels) {
    if (designPixels <= 0) return 1;
    const int pixels = QFontInfo(QApplication::font()).pixelSize();
    return std::max(1.0, double(pixels) / designPixels);
}

namespace {

int grown(int v, double growth) {
    return int(std::lround(v * growth));
}

QRect grown(const QRect& r, double growth) {
    return {grown(r.x(), growth), grown(r.y(), growth), grown(r.width(), growth),
            grown(r.height(), growth)};
}

// Plain containers (a frame, a group, a bare widget) hold controls placed by the window's
// code; any other control arranges its own children.
bool placesItsChildren(const QWidget& w) {
    const char* type = w.metaObject()->className();
    return qstrcmp(type, "QWidget") == 0 || qstrcmp(type, "QFrame") == 0 ||
           qobject_cast<const QGroupBox*>(&w) != nullptr;
}

void growChildren(QWidget& parent, double growth) {
    if (parent.layout()) return;  // a layout sizes them from their own size hints
    for (QObject* o : parent.children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow()) continue;
        child->setGeometry(grown(child->geometry(), growth));
        if (placesItsChildren(*child)) growChildren(*child, growth);
    }
}

}  // namespace

void growWithFont(QWidget& window, double growth) {
    if (growth <= 1.0) return;
    const QSize size(grown(window.width(), growth), grown(window.height(), growth));
    growChildren(window, growth);
    if (window.minimumSize() == window.maximumSize())
        window.setFixedSize(size);
    else
        window.resize(size);
}
