// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/help/HelpViewer.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Qt::Window makes the viewer a separate top-level window even though it has a parent, so it can
// sit beside the main window and still be destroyed with it.
HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("helpViewer"));
    setWindowTitle(QCoreApplication::translate("HelpViewer", "Parvelin Help"));
    resize(640, 560);

    browser_ = new QTextBrowser(this);
    browser_->setAccessibleName(QCoreApplication::translate("HelpViewer", "Help text"));
    // Help pages link to each other only; nothing is handed to other programs.
    browser_->setOpenExternalLinks(false);
    // Links are followed inside the browser, which builds the history that Back walks and that
    // backwardAvailable reports.
    browser_->setOpenLinks(true);

    auto* contents = new QPushButton(QCoreApplication::translate("HelpViewer", "&Contents"), this);
    auto* back = new QPushButton(QCoreApplication::translate("HelpViewer", "&Back"), this);
    auto* closeButton = new QPushButton(QCoreApplication::translate("HelpViewer", "C&lose"), this);
    // Back stays disabled until backwardAvailable, connected below, reports some history.
    back->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] {
        // path_ is empty after a failed read, so Contents then does nothing rather than retry an
        // unreadable file.
        if (!path_.isEmpty()) showTopic(path_, QStringLiteral("Contents"));
    });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
}

// The file is opened only to test that it can be read; the browser loads it itself through
// setSource.
bool HelpViewer::showTopic(const QString& path, const QString& topic) {
    QFile file(path);
    const bool readable = file.open(QIODevice::ReadOnly);
    file.close();
    if (!readable) {
        path_.clear();
        browser_->setPlainText(
            QCoreApplication::translate("HelpViewer", "The help file %1 could not be read.")
                .arg(path));
    } else {
        path_ = path;
        QUrl url = QUrl::fromLocalFile(path);
        url.setFragment(topic);
        // The file's name does not say it is HTML, so the type is given.
        browser_->setSource(url, QTextDocument::HtmlResource);
        browser_->scrollToAnchor(topic);
    }
    // The window is shown even when the read fails, so the note explaining the failure is seen.
    show();
    raise();
    activateWindow();
    return readable;
}
