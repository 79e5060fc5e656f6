#pragma once
// Finding items by a piece of their text, as the find bar does. Texts match when the text
// sought occurs in them with case ignored as the sort order folds it (TreeSort's sortKey),
// so "ÉTÉ" finds "été" and "МИР" finds "мир".
#include <cstdint>
#include <string_view>

class Outline;

enum class FindDirection { Forward, Backward };

struct FindResult {
    std::int32_t item = 0;  // 0 when no item matches
    bool wrapped = false;   // the match lies beyond the document's end (backward: its start)
};

// Searches the items from item `from` in the given direction; past the last item the search
// goes on from the first (backward: past the first from the last) until it is back at
// `from`. `from` itself is examined first when includeFrom (as-you-type: the current match
// stays while it still matches), else last (find next). A `from` outside 1..itemCount
// searches the whole document from its first item (backward: its last) without wrapping.
// An empty text matches nothing.
FindResult findItem(const Outline& doc, std::string_view text, std::int32_t from,
                    FindDirection direction, bool includeFrom);
