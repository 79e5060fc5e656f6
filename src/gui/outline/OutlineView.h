// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outline on screen: one row per visible item of its Outline, with the built-in keys
// and mouse handling, the drag machinery, and the events the main window's handlers bind to.
#include <QAbstractScrollArea>
#include <QPoint>
#include <cstdint>
#include <functional>

#include "core/document/Document.h"
#include "core/outline/Outline.h"

class QMenu;
class QTimer;

// Where a dragged item lands relative to the row it is dropped on: as its last child (the
// middle half of the row), or as its sibling just before it (upper quarter) or just after its
// subtree (lower quarter).
enum class DropPlace { Onto, Before, After };

class OutlineView : public QAbstractScrollArea, private OutlineListener {
    Q_OBJECT
public:
    explicit OutlineView(QWidget* parent = nullptr);
    ~OutlineView() override;

    // The document shown; the view listens to its outline until another is set. Until one is
    // set (and after nullptr) the view shows an empty document of its own.
    void setDocument(Document* document);
    Document* document() const { return document_; }
    Outline& doc() { return document_->outline(); }
    const Outline& doc() const { return document_->outline(); }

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

    // Drag machinery. beginDrag makes the view the drag source; when the left button is down
    // it first finishes the click in progress (OnClick, OnMouseUp). Unless immediate, the drag
    // becomes active once the pointer is kDragThreshold pixels away from where it was asked for.
    static constexpr int kDragThreshold = 5;
    void beginDrag(bool immediate);
    bool dragging() const { return drag_ != DragPhase::None; }
    bool dragActive() const { return drag_ == DragPhase::Active; }
    // The item under the pointer at the last press (what a drag moves): 0 for none, -1 before
    // the first press.
    std::int32_t dragSource() const { return dragSource_; }
    // Ends a drag without a drop (OnEndDrag with no target).
    void cancelDrag();

    // Events. OnKeyDown runs before the built-in key handling and may change the key code
    // (Qt key codes; 0 stops the built-in handling).
    std::function<void()> onClick;
    std::function<void(int& key, Qt::KeyboardModifiers shift)> onKeyDown;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>
        onMouseDown;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>
        onMouseUp;
    // A drag of item source was dropped on the row of item target: move it there.
    std::function<void(std::int32_t source, std::int32_t target, DropPlace place)> onMoveRequested;
    // Where a drop at the pointer's last position would land (while a drag is active).
    DropPlace dropPlace() const { return dropPlace_; }
    // During a drag near the top or bottom edge the rows scroll, one per tick of a timer;
    // this is one tick (scrolls when the pointer is near an edge, true when it did).
    bool dragScrollTick();
    bool dragScrolling() const;

    // Where item n's text stands (viewport coordinates, as wide as the viewport allows);
    // empty when n shows on no row in sight.
    QRect itemTextRect(std::int32_t n) const;
    // target is this view after a drop on it, nullptr when nothing was dropped.
    std::function<void(QObject* target, int x, int y)> onEndDrag;

    // Which way the next collapse-or-expand-all goes.
    bool expandAllNext() const { return expandAllNext_; }
    void setExpandAllNext(bool expand) { expandAllNext_ = expand; }
    // After an item command: parks the pointer over the outline, lets a right click open the
    // pop-up menu only when there are two items or more, and emits commandDone.
    void commandFinished();
    // The pop-up menu's part of that alone: no pointer parking.
    void itemCountChecked();

    // The right-click menu and whether a right click opens it.
    QMenu* popupMenu = nullptr;
    bool autoPopup = true;
    // The pop-up menu from the keyboard (the Menu key, Shift+F10): under the same rule as a
    // right click, at the selected row; a beep when the rule keeps it shut.
    void popupFromKeyboard();

    // The system beep, for a key or command that cannot be carried out here. Tests set the
    // hook to count beeps instead.
    void beep();
    std::function<void()> beepHook;

signals:
    // For listeners beside the drawing (assistive technology): the rows changed, an item's
    // text changed, the selection was set, the view took the keyboard focus.
    void rowsRedrawn();
    void itemTextChanged(std::int32_t item);
    void selectionShown();
    void focusTaken();
    // An item command finished (see commandFinished).
    void commandDone();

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
    enum class DragPhase { None, Requested, Active };

    void updateRowHeight();
    int pageRows() const;
    void updateScrollBars();
    void scrollToSelection();
    void selectItem(std::int32_t n);
    void toggleSelected();
    void handleKey(int key, Qt::KeyboardModifiers mods, const QString& text);
    void pressAt(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pt,
                 const QPoint& global);
    void selectOnPress(std::int32_t n);
    void finishClick(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pt);
    void dragMove(const QPoint& pt);
    void dragRelease(const QPoint& pt);
    void endDrag(QObject* target, const QPoint& pt);
    // The drag passed over pt; true when it may drop there.
    bool dragOver(const QPoint& pt);
    DropPlace placeAt(std::int32_t target, const QPoint& pt) const;
    // The y of the line that shows where a drop before or after target lands.
    int dropLineY(std::int32_t target, DropPlace place) const;
    // True when pt lies on item n's picture.
    bool onPicture(std::int32_t n, const QPoint& pt) const;

    // Horizontal extent bookkeeping.
    int rowWidth(std::int32_t n) const;
    void noteRowWidth(int w);
    void remeasureRows();

    // The outline's notifications.
    void rowsChanged() override;
    void itemRowChanged(std::int32_t n) override;
    void selectionSet() override;
    void selectionMoved() override;
    void errorReported(const Message& message) override;

    Document empty_;
    Document* document_ = &empty_;
    int itemHeight_ = 25;
    int rowHeight_ = 25;
    bool clickPending_ = false;    // a left press selected an item; OnClick follows on release
    bool pressSelecting_ = false;  // the press is moving the selection; OnClick waits for release
    bool leftDown_ = false;
    QPoint lastPos_;  // last pointer position seen, viewport coordinates
    Qt::KeyboardModifiers lastMods_;

    bool expandAllNext_ = true;
    std::int32_t dragSource_ = -1;  // item under the pointer at the last press
    DragPhase drag_ = DragPhase::None;
    std::int32_t dragChosen_ = 0;  // the item selected as the drag began (0: none to restore)
    QPoint dragOrigin_;
    bool dragInside_ = false;    // the pointer was over the view at the last drag move
    bool dragAccepted_ = false;  // the last drag-over over the view accepted
    bool dragFailed_ = false;    // a drag-over failed; wait for the button to come up
    DropPlace dropPlace_ = DropPlace::Onto;
    QTimer* dragScrollTimer_ = nullptr;

    int widest_ = 0;                  // horizontal extent in pixels
    std::int32_t measuredRows_ = -1;  // row and item counts at the last exact measure
    std::int32_t measuredItems_ = -1;
};
