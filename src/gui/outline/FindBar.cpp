// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/outline/FindBar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "core/outline/OutlineFilter.h"
#include "gui/common/MessageBox.h"
#include "gui/outline/OutlineView.h"

// The bar starts hidden, and open() shows it. Every child is parented to the bar. typed_ is a
// single-shot timer with zero delay that carries each as-you-type search.
FindBar::FindBar(OutlineView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      edit_(new QLineEdit(this)),
      note_(new QLabel(this)),
      filter_(new QCheckBox(QCoreApplication::translate("FindBar", "Fi&lter"), this)),
      typed_(new QTimer(this)) {
    setObjectName(QStringLiteral("findBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(QCoreApplication::translate("FindBar", "Fi&nd:"), this);
    label->setBuddy(edit_);
    edit_->setObjectName(QStringLiteral("findText"));
    edit_->setAccessibleName(QCoreApplication::translate("FindBar", "Find"));
    note_->setObjectName(QStringLiteral("findNote"));
    filter_->setObjectName(QStringLiteral("findFilter"));
    filter_->setFocusPolicy(Qt::TabFocus);  // a click leaves the keys in the text box
    filter_->setAccessibleName(QCoreApplication::translate("FindBar", "Filter"));
    filter_->setToolTip(QCoreApplication::translate(
        "FindBar", "Show only the items that match, and the items above them"));
    layout->addWidget(label);
    layout->addWidget(edit_, 1);
    layout->addWidget(filter_);
    layout->addWidget(note_);
    // Single-shot with zero interval: it fires once, from the event loop, after the events already
    // waiting have been handled.
    typed_->setSingleShot(true);
    typed_->setInterval(0);
    // The typed search passes includeFrom true, so with the filter switch on find() hands it to
    // filterRows instead of stepping to a match.
    connect(typed_, &QTimer::timeout, this,
            [this] { runGuarded([this] { find(FindDirection::Forward, true); }); });
    // A keystroke only restarts the timer: the search runs from the event loop after the
    // keystroke is shown, and keys typed in a burst restart it instead of queueing searches.
    connect(edit_, &QLineEdit::textEdited, this, [this] { typed_->start(); });
    // Enter goes through findNext, which drops any search still waiting on the timer and then
    // searches with includeFrom false.
    connect(edit_, &QLineEdit::returnPressed, this, [this] { runGuarded([this] { findNext(); }); });
    // On, the current text filters the rows at once. Off, the document's filter and the note are
    // cleared. filteringChanged is emitted after either.
    connect(filter_, &QCheckBox::toggled, this, [this](bool on) {
        runGuarded([this, on] {
            // A typed search still due would otherwise run again after this one.
            typed_->stop();
            if (on) {
                find(FindDirection::Forward, true);
            } else {
                view_.document()->filter().clear();
                note_->clear();
            }
        });
        emit filteringChanged(on);
    });
    // A replaced outline (opened, sorted, reloaded) is filtered again by the same text, from
    // the event loop once the replacement is done.
    connect(&view_, &OutlineView::rowsRedrawn, this, [this] {
        // Only restarts the timer, so the filtering search runs from the event loop through
        // find(Forward, true), which goes to filterRows.
        if (filtering() && view_.document()->filter().pending()) typed_->start();
    });
    // Escape in the text box or on the switch reaches eventFilter first and closes the bar.
    edit_->installEventFilter(this);
    filter_->installEventFilter(this);
    hide();
}

// visibilityChanged is emitted only when the bar was hidden, so opening an open bar only refocuses
// it. The text is selected, so typing replaces the last search.
void FindBar::open() {
    const bool wasHidden = isHidden();
    show();
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
    if (wasHidden) emit visibilityChanged();
}

// The timer stops first, so no search runs after the bar is gone. setFiltering(false) unchecks the
// switch, and its toggled handler clears the filter only if the switch was on.
void FindBar::close() {
    typed_->stop();
    setFiltering(false);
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

// With nothing typed there is nothing to search, so the bar opens for typing instead.
void FindBar::findAgain(FindDirection direction) {
    if (edit_->text().isEmpty()) {
        open();
        return;
    }
    typed_->stop();
    find(direction, false);
}

// Does nothing unless the timer is running. Otherwise it runs now the search the timer would have
// run, and stops the timer so it does not run twice.
void FindBar::searchPending() {
    if (!typed_->isActive()) return;
    typed_->stop();
    find(FindDirection::Forward, true);
}

QString FindBar::note() const {
    return note_->text();
}

bool FindBar::filtering() const {
    return filter_->isChecked();
}

// The bar is opened before the switch changes, so it is shown when toggled fires. setChecked emits
// toggled only when the state actually changes.
void FindBar::setFiltering(bool on) {
    if (on) open();
    filter_->setChecked(on);
}

// An empty text removes the filter rather than filtering by it. The filter starts from the focused
// item and is always reported as a forward search.
void FindBar::filterRows(const std::string& text) {
    OutlineFilter& filter = view_.document()->filter();
    if (text.empty()) {
        filter.clear();
        note_->clear();
        return;
    }
    const OutlineFilter::Result r = filter.apply(text, view_.focusedItem());
    showNote(r.item != 0, r.wrapped, FindDirection::Forward);
}

// The note is empty when a match was found without going round the end. Its wording depends on the
// direction.
void FindBar::showNote(bool found, bool wrapped, FindDirection direction) {
    if (!found) {
        note_->setText(QCoreApplication::translate("FindBar", "Not found"));
        return;
    }
    note_->setText(
        !wrapped ? QString()
        : direction == FindDirection::Forward
            ? QCoreApplication::translate("FindBar", "Passed the end; continued from the top")
            : QCoreApplication::translate("FindBar", "Passed the top; continued from the end"));
}

// Find next and previous (includeFrom false) still step from match to match while the filter is
// on. Only the typed search filters.
void FindBar::find(FindDirection direction, bool includeFrom) {
    Outline& outline = view_.outline();
    const std::string text = fromDisplay(edit_->text());
    if (includeFrom && filtering()) {
        filterRows(text);
        return;
    }
    if (text.empty()) {
        note_->clear();
        return;
    }
    // Inside a focused branch the search keeps to the branch, going round inside it.
    const std::int32_t focus = view_.focusedItem();
    const FindResult r =
        findItem(outline, text, outline.selectedItem(), direction, includeFrom,
                 focus > 0 ? focus : 1, focus > 0 ? outline.lastInSubtree(focus) : 0);
    showNote(r.item != 0, r.wrapped, direction);
    // makeVisible comes before the selection, so a match inside a collapsed branch is expanded
    // into sight first.
    if (r.item == 0) return;
    outline.makeVisible(r.item);
    outline.setSelectedItem(r.item);
}

// Returning true consumes the Escape, so the child never handles it.
bool FindBar::eventFilter(QObject* watched, QEvent* e) {
    if ((watched == edit_ || watched == filter_) && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}
