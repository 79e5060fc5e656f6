// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exchange with the sorter beyond the tree files. The program writes the outline to the
// sorter's input as a tree file and, beside it, an index: for every line its level and its
// length in bytes (CR LF included), two bytes each, after a header line. The sorter then finds
// the items without splitting the lines; a sorter that does not know the index reads the tree
// file as before, and an index that does not describe the file is not used.
//
// The sorter's answer in its output file. Asked for the order only ("--order"), the sorter
// writes a short header and then, for every item of its input in the sorted document order,
// the item's position in the input (from 0), four bytes each in the machine's byte order (the
// sorter runs on the same machine). The program then rearranges its own items instead of
// reading the whole outline back. Any other output is read as a tree file, as a sorter that
// does not know the option writes it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Outline;

inline constexpr std::string_view kSortOrderHeader = "PARVSORT ORDER 1\n";
inline constexpr std::string_view kSortIndexHeader = "PARVSORT INDEX 1\n";
// The index's name, beside the sorter's input "$$TEMP$$".
inline constexpr const char* kSortIndexFile = "$$TEMP$$.IDX";

// Writes outline to treeFile as linesSaveToFile does, and its index to indexFile.
void writeSortInput(const Outline& outline, const std::string& treeFile,
                    const std::string& indexFile);

// The items of data, the bytes of a tree file written with the index in indexFile: their
// levels and texts (views into data) as the index gives them. Returns false, with levels and
// texts left empty, when there is no such index or it does not describe data line by line.
bool readSortIndex(std::string_view data, const std::string& indexFile,
                   std::vector<std::uint16_t>& levels, std::vector<std::string_view>& texts);

// Writes the order file ("Cannot create file %s", "Stream write error").
void writeSortOrder(const std::string& fileName, std::span<const std::int32_t> order);

// Reads the sorter's answer to a sort of source into target (emptied first), loaded as a file
// load does. An order file must list every item of source once, each under its own parent;
// otherwise OutlineError says the answer does not fit and target stays empty. A tree file is
// loaded as by loadTreeFile, with its errors.
void loadSortAnswer(const Outline& source, const std::string& fileName, Outline& target);
