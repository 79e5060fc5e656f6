// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A deterministic, realistic outline for benchmarks: about 5% top-level items, depths to 8,
// texts of 10 to 80 bytes of words, TAB indentation, CR LF line ends.
#include <cstdint>
#include <string>

class Outline;

constexpr std::uint32_t kDefaultTreeSeed = 20240601;

std::string generateTree(std::int32_t items, std::uint32_t seed = kDefaultTreeSeed);

// Appends a generated outline's items to doc, read by the tree-file reader, each extraLevels
// deeper than generated.
void appendGeneratedTree(Outline& doc, std::int32_t items, std::uint32_t seed = kDefaultTreeSeed,
                         int extraLevels = 0);
// Replaces doc by a generated outline, as a file load would.
void loadGeneratedTree(Outline& doc, std::int32_t items);
// Loads doc as "Lead item", then item kBigItem ("Big item") holding bigSubtree generated
// descendants, then generated items up to items in all; every item expanded.
constexpr std::int32_t kBigItem = 2;
void loadWithBigItem(Outline& doc, std::int32_t items, std::int32_t bigSubtree);
// One generated document per size, built once and shared by every benchmark of a program.
Outline& generatedDocument(std::int32_t items);
