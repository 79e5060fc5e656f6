#include "gui/common/HintSwitch.h"

#include <QApplication>
#include <QEvent>
#include <QToolTip>

HintSwitch::HintSwitch() {
    if (qApp) qApp->installEventFilter(this);
}

HintSwitch::~HintSwitch() {
    if (qApp) qApp->removeEventFilter(this);
}

void HintSwitch::setOn(bool on) {
    on_ = on;
    if (!on) QToolTip::hideText();
}

// Swallows tooltip requests everywhere in the program while hints are off.
bool HintSwitch::eventFilter(QObject* watched, QEvent* e) {
    if (!on_ && e->type() == QEvent::ToolTip) return true;
    return QObject::eventFilter(watched, e);
}
