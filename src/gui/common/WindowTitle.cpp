// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/WindowTitle.h"

#include <QCoreApplication>
#include <QWidget>

#include "gui/common/MessageBox.h"

// For example, a modified document saved as notes.txt gives "*Parvelin - notes.txt", and an
// unmodified new, unnamed one gives "Parvelin - NEW FILE".
QString windowTitleOf(const Document& document) {
    QString title = QStringLiteral("Parvelin");
    if (!document.fileName().empty())
        title += QStringLiteral(" - ") + toDisplay(document.fileName());
    else if (document.isNewFile())
        title += QCoreApplication::translate("DocumentTitle", " - NEW FILE");
    return document.modified() ? QStringLiteral("*") + title : title;
}

DocumentTitle::DocumentTitle(Document& document, QWidget& window)
    : document_(document), window_(window) {
    document_.addListener(this);
    // The title is set at once instead of waiting for the first state change.
    documentStateChanged();
}

DocumentTitle::~DocumentTitle() {
    document_.removeListener(this);
}

void DocumentTitle::documentStateChanged() {
    const QString title = windowTitleOf(document_);
    // An unchanged title is skipped, so repeated notifications do not reset the title and the
    // accessible name each time.
    if (title == window_.windowTitle()) return;
    window_.setWindowTitle(title);
    window_.setAccessibleName(title);
}
