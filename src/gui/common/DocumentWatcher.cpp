// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/DocumentWatcher.h"

#include <QTimer>

DocumentWatcher::DocumentWatcher(Document& document, std::function<void()> changed, QObject* parent)
    : QObject(parent), document_(document), changed_(std::move(changed)) {
    // The watcher listens to both the outline (content) and the document (file name, modified
    // state). The destructor removes both listeners, so the document must outlive the watcher.
    document_.outline().addListener(this);
    document_.addListener(this);
}

DocumentWatcher::~DocumentWatcher() {
    document_.outline().removeListener(this);
    document_.removeListener(this);
}

void DocumentWatcher::contentChanged(const OutlineChange&) {
    schedule();
}

void DocumentWatcher::documentStateChanged() {
    schedule();
}

void DocumentWatcher::schedule() {
    // Any number of changes before the queued call runs fold into that one call.
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before changed_ runs, so a change made inside changed_ queues one
        // more call.
        scheduled_ = false;
        changed_();
    });
}
