// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Restructuring and in-place editing: move the selected items with their subtrees up, down,
// in or out; drop dragged items before, onto or after another; edit an item's text over its
// row; add an item after the selected one and edit it there. Each change undoes as one step.
#include <QPointer>
#include <cstdint>
#include <optional>
#include <string>

#include "core/outline/SeveralItems.h"
#include "gui/outline/InPlaceEditor.h"
#include "gui/outline/OutlineView.h"

class Document;

class StructureCommands {
public:
    StructureCommands(Document& document, OutlineView& view);
    ~StructureCommands();

    void moveUp();    // before its previous sibling
    void moveDown();  // after its next sibling
    void indent();    // last child of its previous sibling
    void outdent();   // next sibling of its parent
    // A drag of source dropped on target's row.
    void dropItem(std::int32_t source, std::int32_t target, DropPlace place);

    // Edits the selected item's text over its row.
    void editInPlace();
    // Adds an empty item after the selected one (after its subtree, at its level) and edits
    // it in place; left empty, it goes again and nothing is recorded.
    void addAfterInPlace();
    // Keeps what an open editor holds (before another command runs).
    void finishEditing();
    InPlaceEditor& editor() { return *editor_; }

private:
    template <class Move>
    void move(const char* label, SeveralMove how, Move&& moveFn);
    // The same move for several selected items: true when it was one.
    bool moveSelected(const char* label, SeveralMove how);
    bool dropSelected(std::int32_t target, DropPlace place);
    void addedItemDone(std::int32_t added, std::int32_t before,
                       const std::optional<std::string>& text);

    Document& document_;
    OutlineView& view_;
    QPointer<InPlaceEditor> editor_;  // a child of the view's viewport
};
