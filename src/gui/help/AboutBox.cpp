// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/help/AboutBox.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "gui/common/DesktopFont.h"

namespace {

// The texts are in the desktop's font, at their sizes grown as the desktop's font is; their
// places grow with the box (growWithFont), so an automatic size is taken back to the design's.
QLabel* makeLabel(QWidget* parent, const QString& text, int pixels, double growth, bool bold,
                  const QColor& colour, const QRect& r, bool autoSize) {
    auto* l = new QLabel(text, parent);
    QFont f = desktopFont(bold);
    f.setPixelSize(int(pixels * growth));
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (autoSize)
        l->setGeometry(QRect(r.topLeft(), (QSizeF(l->sizeHint()) / growth).toSize() + QSize(1, 1)));
    else
        l->setGeometry(r);
    return l;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral(" Parvelin"));
    setAccessibleName(QCoreApplication::translate("AboutBox", "About Parvelin"));
    // Laid out for a 13-pixel font; the desktop's font (inherited) may make it grow.
    setFixedSize(466, 176);
    growth_ = desktopFontGrowth(13);

    nameShadowLabel = makeLabel(this, QStringLiteral("Parvelin"), 24, growth_, true, Qt::black,
                                {42, 44, 136, 39}, false);
    nameLabel = makeLabel(this, QStringLiteral("Parvelin"), 24, growth_, true, Qt::white,
                          {41, 42, 142, 39}, false);
    trademarkLabel = makeLabel(this, QStringLiteral("TM"), 9, growth_, false, Qt::white,
                               {144, 41, 31, 20}, false);
    versionLabel = makeLabel(this, QCoreApplication::translate("AboutBox", "version 1.1"), 11,
                             growth_, false, Qt::white, {44, 109, 0, 0}, true);

    okButton = new QPushButton(QCoreApplication::translate("AboutBox", "&OK"), this);
    okButton->setGeometry(364, 116, 80, 33);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &AboutBox::okClicked);

    closeTimer = new QTimer(this);
    closeTimer->setInterval(2500);
    closeTimer->setSingleShot(true);
    closeTimer->setTimerType(Qt::PreciseTimer);  // a coarse timer may fire up to 5% early
    connect(closeTimer, &QTimer::timeout, this, &AboutBox::closeByTimer);
    closeTimer->start();
    growWithFont(*this, growth_);

    // Centred on the screen in both uses, not over the main window.
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void AboutBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.scale(growth_, growth_);
    const QColor green(0, 128, 0), yellow(255, 255, 0);
    p.fillRect(20, 20, 161, 135, green);
    // The yellow rule lies over a black bar one pixel lower and to the right: its shadow.
    p.fillRect(44, 85, 411, 5, Qt::black);
    p.fillRect(43, 85, 411, 4, yellow);
}

void AboutBox::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Also at showing: a start-up screen that never becomes active must not offer OK either.
    formActivate();
}

bool AboutBox::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) formActivate();
    return QDialog::event(e);
}

void AboutBox::formActivate() {
    if (closeTimer->isActive()) {
        okButton->hide();
        return;
    }
    okButton->show();
    const int w = okButton->width(), h = okButton->height();
    QCursor::setPos(okButton->mapToGlobal(QPoint(w - w / 4, h / 2)));
}

void AboutBox::okClicked() {
    accept();
}

void AboutBox::reject() {
    // The start-up screen cannot be closed early, not even with Escape.
    if (closeTimer->isActive()) return;
    QDialog::reject();
}

void AboutBox::closeByTimer() {
    closeTimer->stop();
    hide();
    deleteLater();
}
