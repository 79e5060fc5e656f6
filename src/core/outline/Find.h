// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding items by a piece of their text, as the find bar does. Texts match when the text
// sought occurs in them with case ignored as the sort order folds it (TreeSort's sortKey),
// so "ÉTÉ" finds "été" and "МИР" finds "мир".
#include <cstdint>
#include <string>
#include <string_view>

class Outline;

enum class FindDirection { Forward, Backward };

struct FindResult {
    std::int32_t item = 0;  // 0 when no item matches
    bool wrapped = false;   // the match lies beyond the document's end (backward: its start)
};

// Whether a text holds the text sought, with case ignored as the sort order folds it: the same
// answer as sortKey(text) containing sortKey(sought). A text of plain ASCII is searched as it
// stands, comparing its letters folded one by one; only a text holding other bytes is folded
// whole (a non-ASCII character may fold to an ASCII one, as "İ" to "i"). An empty text sought
// matches nothing.
class TextMatcher {
public:
    explicit TextMatcher(std::string_view sought);
    bool matches(std::string_view text);
    // The text sought, folded as sortKey folds it.
    const std::string& key() const { return key_; }

private:
    bool findAscii(std::string_view text, bool& nonAscii) const;

    // The first two bytes of the key sixteen times each, and the case bit OR-ed into the
    // text's bytes before they are compared with them (0x20 for a letter).
    alignas(16) char firstTwo_[4][16];
    std::string key_;     // the text sought, folded
    bool keyAscii_;       // the folded text sought is plain ASCII
    std::string folded_;  // one buffer for every text folded
};

// Searches the items from item `from` in the given direction; past the last item the search
// goes on from the first (backward: past the first from the last) until it is back at
// `from`. `from` itself is examined first when includeFrom (as-you-type: the current match
// stays while it still matches), else last (find next). A `from` outside 1..itemCount
// searches the whole document from its first item (backward: its last) without wrapping.
// An empty text matches nothing. With first and last (both included; last 0: the last item)
// the search keeps to those items, going round inside them: a focused branch.
FindResult findItem(const Outline& doc, std::string_view text, std::int32_t from,
                    FindDirection direction, bool includeFrom, std::int32_t first = 1,
                    std::int32_t last = 0);
