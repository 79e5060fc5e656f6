// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Filter as you type: the outline shows only the items whose text holds a text sought (as Find
// matches it) and their ancestors. The filter sets the outline's own rows (each item's visible
// and expanded flags) in one pass, so the selection, a focused branch and every command go on
// working on what shows. The expansion from before the filter is kept aside, one byte per
// item, following its items through the changes made meanwhile, and comes back when the
// filter ends. It is view state: no content change, nothing for the history.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/outline/Outline.h"

class OutlineFilter : private OutlineListener {
public:
    explicit OutlineFilter(Outline& outline);
    ~OutlineFilter();
    OutlineFilter(const OutlineFilter&) = delete;
    OutlineFilter& operator=(const OutlineFilter&) = delete;

    // Whether the rows are filtered, and by which text.
    bool active() const { return !text_.empty(); }
    const std::string& text() const { return text_; }
    // The whole outline was replaced (loaded, sorted, reloaded) while filtered: the filter let
    // go of the rows, and its text waits to be applied to the new items.
    bool pending() const { return !pendingText_.empty(); }
    const std::string& pendingText() const { return pendingText_; }

    struct Result {
        std::int32_t matches = 0;  // items matching in the whole outline
        std::int32_t item = 0;     // the match selected; 0 when none in the shown branch
        bool wrapped = false;      // it lies before the selected item: the search went round
    };
    // Shows the items matching sought, their ancestors, and the focused item (0: none) with its
    // ancestors, and selects a match inside the focused branch (the whole outline without
    // one): the selected item while it matches, else the next match after it, round to the
    // branch's start. Without a match there the selection stays on a shown item near it. A
    // text that extends the one applied tests only the items that matched (or changed since).
    // An empty text ends the filter; a text matching no item leaves the rows as they are.
    Result apply(std::string_view sought, std::int32_t focused = 0);
    // Ends the filter: every item gets back the expansion it had before, and the selected
    // item stays selected and in sight (its ancestors expanded).
    void clear();

    // Calls fn(n) for every item that was expanded before the filter and has children, in
    // document order; without a filter, for every expanded item.
    template <class Fn>
    void forEachExpandedBefore(Fn&& fn) const;

private:
    // One byte per item while filtered.
    static constexpr std::uint8_t kSaved = 1;  // expanded before the filter
    static constexpr std::uint8_t kMatch = 2;  // matched the text applied
    static constexpr std::uint8_t kFresh = 4;  // added or changed since: test it again
    static constexpr std::uint8_t kBelow = 8;  // a descendant matches (while applying)
    static constexpr std::uint8_t kKeep = 16;  // shows whatever it holds (the focused item)

    void contentChanged(const OutlineChange& change) override;
    // Gives outline's items the expansion marks kept, with the selected item's ancestors
    // opened so that it stays selected and in sight.
    static void restoreExpansion(Outline& outline, const std::vector<std::uint8_t>& marks);

    Outline& outline_;
    std::string text_;                 // the text applied; empty: no filter
    std::string key_;                  // its folded form
    std::string pendingText_;          // the text to apply again after a replacement
    std::vector<std::uint8_t> marks_;  // per item, from item 1; empty without a filter
    std::vector<std::uint8_t> next_;   // the marks being made, swapped in when they apply
};

template <class Fn>
void OutlineFilter::forEachExpandedBefore(Fn&& fn) const {
    if (!active()) {
        outline_.forEachExpanded(fn);
        return;
    }
    // An item has children when the next one is deeper.
    std::int32_t n = 0;
    int prevLevel = 0;
    bool prevSaved = false;
    outline_.forEachItem([&](int level, std::string_view) {
        if (prevSaved && level > prevLevel) fn(n);
        prevSaved = (marks_[static_cast<std::size_t>(n)] & kSaved) != 0;
        prevLevel = level;
        ++n;
    });
}
