// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clipboard: the selected item's text copied and pasted into it (Copy, Paste), and the
// selected item with its subtree copied or cut as indented text and OPML, and several lines
// pasted as new items (Copy subtree, Cut, Paste lines).
class Document;
class OutlineView;
class QMimeData;

class ClipboardCommands {
public:
    ClipboardCommands(Document& document, OutlineView& view) : document_(document), view_(view) {}

    void copyItemText();
    void pasteItemText();

    // The selected item and its subtree on the clipboard: TAB-indented text (the item at no
    // indentation) and OPML (text/x-opml).
    void copySubtree();
    // copySubtree, then the item and its subtree deleted without asking; undoes as one step.
    void cutSubtree();
    // The clipboard's lines (OPML when it holds any, else indented text or Markdown bullets)
    // as new items after the selected one at its level; undoes as one step.
    void pasteLines();

    // The selected item's subtree as clipboard contents (null when nothing is selected).
    QMimeData* subtreeMimeData() const;

    static const char* const kOpmlMimeType;

private:
    Document& document_;
    OutlineView& view_;
};
