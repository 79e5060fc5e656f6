#pragma once
// The program-wide state: plain variables that the commands read and write. They live for
// the whole run; ResetProgramState gives them their start values again (tests use it).
#include <cstdint>
#include <string>

extern std::string CurrentFileName;   // tree file of the document; empty when it has none
extern bool FileModified;             // changed since last loaded, saved or cleared
extern std::string CurrentItemText;   // current item's text, handed to and from the item dialog
extern std::uint8_t EditMode;         // item dialog: 1 edit, 2 add a child, 3 add at this level
extern int FileDialogMode;            // file dialog: 1 save, 2 load
extern bool ConfirmDeletions;         // ask before deleting an item
extern bool ExpandToggle;             // next collapse-or-expand-all expands (true) or collapses
extern std::int32_t DragSourceIndex;  // item under the pointer at the last press on the outline
extern bool FirstPaintDone;           // the main window has painted once

// Print settings (inches, a line-spacing factor and the header and footer templates).
extern double LeftMargin, TopMargin, RightMargin, BottomMargin;
extern std::uint8_t LineSpacing;
extern std::string HeaderText, FooterText;

void ResetProgramState();
