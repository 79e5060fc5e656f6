// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/WindowLock.h"

#include <QEvent>
#include <QWidget>

WindowLock::WindowLock(QWidget& window) : window_(window) {
    window_.setEnabled(false);
    // The filter sits on the window itself and stops only Close events; all others pass on.
    window_.installEventFilter(&closeRefuser_);
}

WindowLock::~WindowLock() {
    window_.removeEventFilter(&closeRefuser_);
    window_.setEnabled(true);
}

bool WindowLock::CloseRefuser::eventFilter(QObject*, QEvent* e) {
    if (e->type() != QEvent::Close) return false;
    // Ignoring the event as well as filtering it keeps the window open.
    e->ignore();
    return true;
}
