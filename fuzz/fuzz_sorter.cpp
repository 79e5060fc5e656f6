// SPDX-License-Identifier: GPL-3.0-or-later
// Sorts arbitrary bytes read as a tree file, as the sorter does. The result must hold every
// item once, keep every item under its own parent, and put every group of siblings in order;
// the program must take that order for its outline, and refuse one that breaks a parent.
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "core/files/TreeFile.h"
#include "core/outline/Outline.h"
#include "core/outline/TreeSort.h"
#include "core/text/Errors.h"

namespace {
// Parent of every item (position from 0; -1 for a top-level item), taking them in the
// given order.
std::vector<std::int32_t> parents(const std::vector<std::uint16_t>& levels,
                                  const std::vector<std::int32_t>& order) {
    std::vector<std::int32_t> parent(levels.size(), -1), stack;
    for (const std::int32_t i : order) {
        const std::size_t level = levels[static_cast<std::size_t>(i)];
        FUZZ_CHECK(level >= 1 && level <= stack.size() + 1);
        stack.resize(level - 1);
        parent[static_cast<std::size_t>(i)] = stack.empty() ? -1 : stack.back();
        stack.push_back(i);
    }
    return parent;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint16_t> levels;
    std::vector<std::string_view> texts;
    bool ascii;
    try {
        ascii = parseTreeData({reinterpret_cast<const char*>(data), size},
                              [&](int level, std::string_view text) {
                                  levels.push_back(static_cast<std::uint16_t>(level));
                                  texts.push_back(text);
                              });
    } catch (const Exception&) {
        return 0;  // the sorter refuses such a file
    }
    const std::vector<std::int32_t> order = sortedTreeOrder(levels, texts, ascii);
    FUZZ_CHECK(order.size() == levels.size());
    std::vector<char> seen(levels.size(), 0);
    for (const std::int32_t i : order) {
        FUZZ_CHECK(i >= 0 && static_cast<std::size_t>(i) < levels.size() &&
                   !seen[static_cast<std::size_t>(i)]);
        seen[static_cast<std::size_t>(i)] = 1;
    }
    std::vector<std::int32_t> identity(levels.size());
    for (std::size_t i = 0; i < identity.size(); ++i) identity[i] = static_cast<std::int32_t>(i);
    FUZZ_CHECK(parents(levels, order) == parents(levels, identity));
    // Siblings in order, equal texts in their old order.
    const auto parent = parents(levels, identity);
    std::vector<std::int32_t> lastChild(levels.size() + 1, -1);  // per parent (+1 for the root)
    for (const std::int32_t i : order) {
        const std::size_t p = static_cast<std::size_t>(parent[static_cast<std::size_t>(i)] + 1);
        if (const std::int32_t prev = lastChild[p]; prev >= 0) {
            const int c = compareItemTexts(texts[static_cast<std::size_t>(prev)],
                                           texts[static_cast<std::size_t>(i)]);
            FUZZ_CHECK(c < 0 || (c == 0 && prev < i));
        }
        lastChild[p] = i;
    }

    // The program's side: the order rearranges an outline of the same items, and an order
    // with two positions exchanged is taken exactly when it still keeps every parent.
    Outline source, sorted;
    for (std::size_t i = 0; i < levels.size(); ++i) source.appendLoaded(levels[i], texts[i]);
    source.endLoad();
    FUZZ_CHECK(sorted.loadInOrder(source, order));
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto i = static_cast<std::size_t>(order[k]);
        FUZZ_CHECK(sorted.levelOf(std::int32_t(k) + 1) == levels[i] &&
                   sorted.textOf(std::int32_t(k) + 1) == texts[i]);
    }
    if (order.size() >= 2 && size >= 2) {
        std::vector<std::int32_t> changed = order;
        std::swap(changed[data[0] % changed.size()], changed[data[size - 1] % changed.size()]);
        bool keeps = true;
        std::vector<std::int32_t> stack;
        for (const std::int32_t i : changed) {
            const std::size_t level = levels[static_cast<std::size_t>(i)];
            if (level > stack.size() + 1) {
                keeps = false;
                break;
            }
            stack.resize(level - 1);
            if ((stack.empty() ? -1 : stack.back()) != parent[static_cast<std::size_t>(i)]) {
                keeps = false;
                break;
            }
            stack.push_back(i);
        }
        FUZZ_CHECK(sorted.loadInOrder(source, changed) == keeps);
        FUZZ_CHECK(sorted.itemCount() == (keeps ? source.itemCount() : 0));
    }
    return 0;
}
