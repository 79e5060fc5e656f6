/*
 * One switch for all hints: a filter, installed on the application at the first call with an
 * application object, swallows tooltip events while it is off.
 */
#include "app/ApplicationHints.h"

#include <QApplication>
#include <QEvent>
#include <QToolTip>

namespace {

bool hintsShown = true;

// Swallows tooltip requests while hints are off.
class HintFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!hintsShown && event->type() == QEvent::ToolTip) return true;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

bool ApplicationShowHint() {
    return hintsShown;
}

void SetApplicationShowHint(bool on) {
    static HintFilter* filter = nullptr;
    // Calls before an application exists only set the flag.
    if (!filter && qApp) {
        filter = new HintFilter(qApp);
        qApp->installEventFilter(filter);
    }
    hintsShown = on;
    if (!on) QToolTip::hideText();
}
