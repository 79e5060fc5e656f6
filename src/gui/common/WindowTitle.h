// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's title follows its document: "Parvelin - " and the file's full path as it
// is on disk, "Parvelin - NEW FILE" for an outline started by New, "Parvelin" for one that
// belongs to no file; "*" directly before it while there are unsaved changes.
#include <QString>

#include "core/document/Document.h"

class QWidget;

QString windowTitleOf(const Document& document);

// Keeps a window's title (and its name for screen readers) in step with a document's file and
// modified state.
class DocumentTitle final : private DocumentListener {
public:
    DocumentTitle(Document& document, QWidget& window);
    ~DocumentTitle();
    DocumentTitle(const DocumentTitle&) = delete;
    DocumentTitle& operator=(const DocumentTitle&) = delete;

private:
    void documentStateChanged() override;

    Document& document_;
    QWidget& window_;
};
