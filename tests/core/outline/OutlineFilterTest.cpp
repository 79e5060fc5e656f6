// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/Document.h"
#include "core/document/ViewState.h"
#include "core/outline/OutlineFilter.h"
#include "support/OutlineLines.h"

namespace {

using testing_lines::build;
using testing_lines::expandedItems;
using testing_lines::rows;

const std::vector<std::string> kLines = {
    "Projects",           // 1
    "\tGarden",           // 2
    "\t\tbeta tomatoes",  // 3
    "\t\tPeas",           // 4
    "\tÉté plans",        // 5
    "Beta release",       // 6
    "\tnotes",            // 7
    "Москва",             // 8
    "\tкремль",           // 9
    "\xC9t\xC9 1252",     // 10, Windows-1252
};

// What a filter shows is a tree: a shown item's parent shows and is expanded, an expanded
// item has children.
void expectRowsFormATree(const Outline& doc) {
    for (std::int32_t n = 1; n <= doc.itemCount(); ++n) {
        SCOPED_TRACE("item " + std::to_string(n));
        const std::int32_t p = doc.parentOf(n);
        if (doc.visibleOf(n) && p != 0) {
            EXPECT_TRUE(doc.visibleOf(p) && doc.expandedOf(p));
        }
        if (doc.expandedOf(n)) {
            EXPECT_TRUE(doc.hasChildren(n));
        }
    }
}

// A document holding kLines as after opening a file, items 1 and 8 expanded.
void open(Document& d) {
    build(d.outline(), kLines);
    d.loadedFrom({});
    d.outline().node(1).expand();
    d.outline().node(8).expand();
}

}  // namespace

// The rows are the matches and their ancestors, case folded as Find folds it; applied one
// after the other, so extended texts (which test only the earlier matches) and shortened
// ones are both met.
TEST(OutlineFilter, ShowsMatchesWithTheirAncestors) {
    Document d;
    open(d);
    Outline& doc = d.outline();
    OutlineFilter& filter = d.filter();
    struct Case {
        const char* text;
        std::int32_t matches;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"BETA", 2, {"Projects", "Garden", "beta tomatoes", "Beta release"}},
        {"beta r", 1, {"Beta release"}},  // extends the text before
        {"e", 6, {"Projects", "Garden", "beta tomatoes", "Peas", "Beta release", "notes"}},
        {"ÉTÉ", 2, {"Projects", "Été plans", "\xC9t\xC9 1252"}},  // UTF-8 and Windows-1252
        {"КРЕМЛЬ", 1, {"Москва", "кремль"}},
        {"кремль!", 0, {"Москва", "кремль"}},  // no match: the rows stay
        {"peas", 1, {"Projects", "Garden", "Peas"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const OutlineFilter::Result r = filter.apply(c.text);
        EXPECT_EQ(r.matches, c.matches);
        EXPECT_EQ(rows(doc), c.rows);
        expectRowsFormATree(doc);
        EXPECT_TRUE(doc.visibleOf(doc.selectedItem()));
    }
    EXPECT_EQ(filter.text(), "peas");
    EXPECT_EQ(doc.selectedItem(), 4);  // the match, not an ancestor
}

// Ending the filter brings back the expansion from before, carried through the changes made
// meanwhile; the selected item stays in sight. None of it is a change of the document.
TEST(OutlineFilter, ClearRestoresTheExpansionAndRecordsNothing) {
    Document d;
    open(d);
    Outline& doc = d.outline();
    const std::vector<std::int32_t> before = expandedItems(doc);  // 1, 8
    const std::vector<std::string> rowsBefore = rows(doc);
    doc.setSelectedItem(2);  // a match whose ancestors were expanded
    d.filter().apply("e");
    EXPECT_FALSE(d.modified());
    EXPECT_FALSE(d.canUndo());
    d.filter().apply("");
    EXPECT_FALSE(d.filter().active());
    EXPECT_EQ(expandedItems(doc), before);
    EXPECT_EQ(rows(doc), rowsBefore);
    EXPECT_EQ(doc.selectedItem(), 2);

    // Moved while filtered, up and down, the expanded Moskva and Projects keep their expansion
    // at their new places; the selected match deep down stays selected, its ancestors opened.
    d.filter().apply("tomat");
    EXPECT_EQ(doc.selectedItem(), 3);
    doc.moveBefore(8, 1);  // Moskva with its child first
    doc.moveAfter(3, 8);   // Projects with its subtree after Beta release
    d.filter().clear();
    EXPECT_EQ(doc.textOf(1), "Москва");
    EXPECT_EQ(doc.textOf(5), "Projects");
    EXPECT_EQ(expandedItems(doc), (std::vector<std::int32_t>{1, 5, 6}));
    EXPECT_EQ(doc.textOf(doc.selectedItem()), "beta tomatoes");
    EXPECT_TRUE(doc.visibleOf(doc.selectedItem()));
    testing_lines::expectSoundExpansion(doc);
}

// An item added or edited while filtered shows until the text changes; then it is tested like
// any other, also when the new text extends the old one.
TEST(OutlineFilter, ChangedItemsStayUntilTheTextChanges) {
    Document d;
    open(d);
    Outline& doc = d.outline();
    OutlineFilter& filter = d.filter();
    filter.apply("pla");
    EXPECT_EQ(rows(doc), (std::vector<std::string>{"Projects", "Été plans"}));
    const std::int32_t added = doc.add(1, "unrelated");  // a new top-level item
    const std::int32_t other = doc.add(1, "planets");
    doc.node(5).setText("nothing now");  // "Été plans" loses its match
    EXPECT_EQ(rows(doc),
              (std::vector<std::string>{"Projects", "nothing now", "unrelated", "planets"}));
    EXPECT_EQ(added, 11);
    EXPECT_EQ(other, 12);
    filter.apply("plan");  // extends "pla": only the earlier matches and the changed items
    EXPECT_EQ(rows(doc), (std::vector<std::string>{"planets"}));
    expectRowsFormATree(doc);
}

// Inside a focused branch the focused item shows with its ancestors, and the match selected
// is one inside the branch; the rest of the outline is filtered too.
TEST(OutlineFilter, KeepsTheFocusedBranch) {
    Document d;
    open(d);
    Outline& doc = d.outline();
    doc.setSelectedItem(6);
    const OutlineFilter::Result r = d.filter().apply("e", 6);
    EXPECT_EQ(r.item, 6);  // "Beta release" matches itself
    EXPECT_FALSE(r.wrapped);
    doc.setSelectedItem(7);
    const OutlineFilter::Result inside = d.filter().apply("eta", 6);
    EXPECT_EQ(inside.item, 6);
    EXPECT_TRUE(inside.wrapped);
    EXPECT_EQ(doc.selectedItem(), 6);
    // No match inside: the focused item still shows, with the selection on it.
    EXPECT_EQ(d.filter().apply("notes", 6).item, 7);
    const OutlineFilter::Result none = d.filter().apply("tomat", 6);
    EXPECT_EQ(none.matches, 1);
    EXPECT_EQ(none.item, 0);
    EXPECT_EQ(rows(doc),
              (std::vector<std::string>{"Projects", "Garden", "beta tomatoes", "Beta release"}));
    EXPECT_EQ(doc.selectedItem(), 6);
}

// The remembered view keeps the expansion from before the filter.
TEST(OutlineFilter, RememberedViewKeepsTheExpansionFromBefore) {
    Document d;
    open(d);
    const ViewState plain = captureView(d.outline(), 0, 0, &d.filter());
    d.filter().apply("tomat");
    const ViewState filtered = captureView(d.outline(), 0, 0, &d.filter());
    EXPECT_EQ(filtered.expanded, plain.expanded);
    EXPECT_NE(captureView(d.outline(), 0).expanded, plain.expanded);
}

// A replaced outline lets go of the filter, which waits to be applied to the new items; the
// outline always keeps a row, also when the filter's rows are deleted.
TEST(OutlineFilter, SurvivesReplacementAndDeletion) {
    Document d;
    open(d);
    Outline& doc = d.outline();
    d.filter().apply("кремль");
    doc.deleteItem(8);  // the only match with its ancestor
    EXPECT_GT(doc.rowCount(), 0);
    EXPECT_TRUE(doc.visibleOf(doc.selectedItem()));
    d.filter().apply("tomat");
    EXPECT_FALSE(doc.visibleOf(6));
    doc.makeVisible(7);  // "notes", under a top-level item the filter hides
    EXPECT_TRUE(doc.visibleOf(7));
    expectRowsFormATree(doc);
    build(doc, kLines);
    EXPECT_FALSE(d.filter().active());
    EXPECT_EQ(d.filter().pendingText(), "tomat");
    EXPECT_EQ(doc.rowCount(), 4);  // the top-level items, as loaded
    d.filter().apply(d.filter().pendingText());
    EXPECT_EQ(rows(doc), (std::vector<std::string>{"Projects", "Garden", "beta tomatoes"}));
    d.filter().clear();
    EXPECT_EQ(expandedItems(doc), (std::vector<std::int32_t>{1, 2}));  // opened to the selection
}

// A reload while filtered carries over the expansion from before the filter (with the
// selection's ancestors open), not the filtered one.
TEST(OutlineFilter, ReloadCarriesTheExpansionFromBefore) {
    Document d;
    open(d);  // 1 and 8 expanded
    Outline& doc = d.outline();
    d.filter().apply("tomat");
    ASSERT_EQ(doc.selectedItem(), 3);
    Outline fresh;
    build(fresh, kLines);
    doc.swapItems(fresh);  // fresh now holds the items as they were
    doc.endLoad();
    carryView(fresh, doc);
    EXPECT_EQ(expandedItems(doc), (std::vector<std::int32_t>{1, 2, 8}));
    EXPECT_EQ(doc.selectedItem(), 3);

    // So does the outline a sort replaced, when the sort is undone.
    d.filter().apply("tomat");
    {
        Document::Step step(d, "Sort");
        Outline sorted;
        build(sorted, {"A"});
        doc.swapItems(sorted);
        doc.endLoad();
    }
    ASSERT_TRUE(d.canUndo());
    d.undo();
    ASSERT_EQ(doc.itemCount(), 10);
    EXPECT_EQ(expandedItems(doc), (std::vector<std::int32_t>{1, 2, 8}));
}
