// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a document's recovery copy (see RecoveryStore) while it has unsaved changes: a few
// seconds after the last change, and every few seconds while changes go on, a snapshot of the
// outline is taken (a copy of the item records; the texts are shared) and written on a thread
// of its own, so no change waits for the disk. The copy goes when the document is saved or its
// changes are thrown away. A copy that cannot be written is reported once through the host,
// and writing is tried again while changes go on, until it works.
//
// Everything here runs on the thread that changes the document, except the writing.
//
// The program's part: one RecoveryStore (RecoveryStore::defaultDirectory()) made at start;
// before a file is opened, its findOrphans() shown (problems once each, then one question a
// copy: Restore → restore(copy) and no further question, Discard → store.discard(copy),
// Later → nothing), then releaseOrphans(). One DocumentRecovery per document, its host a
// single-shot timer calling onTimer() and the prompter. Closing with the changes thrown
// away calls discard(); a save, or New and Open marking the document saved, removes the copy
// by itself.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/document/Document.h"
#include "core/recovery/RecoverySchedule.h"
#include "core/recovery/RecoveryStore.h"

class OutlineSnapshot;

// What the program provides: a timer and a place to show a problem.
class RecoveryHost {
public:
    // Starts (or restarts) a single-shot timer that calls DocumentRecovery::onTimer after delay.
    virtual void startRecoveryTimer(std::chrono::milliseconds delay) = 0;
    // Shows a problem with the recovery copies; each comes once while it lasts.
    virtual void showRecoveryProblem(const Message& message) = 0;

protected:
    ~RecoveryHost() = default;
};

class DocumentRecovery final : private OutlineListener, private DocumentListener {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;

    DocumentRecovery(Document& document, RecoveryStore& store, RecoveryHost& host,
                     RecoveryTiming timing = {}, Clock clock = &std::chrono::steady_clock::now);
    // Finishes the write in progress and any queued one; the copy stays (an end that is not
    // normal). A normal end calls discard() first when the document still has changes.
    ~DocumentRecovery();
    DocumentRecovery(const DocumentRecovery&) = delete;
    DocumentRecovery& operator=(const DocumentRecovery&) = delete;

    // The host's timer fired.
    void onTimer();
    // The document's changes were thrown away (closing without saving): the copy goes.
    void discard();
    // Loads a copy listed at start as the document: its items, tied to its original file,
    // modified; the copy becomes this document's own (RecoveryStore::adopt). Raises
    // RecoveryError with the document unchanged when the copy cannot be read.
    void restore(const RecoveryCopy& copy);

    // Waits until what was handed to the writer is on disk (tests, benchmarks).
    void waitIdle();
    const std::string& copyPath() const { return copyPath_; }

private:
    // Shows a problem of the copies once while it lasts.
    void report(const Message& problem);
    struct Job {
        std::shared_ptr<const OutlineSnapshot> snapshot;  // null: remove the copy
        std::string originalPath;
        std::optional<FileIdentity> identity;
    };

    // Tells the store which file the document stands for, when that changed.
    void noteFile();
    void contentChanged(const OutlineChange& change) override;
    void documentStateChanged() override;
    void handOff(TimePoint now);
    void queue(Job job);
    void collect(TimePoint now);
    void arm(TimePoint now);
    void run();

    Document& document_;
    RecoveryStore& store_;
    RecoveryHost& host_;
    Clock clock_;
    RecoverySchedule schedule_;
    const int slot_;
    const std::string copyPath_;
    bool restoring_ = false;
    std::optional<FileIdentity> savedIdentity_;  // none: not known (a copy of an older version)
    std::string notedPath_;             // the file the store was last told the document stands for
    std::optional<TimePoint> timerAt_;  // when the host's timer fires, while it runs

    // Shared with the writing thread.
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Job> queued_;  // a newer job replaces a queued one
    bool busy_ = false;
    bool stop_ = false;
    bool resultReady_ = false;  // a write finished and its result was not collected
    Message failure_;           // its problem, empty when it worked
    std::thread thread_;
};
