// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/HintSwitch.h"

#include <QApplication>
#include <QEvent>
#include <QToolTip>

HintSwitch::HintSwitch() = default;

HintSwitch::~HintSwitch() {
    if (qApp) qApp->removeEventFilter(this);
}

// The filter sits on the application's events only while hints are off.
void HintSwitch::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    if (!qApp) return;
    if (on) {
        qApp->removeEventFilter(this);
    } else {
        qApp->installEventFilter(this);
        QToolTip::hideText();
    }
}

// Swallows tooltip requests everywhere in the program.
bool HintSwitch::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::ToolTip) return true;
    return QObject::eventFilter(watched, e);
}
