// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The branch a view is focused on: one item whose subtree alone shows, the item as the top
// row. It is view state: it follows its item through the outline's content changes and
// lets go of it when the item goes away or the whole outline is replaced.
#include <cstdint>
#include <vector>

#include "core/outline/Outline.h"

class BranchFocus {
public:
    std::int32_t item() const { return item_; }
    bool active() const { return item_ > 0; }
    void set(std::int32_t n) { item_ = n > 0 ? n : 0; }
    void clear() { item_ = 0; }

    // Keeps the focus on its item as the items around it are added, removed or moved; a
    // removed item or a replaced outline ends it.
    void follow(const OutlineChange& change);

    // The shown part of the outline's rows: [firstRow, firstRow + rowCount). Without a focus
    // (or with its item hidden) every row.
    std::int32_t firstRow(const Outline& outline) const;
    std::int32_t rowCount(const Outline& outline) const;
    // The last item of the focused subtree (itemCount without a focus).
    std::int32_t lastItem(const Outline& outline) const;
    // Item n lies in the focused subtree (every item without a focus).
    bool contains(const Outline& outline, std::int32_t n) const;
    // Levels above the focused item, which the view leaves out of the indentation.
    int levelBase(const Outline& outline) const;
    // The focused item and its ancestors, from the top level down.
    std::vector<std::int32_t> path(const Outline& outline) const;

private:
    std::int32_t item_ = 0;
};
