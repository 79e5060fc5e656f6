// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/outline/SampleOutline.h"

#include "core/outline/Outline.h"

namespace {
// One item of the sample: its absolute level and its text, a string literal.
struct SampleItem {
    int level;
    const char* text;
};

// 29 items: three at the top, children down to the fourth level.
constexpr SampleItem kSample[] = {
    {1, "Welcome to Parvelin"},
    {2, "Every line of the outline is one item"},
    {3, "An item can hold child items"},
    {4, "and they can hold children of their own"},
    {3, "Double click an item to open or close it"},
    {2, "Keys in the outline"},
    {3, "Insert adds an item at the current level"},
    {3, "Delete removes the current item and everything below it"},
    {3, "Enter opens or closes the current item"},
    {3, "Left and Right move to the parent and the first child"},
    {2, "Right click the outline for its menu"},
    {1, "Shaping your outline"},
    {2, "Add child puts a new item below the current one"},
    {2, "Edit changes the text of the current item"},
    {2, "Drag an item onto another to move it there"},
    {3, "It moves with everything below it"},
    {3, "and becomes the last child of the item you drop it on"},
    {2, "Collapse, Expand all levels opens or closes the whole tree"},
    {2, "Sort the entire list puts every level in order"},
    {1, "Files and printing"},
    {2, "Outlines are kept in tree files (.tre)"},
    {3, "Plain text, one item per line"},
    {4, "Each TAB at the start of a line goes one level deeper"},
    {3, "Saving keeps the previous version as a .BAK file"},
    {2, "Print puts the whole outline on paper or into a PDF file"},
    {3, "Page setup sets margins, line spacing, header and footer"},
    {4, "&p page number, &f file name, &d date, &t time"},
    {2, "Parvelin remembers the last file and reopens it at start"},
    {2, "Press F1 for help"},
};
}  // namespace

// Clears the outline and then appends the items in kSample order, so the sample replaces the
// current document. The levels in kSample start at 1, and each is at most one deeper than the one
// before, so they form a tree.
void loadSampleOutline(Outline& outline) {
    // Without this step, the sample would be added after the items already there.
    outline.clear();
    // The items are appended in document order. Each item's level is taken as given, so its parent
    // is the nearest earlier item one level up.
    for (const auto& item : kSample) outline.appendLoaded(item.level, item.text);
    // Called once, after the last item is appended, so loading ends only when the whole sample is
    // in.
    outline.endLoad();
}
