// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>

#include "gui/outline/StructureCommands.h"

#include <exception>

#include "core/document/Document.h"
#include "core/outline/ItemSelection.h"
#include "core/text/Errors.h"
#include "gui/outline/InPlaceEditor.h"

// The editor is held through a QPointer, so if it is destroyed along with the view's viewport the
// pointer reads null, which the destructor and finishEditing test before using it.
StructureCommands::StructureCommands(Document& document, OutlineView& view)
    : document_(document), view_(view), editor_(new InPlaceEditor(view)) {}

StructureCommands::~StructureCommands() {
    // An open editor is finished first so its text still reaches the document, and only then is
    // the editor deleted.
    if (editor_) {
        finishEditing();
        delete editor_.data();
    }
}

// Returns false only when fewer than several items are selected, so move() falls back to its
// one-item path; a refused move still returns true so that fallback does not run as well.
bool StructureCommands::moveSelected(const char* label, SeveralMove how) {
    ItemSelection& selection = document_.selection();
    if (!selection.several()) return false;
    const std::vector<std::int32_t> top = selection.topmost();
    std::vector<std::int32_t> tracked = selection.items();
    // The current item rides at the end of the tracked list, which moveSeveral is handed and which
    // is read back afterwards, so its last entry is then the current item's number after the move.
    // Example: items {3,4} with current 4 go in as {3,4,4}.
    tracked.push_back(document_.outline().selectedItem());
    bool moved = false;
    try {
        // The step covers only the move and is closed when the try block ends, on a throw as well.
        Document::Step step(document_, label);
        moved = moveSeveral(document_.outline(), top, how, tracked);
    } catch (const OutlineError&) {
        view_.beep();
        throw;
    }
    // Nothing moved: the beep is the only answer, and the selection is left as it was.
    if (!moved) {
        view_.beep();
        return true;
    }
    const std::int32_t current = tracked.back();
    tracked.pop_back();
    // Each moved item is made visible before it is selected again, so the new selection lands on
    // rows the view can show.
    for (const std::int32_t n : tracked) document_.outline().makeVisible(n);
    selection.select(std::move(tracked), current);
    return true;
}

template <class Move>
void StructureCommands::move(const char* label, SeveralMove how, Move&& moveFn) {
    // A pending edit is committed first, so its step is closed before the move changes the
    // outline.
    finishEditing();
    if (moveSelected(label, how)) return;
    Outline& outline = document_.outline();
    const std::int32_t sel = outline.selectedItem();
    // A selected number of zero or less is no item, so there is nothing to move.
    if (sel <= 0) {
        view_.beep();
        return;
    }
    bool moved = false;
    try {
        Document::Step step(document_, label);
        moved = moveFn(outline, sel);
    } catch (const OutlineError&) {
        // Past the depth limit the error says why; the refusal beeps as any other does.
        view_.beep();
        throw;
    }
    // The outline's move methods report a refusal by returning false, which gets the same beep as
    // a thrown error.
    if (!moved) view_.beep();
}

void StructureCommands::moveUp() {
    move(QT_TRANSLATE_NOOP("UndoStep", "Move Up"), SeveralMove::Up,
         [](Outline& o, std::int32_t n) { return o.moveUp(n); });
}

void StructureCommands::moveDown() {
    move(QT_TRANSLATE_NOOP("UndoStep", "Move Down"), SeveralMove::Down,
         [](Outline& o, std::int32_t n) { return o.moveDown(n); });
}

void StructureCommands::indent() {
    move(QT_TRANSLATE_NOOP("UndoStep", "Indent"), SeveralMove::Indent,
         [](Outline& o, std::int32_t n) { return o.indent(n); });
}

void StructureCommands::outdent() {
    move(QT_TRANSLATE_NOOP("UndoStep", "Outdent"), SeveralMove::Outdent,
         [](Outline& o, std::int32_t n) { return o.outdent(n); });
}

// Drags of fewer than two items return false so dropItem takes its one-item path. The tracked list
// starts with the first carried item, then the dragged rows; after the drop its first entry
// becomes the current item and the rest the selection. Example: carried {4,7} with rows {4,7} give
// {4,4,7}.
bool StructureCommands::dropSelected(std::int32_t target, DropPlace place) {
    const std::vector<std::int32_t>& carried = view_.draggedItems();
    if (carried.size() < 2) return false;
    Outline& outline = document_.outline();
    // The selected rows follow the items, so they stay selected where they land.
    std::vector<std::int32_t> tracked = view_.draggedRows();
    tracked.insert(tracked.begin(), carried.front());
    bool moved = false;
    {
        Document::Step step(document_, QT_TRANSLATE_NOOP("UndoStep", "Move"));
        const SeveralPlace how = place == DropPlace::Before  ? SeveralPlace::Before
                                 : place == DropPlace::After ? SeveralPlace::After
                                                             : SeveralPlace::LastChild;
        // A drop onto an item shows its children, as a drop of one item does.
        if (how == SeveralPlace::LastChild && target > 0 && target <= outline.itemCount() &&
            outline.visibleOf(target) && outline.hasChildren(target))
            outline.node(target).expand();
        moved = dropSeveral(outline, carried, target, how, tracked);
    }
    if (!moved) {
        view_.beep();
        return true;
    }
    const std::int32_t current = tracked.front();
    tracked.erase(tracked.begin());
    for (const std::int32_t n : tracked) outline.makeVisible(n);
    document_.selection().select(std::move(tracked), current);
    return true;
}

// dropSelected takes drags of several items and returns true, so only a single dragged item gets
// past it, its move recorded as one Move step.
void StructureCommands::dropItem(std::int32_t source, std::int32_t target, DropPlace place) {
    if (dropSelected(target, place)) return;
    Outline& outline = document_.outline();
    Document::Step step(document_, QT_TRANSLATE_NOOP("UndoStep", "Move"));
    switch (place) {
        case DropPlace::Onto: {
            // A move refused at the depth limit still expands the target, as a drop always
            // has; its error is raised once that is done.
            std::exception_ptr refused;
            try {
                outline.node(source).moveTo(target);
            } catch (const OutlineError&) {
                // With either number out of range the error is passed on at once and nothing is
                // expanded; only a refusal between valid items is held back until the expand has
                // run.
                const std::int32_t count = outline.itemCount();
                if (source <= 0 || source > count || target <= 0 || target > count) throw;
                refused = std::current_exception();
            }
            outline.node(outline.selectedItem()).fullExpand();
            if (refused) std::rethrow_exception(refused);
            return;
        }
        case DropPlace::Before:
        case DropPlace::After: {
            if (source <= 0 || source > outline.itemCount()) {
                outline.node(source);  // reports the bad index as a drop onto does
                return;
            }
            const bool moved = place == DropPlace::Before ? outline.moveBefore(source, target)
                                                          : outline.moveAfter(source, target);
            if (!moved) return;
            // The selection stayed on the target; the moved item is what the drop was
            // about, so it is selected where it landed, beside the target.
            const std::int32_t at = place == DropPlace::Before
                                        ? outline.prevSibling(outline.selectedItem())
                                        : outline.nextSibling(outline.selectedItem());
            if (at > 0) {
                outline.makeVisible(at);
                outline.setSelectedItem(at);
            }
            return;
        }
    }
}

void StructureCommands::editInPlace() {
    finishEditing();
    Outline& outline = document_.outline();
    const std::int32_t sel = outline.selectedItem();
    if (sel <= 0) return;
    // The callback keeps the item's number, not the node, and checks it against the item count
    // again because the outline can change while the editor is open; a missing text means the edit
    // was cancelled and nothing is recorded.
    editor_->open(sel, std::string(outline.textOf(sel)),
                  [this, sel](const std::optional<std::string>& text) {
                      Outline& o = document_.outline();
                      if (!text || sel > o.itemCount()) return;
                      Document::Step step(document_, QT_TRANSLATE_NOOP("UndoStep", "Edit"));
                      o.node(sel).setText(*text);
                  });
}

void StructureCommands::addAfterInPlace() {
    finishEditing();
    Outline& outline = document_.outline();
    const std::int32_t before = outline.selectedItem();
    // The step stays open while the editor is: the text typed joins the add, and an item
    // left empty goes again without a trace in the history.
    document_.beginStep(QT_TRANSLATE_NOOP("UndoStep", "Add"));
    std::int32_t added = 0;
    try {
        // Add puts the item last at the level; it goes directly after the selected one.
        added = outline.add(before, "");
        // Example: when the selected item has a later sibling, the new item lands after that one,
        // its previous sibling is not the selected item, and moveAfter brings it next to it; its
        // new number is then read back from the selection, which follows the moved item.
        if (before > 0 && outline.prevSibling(added) != before) {
            outline.setSelectedItem(added);
            outline.moveAfter(added, before);
            added = outline.selectedItem();
        }
        outline.setSelectedItem(added);
    } catch (...) {
        document_.endStep();
        throw;
    }
    editor_->open(added, {}, [this, added, before](const std::optional<std::string>& text) {
        addedItemDone(added, before, text);
    });
}

// The End and Cancel guards close the step opened in addAfterInPlace even if setText or deleteItem
// throws. Non-empty text ends the step with the add and the text together; empty or cancelled text
// removes the item, cancels the step, and reselects the former item while its number is still in
// range.
void StructureCommands::addedItemDone(std::int32_t added, std::int32_t before,
                                      const std::optional<std::string>& text) {
    Outline& outline = document_.outline();
    if (text && !text->empty()) {
        struct End {
            Document& d;
            ~End() { d.endStep(); }
        } end{document_};
        outline.node(added).setText(*text);
        return;
    }
    struct Cancel {
        Document& d;
        ~Cancel() { d.cancelStep(); }
    } cancel{document_};
    outline.deleteItem(added);
    if (before > 0 && before <= outline.itemCount()) outline.setSelectedItem(before);
}

void StructureCommands::finishEditing() {
    // move, editInPlace, addAfterInPlace and the destructor call this first, so a pending edit's
    // callback closes its step before anything else changes the outline.
    if (editor_) editor_->finish(true);
}
