#pragma once
// Where a name chosen in the save dialog points, and whether a file there may be replaced.
#include <string>

#include "gui/common/Prompter.h"

// The full path of the typed name: a name without a directory lies in the directory the
// dialog showed. A mask left in the box, or a directory, names no file to write: raises
// EFCreateError ("Cannot create file NAME").
std::string chosenPath(const SaveChoice& choice);
// True when nothing is at path, or the user agrees to replace it.
bool mayReplace(Prompter& prompter, const std::string& path);
