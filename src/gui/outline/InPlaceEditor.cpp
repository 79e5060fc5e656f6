// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/outline/InPlaceEditor.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "gui/common/MessageBox.h"
#include "gui/outline/OutlineView.h"

// The parent is the view's viewport, so the editor's geometry is in viewport coordinates. It stays
// hidden until open().
InPlaceEditor::InPlaceEditor(OutlineView& view) : QLineEdit(view.viewport()), view_(view) {
    setObjectName(QStringLiteral("inPlaceEditor"));
    setMaxLength(kMaxLength);
    setAccessibleName(QCoreApplication::translate("InPlaceEditor", "Item text"));
    hide();
}

// Finishing the previous edit first keeps its text and calls its callback before done_ is
// replaced.
void InPlaceEditor::open(std::int32_t n, const std::string& text,
                         std::function<void(std::optional<std::string>)> done) {
    if (editing()) finish(true);
    item_ = n;
    done_ = std::move(done);
    QRect r = view_.itemTextRect(n);
    // An empty rectangle gets a full-width row at the top of the viewport instead.
    if (r.isEmpty()) r = QRect(0, 0, view_.viewport()->width(), view_.rowHeight());
    setFont(view_.font());
    // One pixel narrower, and clipped to the viewport so it never reaches past the visible area.
    setGeometry(r.adjusted(0, 0, -1, 0).intersected(view_.viewport()->rect()));
    setText(toDisplay(text));
    selectAll();
    show();
    setFocus(Qt::OtherFocusReason);
}

void InPlaceEditor::finish(bool keep) {
    if (!editing()) return;
    // Taken first: hiding moves the focus away, which must not finish twice.
    auto done = std::move(done_);
    done_ = nullptr;
    const std::optional<std::string> kept =
        keep ? std::optional<std::string>(fromDisplay(text())) : std::nullopt;
    // The view takes the focus back only when the editor had it, so focus moving to another widget
    // is left alone.
    const bool hadFocus = hasFocus();
    hide();
    if (hadFocus) view_.setFocus();
    runGuarded([&] { done(kept); });
    // Repaints the viewport, where the row shows through again once the editor is hidden.
    view_.viewport()->update();
}

void InPlaceEditor::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            finish(true);
            return;
        case Qt::Key_Escape:
            finish(false);
            return;
        default:
            QLineEdit::keyPressEvent(e);
    }
}

void InPlaceEditor::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // A pop-up (this editor's own context menu) takes the focus only for a moment.
    if (e->reason() != Qt::PopupFocusReason) finish(true);
}
