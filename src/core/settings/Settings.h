// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's settings that commands read and change while it runs; the settings file
// keeps them between runs.
#include <string>

#include "core/print/PrintSettings.h"

struct Settings {
    bool confirmDeletions = true;  // ask before deleting an item
    PrintSettings print;
};
