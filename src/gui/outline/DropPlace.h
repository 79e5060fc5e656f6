// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a dragged item lands relative to the row it is dropped on: as its last child (the
// middle half of the row), or as its sibling just before it (upper quarter) or just after its
// subtree (lower quarter).
enum class DropPlace { Onto, Before, After };
