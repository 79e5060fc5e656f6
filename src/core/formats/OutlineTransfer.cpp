// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/OutlineTransfer.h"

#include <string>

#include "core/outline/Outline.h"

Insertion insertReadItems(Outline& outline, std::int32_t after, const ItemReader& reader) {
    // Read levels are shifted so that level 1 lands at after's level: with after at level 3 the
    // shift is 2, and a read item at level 2 goes in at level 4.
    const int shift = after > 0 ? outline.levelOf(after) - 1 : 0;
    const std::int32_t at = after > 0 ? outline.lastInSubtree(after) + 1 : outline.itemCount() + 1;
    OutlineRange range;
    bool tooDeep = false;
    Insertion done;
    done.report = reader([&](int level, std::string_view text) {
        // Once an item is too deep nothing more is collected, but the reader runs to its end; the
        // error comes before insertRange, so the outline stays unchanged.
        if (level + shift > Outline::kMaxLevel) tooDeep = true;
        if (!tooDeep) range.append(level + shift, text, StoredItem::kExpanded);
    });
    if (tooDeep) throw OutlineError(PARVELIN_TR_NOOP("Outline", "Maximum outline depth exceeded"));
    outline.insertRange(at, range);
    // With nothing read, first is 0.
    done.first = range.empty() ? 0 : at;
    done.count = range.size();
    return done;
}

void forEachInSubtree(const Outline& outline, std::int32_t n, const ItemSink& add) {
    // With n at level 4, n goes out at level 1 and its grandchild at level 6 at level 3.
    const int base = outline.levelOf(n);
    outline.forEachItemIn(n, outline.lastInSubtree(n),
                          [&](int level, std::string_view text) { add(level - base + 1, text); });
}

ImportReport importInto(Outline& outline, const ItemReader& reader) {
    Outline scratch;
    const ImportReport report =
        reader([&scratch](int level, std::string_view text) { scratch.appendLoaded(level, text); });
    scratch.endLoad();
    // The swap comes only after the reader returned, so a read that throws leaves outline's items
    // as they were.
    outline.swapItems(scratch);
    return report;
}
