// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The warning after a tree file loaded only in part.
#include <string>

#include "core/files/TreeFile.h"

// The warning's text: what the load of fileName left out, and that the document no longer
// stands for the file. Empty when nothing was left out.
std::string droppedTextMessage(const std::string& fileName, const TreeLoadReport& report);
