#pragma once
// Header and footer templates: the codes "&p" (page number), "&f" (file name), "&d" (date)
// and "&t" (time) are replaced, in that order, when a page's header or footer is drawn.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A reading of the local clock.
struct ClockReading {
    int Year = 0, Month = 1, Day = 1;  // Month 1..12
    int Hour = 0, Minute = 0, Second = 0;
};

// How the user's regional settings write a time of day.
struct TimeFormat {
    bool TwentyFourHour = false;  // else 12-hour with a designator after a blank
    bool HourLeadingZero = false;
    std::string Separator = ":";
    std::string AmDesignator = "am";
    std::string PmDesignator = "pm";
};

// Everything an expansion reads besides the page number; the clock is read at every
// expansion, so the pages of one job can show different times.
struct PageTextSource {
    std::string FileName;  // the document's file, empty when it has none
    std::function<ClockReading()> Clock;
    TimeFormat timeFormat;
};

// The local clock of this machine.
ClockReading LocalClock();

// "Dec 09, 2026": fixed English month abbreviations, two-digit day, four-digit year.
std::string FormatPageDate(const ClockReading& t);
// "2:05:09 pm" or "14:05:09", as the time format says.
std::string FormatPageTime(const ClockReading& t, const TimeFormat& format);
// The name part of a path (after its last "/"), in upper case; empty for an empty path.
std::string PageFileName(std::string_view path);

// The template with its codes replaced, cut to 255 characters.
std::string ExpandPageText(std::string_view templ, std::int32_t pageNumber,
                           const PageTextSource& source);
