// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Calls a function once after the document's content, file name or modified state changed,
// from the event loop: a command that changes a million items causes one call, not a million.
#include <QObject>
#include <functional>

#include "core/document/Document.h"

class DocumentWatcher : public QObject, private OutlineListener, private DocumentListener {
public:
    DocumentWatcher(Document& document, std::function<void()> changed, QObject* parent = nullptr);
    ~DocumentWatcher() override;

private:
    void contentChanged(const OutlineChange& change) override;
    void documentStateChanged() override;
    void schedule();

    Document& document_;
    std::function<void()> changed_;
    bool scheduled_ = false;
};
