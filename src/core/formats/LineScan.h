// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the readers share: placing items by depth, and scanning a text line by line.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/formats/ImportReport.h"

// "Line N: ", the start of an error message.
Message lineError(std::int64_t line, Message reason);

// Places items by their wanted depth: never more than one below the item before, never deeper
// than the outline allows (an error naming the line). Texts lose their leading blanks and are
// cut to 255 characters.
class Placer {
public:
    Placer(const ItemSink& add, ImportReport& report) : add_(add), report_(report) {}
    void place(int depth, std::string_view text, std::int64_t line);
    int last() const { return last_; }

private:
    const ItemSink& add_;
    ImportReport& report_;
    int last_ = 0;
};

// Calls fn(line, lineNumber) for every line (LF, CR LF or CR ends one); a byte order mark at
// the start is skipped.
template <class Fn>
void forEachLine(std::string_view data, Fn&& fn) {
    if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
    std::int64_t number = 0;
    const char* p = data.data();
    const char* const end = p + data.size();
    while (p < end) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        const char* q = lf ? static_cast<const char*>(lf) : end;
        // A CR ends the line too (alone or before the LF).
        if (const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(q - p)))
            q = static_cast<const char*>(cr);
        fn(std::string_view(p, static_cast<std::size_t>(q - p)), ++number);
        if (q < end && *q == '\r') ++q;
        if (q < end && *q == '\n') ++q;
        p = q;
    }
}

bool isBlankLine(std::string_view line);

// Length of a list marker at the start of s (`-`, `*`, `+`, or up to nine digits and `.` or
// `)`), followed by a blank or the end of the line; 0 when there is none.
std::size_t bulletLength(std::string_view s);

// The rank (1 to 6) of an ATX heading at the start of s, 0 when it is none.
int headingRank(std::string_view s);

std::string_view trimRight(std::string_view s);

// The line (from 1) that holds the byte at offset in data.
std::int64_t lineAt(std::string_view data, std::ptrdiff_t offset);
