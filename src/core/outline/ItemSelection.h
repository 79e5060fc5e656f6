// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Several selected rows. The outline's selected item stays the current row, where
// single-item commands act; besides it the user may mark more rows (Shift extends over
// consecutive rows, Ctrl adds or removes one). Marks live only until the content changes or
// the current row leaves them; a row hidden by a collapse drops out.
#include <cstdint>
#include <vector>

#include "core/outline/Outline.h"

class ItemSelection : private OutlineListener {
public:
    explicit ItemSelection(Outline& outline);
    ~ItemSelection();
    ItemSelection(const ItemSelection&) = delete;
    ItemSelection& operator=(const ItemSelection&) = delete;

    // Whether more than the current row is selected.
    bool several() const { return !marked_.empty(); }
    bool isSelected(std::int32_t n) const;
    // The selected items in document order: the current one alone unless several are marked.
    std::vector<std::int32_t> items() const;
    // The selected items that have no selected ancestor, in document order: what a command
    // on several items acts on, each with its subtree.
    std::vector<std::int32_t> topmost() const;

    // Back to the current row alone.
    void clear();
    // Selects the rows from the anchor (the current row when nothing is marked) to n's and
    // makes n current.
    void extendTo(std::int32_t n);
    // Adds n to the selection (making it current) or takes it out.
    void toggle(std::int32_t n);
    // Selects items (document order, each visible) with current among them; after a command
    // that moved them.
    void select(std::vector<std::int32_t> items, std::int32_t current);

private:
    void contentChanged(const OutlineChange& change) override;
    void rowsChanged() override;
    void selectionMoved() override;
    void selectionSet() override;
    void currentMoved();

    Outline& outline_;
    std::vector<std::int32_t> marked_;  // sorted; empty: the current row alone
    std::int32_t anchor_ = 0;           // where a Shift range starts
};
