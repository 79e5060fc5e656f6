// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sorter's reading of its input file: the whole file mapped at once, read by the tree-file
// reader of the loader (files/TreeFile.h), with the items' texts kept as views into it instead
// of being copied into an outline.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SortInput {
    std::string_view data;                // the file's bytes
    std::vector<std::uint16_t> levels;    // per item, 1 for a top-level item
    std::vector<std::string_view> texts;  // per item, into data
    bool ascii = true;                    // no byte above 127 in any text
    std::shared_ptr<const void> storage;  // holds data when readSortInput read it
};

// Splits data into items (views into data). Raises "Line N: reason" (a line too long or
// indented too deep) or "Maximum outline depth exceeded".
void parseSortInput(SortInput& input);

// Reads the file and parses it; "Cannot open file %s" when it cannot be read. With an index
// file that describes it (files/SortAnswer.h), the items are taken from the index instead of
// splitting the lines.
void readSortInput(SortInput& input, const std::string& fileName,
                   const std::string& indexFile = {});
