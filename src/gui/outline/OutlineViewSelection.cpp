// SPDX-License-Identifier: GPL-3.0-or-later
// The outline view's selection: the current row, and the rows selected besides it with Shift
// and Ctrl.
#include "gui/outline/OutlineView.h"

void OutlineView::selectItem(std::int32_t n) {
    if (n <= 0) return;
    // Keys never take the selection out of a focused branch.
    if (!focus_.contains(outline(), n)) {
        beep();
        return;
    }
    if (document_->selection().several()) {
        document_->selection().clear();
        viewport()->update();
    }
    outline().setSelectedItem(n);
}

void OutlineView::moveCurrent(std::int32_t n, Qt::KeyboardModifiers mods) {
    if (n <= 0) return;
    if (!focus_.contains(outline(), n)) {
        beep();
        return;
    }
    if (mods & Qt::ShiftModifier)
        document_->selection().extendTo(n);
    else
        selectItem(n);
}

void OutlineView::toggleSelected() {
    const std::int32_t n = outline().selectedItem();
    if (n <= 0) return;
    OutlineNode node = outline().node(n);
    if (node.expanded())
        node.collapse();
    else
        node.expand();
}

void OutlineView::selectOnPress(std::int32_t n, Qt::KeyboardModifiers mods) {
    // The selection's own click event is held back: the press decides when it comes.
    pressSelecting_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{pressSelecting_};
    ItemSelection& selection = document_->selection();
    if (mods & Qt::ShiftModifier) {
        selection.extendTo(n);
    } else if (mods & Qt::ControlModifier) {
        selection.toggle(n);
    } else if (selection.several() && selection.isSelected(n)) {
        clearMarksOnRelease_ = true;  // a drag from here carries every selected row
        outline().setSelectedItem(n);
    } else {
        selectItem(n);
    }
}
