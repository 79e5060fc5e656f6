// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/print/PrintProgressWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

PrintProgressWindow::PrintProgressWindow(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QCoreApplication::translate("PrintProgressWindow", "Printing"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Enabled in its own right: a window owned by a disabled window would be disabled too.
    setEnabled(true);
    pagesLabel = new QLabel(this);
    pagesLabel->setObjectName(QStringLiteral("pagesLabel"));
    barItems = new QProgressBar(this);
    barItems->setObjectName(QStringLiteral("barItems"));
    barItems->setTextVisible(false);
    cancelButton =
        new QPushButton(QCoreApplication::translate("PrintProgressWindow", "&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pagesLabel);
    layout->addWidget(barItems);
    layout->addWidget(cancelButton, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    pagesLabel->setMinimumWidth(280);
    connect(cancelButton, &QPushButton::clicked, this, &PrintProgressWindow::reject);
}

bool PrintProgressWindow::showProgress(const PrintProgress& progress) {
    if (cancelled_) return false;
    // Most calls end here, most without even reading the clock: handling events (and
    // repainting) for every page would cost more than printing it.
    if (sinceEvents_.isValid() && (++calls_ % 16 != 0 || sinceEvents_.elapsed() < eventIntervalMs))
        return true;
    pagesLabel->setText(QCoreApplication::translate("PrintProgressWindow", "Printing page %1")
                            .arg(progress.pageNumber));
    barItems->setRange(0, std::max(progress.itemCount, 1));
    barItems->setValue(progress.itemsDone);
    if (!isVisible()) show();
    QCoreApplication::processEvents();
    sinceEvents_.start();
    return !cancelled_;
}

void PrintProgressWindow::reject() {
    // The window stays until the job has ended; the job asks again before its next item.
    cancelled_ = true;
    pagesLabel->setText(QCoreApplication::translate("PrintProgressWindow", "Cancelling..."));
    cancelButton->setEnabled(false);
}
