// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/LoadWarning.h"

std::string droppedTextMessage(const std::string& fileName, const TreeLoadReport& report) {
    if (!report.lossy()) return {};
    std::string text = "The file " + fileName + " was not loaded whole:";
    if (report.cutLines == 1)
        text += "\r\n1 line was longer than 255 characters and was cut.";
    else if (report.cutLines > 1)
        text += "\r\n" + std::to_string(report.cutLines) +
                " lines were longer than 255 characters and were cut.";
    if (report.textAfterEnd)
        text += "\r\nThe file goes on after an end-of-file mark (Ctrl-Z); that part was not read.";
    text += "\r\nSave will ask for a new name, so the file itself stays as it is.";
    return text;
}
