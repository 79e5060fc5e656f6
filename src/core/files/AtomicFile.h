// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file so that its name holds either its old or its new contents at every
// moment. The new contents are written to a file without a name in the target's directory
// (O_TMPFILE), flushed to disk, then given a hidden name and renamed over the target. Where
// the file system has no nameless files, a hidden name is used from the start. A temporary
// file that is not committed is removed.
//
// Hidden names are ".parvelin-save-<owner hash>-<pid>-<random>", and the writer holds a lock
// on the file while it lives, so that a later save of the same file removes what a killed
// save left behind without touching another running instance's files.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>

// Points of a save at which a fault hook is called (tests only). A hook returning an errno
// value makes the step fail as if the system had refused it; a hook may also end the process
// to show what a kill at that point leaves behind.
enum class SaveStep {
    CreateNameless,   // creating the new file without a name
    CreateNamed,      // creating it under a hidden name instead
    ContentsWritten,  // the new contents are written, not yet flushed
    ContentsNamed,    // the flushed new contents have their hidden name
    BackupLink,       // the old file is about to get a hidden second name
    BackupNamed,      // the old contents are complete under a hidden name
    BackupInPlace,    // the backup name holds the old contents
    Replaced,         // the target holds the new contents
    InPlaceSwap,      // no temporary file possible: the new contents are flushed in the
                      // backup's file, which is about to trade names with the file
    InPlaceBackup,    // no temporary file possible: the backup copy is written and flushed
    InPlaceWrite,     // no temporary file possible: about to overwrite the file itself
};
using SaveFaultHook = int (*)(SaveStep step);
void setSaveFaultHook(SaveFaultHook hook);
// Calls the hook; 0 when there is none.
int saveFault(SaveStep step);

// Eight random letters and digits, for names no other process will choose.
std::string randomSuffix();
// Whether a process with this pid is running (as far as this user can tell).
bool processAlive(long pid);

// The hidden-name prefix of temporary files that belong to saves of the file named owner.
std::string leftoverPrefix(const std::string& owner);

// A fresh hidden name in path's directory for a temporary file of owner's save.
std::string hiddenNameBeside(const std::string& path, const std::string& owner);

// Removes the hidden files that earlier saves of owner left in dir when they were killed:
// files with owner's prefix whose writer is no longer running (its pid is gone and no one
// holds the file's lock).
void removeLeftovers(const std::string& dir, const std::string& owner);
// The same for the hidden files of every file's saves: for a folder that holds only the
// program's own files, where a writer may have been killed before its file had a name.
void removeAllLeftovers(const std::string& dir);

class TempFileBeside {
public:
    // Creates an empty temporary file in target's directory; owner names the file whose save
    // this is (target when empty), and the file gets owner's permissions, user and group
    // (the usual ones for a new file), so that a backup is never more readable than its
    // document. "Cannot create file <target>" when the directory does not allow it. The
    // errors raised here and by commit carry the system's error number.
    explicit TempFileBeside(std::string target, const std::string& owner = {});
    ~TempFileBeside();
    TempFileBeside(const TempFileBeside&) = delete;
    TempFileBeside& operator=(const TempFileBeside&) = delete;

    const std::string& target() const { return target_; }
    int fd() const { return fd_; }
    // A stream writing to the file from its start; the caller closes it.
    std::FILE* openStream() const;
    // Flushes the file to disk and gives it its hidden name, so that only the rename is left
    // ("Stream write error" when it fails). A save does this before it touches the backup.
    void ready();
    // Readies the file if that is not done and renames it over the target ("Stream write
    // error" when any of it fails; the target is then untouched).
    void commit();

private:
    std::string target_;
    std::string owner_;
    std::string name_;  // the hidden name, once it has one
    int fd_ = -1;
    bool ready_ = false;
    bool committed_ = false;
};

// Who may read a file written in place of a target.
enum class FileAccess {
    AsTarget,   // as the target could (see modeFor)
    OwnerOnly,  // the user alone (0600): recovery copies, remembered views
};

// Writes bytes to path through a TempFileBeside.
void writeFileAtomically(const std::string& path, std::string_view bytes,
                         FileAccess access = FileAccess::AsTarget);

// Gives the open file fd the permissions of the file from, and its user and group where
// this process may (for a new file: 0666 less the umask).
void takeModeAndOwner(int fd, const std::string& from);

// The mode a file written in place of target should have: target's own, or for a new file
// what creating it would have given (0666 less the umask).
mode_t modeFor(const std::string& target);

// The directory part of a path ("." for a bare name).
std::string directoryOf(const std::string& path);
// The absolute, normal form of a path, anchored at the current directory ("" stays "").
std::string absolutePath(const std::string& path);
// Makes the directory's entries durable.
void syncDirectory(const std::string& dir);
