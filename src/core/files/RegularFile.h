// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a file for reading only when it is a regular file: a pipe would block the reader
// until its writer ends, and a device such as /dev/zero never ends at all.
#include <string>

#include "core/files/StdioFile.h"

// The file named, open for reading. Raises FileOpenError "Cannot open file NAME" when it cannot
// be opened, and "Cannot open file NAME: not a regular file" for a folder, pipe, device or
// socket (also one reached through a symbolic link); such a file is never read from.
StdioFile openRegularFile(const std::string& fileName);
