// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/LoadWarning.h"

// Each part after the opening line starts with CR LF, so every loss the report records follows the
// file name on its own line, and the note on saving comes last.
Message droppedTextMessage(const std::string& fileName, const TreeLoadReport& report) {
    if (!report.lossy()) return {};
    Message text{PARVELIN_TR_NOOP("LoadWarning", "The file %1 was not loaded whole:"), {fileName}};
    // One cut line takes the singular sentence, a count of 3 gives "3 lines were longer…", and
    // zero adds nothing.
    if (report.cutLines == 1)
        text += PARVELIN_TR_NOOP("LoadWarning",
                                 "\r\n1 line was longer than 255 characters and was cut.");
    else if (report.cutLines > 1)
        text += {PARVELIN_TR_NOOP("LoadWarning",
                                  "\r\n%1 lines were longer than 255 characters and were cut."),
                 {std::to_string(report.cutLines)}};
    if (report.textAfterEnd)
        text += PARVELIN_TR_NOOP("LoadWarning",
                                 "\r\nThe file goes on after an end-of-file mark (Ctrl-Z); that "
                                 "part was not read.");
    text += PARVELIN_TR_NOOP(
        "LoadWarning", "\r\nSave will ask for a new name, so the file itself stays as it is.");
    return text;
}
