// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/outline/UndoCommands.h"

#include "core/document/Document.h"
#include "gui/outline/OutlineView.h"

void UndoCommands::undo() {
    if (document_.canUndo()) show(document_.undo());
}

void UndoCommands::redo() {
    if (document_.canRedo()) show(document_.redo());
}

void UndoCommands::show(std::int32_t item) {
    Outline& outline = document_.outline();
    if (item > 0 && item <= outline.itemCount()) {
        outline.makeVisible(item);
        outline.setSelectedItem(item);
    }
    view_.itemCountChecked();
}

std::string UndoCommands::undoCaption() const {
    const std::string label = document_.undoLabel();
    return label.empty() ? "&Undo" : "&Undo " + label;
}

std::string UndoCommands::redoCaption() const {
    const std::string label = document_.redoLabel();
    return label.empty() ? "&Redo" : "&Redo " + label;
}
