// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>

#include "gui/outline/ItemCommands.h"

#include "core/document/Document.h"
#include "core/outline/SeveralItems.h"
#include "core/settings/Settings.h"
#include "core/text/ShortText.h"
#include "gui/common/Prompter.h"
#include "gui/outline/OutlineView.h"

// Holds references only: the document, view, prompter and settings must outlive these commands.
ItemCommands::ItemCommands(Document& document, OutlineView& view, Prompter& prompter,
                           Settings& settings)
    : document_(document), view_(view), prompter_(prompter), settings_(settings) {}

// A cancelled prompt or an empty text adds nothing, but finish() still runs. The step lives only
// inside the braces, so it is gone before offerChildItem runs, and a child added there makes its
// own step.
void ItemCommands::addItem() {
    const auto text = prompter_.askItemText(ItemTextMode::AddAtLevel, {});
    if (text && !text->empty()) {
        Outline& outline = document_.outline();
        {
            Document::Step step(document_, QT_TRANSLATE_NOOP("UndoStep", "Add"));
            selectAddedItem(outline.add(outline.selectedItem(), *text));
        }
        offerChildItem();
    }
    finish();
}

// Each added child becomes the selected item and is offered a child of its own. Answering Yes
// again and again builds a chain, each item one level below the last, and finish() runs once per
// level as the calls return.
void ItemCommands::addChildItem() {
    const auto text = prompter_.askItemText(ItemTextMode::AddChild, {});
    if (text && !text->empty()) {
        Outline& outline = document_.outline();
        {
            Document::Step step(document_, QT_TRANSLATE_NOOP("UndoStep", "Add Child"));
            const std::int32_t added = outline.addChild(outline.selectedItem(), *text);
            // Show the new child. In an empty document the new item is itself the selected one.
            outline.node(outline.selectedItem()).expand();
            selectAddedItem(added);
        }
        offerChildItem();
    }
    finish();
}

// The step objects of the add commands are still alive when this runs.
void ItemCommands::selectAddedItem(std::int32_t added) {
    // By index, not by text: an earlier item with the same text must not be taken for it.
    document_.outline().setSelectedItem(added);
}

// Yes calls addChildItem, which adds under the item just selected.
void ItemCommands::offerChildItem() {
    const ModalResult answer = prompter_.message(
        "\r\n  Would you like to add a child object   \r\n  below the item you just created?",
        MessageKind::Confirmation, MessageButton::Yes | MessageButton::No);
    if (answer == ModalResult::Yes) addChildItem();
}

// With nothing selected it returns without touching the focus or finishing. Unlike adding, an
// empty text is accepted here, and a cancel changes nothing.
void ItemCommands::editItem() {
    Outline& outline = document_.outline();
    const std::int32_t sel = outline.selectedItem();
    if (sel <= 0) return;
    const auto text = prompter_.askItemText(ItemTextMode::Edit, std::string(outline.textOf(sel)));
    if (text) {
        Document::Step step(document_, QT_TRANSLATE_NOOP("UndoStep", "Edit"));
        outline.node(sel).setText(*text);
    }
    view_.setFocus();
    finish();
}

// Only the topmost selected items are counted, since a selected item inside another's subtree goes
// with it. More than one goes to the several-items path.
void ItemCommands::deleteItem() {
    Outline& outline = document_.outline();
    const std::int32_t sel = outline.selectedItem();
    if (sel <= 0) return;
    const std::vector<std::int32_t> top = document_.selection().topmost();
    if (top.size() > 1) {
        deleteSeveralItems(top);
        return;
    }
    Document::Step step(document_, QT_TRANSLATE_NOOP("UndoStep", "Delete"));
    if (settings_.confirmDeletions) {
        const Message text{PARVELIN_TR_NOOP("ItemCommands",
                                            "\r\n    You are about to delete item:     \r\n    "
                                            "%1    \r\n    and all objects within it!\r\n    "
                                            "\r\n    Are you sure?"),
                           {std::string(outline.textOf(sel))}};
        if (prompter_.message(text, MessageKind::Warning,
                              MessageButton::Yes | MessageButton::Cancel) == ModalResult::Yes)
            outline.deleteItem(sel);
    } else {
        outline.deleteItem(sel);
    }
    finish();
}

// The count is of topmost items only: three selected branches read "3" whatever they contain. With
// confirmations off, the items are deleted without asking.
void ItemCommands::deleteSeveralItems(const std::vector<std::int32_t>& top) {
    const Message text{PARVELIN_TR_NOOP("ItemCommands",
                                        "You are about to delete %1 items and everything below "
                                        "them. Are you sure?"),
                       {std::to_string(top.size())}};
    if (!settings_.confirmDeletions ||
        prompter_.message(text, MessageKind::Warning, MessageButton::Yes | MessageButton::Cancel) ==
            ModalResult::Yes) {
        Document::Step step(document_, QT_TRANSLATE_NOOP("UndoStep", "Delete"));
        deleteSeveral(document_.outline(), top);
    }
    finish();
}

void ItemCommands::expandOrCollapseAll() {
    // One update pair: one rebuild and one repaint however many items change. Expansion is
    // not stored in tree files, so the document does not count as modified.
    Outline& outline = document_.outline();
    outline.beginUpdate();
    // The flag flips on each call, so calls take turns expanding and collapsing.
    if (expandAllNext_) {
        expandAllNext_ = false;
        outline.fullExpand();
    } else {
        expandAllNext_ = true;
        outline.fullCollapse();
    }
    outline.endUpdate();
}

// Tells the view that a command ended. Every command path except an edit or delete with nothing
// selected ends here.
void ItemCommands::finish() {
    view_.commandFinished();
}
