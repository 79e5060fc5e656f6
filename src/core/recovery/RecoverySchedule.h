// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a document's recovery copy is due. A copy follows the last change after a short pause;
// while changes go on without a pause, one is made every interval, and two copies are never
// closer together than that. The program drives it with a clock: noteChange on every change,
// then a timer set to dueAt(); when it fires and due() holds, a copy is written.
#include <chrono>

struct RecoveryTiming {
    std::chrono::milliseconds quiet{2000};     // the pause after the last change
    std::chrono::milliseconds interval{5000};  // the longest wait, and the shortest gap
};

class RecoverySchedule {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit RecoverySchedule(RecoveryTiming timing = {}) : timing_(timing) {}

    void noteChange(TimePoint now);
    // Changes not yet in a copy.
    bool pending() const { return pending_; }
    // When the copy of the pending changes is due (only while pending).
    TimePoint dueAt() const;
    bool due(TimePoint now) const { return pending_ && now >= dueAt(); }
    // A copy of every change so far is being written, started at now.
    void started(TimePoint now);
    // The changes were saved or thrown away: nothing is pending.
    void clear() { pending_ = false; }

private:
    RecoveryTiming timing_;
    bool pending_ = false;
    bool wrote_ = false;
    TimePoint firstChange_{};
    TimePoint lastChange_{};
    TimePoint lastStart_{};
};
