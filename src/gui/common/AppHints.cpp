/*
 * Holds the program-wide hint flag. The first change to it installs an application event filter
 * that drops tooltip events while the flag is off.
 */
#include "gui/common/AppHints.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QToolTip>

namespace {

bool g_showHint = true;

// Swallows tooltip requests everywhere in the program while hints are off.
class HintSwitch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!g_showHint && e->type() == QEvent::ToolTip) return true;
        return QObject::eventFilter(watched, e);
    }
};

void installHintSwitch() {
    // QPointer turns null if the filter is destroyed, so a later call installs a new one.
    static QPointer<HintSwitch> installed;
    if (installed || !qApp) return;
    installed = new HintSwitch(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace

bool applicationShowHint() {
    return g_showHint;
}

void setApplicationShowHint(bool on) {
    installHintSwitch();
    g_showHint = on;
    if (!on) QToolTip::hideText();
}
