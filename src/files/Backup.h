#pragma once
// Saving a tree file with its backup: the new contents go to a temporary file beside the
// target first, so that a failed or interrupted save leaves the file and its backup as they
// were, and the file's name never stands empty or half written.
#include <string>

class TOutline;

// The backup name of a tree file: the extension of the file's own name (not of a directory
// above it) replaced by ".BAK"; ".BAK" appended to a name without one. The name keeps its case.
std::string BackupFileName(const std::string& fileName);

// Whether the two names are the same file: equal names, or names of one existing file.
bool SameFile(const std::string& a, const std::string& b);

// Copies source to target byte for byte, replacing target. Returns false, touching nothing,
// when both name the same file. Raises "Cannot open file %s", "Stream read error",
// "Cannot create file %s" or "Stream write error".
bool CopyFileExact(const std::string& source, const std::string& target);

enum class BackupBy {
    Link,  // Save: the old file becomes the backup; a failure to make it is not reported
    Copy,  // Save As: the old file is copied to the backup by CopyFileExact
};

// Writes the outline to fileName with a backup of the file it replaces. Returns false, with
// nothing written, when the backup copy reports failure (the backup name is the file's own
// name). Raises the errors of writing and copying; the file and its backup are then as they
// were.
bool SaveTreeFile(const TOutline& outline, const std::string& fileName, BackupBy backup);
