// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every reader of another program's format shares: the items it hands on, what it left
// out, and its error.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/text/Errors.h"

// Items in document order, as Outline::appendLoaded takes them.
using ItemSink = std::function<void(int level, std::string_view text)>;

// What a read left out or changed (and, after a conversion, what the output format could not
// keep).
struct ImportReport {
    std::int64_t items = 0;
    std::int64_t dropped = 0;             // OPML notes, other attributes and foreign elements
    std::int64_t cutTexts = 0;            // texts cut to 255 characters
    std::int64_t misplaced = 0;           // OPML outline elements outside the body's outline tree
    std::int64_t linkDefinitions = 0;     // Markdown link reference definitions
    std::int64_t entityLine = 0;          // line of an OPML DOCTYPE's first declared entity
    std::string title;                    // an OPML file's <head><title>, on one line
    std::int64_t lostEmptyItems = 0;      // empty items the output has no mark for
    std::int64_t lostTrailingBlanks = 0;  // texts whose blanks at the end the output drops
};

// Called with an OPML file's title before its first item is handed on.
using TitleSink = std::function<void(std::string_view title)>;

// A file that cannot be read as its format; the message names the line.
class FormatError : public Exception {
    using Exception::Exception;
};
