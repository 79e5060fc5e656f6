// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/print/PageText.h"

#include <cstdio>
#include <ctime>

#include "core/text/ShortText.h"

namespace {
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
}  // namespace

ClockReading localClock() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string formatPageDate(const ClockReading& t) {
    const int month = (t.month >= 1 && t.month <= 12) ? t.month : 1;
    char year[16];
    std::snprintf(year, sizeof year, "%04d", t.year);
    return std::string(kMonths[month - 1]) + " " + twoDigits(t.day) + ", " + year;
}

std::string formatPageTime(const ClockReading& t, const TimeFormat& format) {
    int hour = t.hour;
    if (!format.twentyFourHour) {
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    std::string out = format.hourLeadingZero ? twoDigits(hour) : std::to_string(hour);
    out += format.separator + twoDigits(t.minute) + format.separator + twoDigits(t.second);
    if (!format.twentyFourHour)
        out += " " + (t.hour < 12 ? format.amDesignator : format.pmDesignator);
    return out;
}

std::string pageFileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string expandPageText(std::string_view templ, std::int32_t pageNumber,
                           const PageTextSource& source) {
    std::string s = replaceText(templ, "&p", std::to_string(pageNumber));
    // The clock is read only when a code needs it.
    if (s.find("&d") != std::string::npos || s.find("&t") != std::string::npos) {
        const ClockReading now = source.clock ? source.clock() : localClock();
        s = replaceText(s, "&d", formatPageDate(now));
        s = replaceText(s, "&t", formatPageTime(now, source.timeFormat));
    }
    // The file name goes in last: a name such as "a&d.tre" is printed as it is, not taken for
    // codes of its own (none of the other codes' texts holds a "&").
    return replaceText(s, "&f", cutToChars(pageFileName(source.fileName) + source.focusPath));
}
