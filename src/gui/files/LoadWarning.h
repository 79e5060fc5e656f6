// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The warning after a tree file loaded only in part.
#include <string>

#include "core/files/TreeFile.h"
#include "core/text/Message.h"

// The warning's text: what the load of fileName left out, and that the document no longer
// stands for the file. Empty when nothing was left out.
Message droppedTextMessage(const std::string& fileName, const TreeLoadReport& report);
