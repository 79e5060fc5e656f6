#include "core/outline/Find.h"

#include <string>

#include "core/outline/Outline.h"
#include "core/outline/TreeSort.h"

FindResult findItem(const Outline& doc, std::string_view text, std::int32_t from,
                    FindDirection direction, bool includeFrom) {
    const std::int32_t count = doc.itemCount();
    if (text.empty() || count == 0) return {};
    const std::string key = sortKey(text);
    // One buffer for every folded text: the scan allocates nothing per item.
    std::string folded;
    folded.reserve(1024);
    auto matches = [&](std::string_view t) {
        folded.clear();
        appendSortKey(folded, t);
        return folded.find(key) != std::string::npos;
    };
    const bool forward = direction == FindDirection::Forward;
    if (from < 1 || from > count) {
        from = forward ? 1 : count;
        includeFrom = true;
    }
    // Two stretches: from (or its neighbour) to the document's end, then round to from.
    std::int32_t first, second, stop;
    if (forward) {
        first = includeFrom ? from : from + 1;
        second = 1;
        stop = includeFrom ? from - 1 : from;
        if (first <= count)
            if (const std::int32_t n = doc.findItemIf(first, count, matches)) return {n, false};
        if (stop >= second)
            if (const std::int32_t n = doc.findItemIf(second, stop, matches)) return {n, true};
    } else {
        first = includeFrom ? from : from - 1;
        second = count;
        stop = includeFrom ? from + 1 : from;
        if (first >= 1)
            if (const std::int32_t n = doc.findItemIf(first, 1, matches)) return {n, false};
        if (stop <= second)
            if (const std::int32_t n = doc.findItemIf(second, stop, matches)) return {n, true};
    }
    return {};
}
