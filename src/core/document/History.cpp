// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/document/History.h"

#include <algorithm>
#include <utility>

namespace {
// What a heap block costs beyond what it holds (the allocator's header and rounding).
constexpr std::size_t kBlockOverhead = 16;

// Counts the heap block a string owns: a capacity above an empty string's means the text left the
// inline buffer; capacity 40 costs 40 + 1 + 16 = 57 bytes.
std::size_t stringBytes(const std::string& s) {
    // Short strings live inside the object.
    return s.capacity() > std::string().capacity() ? s.capacity() + 1 + kBlockOverhead : 0;
}

}  // namespace

void History::beginStep(std::string_view label) {
    // Only the outermost beginStep names the step and empties its changes; nested calls only
    // deepen the count.
    if (depth_++ == 0) {
        open_.label = label;
        open_.changes.clear();
    }
}

void History::endStep() {
    // An unmatched end is ignored, a nested end only lowers the depth, and an outermost step with
    // no changes leaves nothing to undo.
    if (depth_ == 0 || --depth_ > 0) return;
    if (open_.changes.empty()) return;
    Step step = std::move(open_);
    open_ = Step();
    push(std::move(step), undo_);
}

void History::cancelStep() {
    if (depth_ == 0 || --depth_ > 0) return;
    open_ = Step();
}

void History::record(const OutlineChange& change) {
    if (applying_) return;
    using Kind = OutlineChange::Kind;
    switch (change.kind) {
        case Kind::Inserted:
            add(Added{change.first, change.count}, PARVELIN_TR_NOOP("UndoStep", "Add").source);
            break;
        case Kind::Removed:
            add(Removed{change.first, OutlineRange(change.removed)},
                PARVELIN_TR_NOOP("UndoStep", "Delete").source);
            break;
        case Kind::Moved:
            if (change.from == change.first && change.levelShift == 0) break;  // back in place
            add(Moved{change.first, change.count, change.from, change.levelShift},
                PARVELIN_TR_NOOP("UndoStep", "Move").source);
            break;
        case Kind::TextChanged:
            // An edit that leaves the text as it was records nothing.
            if (outline_.textOf(change.first) == change.oldText) break;
            add(TextChanged{change.first, std::string(change.oldText)},
                PARVELIN_TR_NOOP("UndoStep", "Edit").source);
            break;
        case Kind::Replaced:
            if (depth_ == 0) {
                clear();
                saved_.reset();  // a load: the caller marks what the outline now matches
            } else if (change.previous) {
                auto previous = std::make_unique<Outline>();
                previous->swapItems(*change.previous);
                add(Replaced{std::move(previous)}, "");
            } else if (open_.changes.empty() ||
                       !std::holds_alternative<Replaced>(open_.changes.back())) {
                // The end of a load into the outline with no replacement recorded before it: items
                // came in unannounced, and no step before this point can be taken back.
                clear();
                saved_.reset();
            }
            break;
    }
}

void History::add(Change change, const char* kindLabel) {
    if (depth_ > 0) {
        // Redo is dropped only by the first change of an open step, so a step that stays empty
        // leaves redo as it was.
        if (open_.changes.empty()) dropRedo();
        open_.changes.push_back(std::move(change));
        return;
    }
    Step step;
    step.label = kindLabel;
    step.changes.push_back(std::move(change));
    push(std::move(step), undo_);
}

void History::push(Step step, std::deque<Step>& stack) {
    // A new undo step drops the redo branch; steps pushed while undo or redo is applying leave the
    // other stack alone.
    if (&stack == &undo_ && !applying_) dropRedo();
    step.bytes = stepBytes(step);
    bytes_ += step.bytes;
    stack.push_back(std::move(step));
    enforceLimit();
}

void History::dropRedo() {
    if (redo_.empty()) return;
    for (const Step& s : redo_) bytes_ -= s.bytes;
    redo_.clear();
    // A saved state on the dropped branch can no longer be reached.
    if (saved_ && *saved_ > position()) saved_.reset();
}

void History::enforceLimit() {
    // The oldest undo steps go first and are counted in dropped_; redo steps go only once undo is
    // empty.
    while (bytes_ > limit_ && !undo_.empty()) {
        bytes_ -= undo_.front().bytes;
        undo_.pop_front();
        ++dropped_;
    }
    while (bytes_ > limit_ && !redo_.empty()) {
        bytes_ -= redo_.front().bytes;
        redo_.pop_front();
    }
    // The saved point is lost when it lies before the oldest kept step or beyond the furthest
    // reachable one: the redo steps plus the open step, counted as one.
    const std::int64_t pending = open_.changes.empty() ? 0 : 1;
    if (saved_ && (*saved_ < dropped_ ||
                   *saved_ > position() + static_cast<std::int64_t>(redo_.size()) + pending))
        saved_.reset();
}

void History::setLimit(std::size_t bytes) {
    limit_ = bytes;
    enforceLimit();
}

std::int32_t History::undo() {
    if (!canUndo()) return 0;
    return takeBack(undo_, redo_);
}

std::int32_t History::redo() {
    if (!canRedo()) return 0;
    return takeBack(redo_, undo_);
}

std::int32_t History::takeBack(std::deque<Step>& from, std::deque<Step>& to) {
    Step step = std::move(from.back());
    from.pop_back();
    bytes_ -= step.bytes;
    std::int32_t item = 0;
    // While applying_ is set, record ignores the outline's notifications from the replay and push
    // leaves the redo stack alone.
    applying_ = true;
    try {
        OutlineUpdate update(outline_);  // one redraw at the end
        for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) item = apply(*it);
    } catch (...) {
        applying_ = false;
        clear();
        saved_.reset();
        throw;
    }
    // Applied back, the opposite changes run in the opposite order.
    std::reverse(step.changes.begin(), step.changes.end());
    push(std::move(step), to);
    applying_ = false;
    return std::min(item, outline_.itemCount());
}

// Takes back one change on the outline and turns it in place into its opposite, so that the same
// step can go on the other stack; returns the item to select.
std::int32_t History::apply(Change& change) {
    Outline& o = outline_;
    if (auto* c = std::get_if<Added>(&change)) {
        // Like a delete: the later sibling moves into the place, else the earlier sibling,
        // else the parent is what the change leaves behind.
        const std::int32_t after = c->first + c->count;
        std::int32_t near = 0;
        // Adding 2 items at 5: if item 7 has item 5's level, item 5 is selected, since item 7
        // slides into that place once the range is removed.
        if (after <= o.itemCount() && o.levelOf(after) == o.levelOf(c->first))
            near = c->first;
        else if (const std::int32_t prev = o.prevSibling(c->first); prev != 0)
            near = prev;
        else
            near = o.parentOf(c->first);
        const std::int32_t first = c->first;
        change = Removed{first, o.takeRange(first, c->count)};
        return near;
    }
    if (auto* c = std::get_if<Removed>(&change)) {
        const std::int32_t first = c->first, count = c->items.size();
        o.insertRange(first, c->items);
        change = Added{first, count};
        return first;
    }
    if (auto* c = std::get_if<Moved>(&change)) {
        // The range is moved back with the level shift negated, and the record becomes the reverse
        // move.
        o.moveRange(c->first, c->count, c->from, -c->levelShift);
        *c = Moved{c->from, c->count, c->first, -c->levelShift};
        return c->first;
    }
    if (auto* c = std::get_if<TextChanged>(&change)) {
        std::string current(o.textOf(c->item));
        o.restoreText(c->item, c->text);
        c->text = std::move(current);
        return c->item;
    }
    auto& c = std::get<Replaced>(change);
    const std::int32_t selected = c.other->selectedItem();
    // After the swap the change holds the items it replaced; with no selected item the first item
    // is chosen, or 0 when the outline is empty.
    o.swapItems(*c.other);
    o.endLoad();
    return selected > 0 ? selected : std::min(o.itemCount(), 1);
}

void History::clear() {
    undo_.clear();
    redo_.clear();
    open_.changes.clear();
    bytes_ = 0;
    dropped_ = 0;
    // After a clear, the empty history counts as the saved state at position 0.
    saved_ = 0;
}

void History::markSaved() {
    // An open step with changes counts as one step beyond the position, which it reaches once it
    // ends.
    saved_ = position() + (open_.changes.empty() ? 0 : 1);
}

void History::markUnsaved() {
    saved_.reset();
}

bool History::atSavedState() const {
    return saved_ && *saved_ == position() && open_.changes.empty();
}

// Estimates a step's memory: the object, its label, the change vector's capacity, and for each
// kind the removed items, the old text or the replaced outline.
std::size_t History::stepBytes(const Step& step) {
    std::size_t total = sizeof(Step) + stringBytes(step.label) +
                        step.changes.capacity() * sizeof(Change) + kBlockOverhead;
    for (const Change& change : step.changes) {
        if (const auto* c = std::get_if<Removed>(&change))
            total += c->items.bytes() - sizeof(OutlineRange) + 2 * kBlockOverhead;
        else if (const auto* t = std::get_if<TextChanged>(&change))
            total += stringBytes(t->text);
        else if (const auto* r = std::get_if<Replaced>(&change))
            total += sizeof(Outline) + r->other->contentBytes() + kBlockOverhead;
    }
    return total;
}
