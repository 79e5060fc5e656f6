// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The save sequence of a tree file with its backup. The new contents are written completely
// first, then the old file is given its backup name, then the new contents replace the file.
// A save killed at any point leaves the file old or new, the backup whole (the old contents once
// the new are in place), and no hidden file that the next save of the file does not remove.
#include <string>

class Outline;

// The backup name of a tree file: the extension of the file's own name (not of a directory
// above it) replaced by ".BAK"; ".BAK" appended to a name without one. The name keeps its case.
std::string backupFileName(const std::string& fileName);

// Copies source to target byte for byte, replacing target. Returns false, touching nothing,
// when both name the same file. Raises "Cannot open file %s", "Stream read error",
// "Cannot create file %s" or "Stream write error".
bool copyFileExact(const std::string& source, const std::string& target);

enum class BackupBy {
    Link,  // Save: the old file becomes the backup; a failure to make it is not reported
    Copy,  // Save As: the old file is copied to the backup by copyFileExact
};

// Writes the outline to fileName with a backup of the file it replaces. Returns false, with
// nothing written, when no backup can be made: for Save As when the backup name is the file's
// own name, for Save when the backup cannot be written. Raises SaveError ("Cannot save NAME:
// REASON", naming fileName, or the backup when Save As cannot copy to it); the file and its
// backup are then as they were. The new file and a copied backup take the old file's
// permissions, user and group (where this process may give them), so a backup is never more
// readable than its document. A document with a second name (a hard link) is replaced, so
// the other name keeps the old contents.
//
// Where no temporary file can be created beside the file but the file itself is writable,
// the backup is written as a complete byte copy (false when it cannot be, also when the
// backup name is a symbolic link, or when there is no room for it) and the file is then
// overwritten in place and flushed. Room for both is claimed first: a full disk leaves the
// file and an existing backup byte for byte as they were.
bool saveTreeFile(const Outline& outline, const std::string& fileName, BackupBy backup);
