#include "gui/outline/OutlineAccessible.h"

#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include "gui/common/MessageDlg.h"
#include "gui/outline/OutlineView.h"

namespace {

// One visible row. It knows its row number only; the item is looked up when asked, and the
// view forgets every row whenever the rows change.
class OutlineRowAccessible : public QAccessibleInterface,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface {
public:
    OutlineRowAccessible(OutlineView* view, int row) : view_(view), row_(row) {}

    OutlineView* View() const { return view_; }

    bool isValid() const override { return view_ && row_ < view_->Doc().RowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::TreeItem; }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const Outline& doc = view_->Doc();
        const std::int32_t n = Item();
        switch (t) {
            case QAccessible::Name: {
                // Line breaks and tabs inside a text are read as blanks, as the row shows them.
                QString s = ToDisplay(std::string(doc.TextOf(n)));
                for (QChar& c : s)
                    if (c.unicode() < 0x20) c = QLatin1Char(' ');
                return s;
            }
            case QAccessible::Description:
                return QStringLiteral("Level %1").arg(doc.LevelOf(n));
            default:
                return {};
        }
    }

    QRect rect() const override {
        if (!isValid()) return {};
        const QWidget* vp = view_->viewport();
        const QRect r(0, (row_ - view_->TopRow()) * view_->RowHeight(), vp->width(),
                      view_->RowHeight());
        return QRect(vp->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const Outline& doc = view_->Doc();
        const std::int32_t n = Item();
        s.selectable = true;
        s.focusable = true;
        s.selected = n == doc.SelectedItem();
        s.focused = s.selected && view_->hasFocus();
        if (doc.HasChildren(n)) {
            s.expandable = true;
            s.expanded = doc.ExpandedOf(n);
            s.collapsed = !s.expanded;
        }
        const int y = (row_ - view_->TopRow()) * view_->RowHeight();
        s.offscreen = y + view_->RowHeight() <= 0 || y >= view_->viewport()->height();
        s.invisible = !view_->isVisible();
        return s;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return isValid() && Item() == view_->Doc().SelectedItem(); }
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
        QStringList names{setFocusAction()};
        if (view_->Doc().HasChildren(Item())) names << toggleAction();
        return names;
    }
    void doAction(const QString& name) override {
        if (!isValid()) return;
        Outline& doc = view_->Doc();
        const std::int32_t n = Item();
        if (name == setFocusAction()) {
            view_->SetFocus();
            doc.SetSelectedItem(n);
        } else if (name == toggleAction() && doc.HasChildren(n)) {
            OutlineNode node = doc.Items(n);
            if (node.Expanded())
                node.Collapse();
            else
                node.Expand();  // the row is visible, so every ancestor is expanded
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    std::int32_t Item() const { return view_->Doc().ItemAtRow(row_); }

    QPointer<OutlineView> view_;
    int row_;
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("OutlineView") && object && object->isWidgetType())
        return new OutlineAccessible(static_cast<OutlineView*>(object));
    return nullptr;
}

// The views someone has asked about. A view without an interface has no listener: nothing
// was ever told about its rows, so its changes need not be told either.
QHash<const OutlineView*, OutlineAccessible*>& Interfaces() {
    static QHash<const OutlineView*, OutlineAccessible*> map;
    return map;
}

OutlineAccessible* Listening(OutlineView* view) {
    return Interfaces().value(view);
}

void (*g_eventObserver)(QAccessibleEvent*) = nullptr;

void Send(QAccessibleEvent& event) {
    if (g_eventObserver) g_eventObserver(&event);
    QAccessible::updateAccessibility(&event);
}

void SendToRow(OutlineView* view, QAccessible::Event type, int row) {
    if (row < 0) return;
    QAccessibleEvent event(view, type);
    event.setChild(row);
    Send(event);
}

}  // namespace

void InstallOutlineAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

OutlineAccessible::OutlineAccessible(OutlineView* view)
    : QAccessibleWidget(view, QAccessible::Tree) {
    lastItem_ = view->Doc().SelectedItem();
    lastExpanded_ = lastItem_ > 0 && view->Doc().ExpandedOf(lastItem_);
    rowCount_ = view->Doc().RowCount();
    Interfaces().insert(view, this);
    // Qt makes a new interface only after the old one's widget is gone, but connect once per
    // view all the same; each notification finds the view's current interface itself.
    static const char* const kConnected = "parvelinAccessibilityConnected";
    if (!view->property(kConnected).toBool()) {
        view->setProperty(kConnected, true);
        QObject::connect(view, &OutlineView::rowsRedrawn, view,
                         [view] { outline_accessibility::NotifyRowsChanged(view); });
        QObject::connect(view, &OutlineView::itemTextChanged, view, [view](std::int32_t n) {
            outline_accessibility::NotifyTextChanged(view, n);
        });
        QObject::connect(view, &OutlineView::selectionShown, view,
                         [view] { outline_accessibility::NotifySelectionSet(view); });
        QObject::connect(view, &OutlineView::focusTaken, view,
                         [view] { outline_accessibility::NotifyFocusIn(view); });
    }
}

OutlineAccessible::~OutlineAccessible() {
    // The view may be gone already; the map is keyed by the pointer it had.
    for (auto it = Interfaces().begin(); it != Interfaces().end();) {
        if (it.value() == this)
            it = Interfaces().erase(it);
        else
            ++it;
    }
    for (const Shown& r : std::as_const(rows_)) QAccessible::deleteAccessibleInterface(r.id);
}

OutlineView* OutlineAccessible::View() const {
    return static_cast<OutlineView*>(widget());
}

void* OutlineAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString OutlineAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name:
            return widget()->accessibleName().isEmpty() ? QStringLiteral("Outline")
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
    return View()->Doc().RowCount();
}

int OutlineAccessible::childCount() const {
    return rowCount();
}

QAccessibleInterface* OutlineAccessible::child(int index) const {
    if (index < 0 || index >= rowCount()) return nullptr;
    if (const auto it = rows_.constFind(index); it != rows_.constEnd())
        return QAccessible::accessibleInterface(it->id);
    auto* row = new OutlineRowAccessible(View(), index);
    const Outline& doc = View()->Doc();
    const std::int32_t n = doc.ItemAtRow(index);
    rows_.insert(index, Shown{QAccessible::registerAccessibleInterface(row), n, doc.LevelOf(n),
                              std::string(doc.TextOf(n))});
    return row;
}

int OutlineAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* row = dynamic_cast<const OutlineRowAccessible*>(child);
    if (!row || row->View() != View() || !row->isValid()) return -1;
    return row->rowIndex();
}

QAccessibleInterface* OutlineAccessible::childAt(int x, int y) const {
    const QWidget* vp = View()->viewport();
    const QPoint p = vp->mapFromGlobal(QPoint(x, y));
    if (!vp->rect().contains(p)) return nullptr;
    return child(View()->TopRow() + p.y() / View()->RowHeight());
}

QAccessibleInterface* OutlineAccessible::focusChild() const {
    return View()->hasFocus() ? child(SelectedRow()) : nullptr;
}

QAccessibleInterface* OutlineAccessible::cellAt(int row, int column) const {
    return column == 0 ? child(row) : nullptr;
}

int OutlineAccessible::SelectedRow() const {
    const Outline& doc = View()->Doc();
    return doc.SelectedItem() > 0 ? doc.RowOf(doc.SelectedItem()) : -1;
}

int OutlineAccessible::selectedCellCount() const {
    return SelectedRow() >= 0 ? 1 : 0;
}

QList<QAccessibleInterface*> OutlineAccessible::selectedCells() const {
    QAccessibleInterface* cell = child(SelectedRow());
    return cell ? QList<QAccessibleInterface*>{cell} : QList<QAccessibleInterface*>{};
}

int OutlineAccessible::selectedRowCount() const {
    return selectedCellCount();
}

QList<int> OutlineAccessible::selectedRows() const {
    const int row = SelectedRow();
    return row >= 0 ? QList<int>{row} : QList<int>{};
}

bool OutlineAccessible::isRowSelected(int row) const {
    return row >= 0 && row == SelectedRow();
}

bool OutlineAccessible::selectRow(int row) {
    if (row < 0 || row >= rowCount()) return false;
    View()->Doc().SetSelectedItem(View()->Doc().ItemAtRow(row));
    return true;
}

void OutlineAccessible::ResetRows() {
    for (const Shown& r : std::as_const(rows_)) QAccessible::deleteAccessibleInterface(r.id);
    rows_.clear();
    rowCount_ = rowCount();
}

bool OutlineAccessible::RowsDiffer() const {
    const Outline& doc = View()->Doc();
    if (doc.RowCount() != rowCount_) return true;
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
        const std::int32_t n = doc.ItemAtRow(it.key());
        if (n != it->item || doc.LevelOf(n) != it->level || doc.TextOf(n) != it->text) return true;
    }
    return false;
}

namespace outline_accessibility {

void SetEventObserverForTests(void (*observer)(QAccessibleEvent*)) {
    g_eventObserver = observer;
}

void NotifyRowsChanged(OutlineView* view) {
    OutlineAccessible* a = Listening(view);
    if (!a) return;
    // A redraw without a change (the selection moved) keeps the rows handed out.
    if (a->RowsDiffer()) {
        a->ResetRows();
        QAccessibleTableModelChangeEvent reset(view, QAccessibleTableModelChangeEvent::ModelReset);
        Send(reset);
    }

    const Outline& doc = view->Doc();
    const std::int32_t n = doc.SelectedItem();
    const bool expanded = n > 0 && doc.ExpandedOf(n);
    if (n > 0 && n == a->lastItem_ && expanded != a->lastExpanded_ && doc.HasChildren(n)) {
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(view, changed);
        event.setChild(a->SelectedRow());
        Send(event);
    }
    a->lastItem_ = n;
    a->lastExpanded_ = expanded;
}

void NotifyTextChanged(OutlineView* view, std::int32_t item) {
    OutlineAccessible* a = Listening(view);
    if (!a) return;
    const int row = view->Doc().RowOf(item);
    // The row stays the same row, with a new name.
    if (auto it = a->rows_.find(row); it != a->rows_.end() && it->item == item)
        it->text = std::string(view->Doc().TextOf(item));
    SendToRow(view, QAccessible::NameChanged, row);
}

void NotifySelectionSet(OutlineView* view) {
    OutlineAccessible* a = Listening(view);
    if (!a) return;
    const int row = a->SelectedRow();
    SendToRow(view, QAccessible::Selection, row);
    if (view->hasFocus()) SendToRow(view, QAccessible::Focus, row);
    a->lastItem_ = view->Doc().SelectedItem();
    a->lastExpanded_ = a->lastItem_ > 0 && view->Doc().ExpandedOf(a->lastItem_);
}

void NotifyFocusIn(OutlineView* view) {
    if (OutlineAccessible* a = Listening(view))
        SendToRow(view, QAccessible::Focus, a->SelectedRow());
}

}  // namespace outline_accessibility
