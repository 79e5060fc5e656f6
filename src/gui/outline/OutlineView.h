// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outline on screen: one row per visible item of its Outline, with the built-in keys and
// mouse handling. It is the one place that knows rows and pixels; the rows are painted by
// RowPainter and a drag is run by DragController. It talks out through its signals, and lets
// the program see each key first through one key filter.
#include <QAbstractScrollArea>
#include <QPoint>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "core/document/Document.h"
#include "core/outline/BranchFocus.h"
#include "core/outline/Outline.h"
#include "gui/outline/DragController.h"
#include "gui/outline/DropPlace.h"

class QMenu;

class OutlineView : public QAbstractScrollArea, private OutlineListener {
    Q_OBJECT
public:
    explicit OutlineView(QWidget* parent = nullptr);
    ~OutlineView() override;

    // The document shown; the view listens to its outline until another is set. Until one is
    // set (and after nullptr) the view shows an empty document of its own.
    void setDocument(Document* document);
    Document* document() const { return document_; }
    Outline& outline() { return document_->outline(); }
    const Outline& outline() const { return document_->outline(); }

    // Focus on a branch: only item n and its subtree show, n as the top row (0: the whole
    // outline). The focus is view state; it ends when its item goes away, hides, or the
    // selection leaves the branch.
    std::int32_t focusedItem() const { return focus_.item(); }
    void focusOn(std::int32_t n);
    // One focus level up: the focused item's parent, or the whole outline.
    void focusUp();
    // The focused item and its ancestors, from the top level down (empty without a focus).
    std::vector<std::int32_t> focusPath() const { return focus_.path(outline()); }
    // The last item of the shown branch (the outline's last item without a focus).
    std::int32_t shownLastItem() const { return focus_.lastItem(outline()); }

    // The rows shown, numbered from 0: the focused branch's rows, or all.
    std::int32_t shownRowCount() const { return focus_.rowCount(outline()); }
    std::int32_t itemAtShownRow(std::int32_t row) const;  // 0 when no such row
    std::int32_t shownRowOf(std::int32_t n) const;        // -1 when n shows on no row
    // Item n's level as indented on screen: the focused item shows at level 1.
    int shownLevel(std::int32_t n) const {
        return outline().levelOf(n) - focus_.levelBase(outline());
    }

    // The indentation step per level, and the least row height.
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int h);
    // Height of every row: the item height, or more when a line of the font needs it.
    int rowHeight() const { return rowHeight_; }
    // The item whose row lies under the point (viewport coordinates): 0 when the point lies on
    // no row, -1 when the document is empty.
    std::int32_t itemAt(int x, int y) const;
    // First row shown, and the horizontal extent: the widest visible row measured so far.
    std::int32_t topRow() const;
    // Shows row first at the top, as far as the rows below it allow.
    void scrollToRow(std::int32_t first);
    int contentWidth() const { return widest_; }

    // Drag. beginDrag makes the view the drag source; when the left button is down it first
    // finishes the click in progress (clicked, mouseReleased). Unless immediate, the drag
    // becomes active once the pointer is DragController::kDragThreshold pixels away from where
    // it was asked for.
    void beginDrag(bool immediate);
    bool dragging() const { return drag_->dragging(); }
    bool dragActive() const { return drag_->active(); }
    // The selected items a drag in progress carries (each topmost, document order) when it
    // started on one of several selected rows; empty for a drag of one item.
    const std::vector<std::int32_t>& draggedItems() const { return drag_->carried(); }
    const std::vector<std::int32_t>& draggedRows() const { return drag_->carriedRows(); }
    // The item under the pointer at the last press (what a drag moves): 0 for none, -1 before
    // the first press.
    std::int32_t dragSource() const { return dragSource_; }
    // Ends a drag without a drop (dragEnded with dropped false).
    void cancelDrag() { drag_->cancel(); }
    // A moveRequested handler's error: handed back here (an exception must not cross a
    // signal), raised again by the drag once the signal returns.
    void failDrop(std::exception_ptr error) { dropFailure_ = std::move(error); }
    std::exception_ptr takeDropFailure() { return std::exchange(dropFailure_, nullptr); }
    // Where a drop at the pointer's last position would land (while a drag is active).
    DropPlace dropPlace() const { return drag_->dropPlace(); }
    // During a drag near the top or bottom edge the rows scroll, one per tick of a timer;
    // this is one tick (scrolls when the pointer is near an edge, true when it did).
    bool dragScrollTick() { return drag_->scrollTick(); }
    bool dragScrolling() const { return drag_->scrolling(); }

    // Where item n's text stands (viewport coordinates, as wide as the viewport allows);
    // empty when n shows on no row in sight.
    QRect itemTextRect(std::int32_t n) const;

    // Sees every key before the built-in key handling and may change its key code (Qt key
    // codes; 0 stops the built-in handling). The program's own keys (Insert, Delete) live
    // there.
    using KeyFilter = std::function<void(int& key, Qt::KeyboardModifiers mods)>;
    void setKeyFilter(KeyFilter filter) { keyFilter_ = std::move(filter); }

    // After an item command: parks the pointer over the outline and emits commandDone.
    void commandFinished();
    // The same without parking the pointer.
    void itemCountChecked();

    // The right-click menu. A right click or the keyboard opens it only when popupAllowed:
    // there is a menu and the outline has two items or more.
    void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    QMenu* popupMenu() const { return popupMenu_; }
    bool popupAllowed() const;
    // The pop-up menu from the keyboard (the Menu key, Shift+F10): under the same rule as a
    // right click, at the selected row; a beep when the rule keeps it shut.
    void popupFromKeyboard();

    // The system beep, for a key or command that cannot be carried out here; beeped tells.
    void beep();

signals:
    // For listeners beside the drawing (assistive technology): the rows changed, an item's
    // text changed, the selection was set, the view took the keyboard focus.
    void rowsRedrawn();
    void itemTextChanged(std::int32_t item);
    void selectionShown();
    void focusTaken();
    // An item command finished (see commandFinished).
    void commandDone();
    // The selected row moved by a key or a press: at the press's release for a left press, at
    // once for a right press or a key.
    void clicked();
    // A mouse button went down or came up over the rows (viewport coordinates).
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pt);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pt);
    // A drag of item source was dropped on the row of item target: move it there. A handler
    // that fails gives its error to failDrop; it ends the drag and reaches the view's error
    // guard.
    void moveRequested(std::int32_t source, std::int32_t target, DropPlace place);
    // A drag ended, dropped on a row of this view or not, with the pointer at pt.
    void dragEnded(bool dropped, QPoint pt);
    void beeped();
    // The focused branch changed, or the path to it did.
    void focusChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    friend class DragController;

    void updateRowHeight();
    int pageRows() const;
    void updateScrollBars();
    void scrollToSelection();
    // Selects n alone (plain navigation).
    void selectItem(std::int32_t n);
    // Moves the current row to n: with Shift the selection extends to it, else n alone.
    void moveCurrent(std::int32_t n, Qt::KeyboardModifiers mods);
    void toggleSelected();
    void handleKey(int key, Qt::KeyboardModifiers mods, const QString& text);
    void pressAt(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pt,
                 const QPoint& global);
    // A left or right press on n's row: Shift extends the selection to it, Ctrl adds or
    // removes it, a plain press selects it alone (on release when several rows were selected).
    void selectOnPress(std::int32_t n, Qt::KeyboardModifiers mods);
    void finishClick(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pt);
    // True when pt lies on item n's picture.
    bool onPicture(std::int32_t n, const QPoint& pt) const;

    // Horizontal extent bookkeeping.
    int rowWidth(std::int32_t n) const;
    void noteRowWidth(int w);
    void remeasureRows();

    // Ends the focus when its item no longer shows or the selection left the branch.
    void checkFocus();

    // The outline's notifications.
    void contentChanged(const OutlineChange& change) override;
    void rowsChanged() override;
    void itemRowChanged(std::int32_t n) override;
    void selectionSet() override;
    void selectionMoved() override;

    Document empty_;
    BranchFocus focus_;
    bool focusLost_ = false;  // a content change ended the focus; announced with the rows
    Document* document_ = &empty_;
    // The least row height and indentation step: room for the 18 by 13 pixel picture with a
    // margin on each side.
    int itemHeight_ = 25;
    int rowHeight_ = 25;
    bool clickPending_ = false;    // a left press selected an item; clicked follows on release
    bool pressSelecting_ = false;  // the press is moving the selection; clicked waits for release
    bool leftDown_ = false;
    bool clearMarksOnRelease_ = false;
    QPoint lastPos_;  // last pointer position seen, viewport coordinates
    Qt::KeyboardModifiers lastMods_;
    std::int32_t dragSource_ = -1;  // item under the pointer at the last press
    std::exception_ptr dropFailure_;
    DragController* drag_ = nullptr;
    KeyFilter keyFilter_;
    QMenu* popupMenu_ = nullptr;

    int widest_ = 0;                  // horizontal extent in pixels
    std::int32_t measuredRows_ = -1;  // row and item counts at the last exact measure
    std::int32_t measuredItems_ = -1;
};
