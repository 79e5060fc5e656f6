// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recovery copies: while a document has unsaved changes, a copy of it is kept in a folder of
// the user's, so that a crash loses at most the last few seconds of work. Each running
// instance of the program has an ID ("<pid>-<random>") and keeps, in the folder:
//   ID.lock    locked (flock) while the instance lives; the lock of a dead instance is free
//   ID-N.tre   the copy of the instance's document N: a tree file, so a user can open it
//   ID-N.info  the document's own file (or none: an untitled outline) and that file's identity
//              as the document last loaded or saved it (none in copies of older versions); kept
//              while the document has a file, so that other instances know the file is open
// The time of a copy is its file's modification time. Copies are replaced crash-safely (a
// complete new file renamed over the old one), so a copy is always whole. The folder and every
// file in it are the user's alone (see StateFolder.h): a folder that is a link or another
// user's turns the copies off for the session, and a copy or description of another user's is
// never offered.
//
// At start the copies of instances that no longer run are listed, newest first, except those of
// a file that a running instance has open; what killed instances left part written under
// hidden names (where files cannot be made nameless) is removed then. Listing
// claims them (their lock is taken) so that another instance starting at the same time does
// not offer them too; each is then restored (adopted as the copy of this instance's
// document), discarded, or left for the next start.
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/files/FileIdentity.h"
#include "core/files/TreeFile.h"
#include "core/text/Errors.h"

class Outline;
class OutlineSnapshot;

// A recovery copy that cannot be written, read or taken over; the message says what and where.
class RecoveryError : public Exception {
    using Exception::Exception;
};

struct RecoveryCopy {
    std::string path;          // the copy, a tree file
    std::string originalPath;  // the document's own file, a full path; empty for untitled
    std::chrono::system_clock::time_point time;  // when the copy was written
    std::string instance;                        // the instance that wrote it
    // The original file as the document last loaded or saved it; none when the copy does
    // not say (written by an older version).
    std::optional<FileIdentity> identity;
};

// Stands for a file whose state is unknown: no file has it, so a Save of a document carrying
// it asks before it replaces the file.
FileIdentity unknownFileIdentity();

struct RecoveryListing {
    std::vector<RecoveryCopy> copies;  // newest first
    std::vector<Message> problems;     // damaged copies (left where they are), folder faults
};

class RecoveryStore {
public:
    // recovery/ in the program's state folder.
    static std::string defaultDirectory();

    // Sets up this instance in directory: creates the folder (only the user may enter it) and
    // takes the instance's lock. A folder that cannot be made or written is not an error here:
    // the next write or listing tries again and reports it.
    explicit RecoveryStore(std::string directory);
    // Releases every lock; the copies stay. The lock file goes when no copy of this instance
    // is left. Every DocumentRecovery of the store must be gone first.
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    const std::string& directory() const { return directory_; }
    const std::string& instance() const { return instance_; }

    // The copies of instances that no longer run, newest first, each checked to read as a tree
    // file; damaged ones are named in problems and left alone. The listed copies stay claimed
    // by this instance until releaseOrphans() or the store's end.
    RecoveryListing findOrphans();
    void releaseOrphans();
    // Removes a listed copy for good.
    void discard(const RecoveryCopy& copy);
    // Makes a listed copy this instance's copy of document slot, replacing what slot had. It
    // then goes when that document is saved or discarded, and is offered again after a crash.
    void adopt(const RecoveryCopy& copy, int slot);
    // Replaces the outline's items by the copy's. Raises RecoveryError, the outline unchanged,
    // when the copy cannot be read or is damaged.
    static TreeLoadReport load(const RecoveryCopy& copy, Outline& outline);

    // A number for a document of this instance.
    int newSlot();
    std::string copyPath(int slot) const;
    // Writes the copy of document slot from snapshot; originalPath is the document's file,
    // identity that file's as the document last loaded or saved it. Safe to call from any
    // thread, one call per slot at a time. Raises RecoveryError; the previous copy is then
    // untouched and no partial file is left.
    void writeCopy(int slot, const OutlineSnapshot& snapshot, const std::string& originalPath,
                   const std::optional<FileIdentity>& identity);
    // Removes the copy of document slot, if any; its info stays while the document has a file.
    void removeCopy(int slot);
    // Records that document slot now stands for originalPath (empty: no file), so that no other
    // instance offers a copy of that file while this one runs. Raises RecoveryError.
    void noteFile(int slot, const std::string& originalPath,
                  const std::optional<FileIdentity>& identity);

    // Problems are shown once while they last: noteProblem is true for the first since the
    // last success, noteWorking marks a success.
    bool noteProblem();
    void noteWorking();

private:
    std::string pathOf(const std::string& instance, int slot, const char* extension) const;
    // Creates the folder and takes the lock when needed; false with the reason otherwise.
    bool openLocked(Message& reason);
    void ensureOpen();
    Message folderProblem(const Message& reason) const;
    // Writes the info of slot unless it holds info already.
    void writeInfo(int slot, const std::string& info);
    // Takes the lock of a dead instance; false when it is running (or claimed elsewhere).
    bool claimLocked(const std::string& instance);
    // Removes what a claimed instance left besides copies, and its lock, once it has no copy.
    void forgetIfEmptyLocked(const std::string& instance);

    std::string directory_;
    std::string instance_;
    std::mutex mutex_;
    int lockFd_ = -1;
    int nextSlot_ = 1;
    std::map<int, std::string> infoWritten_;  // what each slot's info file holds
    Message refusal_;  // why the folder is not used this session; empty while it may be
    std::map<std::string, int> claims_;  // dead instances' locks held
    bool problemShown_ = false;
};
