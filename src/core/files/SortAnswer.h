// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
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

class Outline;

inline constexpr std::string_view kSortOrderHeader = "PARVSORT ORDER 1\n";

// Writes the order file ("Cannot create file %s", "Stream write error").
void writeSortOrder(const std::string& fileName, std::span<const std::int32_t> order);

// Reads the sorter's answer to a sort of source into target (emptied first), loaded as a file
// load does. An order file must list every item of source once, each under its own parent;
// otherwise OutlineError says the answer does not fit and target stays empty. A tree file is
// loaded as by loadTreeFile, with its errors.
void loadSortAnswer(const Outline& source, const std::string& fileName, Outline& target);
