// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/outline/FindBar.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "gui/common/MessageBox.h"
#include "gui/outline/OutlineView.h"

FindBar::FindBar(OutlineView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      edit_(new QLineEdit(this)),
      note_(new QLabel(this)),
      typed_(new QTimer(this)) {
    setObjectName(QStringLiteral("findBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(QCoreApplication::translate("FindBar", "Fi&nd:"), this);
    label->setBuddy(edit_);
    edit_->setObjectName(QStringLiteral("findText"));
    edit_->setAccessibleName(QCoreApplication::translate("FindBar", "Find"));
    note_->setObjectName(QStringLiteral("findNote"));
    layout->addWidget(label);
    layout->addWidget(edit_, 1);
    layout->addWidget(note_);
    typed_->setSingleShot(true);
    typed_->setInterval(0);
    connect(typed_, &QTimer::timeout, this,
            [this] { runGuarded([this] { find(FindDirection::Forward, true); }); });
    // A keystroke only restarts the timer: the search runs from the event loop after the
    // keystroke is shown, and keys typed in a burst restart it instead of queueing searches.
    connect(edit_, &QLineEdit::textEdited, this, [this] { typed_->start(); });
    connect(edit_, &QLineEdit::returnPressed, this, [this] { runGuarded([this] { findNext(); }); });
    edit_->installEventFilter(this);
    hide();
}

void FindBar::open() {
    const bool wasHidden = isHidden();
    show();
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
    if (wasHidden) emit visibilityChanged();
}

void FindBar::close() {
    typed_->stop();
    const bool wasVisible = !isHidden();
    hide();
    note_->clear();
    view_.setFocus();
    if (wasVisible) emit visibilityChanged();
}

void FindBar::findNext() {
    findAgain(FindDirection::Forward);
}

void FindBar::findPrevious() {
    findAgain(FindDirection::Backward);
}

void FindBar::findAgain(FindDirection direction) {
    if (edit_->text().isEmpty()) {
        open();
        return;
    }
    typed_->stop();
    find(direction, false);
}

void FindBar::searchPending() {
    if (!typed_->isActive()) return;
    typed_->stop();
    find(FindDirection::Forward, true);
}

QString FindBar::note() const {
    return note_->text();
}

void FindBar::find(FindDirection direction, bool includeFrom) {
    Outline& outline = view_.outline();
    const std::string text = fromDisplay(edit_->text());
    if (text.empty()) {
        note_->clear();
        return;
    }
    const FindResult r = findItem(outline, text, outline.selectedItem(), direction, includeFrom);
    if (r.item == 0) {
        note_->setText(QCoreApplication::translate("FindBar", "Not found"));
        return;
    }
    note_->setText(
        !r.wrapped ? QString()
        : direction == FindDirection::Forward
            ? QCoreApplication::translate("FindBar", "Passed the end; continued from the top")
            : QCoreApplication::translate("FindBar", "Passed the top; continued from the end"));
    outline.makeVisible(r.item);
    outline.setSelectedItem(r.item);
}

bool FindBar::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edit_ && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}
