// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes read as OPML, Markdown, indented text and pasted lines. Whatever a reader
// accepts must be a well-formed outline (levels from 1, never more than one deeper than the
// item before, at most 256; texts of at most 255 characters without leading blanks), and
// writing it in each format and reading it back must give the same items, less what the
// format cannot hold: trailing blanks in Markdown and text, empty items in text, and bytes
// that OPML takes as Windows-1252.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/formats/OutlineFormats.h"
#include "core/outline/Outline.h"
#include "core/text/ShortText.h"

namespace {

using Items = std::vector<std::pair<int, std::string>>;

template <class Read>
bool readItems(Read read, Items& items) {
    try {
        read([&](int level, std::string_view text) {
            items.emplace_back(level, std::string(text));
        });
        return true;
    } catch (const FormatError&) {
        items.clear();
        return false;
    }
}

void checkShape(const Items& items) {
    int last = 0;
    for (const auto& [level, text] : items) {
        FUZZ_CHECK(level >= 1 && level <= last + 1 && level <= Outline::kMaxLevel);
        FUZZ_CHECK(charCount(text) <= kShortTextMax);
        FUZZ_CHECK(text.empty() || (text[0] != ' ' && text[0] != '\t'));
        last = level;
    }
}

template <class Writer, class... Extra>
std::string write(const Items& items, Extra... extra) {
    std::string out;
    Writer w([&](std::string_view b) { out.append(b); }, extra...);
    for (const auto& [level, text] : items) w.add(level, text);
    w.finish();
    return out;
}

std::string trimRight(const std::string& s) {
    const std::size_t end = s.find_last_not_of(" \t");
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

void checkRoundTrips(const Items& items) {
    // Markdown and text lines end at CR and LF: texts read from OPML may hold neither.
    Items forText;
    for (const auto& [level, text] : items) {
        std::string t = text;
        for (char& c : t)
            if (c == '\r' || c == '\n' || c == '\0' || c == '\x1a') c = ' ';
        forText.emplace_back(level, stripLeadingBlanks(trimRight(t)));
    }
    Items back;
    FUZZ_CHECK(readItems(
        [&](const ItemSink& add) { return readMarkdown(write<MarkdownWriter>(items), add); },
        back));
    FUZZ_CHECK(back == forText);

    Items opml;
    for (const auto& [level, text] : items) opml.emplace_back(level, cutToChars(textForXml(text)));
    back.clear();
    FUZZ_CHECK(readItems(
        [&](const ItemSink& add) {
            return readOpmlText(write<OpmlWriter>(items, std::string_view("t")), add);
        },
        back));
    FUZZ_CHECK(back == opml);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The in-place OPML reader (the plain reader first, the library's in-place parse when it
    // gives up) agrees with the library's copying one: the same items and counts, or an error
    // on the same line.
    Items items, inPlace;
    ImportReport textReport, inPlaceReport;
    std::string textError, inPlaceError;
    try {
        textReport = readOpmlText(bytes, [&](int level, std::string_view text) {
            items.emplace_back(level, std::string(text));
        });
    } catch (const FormatError& e) {
        textError = e.what();
    }
    try {
        std::string scratch(bytes);
        inPlaceReport = readOpml(scratch, [&](int level, std::string_view text) {
            inPlace.emplace_back(level, std::string(text));
        });
    } catch (const FormatError& e) {
        inPlaceError = e.what();
    }
    // Both name the same line (pugixml words a cut-off last tag differently in place).
    FUZZ_CHECK(textError.substr(0, textError.find(':')) ==
               inPlaceError.substr(0, inPlaceError.find(':')));
    FUZZ_CHECK(textError.empty() ? items == inPlace : true);
    FUZZ_CHECK(textError.empty() ? textReport.dropped == inPlaceReport.dropped &&
                                       textReport.items == inPlaceReport.items &&
                                       textReport.cutTexts == inPlaceReport.cutTexts &&
                                       textReport.misplaced == inPlaceReport.misplaced &&
                                       textReport.title == inPlaceReport.title
                                 : true);
    // The plain reader hands on nothing when it gives up.
    Items plain;
    ImportReport plainReport;
    const bool accepted = readPlainOpml(
        bytes,
        [&](int level, std::string_view text) { plain.emplace_back(level, std::string(text)); },
        plainReport);
    FUZZ_CHECK(accepted ? textError.empty() && plain == items &&
                              plainReport.dropped == textReport.dropped &&
                              plainReport.misplaced == textReport.misplaced &&
                              plainReport.title == textReport.title
                        : plain.empty());
    if (textError.empty()) {
        checkShape(items);
        checkRoundTrips(items);
    }
    // Markdown read with a cut wherever a piece may start reads as the whole document.
    Items whole, pieces;
    const bool wholeRead =
        readItems([&](const ItemSink& add) { return readMarkdownPieces(bytes, add, 0); }, whole);
    FUZZ_CHECK(readItems([&](const ItemSink& add) { return readMarkdownPieces(bytes, add, 1); },
                         pieces) == wholeRead);
    FUZZ_CHECK(pieces == whole);
    for (auto read : {&readMarkdown, &readIndentedText, &readPastedLines}) {
        items.clear();
        if (readItems([&](const ItemSink& add) { return read(bytes, add); }, items)) {
            checkShape(items);
            checkRoundTrips(items);
        }
    }
    return 0;
}
