// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and redo of the document's changes. The item a step concerned is selected and brought
// into sight.
#include <QString>
#include <cstdint>
#include <string>

class Document;
class OutlineView;

class UndoCommands {
public:
    UndoCommands(Document& document, OutlineView& view) : document_(document), view_(view) {}

    void undo();
    void redo();

    // The menu captions: "&Undo Delete", or "&Undo" when there is nothing to undo.
    QString undoCaption() const;
    QString redoCaption() const;

private:
    void show(std::int32_t item);

    Document& document_;
    OutlineView& view_;
};
