// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/outline/OutlineSnapshot.h"

#include "core/outline/Outline.h"

// Texts are shared chunk by chunk; only the item records are copied.
OutlineSnapshot::OutlineSnapshot(const Outline& outline) : texts_(outline.arena_.share()) {
    outline.items_.copyTo(items_);
}
