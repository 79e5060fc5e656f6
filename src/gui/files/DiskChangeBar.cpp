// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/DiskChangeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// A panel that starts hidden and shows one report at a time, holding a word-wrapped label and the
// Reload and Keep mine buttons. showReloaded, showChanged and showRemoved all go through showAs,
// which records the kind of report, sets the label and the screen-reader name, and shows both
// buttons only for a change. Button clicks are passed on as reloadChosen and keepChosen. Any show,
// and any hide by dismiss, emits visibilityChanged so the window can lay out again. commandStarted
// hides every report except the Changed question.
DiskChangeBar::DiskChangeBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("diskChangeBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("diskChangeText"));
    label_->setForegroundRole(QPalette::ToolTipText);
    label_->setWordWrap(true);
    // The file name is put into this text, so it is shown literally and never read as rich-text
    // markup.
    label_->setTextFormat(Qt::PlainText);
    reload_ = new QPushButton(tr("&Reload"), this);
    reload_->setObjectName(QStringLiteral("reloadButton"));
    keep_ = new QPushButton(tr("&Keep mine"), this);
    keep_->setObjectName(QStringLiteral("keepMineButton"));
    layout->addWidget(label_, 1);
    layout->addWidget(reload_);
    layout->addWidget(keep_);
    connect(reload_, &QPushButton::clicked, this, &DiskChangeBar::reloadChosen);
    connect(keep_, &QPushButton::clicked, this, &DiskChangeBar::keepChosen);
    // Hidden until a show call, so an untouched document has no bar.
    hide();
}

QString DiskChangeBar::text() const {
    return label_->text();
}

void DiskChangeBar::showAs(Shows shows, const QString& text) {
    // Recorded first, so shows() already reports the new kind while the bar is being shown.
    shows_ = shows;
    label_->setText(text);
    setAccessibleName(text);
    reload_->setVisible(shows == Shows::Changed);
    keep_->setVisible(shows == Shows::Changed);
    show();
    raise();
    emit visibilityChanged();  // also when shown already: another text needs another height
}

void DiskChangeBar::showReloaded() {
    showAs(Shows::Reloaded, tr("Reloaded from disk"));
}

void DiskChangeBar::showChanged(const QString& fileName) {
    showAs(Shows::Changed, tr("%1 was changed by another program. Reload loses your unsaved "
                              "changes; undo cannot bring them back.")
                               .arg(fileName));
}

void DiskChangeBar::showRemoved(const QString& fileName) {
    showAs(Shows::Removed, tr("%1 was removed or renamed by another program. The outline is "
                              "unsaved; Save writes it there again.")
                               .arg(fileName));
}

void DiskChangeBar::dismiss() {
    shows_ = Shows::Nothing;
    // shows_ is reset even when the bar is already hidden; no signal is sent then, because the
    // layout has not changed.
    if (isHidden()) return;
    hide();
    emit visibilityChanged();
}

void DiskChangeBar::commandStarted() {
    // Only the question waits for an answer; Reloaded and Removed are reports that the next
    // command clears.
    if (shows_ != Shows::Changed) dismiss();
}
