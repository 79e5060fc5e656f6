// SPDX-License-Identifier: GPL-3.0-or-later
// The item store against a plain vector: after any mix of inserts, appends, removals and
// range inserts, every position finds its own item, across block splits and merges.
#include "core/outline/ItemStore.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

StoredItem numbered(int n) {
    StoredItem it;
    it.level = static_cast<std::uint16_t>(1 + n % 7);
    it.flags = n % 3 == 0 ? StoredItem::kVisible : 0;
    it.text.length = static_cast<std::uint16_t>(n);  // the item's own number, to tell them apart
    return it;
}

void expectSame(const ItemStore& store, const std::vector<StoredItem>& model, int round) {
    ASSERT_EQ(store.size(), static_cast<ItemStore::Index>(model.size())) << round;
    std::int32_t visible = 0;
    for (std::size_t i = 0; i < model.size(); ++i) {
        const StoredItem& it = store.at(static_cast<ItemStore::Index>(i));
        ASSERT_EQ(it.text.length, model[i].text.length) << "round " << round << ", position " << i;
        visible += model[i].visible() ? 1 : 0;
    }
    EXPECT_EQ(store.visibleTotal(), visible) << round;
}

TEST(ItemStore, EveryPositionFindsItsItemAfterAnyChange) {
    std::mt19937 rng(7);
    ItemStore store;
    std::vector<StoredItem> model;
    int next = 0;
    for (int round = 0; round < 400; ++round) {
        const auto size = static_cast<ItemStore::Index>(model.size());
        switch (rng() % 5) {
            case 0:  // a run of appends, as a load makes
                for (int k = rng() % 3000; k > 0; --k) {
                    model.push_back(numbered(next));
                    store.append(numbered(next++));
                }
                break;
            case 1: {  // single inserts anywhere, splitting full blocks
                for (int k = rng() % 1500; k > 0; --k) {
                    const auto at = static_cast<ItemStore::Index>(rng() % (model.size() + 1));
                    model.insert(model.begin() + at, numbered(next));
                    store.insert(at, numbered(next++));
                }
                break;
            }
            case 2: {  // a removal, from a few items to many blocks
                if (size == 0) break;
                const auto at = static_cast<ItemStore::Index>(rng() % size);
                const auto count = static_cast<ItemStore::Index>(
                    1 + rng() % std::min<ItemStore::Index>(size - at, rng() % 2 ? 10 : 5000));
                const std::vector<StoredItem> out = store.extract(at, count);
                ASSERT_EQ(out.size(), static_cast<std::size_t>(count));
                EXPECT_EQ(out.front().text.length, model[std::size_t(at)].text.length);
                model.erase(model.begin() + at, model.begin() + at + count);
                break;
            }
            case 3: {  // a range put back, small or larger than a block
                std::vector<StoredItem> range;
                for (int k = 1 + rng() % (rng() % 2 ? 20 : 4000); k > 0; --k)
                    range.push_back(numbered(next++));
                const auto at = static_cast<ItemStore::Index>(rng() % (model.size() + 1));
                store.insertRange(at, range);
                model.insert(model.begin() + at, range.begin(), range.end());
                break;
            }
            default:
                if (rng() % 20 == 0) {
                    store.clear();
                    model.clear();
                }
        }
        expectSame(store, model, round);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
