// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page layout of a print job, in twips: every item of the outline in document order,
// indented six blanks per level, word-wrapped at the printable width, advanced by the line
// height times the line spacing, with page breaks, a header at the top of each page and a
// footer below its body.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/print/PageText.h"
#include "core/print/PrintDevice.h"
#include "core/print/PrintSettings.h"
#include "core/text/Message.h"

class Outline;

constexpr std::int32_t TwipsPerInch = 1440;
constexpr std::int32_t MinPageWidth = 4;   // inches
constexpr std::int32_t MinPageHeight = 4;  // inches

inline constexpr MessageText kPaperTooSmall =
    PARVELIN_TR_NOOP("Print", "The paper size is too small to print on.");

// a × b / c rounded to the nearest integer (halves away from zero), without overflow; 0 when c is
// 0.
std::int64_t mulDiv(std::int64_t a, std::int64_t b, std::int64_t c);

// The point size handed to the device for an outline font of pointSize points, so that the
// character height under the twips mapping is 20 twips per point (up to the truncation).
std::int32_t printFontSize(std::int32_t pointSize, std::int32_t pixelsPerInchY);

// Left and Top are where lines start; Right limits the word wrap; Bottom the page's body.
struct PrintArea {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// One print job's layout state and steps.
class PrintJob {
public:
    PrintJob(PrintDevice& device, PrintSettings settings, PageTextSource pageText);

    // The whole job after the print dialog: begins the document, checks the paper and the
    // margins, prints the items first to last of doc (every item when last is 0; a focused
    // branch otherwise, indented from its first item) and the closing footer, and ends the
    // document. Returns false when the device cancelled the job (it is then aborted, not
    // ended).
    bool printOutline(const Outline& doc, const std::string& fontName, std::int32_t pointSize,
                      std::int32_t first = 1, std::int32_t last = 0);

    // The area for a page of w × h twips and the settings' margins.
    PrintArea computePrintArea(std::int32_t w, std::int32_t h) const;

    void setPrintFont(const std::string& fontName, std::int32_t pointSize);
    std::int32_t printLine(std::int32_t x, std::int32_t y, std::string_view line);
    // Prints one item's line (its indentation blanks and at most 255 characters of text)
    // from PrintY on, every wrapped line of it as far in as the blanks are wide; always true.
    bool printItemText(const std::string& fontName, std::int32_t pointSize, std::string_view text,
                       const PrintArea& area);
    void pageHeaderStep(const PrintArea& area);
    void footerCheck(const PrintArea& area);
    void closingFooter(const PrintArea& area);

    std::int32_t printY = 0;
    std::int32_t pageNumber = 1;
    std::int32_t printerPixelsX = 0;
    std::int32_t printerPixelsY = 0;

private:
    std::string expand(std::string_view templ) const;

    PrintDevice& dev_;
    PrintSettings settings_;
    PageTextSource pageText_;
};
