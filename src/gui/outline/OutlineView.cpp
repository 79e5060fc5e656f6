// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/outline/OutlineView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "gui/common/MessageBox.h"
#include "gui/outline/DragController.h"
#include "gui/outline/RowPainter.h"

namespace {

// Up to this many rows the horizontal extent is measured exactly after a change; above it
// the extent only grows, from the rows painted and the items whose text changed.
constexpr std::int32_t kExactMeasureRows = 2000;

}  // namespace

void OutlineView::beep() {
    emit beeped();
    QApplication::beep();
}

OutlineView::OutlineView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::Box);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(true);
    updateRowHeight();
    document_->outline().addListener(this);
    drag_ = new DragController(*this);
}

OutlineView::~OutlineView() {
    document_->outline().removeListener(this);
}

void OutlineView::setDocument(Document* document) {
    document_->outline().removeListener(this);
    document_ = document ? document : &empty_;
    document_->outline().addListener(this);
    focus_.clear();
    emit focusChanged();
    measuredRows_ = -1;
    widest_ = 0;
    remeasureRows();
    viewport()->update();
}

void OutlineView::contentChanged(const OutlineChange& change) {
    const bool was = focus_.active();
    focus_.follow(change);
    if (was && !focus_.active()) focusLost_ = true;
}

void OutlineView::checkFocus() {
    if (focus_.active()) {
        const std::int32_t f = focus_.item();
        const std::int32_t sel = outline().selectedItem();
        if (f > outline().itemCount() || !outline().visibleOf(f) ||
            (sel > 0 && !focus_.contains(outline(), sel))) {
            focus_.clear();
            focusLost_ = true;
        }
    }
    if (focusLost_ || focus_.active()) {
        focusLost_ = false;
        emit focusChanged();
    }
}

void OutlineView::focusOn(std::int32_t n) {
    if (n > 0 && n <= outline().itemCount()) {
        outline().makeVisible(n);
        focus_.set(n);
        if (!focus_.contains(outline(), outline().selectedItem())) outline().setSelectedItem(n);
    } else {
        focus_.clear();
    }
    focusLost_ = false;
    measuredRows_ = -1;
    widest_ = 0;
    remeasureRows();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    scrollToSelection();
    viewport()->update();
    emit focusChanged();
    emit rowsRedrawn();
}

void OutlineView::focusUp() {
    if (!focus_.active()) {
        beep();
        return;
    }
    focusOn(outline().parentOf(focus_.item()));
}

std::int32_t OutlineView::itemAtShownRow(std::int32_t row) const {
    if (row < 0 || row >= shownRowCount()) return 0;
    return outline().itemAtRow(row + focus_.firstRow(outline()));
}

std::int32_t OutlineView::shownRowOf(std::int32_t n) const {
    if (n <= 0 || n > outline().itemCount() || !focus_.contains(outline(), n)) return -1;
    const std::int32_t row = outline().rowOf(n);
    return row < 0 ? -1 : row - focus_.firstRow(outline());
}

void OutlineView::rowsChanged() {
    checkFocus();
    remeasureRows();
    viewport()->update();
    emit rowsRedrawn();
}

void OutlineView::itemRowChanged(std::int32_t n) {
    measuredRows_ = -1;  // a shorter text may narrow the rows
    remeasureRows();
    noteRowWidth(rowWidth(n));
    viewport()->update();
    emit itemTextChanged(n);
    if (focus_.active()) emit focusChanged();  // a text on the path may have changed
}

void OutlineView::selectionSet() {
    checkFocus();
    scrollToSelection();
    emit selectionShown();
}

void OutlineView::commandFinished() {
    // Park the pointer one third across and one third down the outline.
    const QRect g = geometry();
    const QPoint p(g.left() + g.width() / 3, g.top() + g.height() / 3);
    QCursor::setPos(parentWidget() ? parentWidget()->mapToGlobal(p) : p);
    itemCountChecked();
}

void OutlineView::itemCountChecked() {
    emit commandDone();
}

bool OutlineView::popupAllowed() const {
    return popupMenu_ && outline().itemCount() > 1;
}

void OutlineView::selectionMoved() {
    checkFocus();
    scrollToSelection();
    // A left press raises the click when its button comes up.
    if (pressSelecting_) {
        clickPending_ = true;
        return;
    }
    emit clicked();
}

void OutlineView::setItemHeight(int h) {
    itemHeight_ = std::max(h, 1);
    updateRowHeight();
    measuredRows_ = -1;
    widest_ = 0;
    remeasureRows();
    scrollToSelection();
}

std::int32_t OutlineView::topRow() const {
    return verticalScrollBar()->value();
}

void OutlineView::scrollToRow(std::int32_t first) {
    updateScrollBars();
    verticalScrollBar()->setValue(first);
}

void OutlineView::updateRowHeight() {
    // Room for a line of the font with the highlight box (a pixel above and below) and the
    // focus rectangle around it, and never less than the item height or a picture with a
    // margin of two pixels on each side.
    rowHeight_ =
        std::max({itemHeight_, QFontMetrics(font()).lineSpacing() + 4, kPictureHeight + 4});
}

int OutlineView::pageRows() const {
    return std::max(1, viewport()->height() / rowHeight_);
}

std::int32_t OutlineView::itemAt(int /*x*/, int y) const {
    if (outline().itemCount() == 0) return -1;
    if (y < 0) return 0;
    const std::int64_t row = std::int64_t{topRow()} + y / rowHeight_;
    return row < shownRowCount() ? itemAtShownRow(static_cast<std::int32_t>(row)) : 0;
}

// ---- geometry and scrolling ----------------------------------------------------------------

int OutlineView::rowWidth(std::int32_t n) const {
    // Indent, picture step, text and the highlight box's margin.
    return shownLevel(n) * itemHeight_ +
           fontMetrics().horizontalAdvance(rowText(outline().textOf(n))) + 6;
}

void OutlineView::noteRowWidth(int w) {
    if (w <= widest_) return;
    widest_ = w;
    updateScrollBars();
}

void OutlineView::remeasureRows() {
    const std::int32_t rows = shownRowCount();
    if (rows <= kExactMeasureRows &&
        (rows != measuredRows_ || outline().itemCount() != measuredItems_)) {
        int w = 0;
        const std::int32_t last = shownLastItem();
        for (std::int32_t n = itemAtShownRow(0); n > 0 && n <= last;
             n = outline().nextVisibleItem(n))
            w = std::max(w, rowWidth(n));
        widest_ = w;
        measuredRows_ = rows;
        measuredItems_ = outline().itemCount();
    } else if (rows > kExactMeasureRows) {
        measuredRows_ = -1;  // measure exactly again once the rows are few
    }
    updateScrollBars();
}

void OutlineView::updateScrollBars() {
    const int page = pageRows();
    QScrollBar* v = verticalScrollBar();
    v->setPageStep(page);
    v->setSingleStep(1);
    // An empty document still has its one (empty) row.
    v->setRange(0, std::max(0, std::max(shownRowCount(), 1) - page));
    QScrollBar* h = horizontalScrollBar();
    h->setPageStep(std::max(1, viewport()->width()));
    h->setSingleStep(itemHeight_);
    h->setRange(0, std::max(0, widest_ - viewport()->width()));
}

void OutlineView::scrollToSelection() {
    // During a drag the rows stay put: the selection marks a target the pointer is over, and
    // scrolling would slide other rows under the pointer.
    if (drag_->active()) {
        viewport()->update();
        return;
    }
    if (outline().updating() || outline().selectedItem() <= 0) return;
    const std::int32_t sel = outline().selectedItem();
    const std::int32_t row = shownRowOf(sel);
    if (row < 0) return;
    const int page = pageRows();
    QScrollBar* sb = verticalScrollBar();
    if (row < sb->value())
        sb->setValue(row);
    else if (row >= sb->value() + page)
        sb->setValue(row - page + 1);
    // Across too, when none of the item's text is in sight (an item deep down the levels, or
    // a shallow one while the rows are scrolled far right): as much of the row as fits, but
    // never past its picture, so the text's start shows. A row with some text in sight stays
    // put, so reading along a long text is not undone by the next selection.
    const int textLeft = shownLevel(sel) * itemHeight_;
    const int rowRight = rowWidth(sel);
    QScrollBar* hb = horizontalScrollBar();
    const int shownLeft = hb->value();
    const int shownRight = shownLeft + viewport()->width();
    if (textLeft >= shownRight || std::max(rowRight, textLeft + 1) <= shownLeft) {
        noteRowWidth(rowRight);  // the scroll range reaches the row
        hb->setValue(std::max(0, std::min(textLeft - itemHeight_, rowRight - viewport()->width())));
    }
    viewport()->update();
}

void OutlineView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void OutlineView::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        updateRowHeight();
        measuredRows_ = -1;
        widest_ = 0;
        remeasureRows();
        scrollToSelection();
        viewport()->update();
    }
}

void OutlineView::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
    emit focusTaken();
}

void OutlineView::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

// ---- drawing -------------------------------------------------------------------------------

void OutlineView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setFont(font());
    RowFrame frame;
    frame.firstRow = topRow() + focus_.firstRow(outline());
    frame.lastItem = shownLastItem();
    frame.levelBase = focus_.levelBase(outline());
    frame.highlight = document_->filter().text();
    frame.rowHeight = rowHeight_;
    frame.step = itemHeight_;
    frame.dx = -horizontalScrollBar()->value();
    frame.width = viewport()->width();
    frame.height = viewport()->height();
    frame.focused = hasFocus();
    const QPalette pal = palette();
    const RowPainter painter(outline(), document_->selection(), pal);
    const int paintedWidest = painter.paintRows(p, frame);
    // Where a drop before or after the row under the pointer lands.
    const DropPlace place = drag_->dropPlace();
    if (drag_->active() && drag_->accepted() && place != DropPlace::Onto &&
        outline().selectedItem() > 0) {
        const std::int32_t target = outline().selectedItem();
        painter.paintDropLine(p, frame, target, drag_->dropLineY(target, place));
    }
    // A wider row than known widens the scroll range; not while painting, since showing the
    // horizontal scroll bar resizes the viewport.
    if (paintedWidest > widest_) {
        widest_ = paintedWidest;
        QMetaObject::invokeMethod(
            this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
    }
}

// ---- selection and keys --------------------------------------------------------------------

namespace {

// Shift+F10, the keyboard's other way to the pop-up menu. Some window systems also offer a
// shifted function key to the shortcuts without its Shift, where F10 would open the menu bar.
bool isPopupKey(const QKeyEvent* e) {
    return (e->key() == Qt::Key_F10 &&
            (e->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) ||
           e->key() == Qt::Key_Menu;
}

}  // namespace

bool OutlineView::event(QEvent* e) {
    // The pop-up keys belong to the outline while it has the focus, before any shortcut.
    if (e->type() == QEvent::ShortcutOverride && isPopupKey(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    return QAbstractScrollArea::event(e);
}

void OutlineView::keyPressEvent(QKeyEvent* e) {
    runGuarded([&] {
        int key = e->key();
        if (drag_->dragging() && key == Qt::Key_Escape) {
            cancelDrag();
            return;
        }
        // Shift+F10 and the Menu key open the pop-up menu. Where the window system turns an
        // unused Menu key into a context menu event instead, contextMenuEvent opens it.
        if (isPopupKey(e)) {
            popupFromKeyboard();
            return;
        }
        if (keyFilter_) keyFilter_(key, e->modifiers());
        // A filter that changed the key code decides the key; the typed text then no
        // longer applies.
        handleKey(key, e->modifiers(), key == e->key() ? e->text() : QString());
    });
}

void OutlineView::handleKey(int key, Qt::KeyboardModifiers mods, const QString& text) {
    if (key == 0 || outline().itemCount() == 0) return;
    const std::int32_t sel = outline().selectedItem();
    const bool ctrl = mods & Qt::ControlModifier;
    // Ctrl+Shift with the arrows and Ctrl+Return are the restructuring and add-after
    // commands' keys (menu shortcuts), never read here as their plain forms.
    const bool plainArrow = !(mods & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier));
    if ((ctrl && (mods & Qt::ShiftModifier) &&
         (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left ||
          key == Qt::Key_Right)) ||
        (ctrl && (key == Qt::Key_Return || key == Qt::Key_Enter)))
        return;
    switch (key) {
        case Qt::Key_Escape:
            if (focus_.active() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) focusOn(0);
            return;
        case Qt::Key_Up:
            if (ctrl) {
                const std::int32_t prev = outline().prevSibling(sel);
                if (prev == 0) beep();
                selectItem(prev);
            } else {
                moveCurrent(outline().prevVisibleItem(sel), mods);
            }
            return;
        case Qt::Key_Down:
            if (ctrl) {
                const std::int32_t next = outline().nextSibling(sel);
                if (next == 0) beep();
                selectItem(next);
            } else {
                moveCurrent(outline().nextVisibleItem(sel), mods);
            }
            return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            const std::int32_t row =
                shownRowOf(sel) + (key == Qt::Key_PageUp ? -pageRows() : pageRows());
            moveCurrent(itemAtShownRow(std::clamp<std::int32_t>(row, 0, shownRowCount() - 1)),
                        mods);
            return;
        }
        case Qt::Key_Home:
            moveCurrent(itemAtShownRow(0), mods);
            return;
        case Qt::Key_End:
            moveCurrent(itemAtShownRow(shownRowCount() - 1), mods);
            return;
        case Qt::Key_Left: {
            // Alt+Left and Alt+Right are also the focus commands' menu keys; the view takes
            // them itself where the menu's shortcuts do not reach it.
            if (mods == Qt::AltModifier) {
                focusUp();
                return;
            }
            // Shift+Left collapses the selected item with its whole subtree.
            if ((mods & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
                outline().node(sel).collapse();
                return;
            }
            if (!plainArrow) return;
            // An expanded item collapses; a collapsed one or a leaf goes to its parent.
            if (outline().hasChildren(sel) && outline().expandedOf(sel)) {
                outline().node(sel).collapse();
                return;
            }
            const std::int32_t parent = outline().parentOf(sel);
            if (parent == 0) beep();
            selectItem(parent);
            return;
        }
        case Qt::Key_Right:
            if (mods == Qt::AltModifier) {
                focusOn(sel);
                return;
            }
            // Shift+Right expands the selected item with its whole subtree.
            if ((mods & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
                if (outline().hasChildren(sel))
                    outline().node(sel).fullExpand();
                else
                    beep();
                return;
            }
            if (!plainArrow) return;
            // A collapsed item expands; an expanded one goes to its first child.
            if (!outline().hasChildren(sel))
                beep();
            else if (outline().expandedOf(sel))
                selectItem(sel + 1);
            else
                outline().node(sel).expand();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            toggleSelected();
            return;
        default:
            break;
    }
    // Keypad "*" with Ctrl expands everything; the typed characters act on the selected item.
    if (key == Qt::Key_Asterisk && ctrl) {
        if (mods & Qt::KeypadModifier) outline().fullExpand();
        return;
    }
    const QChar typed = text.size() == 1 ? text.at(0) : QChar(key < 0x80 ? key : 0);
    if (typed == QLatin1Char('+'))
        outline().node(sel).expand();
    else if (typed == QLatin1Char('-'))
        outline().node(sel).collapse();
    else if (typed == QLatin1Char('*'))
        outline().node(sel).fullExpand();
}

void OutlineView::contextMenuEvent(QContextMenuEvent* e) {
    // A right click opens the menu on its press; only the keyboard's request is taken here.
    if (e->reason() != QContextMenuEvent::Keyboard) {
        e->ignore();
        return;
    }
    e->accept();
    runGuarded([this] { popupFromKeyboard(); });
}

void OutlineView::popupFromKeyboard() {
    if (!popupAllowed()) {
        beep();
        return;
    }
    scrollToSelection();
    QRect row = itemTextRect(outline().selectedItem());
    if (row.isEmpty()) row = QRect(viewport()->rect().topLeft(), QSize(1, 1));
    popupMenu_->popup(viewport()->mapToGlobal(row.bottomLeft()));
}

// ---- drag --------------------------------------------------------------------------------

void OutlineView::beginDrag(bool immediate) {
    if (drag_->dragging()) return;
    clearMarksOnRelease_ = false;
    if (leftDown_) finishClick(Qt::LeftButton, lastMods_, lastPos_);
    drag_->begin(immediate);
}

bool OutlineView::onPicture(std::int32_t n, const QPoint& pt) const {
    const int stepX = -horizontalScrollBar()->value() + (shownLevel(n) - 1) * itemHeight_;
    const int picX = stepX + (itemHeight_ - kPictureWidth) / 2;
    return pt.x() >= picX && pt.x() < picX + kPictureWidth;
}

QRect OutlineView::itemTextRect(std::int32_t n) const {
    const std::int32_t row = shownRowOf(n);
    if (row < 0 || row < topRow() || row > topRow() + pageRows()) return {};
    const int x = -horizontalScrollBar()->value() + shownLevel(n) * itemHeight_;
    // At least 60 pixels wide, so a row scrolled far right still gives a place to point at.
    return {x, (row - topRow()) * rowHeight_, std::max(viewport()->width() - x, 60), rowHeight_};
}
