// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Commands on several items at once, each item with its subtree. The items are given as
// topmost items (none inside another's subtree) in document order; they keep their order.
// Each either does the whole change or, when any item cannot take part, nothing at all.
#include <cstdint>
#include <vector>

#include "core/outline/Outline.h"

enum class SeveralMove { Up, Down, Indent, Outdent };

// Moves every item as the single move does (Outline::moveUp, moveDown, indent, outdent). An
// outdent that would put a later item before an earlier one (the later one deeper inside a
// sibling that the earlier one passes) counts as one that cannot move.
// tracked: item numbers (any items) that are rewritten to where those items end up. False,
// with nothing changed, when any item cannot move; OutlineError ("Maximum outline depth
// exceeded") when an indent would go too deep, also with nothing changed.
bool moveSeveral(Outline& outline, const std::vector<std::int32_t>& items, SeveralMove how,
                 std::vector<std::int32_t>& tracked);

// Moves every item before target, after target's subtree or as target's last children, in
// their order. False, with nothing changed, when target is one of them or inside one's
// subtree; OutlineError past the deepest level, nothing changed.
enum class SeveralPlace { Before, After, LastChild };
bool dropSeveral(Outline& outline, const std::vector<std::int32_t>& items, std::int32_t target,
                 SeveralPlace place, std::vector<std::int32_t>& tracked);

// Deletes every item with its subtree.
void deleteSeveral(Outline& outline, const std::vector<std::int32_t>& items);
