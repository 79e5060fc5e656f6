// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Item commands: add at the current level, add a child, edit, delete with the subtree, and
// collapse or expand all.
#include <cstdint>
#include <vector>

class Document;
class OutlineView;
class Prompter;
struct Settings;

class ItemCommands {
public:
    ItemCommands(Document& document, OutlineView& view, Prompter& prompter, Settings& settings);

    void addItem();       // a new item after the selected one's subtree, at its level
    void addChildItem();  // a new last child of the selected item
    void editItem();
    // Deletes the selected items with their subtrees as one step; asks first when deletions
    // are to be confirmed.
    void deleteItem();
    // Expands every item, or collapses every item, taking turns; the first one expands.
    void expandOrCollapseAll();
    // Which way the next collapse-or-expand-all goes; after a new, opened or sorted outline
    // the next one expands.
    bool expandAllNext() const { return expandAllNext_; }
    void setExpandAllNext(bool expand) { expandAllNext_ = expand; }

private:
    void selectAddedItem(std::int32_t added);
    void offerChildItem();
    void deleteSeveralItems(const std::vector<std::int32_t>& top);
    void finish();

    Document& document_;
    OutlineView& view_;
    Prompter& prompter_;
    Settings& settings_;
    bool expandAllNext_ = true;
};
