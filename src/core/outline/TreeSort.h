// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sort order of the external sorter: at every level the siblings are ordered by their
// text, each item moving with its whole subtree. Texts compare without regard to case, and
// runs of digits compare by their value ("Item 2" before "Item 10"); texts that compare
// equal keep their order. Texts are bytes: a valid UTF-8 text is compared as UTF-8, any
// other text as Windows-1252, and every text is written back exactly as it came.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Outline;

// The text in the form that is compared: code points folded to lower case, as UTF-8.
std::string sortKey(std::string_view text);
// Appends sortKey(text) to out (so a caller can reuse one buffer for many texts).
void appendSortKey(std::string& out, std::string_view text);

// Compares two sort keys: negative, zero or positive. Digit runs compare by value.
int compareSortKeys(std::string_view a, std::string_view b);

// Compares two item texts in sort order (sortKey, then compareSortKeys).
int compareItemTexts(std::string_view a, std::string_view b);

// Sorts a tree given in document order by its items' levels (1 for a top-level item, each
// at most one deeper than the item before) and texts. Returns the items' positions (from 0)
// in the sorted document order. allAscii: the caller knows that no text holds a byte above
// 127, which spares a pass over the texts.
std::vector<std::int32_t> sortedTreeOrder(std::span<const std::uint16_t> levels,
                                          std::span<const std::string_view> texts,
                                          bool allAscii = false);

// Calls emit for every item of source, in sorted document order.
void forEachSortedItem(const Outline& source,
                       const std::function<void(int level, std::string_view text)>& emit);

// Fills target (emptied first) with source's items in sorted order. Loads target as a file
// load does: every item collapsed, the first one selected.
void sortOutlineInto(const Outline& source, Outline& target);
