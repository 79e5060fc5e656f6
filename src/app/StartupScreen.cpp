#include "app/StartupScreen.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include "app/AboutBox.h"

namespace {
QPointer<AboutBox> g_startupScreen;
}

QWidget* ShowStartupScreen() {
    frmAbout = new AboutBox(nullptr);
    frmAbout->setAttribute(Qt::WA_DeleteOnClose);
    g_startupScreen = frmAbout;
    frmAbout->show();
    frmAbout->repaint();
    return frmAbout;
}

void WaitForStartupScreen() {
    // The box destroys itself when its timer fires; until then only its own events matter.
    while (g_startupScreen && g_startupScreen->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (g_startupScreen) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
