// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/outline/DragController.h"

#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "gui/common/MessageBox.h"
#include "gui/outline/OutlineView.h"

DragController::DragController(OutlineView& view) : QObject(&view), view_(view) {
    scrollTimer_ = new QTimer(this);
    // Twenty rows a second: fast enough to cross a long outline, slow enough to stop on a row.
    scrollTimer_->setInterval(50);
    connect(scrollTimer_, &QTimer::timeout, this, [this] { runGuarded([this] { scrollTick(); }); });
}

void DragController::begin(bool immediate) {
    if (phase_ != Phase::None) return;
    phase_ = Phase::Requested;
    chosen_ = view_.outline().selectedItem();
    // A drag from one of several selected rows carries them all.
    const ItemSelection& selection = view_.document()->selection();
    const bool several = selection.several() && selection.isSelected(view_.dragSource());
    chosenRows_ = several ? selection.items() : std::vector<std::int32_t>{};
    carried_ = several ? selection.topmost() : std::vector<std::int32_t>{};
    origin_ = view_.lastPos_;
    inside_ = false;
    accepted_ = false;
    if (immediate) move(view_.lastPos_);
}

void DragController::move(const QPoint& pt) {
    if (phase_ == Phase::Requested) {
        const QPoint d = pt - origin_;
        if (std::abs(d.x()) < kDragThreshold && std::abs(d.y()) < kDragThreshold) return;
        phase_ = Phase::Active;
    }
    QWidget* vp = view_.viewport();
    const bool inside = vp->rect().contains(pt);
    try {
        if (inside) {
            accepted_ = over(pt);
        } else if (inside_) {
            // Leaving changes nothing: the selection stays on the last item passed over.
            accepted_ = false;
        }
    } catch (...) {
        cancel();
        failed_ = true;
        throw;
    }
    inside_ = inside;
    const int edge = view_.rowHeight();
    const bool nearEdge = pt.y() < edge || pt.y() >= vp->height() - edge;
    if (nearEdge && !scrollTimer_->isActive())
        scrollTimer_->start();
    else if (!nearEdge)
        scrollTimer_->stop();
    vp->setCursor(inside && accepted_ ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void DragController::release(const QPoint& pt) {
    if (phase_ != Phase::Active || !view_.viewport()->rect().contains(pt)) {
        end(false, pt);
        return;
    }
    // The target hears of the drag at the release point, and takes the drop when it accepts.
    bool accept = false;
    try {
        accept = over(pt);
        if (accept) {
            emit view_.moveRequested(view_.dragSource(), view_.outline().selectedItem(),
                                     dropPlace_);
            if (const std::exception_ptr failure = view_.takeDropFailure())
                std::rethrow_exception(failure);
        }
    } catch (...) {
        // The drop was tried: the selection stays where its command left it.
        chosen_ = 0;
        end(false, pt);
        throw;
    }
    end(accept, pt);
}

bool DragController::over(const QPoint& pt) {
    // Only an item's row is a target; below the last row nothing is dropped. An empty
    // outline has no selection to move, which the outline reports.
    const std::int32_t target = view_.itemAt(pt.x(), pt.y());
    if (target == 0) return false;
    // The selection follows the pointer and marks the drop target; the row's part under the
    // pointer says where the drop lands.
    const DropPlace place = placeAt(target, pt);
    if (place != dropPlace_) {
        dropPlace_ = place;
        view_.viewport()->update();
    }
    view_.outline().setSelectedItem(target);
    return true;
}

DropPlace DragController::placeAt(std::int32_t target, const QPoint& pt) const {
    const int h = view_.rowHeight();
    const int y = pt.y() - (view_.shownRowOf(target) - view_.topRow()) * h;
    if (y < h / 4) return DropPlace::Before;
    if (y >= h - h / 4) return DropPlace::After;
    return DropPlace::Onto;
}

int DragController::dropLineY(std::int32_t target, DropPlace place) const {
    const Outline& o = view_.outline();
    std::int32_t row = view_.shownRowOf(target);
    if (place == DropPlace::After) {
        // After the target's subtree: above the row of the item that follows it.
        const std::int32_t next = o.lastInSubtree(target) + 1;
        row = next <= view_.shownLastItem() ? view_.shownRowOf(next) : view_.shownRowCount();
    }
    return std::max(1, (row - view_.topRow()) * view_.rowHeight());
}

bool DragController::scrolling() const {
    return scrollTimer_->isActive();
}

bool DragController::scrollTick() {
    if (phase_ != Phase::Active) {
        scrollTimer_->stop();
        return false;
    }
    // Within a row's height of the top or bottom edge the rows scroll one at a time.
    const int edge = view_.rowHeight();
    const QPoint pos = view_.lastPos_;
    QScrollBar* sb = view_.verticalScrollBar();
    const int before = sb->value();
    if (pos.y() < edge)
        sb->setValue(before - 1);
    else if (pos.y() >= view_.viewport()->height() - edge)
        sb->setValue(before + 1);
    if (sb->value() == before) return false;
    if (view_.viewport()->rect().contains(pos)) accepted_ = over(pos);
    view_.viewport()->update();
    return true;
}

void DragController::cancel() {
    if (phase_ != Phase::None) end(false, view_.lastPos_);
}

void DragController::end(bool dropped, const QPoint& pt) {
    phase_ = Phase::None;
    inside_ = false;
    accepted_ = false;
    dropPlace_ = DropPlace::Onto;
    scrollTimer_->stop();
    view_.viewport()->unsetCursor();
    view_.viewport()->update();
    // The selection followed the pointer over the rows as the drop target. A drag that
    // dropped nothing moved nothing, so the item chosen before it is selected again (and
    // brought back into sight): a command that follows acts on it, not on the last row the
    // pointer passed.
    const std::int32_t chosen = chosen_;
    chosen_ = 0;
    Outline& o = view_.outline();
    if (!dropped && chosen > 0 && chosen <= o.itemCount() && chosen != o.selectedItem())
        o.setSelectedItem(chosen);
    if (!dropped && !chosenRows_.empty() && chosen > 0 && chosen <= o.itemCount())
        view_.document()->selection().select(chosenRows_, chosen);
    chosenRows_.clear();
    carried_.clear();
    emit view_.dragEnded(dropped, pt);
}
