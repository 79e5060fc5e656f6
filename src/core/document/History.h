// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The undo history of an outline: its content changes, grouped into named steps that undo and
// redo as one. A step records what its changes took away or moved (removed items with their
// texts, old texts, where moved items came from), so it costs memory in proportion to what
// changed; only a whole-outline replacement inside a step keeps the previous outline whole.
// Expanding, collapsing and selecting are not content changes and are never recorded.
//
// The history also knows which point of it matches the file (the saved state): undoing or
// redoing back to that point brings the document back to what the file holds.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/outline/Outline.h"
#include "core/outline/OutlineRange.h"

class History {
public:
    static constexpr std::size_t kDefaultLimit = std::size_t{256} << 20;

    explicit History(Outline& outline) : outline_(outline) {}
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // Every change recorded between beginStep and the matching endStep becomes one step named
    // label; inner steps fold into the outermost one. A step with no change records nothing.
    void beginStep(std::string_view label);
    void endStep();
    // Ends the outermost step without recording it, for a caller that has itself taken back
    // every change the step made (an item added and removed again). Inner steps end as
    // endStep ends them.
    void cancelStep();

    // Takes note of a change the outline announced. Outside a step each change is a step of
    // its own, named after its kind ("Add", "Delete", "Move", "Edit"). Replacing the whole
    // outline outside a step (a load) cannot be undone: it empties the history, as does any
    // change the history could not take back.
    void record(const OutlineChange& change);
    // True while undo or redo changes the outline (its notifications are not recorded then).
    bool applying() const { return applying_; }

    bool canUndo() const { return depth_ == 0 && !undo_.empty(); }
    bool canRedo() const { return depth_ == 0 && !redo_.empty(); }
    // The name of the step undo (redo) would take back (do again); empty when none.
    std::string undoLabel() const { return canUndo() ? undo_.back().label : std::string(); }
    std::string redoLabel() const { return canRedo() ? redo_.back().label : std::string(); }
    // Take back the latest step, or do again the latest step taken back. Return the item the
    // step concerned (the restored item after undoing a delete), 0 when none. An outline
    // error part way empties the history before it is raised, as the outline no longer
    // matches what the history holds.
    std::int32_t undo();
    std::int32_t redo();

    // Forgets every step; the current state counts as saved.
    void clear();

    // The current point matches the file; or no point of the history does.
    void markSaved();
    void markUnsaved();
    bool atSavedState() const;

    // Memory held by the recorded steps. Over the limit, the oldest steps are dropped first
    // (a dropped saved state leaves none).
    std::size_t bytes() const { return bytes_; }
    void setLimit(std::size_t bytes);
    std::size_t undoCount() const { return undo_.size(); }

private:
    // Items that are in the outline; undoing takes them out.
    struct Added {
        std::int32_t first;
        std::int32_t count;
    };
    // Items that were taken out; undoing puts them back at first.
    struct Removed {
        std::int32_t first;
        OutlineRange items;
    };
    // Items now at first that stood at from, levelShift levels shallower.
    struct Moved {
        std::int32_t first;
        std::int32_t count;
        std::int32_t from;
        int levelShift;
    };
    // An item's text before (or, once undone, after) the change.
    struct TextChanged {
        std::int32_t item;
        std::string text;
    };
    // The whole outline as it was before (or, once undone, after) the change.
    struct Replaced {
        std::unique_ptr<Outline> other;
    };
    using Change = std::variant<Added, Removed, Moved, TextChanged, Replaced>;
    struct Step {
        std::string label;
        std::vector<Change> changes;
        std::size_t bytes = 0;
    };

    void add(Change change, const char* kindLabel);
    void push(Step step, std::deque<Step>& stack);
    void dropRedo();
    void enforceLimit();
    // Applies the step's changes backward, turning each into its opposite, and hands the step
    // on to the other stack so that it can be applied back.
    std::int32_t takeBack(std::deque<Step>& from, std::deque<Step>& to);
    std::int32_t apply(Change& change);
    static std::size_t stepBytes(const Step& step);
    std::int64_t position() const { return dropped_ + static_cast<std::int64_t>(undo_.size()); }

    Outline& outline_;
    std::deque<Step> undo_;  // back(): the latest step
    std::deque<Step> redo_;  // back(): the step redo does next
    Step open_;              // the step being recorded
    int depth_ = 0;
    bool applying_ = false;
    std::size_t bytes_ = 0;  // of undo_ and redo_
    std::size_t limit_ = kDefaultLimit;
    std::int64_t dropped_ = 0;               // steps dropped below undo_
    std::optional<std::int64_t> saved_ = 0;  // position of the saved state, if any
};
