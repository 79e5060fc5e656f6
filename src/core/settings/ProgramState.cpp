/*
 * Defines the program-wide variables and sets their start values once during static
 * initialization, through a file-local object that calls ResetProgramState; later calls give the
 * same values again.
 */
#include "core/settings/ProgramState.h"

std::string CurrentFileName;
bool FileModified;
std::string CurrentItemText;
std::uint8_t EditMode;
int FileDialogMode;
bool ConfirmDeletions;
bool ExpandToggle;
std::int32_t DragSourceIndex;
bool FirstPaintDone;
double LeftMargin, TopMargin, RightMargin, BottomMargin;
std::uint8_t LineSpacing;
std::string HeaderText, FooterText;

namespace {
// Defined after the variables, so within this file they are constructed before it assigns them.
struct Init {
    Init() { ResetProgramState(); }
} init;
}  // namespace

void ResetProgramState() {
    CurrentFileName.clear();
    FileModified = false;
    CurrentItemText.clear();
    EditMode = 0;
    FileDialogMode = 0;
    ConfirmDeletions = true;
    ExpandToggle = true;
    DragSourceIndex = -1;
    FirstPaintDone = false;
    LeftMargin = TopMargin = RightMargin = BottomMargin = 0.5;
    LineSpacing = 1;
    HeaderText = "Page: &p";
    FooterText.clear();
}
