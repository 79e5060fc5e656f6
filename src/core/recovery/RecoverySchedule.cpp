// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recovery/RecoverySchedule.h"

#include <algorithm>

void RecoverySchedule::noteChange(TimePoint now) {
    // The first change of a burst fixes the start for the interval limit; later changes only move
    // the quiet pause.
    if (!pending_) firstChange_ = now;
    pending_ = true;
    lastChange_ = now;
}

RecoverySchedule::TimePoint RecoverySchedule::dueAt() const {
    // With the default timings and changes each second from 0 s, this gives min(last + 2 s, 5 s) =
    // 5 s.
    const TimePoint due = std::min(lastChange_ + timing_.quiet, firstChange_ + timing_.interval);
    // After any write, a copy is never due within one interval of the last one's start.
    return wrote_ ? std::max(due, lastStart_ + timing_.interval) : due;
}

void RecoverySchedule::started(TimePoint now) {
    pending_ = false;
    wrote_ = true;
    lastStart_ = now;
}
