// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/outline/OutlineAccessible.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "gui/common/MessageBox.h"
#include "gui/outline/OutlineView.h"

namespace {

// One visible row. It knows its row number only; the item is looked up when asked, and the
// view forgets every row whenever the rows change.
class OutlineRowAccessible : public QAccessibleInterface,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface {
public:
    // view_ is a QPointer, so the row reads as invalid once the view is destroyed.
    OutlineRowAccessible(OutlineView* view, int row) : view_(view), row_(row) {}

    OutlineView* view() const { return view_; }

    // A row past the current row count, left over after rows were removed, is invalid.
    bool isValid() const override { return view_ && row_ < view_->shownRowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    // A row is a leaf: it has no children to report.
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::TreeItem; }

    // Only the table-cell and action interfaces are offered. Any other kind gives nullptr.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const Outline& doc = view_->outline();
        const std::int32_t n = item();
        switch (t) {
            case QAccessible::Name: {
                // Line breaks and tabs inside a text are read as blanks, as the row shows them.
                QString s = toDisplay(std::string(doc.textOf(n)));
                // Control characters below 0x20 become blanks: "a\tb" is read as "a b".
                for (QChar& c : s)
                    if (c.unicode() < 0x20) c = QLatin1Char(' ');
                return s;
            }
            case QAccessible::Description:
                // The level as the view indents it: inside a focus the focused item is 1.
                return QCoreApplication::translate("OutlineAccessible", "Level %1")
                    .arg(view_->shownLevel(n));
            default:
                return {};
        }
    }

    QRect rect() const override {
        if (!isValid()) return {};
        const QWidget* vp = view_->viewport();
        // The row's position relative to the top row, scaled by the row height: row 12 with top
        // row 10 and height 20 is at y 40 in the viewport, then mapped to screen coordinates. Rows
        // out of sight get a position outside the viewport.
        const QRect r(0, (row_ - view_->topRow()) * view_->rowHeight(), vp->width(),
                      view_->rowHeight());
        return QRect(vp->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const Outline& doc = view_->outline();
        const std::int32_t n = item();
        s.selectable = true;
        s.focusable = true;
        s.selected = view_->document()->selection().isSelected(n);
        // Focused only when this is the current item and the view itself has the keyboard focus.
        s.focused = n == doc.selectedItem() && view_->hasFocus();
        // Only an item with children has an expanded or collapsed state.
        if (doc.hasChildren(n)) {
            s.expandable = true;
            s.expanded = doc.expandedOf(n);
            s.collapsed = !s.expanded;
        }
        const int y = (row_ - view_->topRow()) * view_->rowHeight();
        // Off screen when the row ends at or above the top, or starts at or below the bottom. With
        // height 20, y -20 is off screen, while y -19 is still partly shown.
        s.offscreen = y + view_->rowHeight() <= 0 || y >= view_->viewport()->height();
        s.invisible = !view_->isVisible();
        return s;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override {
        return isValid() && view_->document()->selection().isSelected(item());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // QAccessibleActionInterface: select the row; expand or collapse an item with children.
    QStringList actionNames() const override {
        if (!isValid()) return {};
        // Selecting is always offered. Toggling is offered only for an item with children.
        QStringList names{setFocusAction()};
        if (view_->outline().hasChildren(item())) names << toggleAction();
        return names;
    }
    void doAction(const QString& name) override {
        if (!isValid()) return;
        Outline& doc = view_->outline();
        const std::int32_t n = item();
        // The view takes the focus before the item is selected, so the selection is shown as
        // focused.
        if (name == setFocusAction()) {
            view_->setFocus();
            doc.setSelectedItem(n);
        } else if (name == toggleAction() && doc.hasChildren(n)) {
            OutlineNode node = doc.node(n);
            if (node.expanded())
                node.collapse();
            else
                node.expand();  // the row is visible, so every ancestor is expanded
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Looked up from the row number on every call, so the item is whatever is shown at this row
    // now.
    std::int32_t item() const { return view_->itemAtShownRow(row_); }

    QPointer<OutlineView> view_;
    int row_;
};

// Answers only for the OutlineView class, and only for widgets. Every other object gets nullptr,
// so other factories can answer for it.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("OutlineView") && object && object->isWidgetType())
        return new OutlineAccessible(static_cast<OutlineView*>(object));
    return nullptr;
}

// The views someone has asked about. A view without an interface has no listener: nothing
// was ever told about its rows, so its changes need not be told either.
QHash<const OutlineView*, OutlineAccessible*>& interfaces() {
    static QHash<const OutlineView*, OutlineAccessible*> map;
    return map;
}

// Gives nullptr for a view no one has asked about.
OutlineAccessible* listening(OutlineView* view) {
    return interfaces().value(view);
}

// When set, this sees every event before it is handed to Qt.
void (*g_eventObserver)(QAccessibleEvent*) = nullptr;

// Up to this many rows joining or leaving the selection at once are told one by one.
constexpr std::size_t kSelectionChangesTold = 100;

// The observer runs before Qt gets the event, so a test sees each event even without an assistive
// reader.
void send(QAccessibleEvent& event) {
    if (g_eventObserver) g_eventObserver(&event);
    QAccessible::updateAccessibility(&event);
}

// A negative row means the item is not shown, and nothing is sent for it.
void sendToRow(OutlineView* view, QAccessible::Event type, int row) {
    if (row < 0) return;
    QAccessibleEvent event(view, type);
    event.setChild(row);
    send(event);
}

}  // namespace

// The static local is initialised only once, so the factory is installed once however often this
// is called.
void installOutlineAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

// Records the current item, its expansion, the row count and the selection, so later notifications
// report only what changed since then. The view is entered in the map so notifications can find
// this interface.
OutlineAccessible::OutlineAccessible(OutlineView* view)
    : QAccessibleWidget(view, QAccessible::Tree) {
    lastItem_ = view->outline().selectedItem();
    lastExpanded_ = lastItem_ > 0 && view->outline().expandedOf(lastItem_);
    rowCount_ = view->shownRowCount();
    lastSelected_ = view->document()->selection().items();
    interfaces().insert(view, this);
    // Qt makes a new interface only after the old one's widget is gone, but connect once per
    // view all the same; each notification finds the view's current interface itself.
    static const char* const kConnected = "parvelinAccessibilityConnected";
    // A property on the view marks it as connected, so a later interface for the same view does
    // not connect the handlers again.
    if (!view->property(kConnected).toBool()) {
        view->setProperty(kConnected, true);
        QObject::connect(view, &OutlineView::rowsRedrawn, view,
                         [view] { outline_accessibility::notifyRowsChanged(view); });
        QObject::connect(view, &OutlineView::itemTextChanged, view, [view](std::int32_t n) {
            outline_accessibility::notifyTextChanged(view, n);
        });
        QObject::connect(view, &OutlineView::selectionShown, view,
                         [view] { outline_accessibility::notifySelectionSet(view); });
        QObject::connect(view, &OutlineView::focusTaken, view,
                         [view] { outline_accessibility::notifyFocusIn(view); });
    }
}

OutlineAccessible::~OutlineAccessible() {
    // The view may be gone already; the map is keyed by the pointer it had.
    for (auto it = interfaces().begin(); it != interfaces().end();) {
        if (it.value() == this)
            it = interfaces().erase(it);
        else
            ++it;
    }
    // Every row interface this one registered is unregistered with it.
    for (const Shown& r : std::as_const(rows_)) QAccessible::deleteAccessibleInterface(r.id);
}

OutlineView* OutlineAccessible::view() const {
    return static_cast<OutlineView*>(widget());
}

// Adds the table interface on top of what QAccessibleWidget provides.
void* OutlineAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

// The name falls back to "Outline" when the widget has no accessible name of its own.
QString OutlineAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name:
            return widget()->accessibleName().isEmpty()
                       ? QCoreApplication::translate("OutlineAccessible", "Outline")
                       : widget()->accessibleName();
        case QAccessible::Description:
            // The hint otherwise, without the blanks that pad it on screen.
            return widget()->accessibleDescription().isEmpty() ? widget()->toolTip().trimmed()
                                                               : widget()->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
    }
}

int OutlineAccessible::rowCount() const {
    return view()->shownRowCount();
}

int OutlineAccessible::childCount() const {
    return rowCount();
}

// A row index asked again gets the same registered interface until resetRows. The item, level and
// text are recorded when the row is first handed out, so rowsDiffer can later tell whether that
// row still shows the same thing.
QAccessibleInterface* OutlineAccessible::child(int index) const {
    if (index < 0 || index >= rowCount()) return nullptr;
    if (const auto it = rows_.constFind(index); it != rows_.constEnd())
        return QAccessible::accessibleInterface(it->id);
    auto* row = new OutlineRowAccessible(view(), index);
    const Outline& doc = view()->outline();
    const std::int32_t n = view()->itemAtShownRow(index);
    rows_.insert(index, Shown{QAccessible::registerAccessibleInterface(row), n,
                              view()->shownLevel(n), std::string(doc.textOf(n))});
    return row;
}

// Interfaces of another kind or another view, and rows that are no longer valid, give -1.
int OutlineAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* row = dynamic_cast<const OutlineRowAccessible*>(child);
    if (!row || row->view() != view() || !row->isValid()) return -1;
    return row->rowIndex();
}

// Screen coordinates become a row: with top row 10 and height 20, a point 45 pixels into the
// viewport is row 12. A row past the end gives nullptr through child().
QAccessibleInterface* OutlineAccessible::childAt(int x, int y) const {
    const QWidget* vp = view()->viewport();
    const QPoint p = vp->mapFromGlobal(QPoint(x, y));
    if (!vp->rect().contains(p)) return nullptr;
    return child(view()->topRow() + p.y() / view()->rowHeight());
}

// selectedRow() gives -1 when no item is shown as current, and child() then gives nullptr.
QAccessibleInterface* OutlineAccessible::focusChild() const {
    return view()->hasFocus() ? child(selectedRow()) : nullptr;
}

QAccessibleInterface* OutlineAccessible::cellAt(int row, int column) const {
    return column == 0 ? child(row) : nullptr;
}

// -1 when no item is current, or when the current item is inside a collapsed part and has no row.
int OutlineAccessible::selectedRow() const {
    const Outline& doc = view()->outline();
    return doc.selectedItem() > 0 ? view()->shownRowOf(doc.selectedItem()) : -1;
}

int OutlineAccessible::selectedCellCount() const {
    return int(selectedRows().size());
}

QList<QAccessibleInterface*> OutlineAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (const int row : selectedRows())
        if (QAccessibleInterface* cell = child(row)) cells << cell;
    return cells;
}

int OutlineAccessible::selectedRowCount() const {
    return selectedCellCount();
}

// Selected items without a shown row, inside collapsed branches, are left out.
QList<int> OutlineAccessible::selectedRows() const {
    QList<int> rows;
    for (const std::int32_t n : view()->document()->selection().items())
        if (const int row = view()->shownRowOf(n); row >= 0) rows << row;
    return rows;
}

bool OutlineAccessible::isRowSelected(int row) const {
    const std::int32_t n = view()->itemAtShownRow(row);
    return n > 0 && view()->document()->selection().isSelected(n);
}

// Only makes the row's item the current one. A row out of range changes nothing and gives false.
bool OutlineAccessible::selectRow(int row) {
    if (row < 0 || row >= rowCount()) return false;
    view()->outline().setSelectedItem(view()->itemAtShownRow(row));
    return true;
}

// Every row interface handed out so far is unregistered, so readers must ask for the rows again.
void OutlineAccessible::resetRows() {
    for (const Shown& r : std::as_const(rows_)) QAccessible::deleteAccessibleInterface(r.id);
    rows_.clear();
    rowCount_ = rowCount();
}

// Only rows already handed out are compared. A row no reader holds cannot be out of date, though a
// change in the row count always counts as a difference.
bool OutlineAccessible::rowsDiffer() const {
    const Outline& doc = view()->outline();
    if (view()->shownRowCount() != rowCount_) return true;
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
        const std::int32_t n = view()->itemAtShownRow(it.key());
        if (n != it->item || view()->shownLevel(n) != it->level || doc.textOf(n) != it->text)
            return true;
    }
    return false;
}

namespace outline_accessibility {

void setEventObserverForTests(void (*observer)(QAccessibleEvent*)) {
    g_eventObserver = observer;
}

void notifyRowsChanged(OutlineView* view) {
    OutlineAccessible* a = listening(view);
    if (!a) return;
    // A redraw without a change (the selection moved) keeps the rows handed out.
    if (a->rowsDiffer()) {
        a->resetRows();
        // Readers read the rows again after a reset, with the selection as it is now.
        a->lastSelected_ = view->document()->selection().items();
        QAccessibleTableModelChangeEvent reset(view, QAccessibleTableModelChangeEvent::ModelReset);
        send(reset);
    }

    // The expansion is reported only when the same item is still current. When the selection
    // moved, the change is the move, not the expansion.
    const Outline& doc = view->outline();
    const std::int32_t n = doc.selectedItem();
    const bool expanded = n > 0 && doc.expandedOf(n);
    if (n > 0 && n == a->lastItem_ && expanded != a->lastExpanded_ && doc.hasChildren(n)) {
        // Both flags are set to say which parts of the state changed: for example, item 7 was
        // current and collapsed, and is now expanded.
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(view, changed);
        event.setChild(a->selectedRow());
        send(event);
    }
    // Recorded for comparison at the next redraw.
    a->lastItem_ = n;
    a->lastExpanded_ = expanded;
}

void notifyTextChanged(OutlineView* view, std::int32_t item) {
    OutlineAccessible* a = listening(view);
    if (!a) return;
    // An item with no row gives -1, and sendToRow then sends nothing.
    const int row = view->shownRowOf(item);
    // The row stays the same row, with a new name.
    if (auto it = a->rows_.find(row); it != a->rows_.end() && it->item == item)
        it->text = std::string(view->outline().textOf(item));
    sendToRow(view, QAccessible::NameChanged, row);
}

void notifySelectionSet(OutlineView* view) {
    OutlineAccessible* a = listening(view);
    if (!a) return;
    const int row = a->selectedRow();
    std::vector<std::int32_t> now = view->document()->selection().items();
    std::vector<std::int32_t>& before = a->lastSelected_;
    // For example, going from {4} to {6} sends one Selection event for the row of item 6.
    if (now.size() <= 1 && before.size() <= 1) {
        // One selected row for another: the selection moved.
        sendToRow(view, QAccessible::Selection, row);
    } else {
        // Rows joined or left a selection of several: each is told, as item views do; past
        // a limit one event says that the selection changed in many places.
        std::vector<std::int32_t> added, removed;
        // std::set_difference needs both lists in ascending order. For example, before {2, 5, 8}
        // and now {5, 9} give added {9} and removed {2, 8}: three events.
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                            std::back_inserter(added));
        std::set_difference(before.begin(), before.end(), now.begin(), now.end(),
                            std::back_inserter(removed));
        if (added.size() + removed.size() > kSelectionChangesTold) {
            QAccessibleEvent event(view, QAccessible::SelectionWithin);
            send(event);
        } else {
            // Removed items numbered past the outline's item count are skipped, so no row is
            // looked up for an item past the end.
            for (const std::int32_t n : removed)
                if (n <= view->outline().itemCount())
                    sendToRow(view, QAccessible::SelectionRemove, view->shownRowOf(n));
            for (const std::int32_t n : added)
                sendToRow(view, QAccessible::SelectionAdd, view->shownRowOf(n));
        }
    }
    // The stored copy becomes the base for the next difference.
    before = std::move(now);
    if (view->hasFocus()) sendToRow(view, QAccessible::Focus, row);
    // Recorded here too, so the next notifyRowsChanged does not report an expansion the current
    // item had when it was selected.
    a->lastItem_ = view->outline().selectedItem();
    a->lastExpanded_ = a->lastItem_ > 0 && view->outline().expandedOf(a->lastItem_);
}

// Nothing is sent for a view no one has asked about, or when the current item has no shown row.
void notifyFocusIn(OutlineView* view) {
    if (OutlineAccessible* a = listening(view))
        sendToRow(view, QAccessible::Focus, a->selectedRow());
}

}  // namespace outline_accessibility
