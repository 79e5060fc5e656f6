// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outline view's drag of an item: from the request (a held left button moved, or a
// command), past the threshold, over the rows with the selection marking the target and the
// rows scrolling near the edges, to the drop that asks for a move or the end without one.
// The view hands it the pointer's moves and releases; it asks the view where rows are.
#include <QObject>
#include <QPoint>
#include <cstdint>
#include <vector>

#include "gui/outline/DropPlace.h"

class OutlineView;
class QTimer;

class DragController : public QObject {
    Q_OBJECT
public:
    // Unless immediate, a drag becomes active once the pointer is this many pixels away from
    // where it was asked for: the usual distance by which a click's wobble is told from a drag.
    static constexpr int kDragThreshold = 5;

    explicit DragController(OutlineView& view);

    // Starts a drag from the pointer's last position (see OutlineView::beginDrag).
    void begin(bool immediate);
    bool dragging() const { return phase_ != Phase::None; }
    bool active() const { return phase_ == Phase::Active; }
    // The last drag-over over the view accepted (a drop would land on a row).
    bool accepted() const { return accepted_; }
    DropPlace dropPlace() const { return dropPlace_; }
    // The pointer moved with the left button held; during a drag, a release of the button.
    void move(const QPoint& pt);
    void release(const QPoint& pt);
    // Ends a drag without a drop.
    void cancel();
    // A drag-over failed: the held button starts no new drag until it comes up.
    bool failed() const { return failed_; }
    void clearFailed() { failed_ = false; }
    // One tick of the scroll near the top or bottom edge; true when the rows scrolled.
    bool scrollTick();
    bool scrolling() const;
    // The y of the line that shows where a drop before or after target lands.
    int dropLineY(std::int32_t target, DropPlace place) const;
    // The selected items the drag carries (see OutlineView::draggedItems).
    const std::vector<std::int32_t>& carried() const { return carried_; }
    // Every row selected as the drag began, the carried items' selected descendants too.
    const std::vector<std::int32_t>& carriedRows() const { return chosenRows_; }

private:
    enum class Phase { None, Requested, Active };

    void end(bool dropped, const QPoint& pt);
    // The drag passed over pt; true when it may drop there.
    bool over(const QPoint& pt);
    DropPlace placeAt(std::int32_t target, const QPoint& pt) const;

    OutlineView& view_;
    Phase phase_ = Phase::None;
    std::int32_t chosen_ = 0;  // the item selected as the drag began (0: none to restore)
    std::vector<std::int32_t> chosenRows_;  // the rows selected with it
    std::vector<std::int32_t> carried_;
    QPoint origin_;
    bool inside_ = false;    // the pointer was over the view at the last drag move
    bool accepted_ = false;  // the last drag-over over the view accepted
    bool failed_ = false;    // a drag-over failed; wait for the button to come up
    DropPlace dropPlace_ = DropPlace::Onto;
    QTimer* scrollTimer_ = nullptr;
};
