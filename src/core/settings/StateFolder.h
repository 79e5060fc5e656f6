// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folders the program keeps in its state folder (recovery copies, remembered views) hold
// the user's work and name the user's files, so they are the user's alone: made 0700, a folder
// of the user's that others may enter is tightened to 0700, and one that is a symbolic link or
// belongs to another user is refused. The folder and the state folder itself (parvelin/) are
// checked; the folders above it are the user's business.
#include <string>

#include "core/text/Message.h"

// Makes or checks folder, and its parent when that is the program's state folder (named
// parvelin); no other folder above is changed. Returns an empty string
// when both are the user's alone. Otherwise refused tells a folder the program must not use (a
// link, another user's), and the result says so ("The folder ... belongs to another user"),
// from one that cannot be made or opened now (a file in its place, a full disk), and the
// result is the system's reason.
Message preparePrivateFolder(const std::string& folder, bool& refused);

// Whether the file open as fd belongs to the user running the program.
bool ownedByUser(int fd);
