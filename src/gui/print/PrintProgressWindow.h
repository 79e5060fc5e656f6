// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window shown while a print job runs: the page being printed, a bar over the items and
// a Cancel button. It keeps the program painted while the job runs on the user-interface
// thread. It is not modal: the print command locks the main window meanwhile (WindowLock),
// and the window stays usable although its owner is disabled.
#include <QDialog>
#include <QElapsedTimer>

#include "core/print/PrintDevice.h"

class QLabel;
class QProgressBar;
class QPushButton;

class PrintProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit PrintProgressWindow(QWidget* owner);

    // Shows how far the job has come and, at the first call and then about every
    // EventIntervalMs (at most every 16th call), lets the program handle what is pending
    // (painting, a click on Cancel). Returns false once the job is to be cancelled.
    bool showProgress(const PrintProgress& progress);
    bool cancelled() const { return cancelled_; }
    qint64 eventIntervalMs = 50;

    QLabel* pagesLabel = nullptr;
    QProgressBar* barItems = nullptr;
    QPushButton* cancelButton = nullptr;

public slots:
    // Cancel, Escape and the close box.
    void reject() override;

private:
    QElapsedTimer sinceEvents_;
    std::uint32_t calls_ = 0;
    bool cancelled_ = false;
};
