// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Header and footer templates: the codes "&p" (page number), "&d" (date), "&t" (time) and
// "&f" (file name) are replaced, in that order, when a page's header or footer is drawn.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A reading of the local clock.
struct ClockReading {
    int year = 0, month = 1, day = 1;  // Month 1..12
    int hour = 0, minute = 0, second = 0;
};

// How the user's regional settings write a time of day.
struct TimeFormat {
    bool twentyFourHour = false;  // else 12-hour with a designator after a blank
    bool hourLeadingZero = false;
    std::string separator = ":";
    std::string amDesignator = "am";
    std::string pmDesignator = "pm";
};

// Everything an expansion reads besides the page number; the clock is read at every
// expansion, so the pages of one job can show different times.
struct PageTextSource {
    std::string fileName;  // the document's file, empty when it has none
    std::function<ClockReading()> clock;
    TimeFormat timeFormat;
    // While the view is focused on a branch, the path to it (" > A > B"), printed after the
    // file name for "&f".
    std::string focusPath;
};

// The local clock of this machine.
ClockReading localClock();

// "Dec 09, 2026": fixed English month abbreviations, two-digit day, four-digit year.
std::string formatPageDate(const ClockReading& t);
// "2:05:09 pm" or "14:05:09", as the time format says.
std::string formatPageTime(const ClockReading& t, const TimeFormat& format);
// The name part of a path (after its last "/") as it is on disk; empty for an empty path.
std::string pageFileName(std::string_view path);

// The template with its codes replaced, cut to 255 characters.
std::string expandPageText(std::string_view templ, std::int32_t pageNumber,
                           const PageTextSource& source);
