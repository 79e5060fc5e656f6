// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Outlines written as tree-file lines in tests: "A", "\tB" (leading tabs give the depth).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/outline/Outline.h"

namespace testing_lines {

// Replaces the document by the items the lines describe, as a file load would.
inline void build(Outline& doc, const std::vector<std::string>& lines) {
    doc.clear();
    for (const std::string& l : lines) {
        std::size_t tabs = l.find_first_not_of('\t');
        if (tabs == std::string::npos) tabs = l.size();
        doc.appendLoaded(static_cast<int>(tabs) + 1, l.substr(tabs));
    }
    doc.endLoad();
}

// The document's lines.
inline std::vector<std::string> lines(const Outline& doc) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < doc.itemCount(); ++i) out.push_back(doc.treeLine(i));
    return out;
}

// Levels and texts of every item, whole (lines cuts a line at 255 characters, tabs included).
inline std::vector<std::pair<int, std::string>> items(const Outline& doc) {
    std::vector<std::pair<int, std::string>> out;
    doc.forEachItem([&](int level, std::string_view text) { out.emplace_back(level, text); });
    return out;
}

// The texts of the rows shown, top to bottom.
inline std::vector<std::string> rows(const Outline& doc) {
    std::vector<std::string> out;
    for (std::int32_t r = 0; r < doc.rowCount(); ++r)
        out.emplace_back(doc.textOf(doc.itemAtRow(r)));
    return out;
}

// The expanded items, in document order.
inline std::vector<std::int32_t> expandedItems(const Outline& doc) {
    std::vector<std::int32_t> out;
    doc.forEachExpanded([&out](std::int32_t n) { out.push_back(n); });
    return out;
}

// Every item shows as a row exactly when its ancestors are all expanded, and a hidden item
// is never marked expanded.
inline void expectSoundExpansion(const Outline& doc) {
    for (std::int32_t n = 1; n <= doc.itemCount(); ++n) {
        const std::int32_t p = doc.parentOf(n);
        SCOPED_TRACE("item " + std::to_string(n));
        EXPECT_EQ(doc.visibleOf(n), p == 0 || (doc.visibleOf(p) && doc.expandedOf(p)));
        if (!doc.visibleOf(n)) {
            EXPECT_FALSE(doc.expandedOf(n));
        }
    }
}

// Hands an outline's notifications to the functions a test sets, for as long as it lives.
struct OutlineEvents : OutlineListener {
    explicit OutlineEvents(Outline& o) : outline(o) { outline.addListener(this); }
    ~OutlineEvents() { outline.removeListener(this); }
    OutlineEvents(const OutlineEvents&) = delete;
    OutlineEvents& operator=(const OutlineEvents&) = delete;

    Outline& outline;
    std::function<void()> onRows, onSelectionMoved;
    std::function<void(const OutlineChange&)> onContent;

    void rowsChanged() override {
        if (onRows) onRows();
    }
    void selectionMoved() override {
        if (onSelectionMoved) onSelectionMoved();
    }
    void contentChanged(const OutlineChange& c) override {
        if (onContent) onContent(c);
    }
};

}  // namespace testing_lines
