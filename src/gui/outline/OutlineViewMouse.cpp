// SPDX-License-Identifier: GPL-3.0-or-later
// The outline view's mouse: presses and clicks select, expand and start a drag; double clicks
// and releases finish what the press began.
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include "gui/common/MessageBox.h"
#include "gui/outline/DragController.h"
#include "gui/outline/OutlineView.h"

// ---- mouse ---------------------------------------------------------------------------------

void OutlineView::pressAt(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pt,
                          const QPoint& global) {
    setFocus();
    if (button == Qt::LeftButton) {
        leftDown_ = true;
        const std::int32_t n = itemAt(pt.x(), pt.y());
        if (n > 0 && (mods & Qt::ShiftModifier) && onPicture(n, pt) && outline().hasChildren(n)) {
            // Shift on a picture expands or collapses the whole subtree; the selection stays.
            OutlineNode node = outline().node(n);
            if (node.expanded())
                node.collapse();
            else
                node.fullExpand();
        } else if (n > 0) {
            clickPending_ = true;
            selectOnPress(n, mods);
            // A click on the picture of an item with children expands or collapses it.
            if (onPicture(n, pt) && outline().hasChildren(n)) toggleSelected();
        }
    } else if (button == Qt::RightButton) {
        // The pop-up menu's commands act on the selected item, so a right press selects the
        // item under the pointer; its click comes at once, as the release goes to the menu.
        const std::int32_t n = itemAt(pt.x(), pt.y());
        if (n > 0) {
            const bool leftClickPending = clickPending_;
            // A right press on one of several selected rows keeps them for the menu.
            if (document_->selection().isSelected(n) && document_->selection().several())
                outline().setSelectedItem(n);
            else
                selectOnPress(n, Qt::NoModifier);
            clickPending_ = leftClickPending;
            emit clicked();
        }
    }
    // The item a drag would move: the one under the pointer at the last press.
    dragSource_ = itemAt(pt.x(), pt.y());
    emit mousePressed(button, mods, pt);
    if (button == Qt::RightButton && popupAllowed()) popupMenu_->popup(global);
}

void OutlineView::finishClick(Qt::MouseButton button, Qt::KeyboardModifiers mods,
                              const QPoint& pt) {
    if (button == Qt::LeftButton) {
        leftDown_ = false;
        // A plain click on one of several selected rows selects that row alone; a drag from
        // it carries them all.
        if (clearMarksOnRelease_) {
            clearMarksOnRelease_ = false;
            document_->selection().clear();
            viewport()->update();
            emit rowsRedrawn();
        }
        if (clickPending_) {
            clickPending_ = false;
            emit clicked();
        }
    }
    emit mouseReleased(button, mods, pt);
}

void OutlineView::mousePressEvent(QMouseEvent* e) {
    runGuarded([&] {
        lastPos_ = e->position().toPoint();
        lastMods_ = e->modifiers();
        if (drag_->dragging()) {
            if (e->button() != Qt::LeftButton) return;  // other buttons during a drag
            cancelDrag();  // a new left press: the last release never reached the view
        }
        pressAt(e->button(), e->modifiers(), lastPos_, e->globalPosition().toPoint());
    });
}

void OutlineView::mouseDoubleClickEvent(QMouseEvent* e) {
    runGuarded([&] {
        lastPos_ = e->position().toPoint();
        lastMods_ = e->modifiers();
        if (drag_->dragging()) return;
        // The second press of a double click is still a press.
        pressAt(e->button(), e->modifiers(), lastPos_, e->globalPosition().toPoint());
        // On a picture the press itself expanded or collapsed the item.
        const std::int32_t n = itemAt(lastPos_.x(), lastPos_.y());
        const bool picture = n > 0 && onPicture(n, lastPos_) && outline().hasChildren(n);
        if (e->button() == Qt::LeftButton && !picture) toggleSelected();
    });
}

void OutlineView::mouseMoveEvent(QMouseEvent* e) {
    runGuarded([&] {
        lastPos_ = e->position().toPoint();
        lastMods_ = e->modifiers();
        if (drag_->dragging()) {
            // The button came up where the view could not hear it (another window took the
            // pointer): the drag ends without a drop.
            if (!(e->buttons() & Qt::LeftButton)) {
                leftDown_ = false;
                cancelDrag();
            } else {
                drag_->move(lastPos_);
            }
            return;
        }
        // After a drag ended by an error, the held button starts no new drag.
        if (drag_->failed() && (e->buttons() & Qt::LeftButton)) return;
        drag_->clearFailed();
        if ((e->buttons() & Qt::LeftButton) && !dragging()) beginDrag(false);
    });
}

void OutlineView::mouseReleaseEvent(QMouseEvent* e) {
    runGuarded([&] {
        lastPos_ = e->position().toPoint();
        lastMods_ = e->modifiers();
        if (e->button() == Qt::LeftButton) drag_->clearFailed();
        if (drag_->dragging()) {
            if (e->button() == Qt::LeftButton) {
                leftDown_ = false;
                drag_->release(lastPos_);
            }
            return;
        }
        finishClick(e->button(), e->modifiers(), lastPos_);
    });
}
