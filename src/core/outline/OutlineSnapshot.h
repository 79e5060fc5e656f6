// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A frozen copy of an outline's items (levels and texts), for writing it out on another
// thread while the outline goes on changing. Taking one copies the item records only (10 bytes
// an item); the texts are shared with the outline, whose stored bytes never change.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/outline/ItemStore.h"
#include "core/outline/TextArena.h"

class Outline;

class OutlineSnapshot {
public:
    OutlineSnapshot() = default;
    explicit OutlineSnapshot(const Outline& outline);

    std::int32_t itemCount() const { return static_cast<std::int32_t>(items_.size()); }
    // Calls fn(level, text) for every item in document order.
    template <class Fn>
    void forEachItem(Fn&& fn) const {
        for (const StoredItem& it : items_) fn(int{it.level}, texts_.view(it.text));
    }

private:
    std::vector<StoredItem> items_;
    SharedTexts texts_;
};
