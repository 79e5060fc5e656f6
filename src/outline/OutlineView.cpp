/*
 * Draws the outline as one row per visible item in a scroll area whose vertical scroll bar counts
 * rows, not pixels. The callbacks set on doc_ in the constructor repaint, refit the scroll bars or
 * scroll the selection into view whenever the document changes. Keys and mouse presses become
 * selection changes and expand or collapse on doc_, each run inside RunGuarded and passed on to
 * the optional OnKeyDown, OnMouse and OnClick hooks. Items are numbered from 1; the code treats 0
 * and negative numbers as no item.
 */
#include "outline/OutlineView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "app/MessageDlg.h"

std::function<void()> TOutlineView::BeepHook;

// When BeepHook is set it is called instead of the system beep.
void TOutlineView::Beep() {
    if (BeepHook)
        BeepHook();
    else
        QApplication::beep();
}

TOutlineView::TOutlineView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::Box);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    doc_.OnChange = [this] {
        UpdateScrollBars();
        viewport()->update();
    };
    doc_.OnItemChange = [this](std::int32_t) { viewport()->update(); };
    doc_.OnSelect = [this] { ScrollToSelection(); };
    // OnClick is looked up at call time, so it may be set after construction.
    doc_.OnClick = [this] {
        if (OnClick) OnClick();
    };
}

void TOutlineView::SetItemHeight(int h) {
    // The height is kept at least 1 because GetItem, UpdateScrollBars and ScrollToSelection divide
    // by it.
    itemHeight_ = h > 0 ? h : 1;
    UpdateScrollBars();
    viewport()->update();
}

// The row is the scroll value plus y divided by the row height: scroll 10, height 16, y 40 gives
// row 12. Returns -1 for an empty document, and 0 for a point above the viewport or below the last
// row.
std::int32_t TOutlineView::GetItem(int /*x*/, int y) const {
    if (doc_.ItemCount() == 0) return -1;
    if (y < 0) return 0;
    const std::int32_t row = verticalScrollBar()->value() + y / itemHeight_;
    return row < doc_.RowCount() ? doc_.ItemAtRow(row) : 0;
}

void TOutlineView::SetFocus() { setFocus(Qt::OtherFocusReason); }

void TOutlineView::UpdateScrollBars() {
    const int page = std::max(1, viewport()->height() / itemHeight_);
    verticalScrollBar()->setPageStep(page);
    // The range ends at RowCount minus a page so the last row can sit at the bottom: 30 rows with
    // a page of 10 give 0 to 20.
    verticalScrollBar()->setRange(0, std::max(0, doc_.RowCount() - page));
}

void TOutlineView::ScrollToSelection() {
    // With no selection, row 0 is scrolled into view.
    const std::int32_t row = doc_.SelectedItem() > 0 ? doc_.RowOf(doc_.SelectedItem()) : 0;
    const int page = std::max(1, viewport()->height() / itemHeight_);
    QScrollBar* sb = verticalScrollBar();
    if (row < sb->value()) sb->setValue(row);
    // Scrolls only as far as needed: page 10, value 5 and row 17 give value 8, making row 17 the
    // last one shown.
    if (row >= sb->value() + page) sb->setValue(row - page + 1);
    viewport()->update();
}

void TOutlineView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
}

void TOutlineView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const int first = verticalScrollBar()->value();
    const int dx = -horizontalScrollBar()->value();
    std::int32_t n = doc_.ItemAtRow(first);
    // Walks from the first shown row through NextVisibleItem until there is no item or the
    // viewport is filled.
    for (int y = 0; n > 0 && y < viewport()->height(); y += itemHeight_) {
        // Each level indents by one row height, shifted left by the horizontal scroll.
        const int x = dx + doc_.LevelOf(n) * itemHeight_;
        const QString text = ToDisplay(std::string(doc_.TextOf(n)));
        // The highlight is the text width plus 4, as the text is drawn 2 pixels in.
        const QRect r(x, y, fontMetrics().horizontalAdvance(text) + 4, itemHeight_);
        if (n == doc_.SelectedItem()) {
            p.fillRect(r, palette().highlight());
            p.setPen(palette().highlightedText().color());
        } else {
            p.setPen(palette().text().color());
        }
        p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        n = doc_.NextVisibleItem(n);
    }
}

void TOutlineView::SelectRow(std::int32_t row) {
    if (doc_.RowCount() == 0) return;
    // Clamping keeps Up on the first row and Down on the last row where they are.
    row = std::clamp<std::int32_t>(row, 0, doc_.RowCount() - 1);
    doc_.SetSelectedItem(doc_.ItemAtRow(row));
}

void TOutlineView::ToggleSelected() {
    const std::int32_t n = doc_.SelectedItem();
    if (n <= 0) return;
    TOutlineNode node = doc_.Items(n);
    if (node.Expanded())
        node.Collapse();
    else
        node.Expand();
}

void TOutlineView::keyPressEvent(QKeyEvent* e) {
    RunGuarded([&] {
        int key = e->key();
        // key is passed by reference before the switch, so OnKeyDown can change it to another key
        // or to one the switch ignores.
        if (OnKeyDown) OnKeyDown(key, e->modifiers());
        if (doc_.ItemCount() == 0) return;
        const std::int32_t row = doc_.RowOf(doc_.SelectedItem());
        switch (key) {
            case Qt::Key_Up: SelectRow(row - 1); break;
            case Qt::Key_Down: SelectRow(row + 1); break;
            case Qt::Key_Home: SelectRow(0); break;
            case Qt::Key_End: SelectRow(doc_.RowCount() - 1); break;
            case Qt::Key_Return:
            case Qt::Key_Enter: ToggleSelected(); break;
            default: break;
        }
    });
}

void TOutlineView::mousePressEvent(QMouseEvent* e) {
    RunGuarded([&] {
        const QPoint pt = e->position().toPoint();
        SetFocus();
        if (e->button() == Qt::LeftButton) {
            const std::int32_t n = GetItem(pt.x(), pt.y());
            if (n > 0) {
                doc_.SetSelectedItem(n);
                // Only a press on an item arms OnClick for the release, so a click below the last
                // row gives none.
                clickPending_ = true;
            }
        }
        if (OnMouseDown) OnMouseDown(e->button(), e->modifiers(), pt.x(), pt.y());
        // The popup menu opens after OnMouseDown, and only when both PopupMenu and AutoPopup are
        // set.
        if (e->button() == Qt::RightButton && PopupMenu && AutoPopup)
            PopupMenu->popup(e->globalPosition().toPoint());
    });
}

void TOutlineView::mouseMoveEvent(QMouseEvent* e) {
    RunGuarded([&] {
        const QPoint pt = e->position().toPoint();
        if (OnMouseMove) OnMouseMove(e->buttons(), e->modifiers(), pt.x(), pt.y());
    });
}

void TOutlineView::mouseReleaseEvent(QMouseEvent* e) {
    RunGuarded([&] {
        const QPoint pt = e->position().toPoint();
        if (e->button() == Qt::LeftButton && clickPending_) {
            clickPending_ = false;
            if (OnClick) OnClick();
        }
        if (OnMouseUp) OnMouseUp(e->button(), e->modifiers(), pt.x(), pt.y());
    });
}

void TOutlineView::mouseDoubleClickEvent(QMouseEvent* e) {
    RunGuarded([&] {
        // The press before a double-click has already selected the item under the pointer, so the
        // toggle applies to it.
        if (e->button() == Qt::LeftButton) ToggleSelected();
    });
}
