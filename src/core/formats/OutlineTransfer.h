// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Items between an outline and the readers and writers of other formats: a subtree handed
// on item by item, and items read in and inserted after an item at its level (pasting lines,
// importing a file).
#include <cstdint>
#include <functional>

#include "core/formats/OutlineFormats.h"

class Outline;

using ItemReader = std::function<ImportReport(const ItemSink&)>;

// Where read items went: item first and the count - 1 items after it.
struct Insertion {
    ImportReport report;
    std::int32_t first = 0;
    std::int32_t count = 0;
};

// Reads items with reader and inserts them after item `after` and its subtree, at after's
// level, keeping their levels relative to each other (after 0: at the end, as top-level
// items, which in an empty outline makes them the outline). The inserted items are expanded.
// Nothing is inserted when the read raises, or when an item would lie deeper than
// Outline::kMaxLevel (OutlineError).
Insertion insertReadItems(Outline& outline, std::int32_t after, const ItemReader& reader);

// Hands item n and its subtree to add in document order, n at level 1.
void forEachInSubtree(const Outline& outline, std::int32_t n, const ItemSink& add);

// Reads into a scratch outline and, only when the whole read succeeds, exchanges it with
// outline's items (follow with endLoad as after a load). reader is one of the Read functions.
ImportReport importInto(Outline& outline, const ItemReader& reader);
