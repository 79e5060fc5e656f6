#include "core/print/PageText.h"

#include <cstdio>
#include <ctime>

#include "core/text/ShortText.h"

namespace {
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
}  // namespace

ClockReading LocalClock() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string FormatPageDate(const ClockReading& t) {
    const int month = (t.Month >= 1 && t.Month <= 12) ? t.Month : 1;
    char year[16];
    std::snprintf(year, sizeof year, "%04d", t.Year);
    return std::string(kMonths[month - 1]) + " " + TwoDigits(t.Day) + ", " + year;
}

std::string FormatPageTime(const ClockReading& t, const TimeFormat& format) {
    int hour = t.Hour;
    if (!format.TwentyFourHour) {
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    std::string out = format.HourLeadingZero ? TwoDigits(hour) : std::to_string(hour);
    out += format.Separator + TwoDigits(t.Minute) + format.Separator + TwoDigits(t.Second);
    if (!format.TwentyFourHour)
        out += " " + (t.Hour < 12 ? format.AmDesignator : format.PmDesignator);
    return out;
}

std::string PageFileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return UpperCaseAscii(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExpandPageText(std::string_view templ, std::int32_t pageNumber,
                           const PageTextSource& source) {
    std::string s = ReplaceText(templ, "&p", std::to_string(pageNumber));
    s = ReplaceText(s, "&f", PageFileName(source.FileName));
    // The clock is read only when a code needs it.
    if (s.find("&d") != std::string::npos || s.find("&t") != std::string::npos) {
        const ClockReading now = source.Clock ? source.Clock() : LocalClock();
        s = ReplaceText(s, "&d", FormatPageDate(now));
        s = ReplaceText(s, "&t", FormatPageTime(now, source.timeFormat));
    }
    return s;
}
