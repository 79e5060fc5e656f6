// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recovery/DocumentRecovery.h"

#include "core/files/AtomicFile.h"
#include "core/files/FileIdentity.h"
#include "core/outline/OutlineSnapshot.h"

namespace {

// How soon to look again for the result of a write still going on.
constexpr std::chrono::milliseconds kCheckBack{500};

}  // namespace

DocumentRecovery::DocumentRecovery(Document& document, RecoveryStore& store, RecoveryHost& host,
                                   RecoveryTiming timing, Clock clock)
    : document_(document),
      store_(store),
      host_(host),
      clock_(std::move(clock)),
      schedule_(timing),
      slot_(store.newSlot()),
      copyPath_(store.copyPath(slot_)) {
    savedIdentity_ = identityOf(document_.fileName());
    noteFile();
    document_.outline().addListener(this);
    document_.addListener(this);
}

DocumentRecovery::~DocumentRecovery() {
    document_.removeListener(this);
    document_.outline().removeListener(this);
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void DocumentRecovery::contentChanged(const OutlineChange&) {
    // Whether the document is modified is settled only after an undo or redo has made its
    // changes, so it is looked at when the copy is due.
    if (restoring_) return;
    const TimePoint now = clock_();
    schedule_.noteChange(now);
    // A timer already set fires no later than the copy is due (further changes only put
    // the due time off); it sets itself again then.
    if (!timerAt_) arm(now);
}

void DocumentRecovery::documentStateChanged() {
    if (restoring_) return;
    // Loaded or saved: the file as it is now is what the document stands for.
    if (!document_.modified())
        savedIdentity_ =
            document_.fileName().empty() ? FileIdentity{} : identityOf(document_.fileName());
    noteFile();
    if (!document_.modified()) discard();
}

void DocumentRecovery::noteFile() {
    const std::string path = absolutePath(document_.fileName());
    if (path == notedPath_) return;
    notedPath_ = path;
    try {
        store_.noteFile(slot_, path, savedIdentity_);
    } catch (const RecoveryError& e) {
        report(e.message());
    }
}

void DocumentRecovery::discard() {
    schedule_.clear();
    queue(Job{});
}

void DocumentRecovery::onTimer() {
    const TimePoint now = clock_();
    timerAt_.reset();
    collect(now);
    if (!document_.modified())
        schedule_.clear();  // back at its saved state: nothing to keep
    else if (schedule_.due(now))
        handOff(now);
    arm(now);
}

void DocumentRecovery::report(const Message& problem) {
    if (store_.noteProblem()) host_.showRecoveryProblem(problem);
}

void DocumentRecovery::handOff(TimePoint now) {
    Job job;
    job.snapshot = std::make_shared<const OutlineSnapshot>(document_.outline());
    job.originalPath = absolutePath(document_.fileName());
    job.identity = savedIdentity_;
    schedule_.started(now);
    queue(std::move(job));
}

void DocumentRecovery::queue(Job job) {
    {
        std::lock_guard lock(mutex_);
        queued_ = std::move(job);
        if (!thread_.joinable()) thread_ = std::thread(&DocumentRecovery::run, this);
    }
    wake_.notify_one();
}

void DocumentRecovery::collect(TimePoint now) {
    Message failure;
    {
        std::lock_guard lock(mutex_);
        if (!resultReady_) return;
        resultReady_ = false;
        failure = std::move(failure_);
        failure_.clear();
    }
    if (failure.empty()) {
        store_.noteWorking();
        return;
    }
    report(failure);
    // Try again later while the changes are still unsaved.
    if (document_.modified()) schedule_.noteChange(now);
}

void DocumentRecovery::arm(TimePoint now) {
    std::optional<TimePoint> at;
    if (schedule_.pending()) at = schedule_.dueAt();
    {
        std::lock_guard lock(mutex_);
        if (busy_ || queued_ || resultReady_) {
            const TimePoint check = now + kCheckBack;
            if (!at || check < *at) at = check;
        }
    }
    if (!at || (timerAt_ && *timerAt_ <= *at)) return;
    timerAt_ = at;
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(*at - now);
    host_.startRecoveryTimer(std::max(delay, std::chrono::milliseconds{0}));
}

void DocumentRecovery::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return queued_ || stop_; });
        if (!queued_) return;
        Job job = std::move(*queued_);
        queued_.reset();
        busy_ = true;
        lock.unlock();
        Message failure;
        const bool write = job.snapshot != nullptr;
        if (write) {
            try {
                store_.writeCopy(slot_, *job.snapshot, job.originalPath, job.identity);
            } catch (const RecoveryError& e) {
                failure = e.message();
            } catch (const std::exception& e) {  // out of memory, no thread for a child
                failure = {PARVELIN_TR_NOOP("DocumentRecovery",
                                            "The recovery copy %1 cannot be written (%2)."),
                           {copyPath_, std::string(e.what())}};
            }
            job.snapshot.reset();  // the texts it shares go once the document drops them
        } else {
            store_.removeCopy(slot_);
        }
        lock.lock();
        busy_ = false;
        if (write) {
            resultReady_ = true;
            failure_ = std::move(failure);
        }
        idle_.notify_all();
    }
}

void DocumentRecovery::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ && !queued_; });
}

void DocumentRecovery::restore(const RecoveryCopy& copy) {
    waitIdle();
    restoring_ = true;
    try {
        RecoveryStore::load(copy, document_.outline());
        savedIdentity_ = copy.identity;
        notedPath_ = copy.originalPath;
        // A later Save checks the file against its state when the copy's document last loaded
        // or saved it; a copy that did not record it makes Save ask.
        document_.restoredFrom(copy.originalPath,
                               copy.identity ? *copy.identity : unknownFileIdentity());
    } catch (...) {
        restoring_ = false;
        throw;
    }
    restoring_ = false;
    schedule_.clear();
    try {
        store_.adopt(copy, slot_);
    } catch (const RecoveryError& e) {
        // The restored outline is whole; this instance writes a copy of its own instead.
        report(e.message());
        const TimePoint now = clock_();
        schedule_.noteChange(now);
        arm(now);
    }
}
