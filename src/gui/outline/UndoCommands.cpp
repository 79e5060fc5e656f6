// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/outline/UndoCommands.h"

#include <QCoreApplication>

#include "core/document/Document.h"
#include "gui/outline/OutlineView.h"

void UndoCommands::undo() {
    // undo and redo return the number of the item the step concerned; the guards keep them from
    // running on an empty history.
    if (document_.canUndo()) show(document_.undo());
}

void UndoCommands::redo() {
    if (document_.canRedo()) show(document_.redo());
}

void UndoCommands::show(std::int32_t item) {
    Outline& outline = document_.outline();
    // A number outside 1 to itemCount, such as zero, selects nothing; the view is told to check
    // the item count either way.
    if (item > 0 && item <= outline.itemCount()) {
        outline.makeVisible(item);
        outline.setSelectedItem(item);
    }
    view_.itemCountChecked();
}

// A step's name is one of the names the commands give (context "UndoStep").
QString UndoCommands::undoCaption() const {
    const std::string label = document_.undoLabel();
    // An empty label means there is no step, which gives the bare caption.
    if (label.empty()) return QCoreApplication::translate("UndoCommands", "&Undo");
    return QCoreApplication::translate("UndoCommands", "&Undo %1")
        .arg(QCoreApplication::translate("UndoStep", label.c_str()));
}

QString UndoCommands::redoCaption() const {
    const std::string label = document_.redoLabel();
    if (label.empty()) return QCoreApplication::translate("UndoCommands", "&Redo");
    return QCoreApplication::translate("UndoCommands", "&Redo %1")
        .arg(QCoreApplication::translate("UndoStep", label.c_str()));
}
