// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/outline/OutlineView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "gui/common/MessageBox.h"

void OutlineView::beep() {
    if (beepHook)
        beepHook();
    else
        QApplication::beep();
}

namespace {

constexpr int kPictureWidth = 18;
constexpr int kPictureHeight = 13;
// Up to this many rows the horizontal extent is measured exactly after a change; above it
// the extent only grows, from the rows painted and the items whose text changed.
constexpr std::int32_t kExactMeasureRows = 2000;

enum Picture { kOpen, kClosed, kLeaf };

// Draws an item's picture with its top left at (x, y), in the view's own coordinates: drawn
// rather than copied from a bitmap, so it is as sharp as the screen at any scale factor.
// Outlines take the palette's text colour (readable on light and dark backgrounds) and stay
// one device pixel thin; the fills are light enough for either.
void drawPicture(QPainter& p, int x, int y, Picture kind, const QPalette& pal) {
    p.save();
    p.translate(x, y);
    QPen edge(pal.color(QPalette::Text), 0);  // cosmetic: one device pixel at any scale
    p.setPen(edge);
    if (kind == kLeaf) {
        // A page with a folded corner and three lines of writing.
        QPolygon page;
        page << QPoint(4, 0) << QPoint(11, 0) << QPoint(14, 3) << QPoint(14, 12) << QPoint(4, 12);
        p.setBrush(Qt::white);
        p.drawPolygon(page);
        p.drawLine(11, 0, 11, 3);
        p.drawLine(11, 3, 14, 3);
        p.setPen(QPen(QColor(0, 0, 160), 0));
        for (int ly : {5, 7, 9}) p.drawLine(6, ly, 12, ly);
        p.restore();
        return;
    }
    // A folder: tab and body; the open one shows its front flap tilted down.
    p.setBrush(QColor(240, 200, 80));
    QPolygon back;
    back << QPoint(1, 1) << QPoint(6, 1) << QPoint(8, 3) << QPoint(16, 3) << QPoint(16, 12)
         << QPoint(1, 12);
    p.drawPolygon(back);
    if (kind == kOpen) {
        QPolygon front;
        front << QPoint(4, 6) << QPoint(17, 6) << QPoint(14, 12) << QPoint(1, 12);
        p.setBrush(QColor(255, 236, 150));
        p.drawPolygon(front);
    } else {
        p.drawLine(2, 5, 15, 5);
    }
    p.restore();
}

// Item text as shown on one line: control characters (line breaks pasted into an item, tabs)
// show as blanks.
QString rowText(std::string_view bytes) {
    QString s = toDisplay(std::string(bytes));
    for (QChar& c : s)
        if (c.unicode() < 0x20) c = QLatin1Char(' ');
    return s;
}

}  // namespace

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
    dragScrollTimer_ = new QTimer(this);
    dragScrollTimer_->setInterval(50);
    connect(dragScrollTimer_, &QTimer::timeout, this,
            [this] { runGuarded([this] { dragScrollTick(); }); });
}

OutlineView::~OutlineView() {
    document_->outline().removeListener(this);
}

void OutlineView::setDocument(Document* document) {
    document_->outline().removeListener(this);
    document_ = document ? document : &empty_;
    document_->outline().addListener(this);
    measuredRows_ = -1;
    widest_ = 0;
    remeasureRows();
    viewport()->update();
}

void OutlineView::rowsChanged() {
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
}

void OutlineView::selectionSet() {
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
    autoPopup = doc().itemCount() > 1;
    emit commandDone();
}

void OutlineView::errorReported(const Message& message) {
    showErrorReport(message);
}

void OutlineView::selectionMoved() {
    scrollToSelection();
    // A left press raises the click when its button comes up.
    if (pressSelecting_) {
        clickPending_ = true;
        return;
    }
    if (onClick) onClick();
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
    // Room for a line of the font with the highlight box and the focus rectangle around it,
    // and never less than the item height or a picture with a margin.
    rowHeight_ =
        std::max({itemHeight_, QFontMetrics(font()).lineSpacing() + 4, kPictureHeight + 4});
}

int OutlineView::pageRows() const {
    return std::max(1, viewport()->height() / rowHeight_);
}

std::int32_t OutlineView::itemAt(int /*x*/, int y) const {
    if (doc().itemCount() == 0) return -1;
    if (y < 0) return 0;
    const std::int64_t row = std::int64_t{topRow()} + y / rowHeight_;
    return row < doc().rowCount() ? doc().itemAtRow(static_cast<std::int32_t>(row)) : 0;
}

// ---- geometry and scrolling ----------------------------------------------------------------

int OutlineView::rowWidth(std::int32_t n) const {
    // Indent, picture step, text and the highlight box's margin.
    return doc().levelOf(n) * itemHeight_ +
           fontMetrics().horizontalAdvance(rowText(doc().textOf(n))) + 6;
}

void OutlineView::noteRowWidth(int w) {
    if (w <= widest_) return;
    widest_ = w;
    updateScrollBars();
}

void OutlineView::remeasureRows() {
    const std::int32_t rows = doc().rowCount();
    if (rows <= kExactMeasureRows &&
        (rows != measuredRows_ || doc().itemCount() != measuredItems_)) {
        int w = 0;
        for (std::int32_t n = rows > 0 ? doc().itemAtRow(0) : 0; n > 0;
             n = doc().nextVisibleItem(n))
            w = std::max(w, rowWidth(n));
        widest_ = w;
        measuredRows_ = rows;
        measuredItems_ = doc().itemCount();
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
    v->setRange(0, std::max(0, std::max(doc().rowCount(), 1) - page));
    QScrollBar* h = horizontalScrollBar();
    h->setPageStep(std::max(1, viewport()->width()));
    h->setSingleStep(itemHeight_);
    h->setRange(0, std::max(0, widest_ - viewport()->width()));
}

void OutlineView::scrollToSelection() {
    // During a drag the rows stay put: the selection marks a target the pointer is over, and
    // scrolling would slide other rows under the pointer.
    if (drag_ == DragPhase::Active) {
        viewport()->update();
        return;
    }
    if (doc().updating() || doc().selectedItem() <= 0) return;
    const std::int32_t sel = doc().selectedItem();
    const std::int32_t row = doc().rowOf(sel);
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
    const int textLeft = doc().levelOf(sel) * itemHeight_;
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
    const QFontMetrics fm(font());
    const int h = rowHeight_;
    const int step = itemHeight_;  // indentation per level; a picture sits in each step
    const int dx = -horizontalScrollBar()->value();
    const int width = viewport()->width();
    const int rowsShown = viewport()->height() / h + 1;
    const QPen treePen(palette().color(QPalette::Text), 1);
    const bool focused = hasFocus();
    int paintedWidest = 0;

    const std::int32_t first = topRow();
    std::int32_t n = doc().itemAtRow(first);
    if (n <= 0) {
        // Empty document: its one empty row carries the focus rectangle.
        if (focused && doc().itemCount() == 0) {
            QPen dots(palette().text().color(), 1, Qt::DotLine);
            p.setPen(dots);
            p.drawRect(QRect(dx + step, 1, width - dx - step - 1, h - 3));
        }
        return;
    }

    // continues[k]: the ancestor (or item) at level k has a later sibling, so a tree line runs
    // down through this row in that level's column. Filled for the first row's ancestors once,
    // then carried along row by row.
    std::vector<char> continues(static_cast<std::size_t>(doc().levelOf(n)) + 2, 0);
    for (std::int32_t a = doc().parentOf(n); a > 0; a = doc().parentOf(a))
        continues[static_cast<std::size_t>(doc().levelOf(a))] = doc().nextSibling(a) != 0;

    for (int i = 0, y = 0; n > 0 && i < rowsShown; ++i, y += h) {
        const int level = doc().levelOf(n);
        if (continues.size() < static_cast<std::size_t>(level) + 2)
            continues.resize(static_cast<std::size_t>(level) + 2, 0);
        const bool hasLater = doc().nextSibling(n) != 0;
        continues[static_cast<std::size_t>(level)] = hasLater;
        const bool hasChildren = doc().hasChildren(n);
        const bool expanded = doc().expandedOf(n);
        const int stepX = dx + (level - 1) * step;  // this item's picture step
        const int mid = y + h / 2;

        // Tree lines. The root has no line, so top-level items have none to their parent.
        p.setPen(treePen);
        for (int k = 2; k < level; ++k)
            if (continues[static_cast<std::size_t>(k)]) {
                const int x = dx + (k - 2) * step + step / 2;
                p.drawLine(x, y, x, y + h - 1);
            }
        const int picX = stepX + (step - kPictureWidth) / 2;
        const int picY = y + (h - kPictureHeight) / 2;
        if (level > 1) {
            const int x = stepX - step + step / 2;
            p.drawLine(x, y, x, hasLater ? y + h - 1 : mid);
            p.drawLine(x, mid, picX - 1, mid);
        }
        if (hasChildren && expanded) {
            const int x = stepX + step / 2;
            p.drawLine(x, picY + kPictureHeight, x, y + h - 1);
        }
        drawPicture(p, picX, picY, !hasChildren ? kLeaf : expanded ? kOpen : kClosed, palette());

        // Text, with the selected one on a highlight box as wide as the text.
        const QString text = rowText(doc().textOf(n));
        const int textX = stepX + step;
        const int textW = fm.horizontalAdvance(text);
        const int boxH = std::min(h, fm.height() + 2);
        const QRect box(textX, y + (h - boxH) / 2, textW + 4, boxH);
        paintedWidest = std::max(paintedWidest, textX - dx + textW + 6);
        if (n == doc().selectedItem()) {
            p.fillRect(box, palette().highlight());
            p.setPen(palette().highlightedText().color());
            if (focused) {
                QPen dots(palette().text().color(), 1, Qt::DotLine);
                p.setPen(dots);
                p.drawRect(QRect(textX, y + 1, std::max(width - textX - 1, textW + 3), h - 3));
                p.setPen(palette().highlightedText().color());
            }
        } else {
            p.setPen(palette().text().color());
        }
        p.drawText(QPoint(textX + 2, y + (h - fm.height()) / 2 + fm.ascent()), text);

        n = doc().nextVisibleItem(n);
    }
    // Where a drop before or after the row under the pointer lands.
    if (drag_ == DragPhase::Active && dragAccepted_ && dropPlace_ != DropPlace::Onto &&
        doc().selectedItem() > 0) {
        const std::int32_t target = doc().selectedItem();
        const int y = dropLineY(target, dropPlace_);
        const int x = dx + doc().levelOf(target) * step;
        p.setPen(QPen(palette().color(QPalette::Text), 2));
        p.drawLine(x, y, width, y);
        p.drawLine(x, y - 3, x, y + 3);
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

void OutlineView::selectItem(std::int32_t n) {
    if (n > 0) doc().setSelectedItem(n);
}

void OutlineView::toggleSelected() {
    const std::int32_t n = doc().selectedItem();
    if (n <= 0) return;
    OutlineNode node = doc().items(n);
    if (node.expanded())
        node.collapse();
    else
        node.expand();
}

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
        if (drag_ != DragPhase::None && key == Qt::Key_Escape) {
            cancelDrag();
            return;
        }
        // Shift+F10 and the Menu key open the pop-up menu. Where the window system turns an
        // unused Menu key into a context menu event instead, contextMenuEvent opens it.
        if (isPopupKey(e)) {
            popupFromKeyboard();
            return;
        }
        if (onKeyDown) onKeyDown(key, e->modifiers());
        // A handler that changed the key code decides the key; the typed text then no
        // longer applies.
        handleKey(key, e->modifiers(), key == e->key() ? e->text() : QString());
    });
}

void OutlineView::handleKey(int key, Qt::KeyboardModifiers mods, const QString& text) {
    if (key == 0 || doc().itemCount() == 0) return;
    const std::int32_t sel = doc().selectedItem();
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
        case Qt::Key_Up:
            if (ctrl) {
                const std::int32_t prev = doc().prevSibling(sel);
                if (prev == 0) beep();
                selectItem(prev);
            } else {
                selectItem(doc().prevVisibleItem(sel));
            }
            return;
        case Qt::Key_Down:
            if (ctrl) {
                const std::int32_t next = doc().nextSibling(sel);
                if (next == 0) beep();
                selectItem(next);
            } else {
                selectItem(doc().nextVisibleItem(sel));
            }
            return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            const std::int32_t row =
                doc().rowOf(sel) + (key == Qt::Key_PageUp ? -pageRows() : pageRows());
            selectItem(doc().itemAtRow(std::clamp<std::int32_t>(row, 0, doc().rowCount() - 1)));
            return;
        }
        case Qt::Key_Home:
            selectItem(1);
            return;
        case Qt::Key_End:
            selectItem(doc().itemAtRow(doc().rowCount() - 1));
            return;
        case Qt::Key_Left: {
            if (!plainArrow) return;
            // An expanded item collapses; a collapsed one or a leaf goes to its parent.
            if (doc().hasChildren(sel) && doc().expandedOf(sel)) {
                doc().items(sel).collapse();
                return;
            }
            const std::int32_t parent = doc().parentOf(sel);
            if (parent == 0) beep();
            selectItem(parent);
            return;
        }
        case Qt::Key_Right:
            if (!plainArrow) return;
            // A collapsed item expands; an expanded one goes to its first child.
            if (!doc().hasChildren(sel))
                beep();
            else if (doc().expandedOf(sel))
                selectItem(sel + 1);
            else
                doc().items(sel).expand();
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
        if (mods & Qt::KeypadModifier) doc().fullExpand();
        return;
    }
    const QChar typed = text.size() == 1 ? text.at(0) : QChar(key < 0x80 ? key : 0);
    if (typed == QLatin1Char('+'))
        doc().items(sel).expand();
    else if (typed == QLatin1Char('-'))
        doc().items(sel).collapse();
    else if (typed == QLatin1Char('*'))
        doc().items(sel).fullExpand();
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
    if (!popupMenu || !autoPopup) {
        beep();
        return;
    }
    scrollToSelection();
    QRect row = itemTextRect(doc().selectedItem());
    if (row.isEmpty()) row = QRect(viewport()->rect().topLeft(), QSize(1, 1));
    popupMenu->popup(viewport()->mapToGlobal(row.bottomLeft()));
}

// ---- mouse ---------------------------------------------------------------------------------

void OutlineView::pressAt(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pt,
                          const QPoint& global) {
    setFocus();
    if (button == Qt::LeftButton) {
        leftDown_ = true;
        const std::int32_t n = itemAt(pt.x(), pt.y());
        if (n > 0) {
            clickPending_ = true;
            selectOnPress(n);
            // A click on the picture of an item with children expands or collapses it.
            if (onPicture(n, pt) && doc().hasChildren(n)) toggleSelected();
        }
    } else if (button == Qt::RightButton) {
        // The pop-up menu's commands act on the selected item, so a right press selects the
        // item under the pointer; its click comes at once, as the release goes to the menu.
        const std::int32_t n = itemAt(pt.x(), pt.y());
        if (n > 0) {
            const bool leftClickPending = clickPending_;
            selectOnPress(n);
            clickPending_ = leftClickPending;
            if (onClick) onClick();
        }
    }
    // The item a drag would move: the one under the pointer at the last press.
    dragSource_ = itemAt(pt.x(), pt.y());
    if (onMouseDown) onMouseDown(button, mods, pt.x(), pt.y());
    if (button == Qt::RightButton && popupMenu && autoPopup) popupMenu->popup(global);
}

void OutlineView::selectOnPress(std::int32_t n) {
    // The selection's own click event is held back: the press decides when it comes.
    pressSelecting_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{pressSelecting_};
    doc().setSelectedItem(n);
}

void OutlineView::finishClick(Qt::MouseButton button, Qt::KeyboardModifiers mods,
                              const QPoint& pt) {
    if (button == Qt::LeftButton) {
        leftDown_ = false;
        if (clickPending_) {
            clickPending_ = false;
            if (onClick) onClick();
        }
    }
    if (onMouseUp) onMouseUp(button, mods, pt.x(), pt.y());
}

void OutlineView::mousePressEvent(QMouseEvent* e) {
    runGuarded([&] {
        lastPos_ = e->position().toPoint();
        lastMods_ = e->modifiers();
        if (drag_ != DragPhase::None) {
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
        if (drag_ != DragPhase::None) return;
        // The second press of a double click is still a press.
        pressAt(e->button(), e->modifiers(), lastPos_, e->globalPosition().toPoint());
        // On a picture the press itself expanded or collapsed the item.
        const std::int32_t n = itemAt(lastPos_.x(), lastPos_.y());
        const bool picture = n > 0 && onPicture(n, lastPos_) && doc().hasChildren(n);
        if (e->button() == Qt::LeftButton && !picture) toggleSelected();
    });
}

void OutlineView::mouseMoveEvent(QMouseEvent* e) {
    runGuarded([&] {
        lastPos_ = e->position().toPoint();
        lastMods_ = e->modifiers();
        if (drag_ != DragPhase::None) {
            // The button came up where the view could not hear it (another window took the
            // pointer): the drag ends without a drop.
            if (!(e->buttons() & Qt::LeftButton)) {
                leftDown_ = false;
                cancelDrag();
            } else {
                dragMove(lastPos_);
            }
            return;
        }
        // After a drag ended by an error, the held button starts no new drag.
        if (dragFailed_ && (e->buttons() & Qt::LeftButton)) return;
        dragFailed_ = false;
        if ((e->buttons() & Qt::LeftButton) && !dragging()) beginDrag(false);
    });
}

void OutlineView::mouseReleaseEvent(QMouseEvent* e) {
    runGuarded([&] {
        lastPos_ = e->position().toPoint();
        lastMods_ = e->modifiers();
        if (e->button() == Qt::LeftButton) dragFailed_ = false;
        if (drag_ != DragPhase::None) {
            if (e->button() == Qt::LeftButton) {
                leftDown_ = false;
                dragRelease(lastPos_);
            }
            return;
        }
        finishClick(e->button(), e->modifiers(), lastPos_);
    });
}

// ---- drag machinery ------------------------------------------------------------------------

void OutlineView::beginDrag(bool immediate) {
    if (drag_ != DragPhase::None) return;
    if (leftDown_) finishClick(Qt::LeftButton, lastMods_, lastPos_);
    drag_ = DragPhase::Requested;
    dragChosen_ = doc().selectedItem();
    dragOrigin_ = lastPos_;
    dragInside_ = false;
    dragAccepted_ = false;
    if (immediate) dragMove(lastPos_);
}

void OutlineView::dragMove(const QPoint& pt) {
    if (drag_ == DragPhase::Requested) {
        const QPoint d = pt - dragOrigin_;
        if (std::abs(d.x()) < kDragThreshold && std::abs(d.y()) < kDragThreshold) return;
        drag_ = DragPhase::Active;
    }
    const bool inside = viewport()->rect().contains(pt);
    try {
        if (inside) {
            dragAccepted_ = dragOver(pt);
        } else if (dragInside_) {
            // Leaving changes nothing: the selection stays on the last item passed over.
            dragAccepted_ = false;
        }
    } catch (...) {
        cancelDrag();
        dragFailed_ = true;
        throw;
    }
    dragInside_ = inside;
    const bool nearEdge = pt.y() < rowHeight_ || pt.y() >= viewport()->height() - rowHeight_;
    if (nearEdge && !dragScrollTimer_->isActive())
        dragScrollTimer_->start();
    else if (!nearEdge)
        dragScrollTimer_->stop();
    viewport()->setCursor(inside && dragAccepted_ ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void OutlineView::dragRelease(const QPoint& pt) {
    if (drag_ != DragPhase::Active || !viewport()->rect().contains(pt)) {
        endDrag(nullptr, pt);
        return;
    }
    // The target hears of the drag at the release point, and takes the drop when it accepts.
    bool accept = false;
    try {
        accept = dragOver(pt);
        if (accept && onMoveRequested)
            onMoveRequested(dragSource_, doc().selectedItem(), dropPlace_);
    } catch (...) {
        // The drop was tried: the selection stays where its command left it.
        dragChosen_ = 0;
        endDrag(nullptr, pt);
        throw;
    }
    endDrag(accept ? this : nullptr, pt);
}

bool OutlineView::dragOver(const QPoint& pt) {
    // Only an item's row is a target; below the last row nothing is dropped. An empty
    // outline has no selection to move, which the outline reports.
    const std::int32_t target = itemAt(pt.x(), pt.y());
    if (target == 0) return false;
    // The selection follows the pointer and marks the drop target; the row's part under the
    // pointer says where the drop lands.
    const DropPlace place = placeAt(target, pt);
    if (place != dropPlace_) {
        dropPlace_ = place;
        viewport()->update();
    }
    doc().setSelectedItem(target);
    return true;
}

DropPlace OutlineView::placeAt(std::int32_t target, const QPoint& pt) const {
    const int y = pt.y() - (doc().rowOf(target) - topRow()) * rowHeight_;
    if (y < rowHeight_ / 4) return DropPlace::Before;
    if (y >= rowHeight_ - rowHeight_ / 4) return DropPlace::After;
    return DropPlace::Onto;
}

int OutlineView::dropLineY(std::int32_t target, DropPlace place) const {
    std::int32_t row = doc().rowOf(target);
    if (place == DropPlace::After) {
        // After the target's subtree: above the row of the item that follows it.
        const std::int32_t next = doc().lastInSubtree(target) + 1;
        row = next <= doc().itemCount() ? doc().rowOf(next) : doc().rowCount();
    }
    return std::max(1, (row - topRow()) * rowHeight_);
}

bool OutlineView::onPicture(std::int32_t n, const QPoint& pt) const {
    const int stepX = -horizontalScrollBar()->value() + (doc().levelOf(n) - 1) * itemHeight_;
    const int picX = stepX + (itemHeight_ - kPictureWidth) / 2;
    return pt.x() >= picX && pt.x() < picX + kPictureWidth;
}

QRect OutlineView::itemTextRect(std::int32_t n) const {
    const std::int32_t row = n > 0 && n <= doc().itemCount() ? doc().rowOf(n) : -1;
    if (row < topRow() || row > topRow() + pageRows()) return {};
    const int x = -horizontalScrollBar()->value() + doc().levelOf(n) * itemHeight_;
    return {x, (row - topRow()) * rowHeight_, std::max(viewport()->width() - x, 60), rowHeight_};
}

bool OutlineView::dragScrolling() const {
    return dragScrollTimer_->isActive();
}

bool OutlineView::dragScrollTick() {
    if (drag_ != DragPhase::Active) {
        dragScrollTimer_->stop();
        return false;
    }
    // Within a row's height of the top or bottom edge the rows scroll one at a time.
    const int edge = rowHeight_;
    QScrollBar* sb = verticalScrollBar();
    const int before = sb->value();
    if (lastPos_.y() < edge)
        sb->setValue(before - 1);
    else if (lastPos_.y() >= viewport()->height() - edge)
        sb->setValue(before + 1);
    if (sb->value() == before) return false;
    if (viewport()->rect().contains(lastPos_)) dragAccepted_ = dragOver(lastPos_);
    viewport()->update();
    return true;
}

void OutlineView::cancelDrag() {
    if (drag_ != DragPhase::None) endDrag(nullptr, lastPos_);
}

void OutlineView::endDrag(QObject* target, const QPoint& pt) {
    drag_ = DragPhase::None;
    dragInside_ = false;
    dragAccepted_ = false;
    dropPlace_ = DropPlace::Onto;
    dragScrollTimer_->stop();
    viewport()->unsetCursor();
    viewport()->update();
    // The selection followed the pointer over the rows as the drop target. A drag that
    // dropped nothing moved nothing, so the item chosen before it is selected again (and
    // brought back into sight): a command that follows acts on it, not on the last row the
    // pointer passed.
    const std::int32_t chosen = dragChosen_;
    dragChosen_ = 0;
    if (!target && chosen > 0 && chosen <= doc().itemCount() && chosen != doc().selectedItem())
        doc().setSelectedItem(chosen);
    if (onEndDrag) onEndDrag(target, pt.x(), pt.y());
}
