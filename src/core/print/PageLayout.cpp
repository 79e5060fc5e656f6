// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/print/PageLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/outline/Outline.h"
#include "core/text/Errors.h"
#include "core/text/ShortText.h"

namespace {

// Page positions are 32-bit; sums that would pass the range stop at its ends instead of
// wrapping around.
std::int32_t sat(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : v > hi ? hi : v);
}

// inches × 1440, truncated toward zero and kept within 32 bits.
std::int32_t twipsOf(double inches) {
    const long double t = std::trunc(static_cast<long double>(inches) * TwipsPerInch);
    if (std::isnan(t)) return 0;
    if (t <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (t >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

char at(std::string_view s, std::size_t i) {
    return i < s.size() ? s[i] : '\0';
}

}  // namespace

std::int64_t mulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    if (c == 0) return 0;
    const __int128 n = static_cast<__int128>(a) * b;
    const bool negative = (n < 0) != (c < 0);
    const __int128 an = n < 0 ? -n : n;
    const __int128 ac = c < 0 ? -static_cast<__int128>(c) : c;
    const __int128 q = (an + ac / 2) / ac;
    return static_cast<std::int64_t>(negative ? -q : q);
}

std::int32_t printFontSize(std::int32_t pointSize, std::int32_t pixelsPerInchY) {
    if (pixelsPerInchY <= 0) return pointSize;
    return sat(static_cast<std::int64_t>(pointSize) * TwipsPerInch / pixelsPerInchY);
}

PrintJob::PrintJob(PrintDevice& device, PrintSettings settings, PageTextSource pageText)
    : dev_(device), settings_(std::move(settings)), pageText_(std::move(pageText)) {}

std::string PrintJob::expand(std::string_view templ) const {
    return expandPageText(templ, pageNumber, pageText_);
}

PrintArea PrintJob::computePrintArea(std::int32_t w, std::int32_t h) const {
    PrintArea a;
    a.left = twipsOf(settings_.leftMargin);
    a.right = sat(static_cast<std::int64_t>(w) - twipsOf(settings_.rightMargin));
    a.top = twipsOf(settings_.topMargin);
    a.bottom = sat(static_cast<std::int64_t>(h) - twipsOf(settings_.bottomMargin));
    return a;
}

bool PrintJob::printOutline(const Outline& doc, const std::string& fontName, std::int32_t pointSize,
                            std::int32_t first, std::int32_t last) {
    // A branch indents from its own item's level, the whole outline from level 1.
    const bool branch = last > 0;
    if (last <= 0 || last > doc.itemCount()) last = doc.itemCount();
    first = std::max(first, 1);
    pageNumber = 1;
    dev_.beginDoc();
    bool busy = false;
    try {
        dev_.setTwipsMapping();
        printerPixelsX = dev_.pixelsPerInchX();
        printerPixelsY = dev_.pixelsPerInchY();
        const std::int32_t w =
            printerPixelsX > 0 ? sat(mulDiv(dev_.pageWidth(), TwipsPerInch, printerPixelsX)) : 0;
        const std::int32_t h =
            printerPixelsY > 0 ? sat(mulDiv(dev_.pageHeight(), TwipsPerInch, printerPixelsY)) : 0;
        const PrintArea area = computePrintArea(w, h);
        // Margins that leave no room would print every word on a line and page of its own.
        if (h < MinPageHeight * TwipsPerInch || w < MinPageWidth * TwipsPerInch ||
            area.right <= area.left || area.bottom <= area.top) {
            throw PrintError(kPaperTooSmall);
        } else {
            dev_.setBusy(busy = true);
            printY = area.top;
            const std::int32_t count = std::max(0, last - first + 1);
            const int base = branch && count > 0 ? doc.levelOf(first) : 1;
            for (std::int32_t i = 0; i < count; ++i) {
                if (!dev_.shouldContinue({pageNumber, i, count})) {
                    dev_.setBusy(busy = false);
                    dev_.abortDoc();
                    return false;
                }
                // Six blanks a level, then the item's whole text.
                std::string line(std::size_t(6 * (doc.levelOf(first + i) - base)), ' ');
                line += replaceText(doc.textOf(first + i), "\t", "      ");
                printItemText(fontName, pointSize, line, area);
            }
            closingFooter(area);
            dev_.setBusy(busy = false);
        }
    } catch (...) {
        // The job ends with the error; the pointer and the printer are left in order.
        if (busy) dev_.setBusy(false);
        try {
            dev_.endDoc();
        } catch (...) {
        }
        throw;
    }
    dev_.endDoc();
    return true;
}

void PrintJob::setPrintFont(const std::string& fontName, std::int32_t pointSize) {
    dev_.setFont(fontName, printFontSize(pointSize, printerPixelsY));
}

std::int32_t PrintJob::printLine(std::int32_t x, std::int32_t y, std::string_view line) {
    if (line.empty()) return dev_.textHeight(" ");
    dev_.textOut(x, y, line);
    return dev_.textHeight(line);
}

bool PrintJob::printItemText(const std::string& fontName, std::int32_t pointSize,
                             std::string_view text, const PrintArea& area) {
    // The indentation blanks become a distance from the left margin rather than drawn
    // blanks: every line of the item, continuation lines included, starts there, and a
    // right-to-left text (whose leading blanks the device would set at its far end) keeps its
    // place. The 255-character limit is the text's own, so a deep item prints as much as any.
    const std::size_t indent = std::min(text.find_first_not_of(' '), text.size());
    setPrintFont(fontName, pointSize);
    const std::int32_t x =
        sat(static_cast<std::int64_t>(area.left) +
            (indent > 0 ? dev_.textWidth(text.substr(0, indent)) : std::int32_t{0}));
    text = text.substr(indent);
    text = text.substr(0, prefixBytesForChars(text, kShortTextMax));
    const std::int64_t width = static_cast<std::int64_t>(area.right) - x;
    std::size_t p = 0;
    for (;;) {
        std::string line;
        bool word = false;
        if (printY == area.top) pageHeaderStep(area);
        // Words are added while the line up to the blank after them is narrower than the
        // area; the word that reaches the limit stays, and the last word is never measured.
        for (;;) {
            if (word) line += at(text, p++);
            for (char c = at(text, p); c != '\0' && c != ' ' && c != '\r' && c != '\n';
                 c = at(text, ++p))
                line += c;
            if (at(text, p) != ' ') break;
            word = true;
            if (dev_.textWidth(line) >= width) break;
        }
        if (at(text, p) == ' ' || at(text, p) == '\r') ++p;
        const std::int32_t h = printLine(x, printY, line);
        printY = sat(static_cast<std::int64_t>(printY) +
                     static_cast<std::int64_t>(h) * settings_.lineSpacing);
        footerCheck(area);
        if (printY >= area.bottom) {
            dev_.newPage();
            printY = area.top;
            ++pageNumber;
            dev_.setTwipsMapping();
            setPrintFont(fontName, pointSize);
        }
        while (at(text, p) == ' ' || at(text, p) == '\n') ++p;
        if (at(text, p) == '\0') return true;
    }
}

void PrintJob::pageHeaderStep(const PrintArea& area) {
    if (settings_.headerText.empty()) return;
    const std::string h = expand(settings_.headerText);
    dev_.textOut(area.left, printY, h);
    printY = sat(static_cast<std::int64_t>(printY) + dev_.textHeight(h));
    printY = sat(static_cast<std::int64_t>(printY) + dev_.textHeight("W"));
}

void PrintJob::footerCheck(const PrintArea& area) {
    if (settings_.footerText.empty()) return;
    const std::int64_t advance =
        static_cast<std::int64_t>(dev_.textHeight("W")) * settings_.lineSpacing;
    if (printY + advance < area.bottom) return;
    printY = sat(printY + advance);
    const std::string f = expand(settings_.footerText);
    printY = sat(printY + static_cast<std::int64_t>(dev_.textHeight(f)) * settings_.lineSpacing);
    dev_.textOut(area.left, printY, f);
}

void PrintJob::closingFooter(const PrintArea& area) {
    if (settings_.footerText.empty()) return;
    const std::int64_t advance =
        static_cast<std::int64_t>(dev_.textHeight("W")) * settings_.lineSpacing;
    if (printY + advance > area.bottom) return;
    printY = sat(area.bottom + advance);
    dev_.textOut(area.left, printY, expand(settings_.footerText));
}
