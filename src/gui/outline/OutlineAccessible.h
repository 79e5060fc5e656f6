// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What assistive technologies (screen readers) are told about the outline view: a tree whose
// children are the visible rows, one accessible item per row with the item's text, level and
// state, also offered as a one-column table. Rows are made only when asked for and kept until
// the rows change, so nothing here walks the whole outline.
//
// The interface listens to the view's change signals; the notification functions do nothing
// until something has asked for the view's accessible interface.
#include <QAccessibleWidget>
#include <QHash>
#include <cstdint>
#include <string>
#include <vector>

class OutlineView;

// Makes Qt build OutlineAccessible for every OutlineView; safe to call more than once.
void installOutlineAccessibility();

namespace outline_accessibility {
void notifyRowsChanged(OutlineView* view);                     // rows added, removed, expanded...
void notifyTextChanged(OutlineView* view, std::int32_t item);  // an item's text changed
void notifySelectionSet(OutlineView* view);                    // the selection was set
void notifyFocusIn(OutlineView* view);                         // the view took the keyboard focus
// Sees every event sent, also where Qt drops them because no assistive technology is
// running (the offscreen platform never has one).
void setEventObserverForTests(void (*observer)(QAccessibleEvent*));
}  // namespace outline_accessibility

class OutlineAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit OutlineAccessible(OutlineView* view);
    ~OutlineAccessible() override;

    OutlineView* view() const;

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // QAccessibleTableInterface: one column, a row per visible item.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return 1; }
    int rowCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // Forgets the rows handed out so far (their numbers now name other items).
    void resetRows();
    // Whether the rows differ from what was handed out: another row count, or a row handed out
    // that now shows another item, level or text.
    bool rowsDiffer() const;
    // The selected item's row, -1 when nothing is selected.
    int selectedRow() const;

private:
    struct Shown {
        QAccessible::Id id;
        std::int32_t item;
        int level;
        std::string text;
    };
    mutable QHash<int, Shown> rows_;
    std::int32_t rowCount_ = 0;  // at the last reset
    // The selected item and its expansion at the last notification, to report a change.
    std::int32_t lastItem_ = 0;
    bool lastExpanded_ = false;
    // The selected items as last told (document order), to tell which rows joined or left.
    std::vector<std::int32_t> lastSelected_;

    friend void outline_accessibility::notifyRowsChanged(OutlineView*);
    friend void outline_accessibility::notifySelectionSet(OutlineView*);
    friend void outline_accessibility::notifyTextChanged(OutlineView*, std::int32_t);
};
