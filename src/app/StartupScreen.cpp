// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartupScreen.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "gui/help/AboutBox.h"

QPointer<AboutBox> showStartupScreen() {
    auto* box = new AboutBox(nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    box->repaint();
    return box;
}

void waitForStartupScreen(const QPointer<AboutBox>& screen) {
    // The box destroys itself when its timer fires; until then only its own events matter.
    while (screen && screen->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (screen) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
