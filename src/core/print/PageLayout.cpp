#include "core/print/PageLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/outline/Outline.h"
#include "core/text/ShortText.h"

namespace {

// Page positions are 32-bit; sums that would pass the range stop at its ends instead of
// wrapping around.
std::int32_t Sat(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : v > hi ? hi : v);
}

// inches × 1440, truncated toward zero and kept within 32 bits.
std::int32_t TwipsOf(double inches) {
    const long double t = std::trunc(static_cast<long double>(inches) * TwipsPerInch);
    if (std::isnan(t)) return 0;
    if (t <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (t >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

char At(std::string_view s, std::size_t i) {
    return i < s.size() ? s[i] : '\0';
}

}  // namespace

std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    if (c == 0) return 0;
    const __int128 n = static_cast<__int128>(a) * b;
    const bool negative = (n < 0) != (c < 0);
    const __int128 an = n < 0 ? -n : n;
    const __int128 ac = c < 0 ? -static_cast<__int128>(c) : c;
    const __int128 q = (an + ac / 2) / ac;
    return static_cast<std::int64_t>(negative ? -q : q);
}

std::int32_t PrintFontSize(std::int32_t pointSize, std::int32_t pixelsPerInchY) {
    if (pixelsPerInchY <= 0) return pointSize;
    return Sat(static_cast<std::int64_t>(pointSize) * TwipsPerInch / pixelsPerInchY);
}

PrintJob::PrintJob(PrintDevice& device, PrintSettings settings, PageTextSource pageText)
    : dev_(device), settings_(std::move(settings)), pageText_(std::move(pageText)) {}

std::string PrintJob::Expand(std::string_view templ) const {
    return ExpandPageText(templ, PageNumber, pageText_);
}

PrintArea PrintJob::ComputePrintArea(std::int32_t w, std::int32_t h) const {
    PrintArea a;
    a.Left = TwipsOf(settings_.LeftMargin);
    a.Right = Sat(static_cast<std::int64_t>(w) - TwipsOf(settings_.RightMargin));
    a.Top = TwipsOf(settings_.TopMargin);
    a.Bottom = Sat(static_cast<std::int64_t>(h) - TwipsOf(settings_.BottomMargin));
    return a;
}

bool PrintJob::PrintOutline(const Outline& doc, const std::string& fontName,
                            std::int32_t pointSize) {
    PageNumber = 1;
    dev_.BeginDoc();
    bool busy = false;
    try {
        dev_.SetTwipsMapping();
        PrinterPixelsX = dev_.PixelsPerInchX();
        PrinterPixelsY = dev_.PixelsPerInchY();
        const std::int32_t w =
            PrinterPixelsX > 0 ? Sat(MulDiv(dev_.PageWidth(), TwipsPerInch, PrinterPixelsX)) : 0;
        const std::int32_t h =
            PrinterPixelsY > 0 ? Sat(MulDiv(dev_.PageHeight(), TwipsPerInch, PrinterPixelsY)) : 0;
        const PrintArea area = ComputePrintArea(w, h);
        // Margins that leave no room would print every word on a line and page of its own.
        if (h < MinPageHeight * TwipsPerInch || w < MinPageWidth * TwipsPerInch ||
            area.Right <= area.Left || area.Bottom <= area.Top) {
            dev_.ShowError(kPaperTooSmall);
        } else {
            dev_.SetBusy(busy = true);
            PrintY = area.Top;
            const std::int32_t count = doc.ItemCount();
            for (std::int32_t i = 0; i < count; ++i) {
                if (!dev_.Continue({PageNumber, i, count})) {
                    dev_.SetBusy(busy = false);
                    dev_.AbortDoc();
                    return false;
                }
                // Six blanks a level, then the item's whole text.
                std::string line(std::size_t(6 * (doc.LevelOf(i + 1) - 1)), ' ');
                line += ReplaceText(doc.TextOf(i + 1), "\t", "      ");
                PrintItemText(fontName, pointSize, line, area);
            }
            ClosingFooter(area);
            dev_.SetBusy(busy = false);
        }
    } catch (...) {
        // The job ends with the error; the pointer and the printer are left in order.
        if (busy) dev_.SetBusy(false);
        try {
            dev_.EndDoc();
        } catch (...) {
        }
        throw;
    }
    dev_.EndDoc();
    return true;
}

void PrintJob::SetPrintFont(const std::string& fontName, std::int32_t pointSize) {
    dev_.SetFont(fontName, PrintFontSize(pointSize, PrinterPixelsY));
}

std::int32_t PrintJob::PrintLine(std::int32_t x, std::int32_t y, std::string_view line) {
    if (line.empty()) return dev_.TextHeight(" ");
    dev_.TextOut(x, y, line);
    return dev_.TextHeight(line);
}

bool PrintJob::PrintItemText(const std::string& fontName, std::int32_t pointSize,
                             std::string_view text, const PrintArea& area) {
    // The 255-character limit is the text's own: the blanks of the indentation (an item's
    // text never starts with blanks) do not count, so a deep item prints as much as any.
    const std::size_t indent = std::min(text.find_first_not_of(' '), text.size());
    text = text.substr(0, indent + PrefixBytesForChars(text.substr(indent), kShortTextMax));
    SetPrintFont(fontName, pointSize);
    const std::int64_t width = static_cast<std::int64_t>(area.Right) - area.Left;
    std::size_t p = 0;
    for (;;) {
        std::string line;
        bool word = false;
        if (PrintY == area.Top) PageHeaderStep(area);
        // Words are added while the line up to the blank after them is narrower than the
        // area; the word that reaches the limit stays, and the last word is never measured.
        for (;;) {
            if (word) line += At(text, p++);
            for (char c = At(text, p); c != '\0' && c != ' ' && c != '\r' && c != '\n';
                 c = At(text, ++p))
                line += c;
            if (At(text, p) != ' ') break;
            word = true;
            if (dev_.TextWidth(line) >= width) break;
        }
        if (At(text, p) == ' ' || At(text, p) == '\r') ++p;
        const std::int32_t h = PrintLine(area.Left, PrintY, line);
        PrintY = Sat(static_cast<std::int64_t>(PrintY) +
                     static_cast<std::int64_t>(h) * settings_.LineSpacing);
        FooterCheck(area);
        if (PrintY >= area.Bottom) {
            dev_.NewPage();
            PrintY = area.Top;
            ++PageNumber;
            dev_.SetTwipsMapping();
            SetPrintFont(fontName, pointSize);
        }
        while (At(text, p) == ' ' || At(text, p) == '\n') ++p;
        if (At(text, p) == '\0') return true;
    }
}

void PrintJob::PageHeaderStep(const PrintArea& area) {
    if (settings_.HeaderText.empty()) return;
    const std::string h = Expand(settings_.HeaderText);
    dev_.TextOut(area.Left, PrintY, h);
    PrintY = Sat(static_cast<std::int64_t>(PrintY) + dev_.TextHeight(h));
    PrintY = Sat(static_cast<std::int64_t>(PrintY) + dev_.TextHeight("W"));
}

void PrintJob::FooterCheck(const PrintArea& area) {
    if (settings_.FooterText.empty()) return;
    const std::int64_t advance =
        static_cast<std::int64_t>(dev_.TextHeight("W")) * settings_.LineSpacing;
    if (PrintY + advance < area.Bottom) return;
    PrintY = Sat(PrintY + advance);
    const std::string f = Expand(settings_.FooterText);
    PrintY = Sat(PrintY + static_cast<std::int64_t>(dev_.TextHeight(f)) * settings_.LineSpacing);
    dev_.TextOut(area.Left, PrintY, f);
}

void PrintJob::ClosingFooter(const PrintArea& area) {
    if (settings_.FooterText.empty()) return;
    const std::int64_t advance =
        static_cast<std::int64_t>(dev_.TextHeight("W")) * settings_.LineSpacing;
    if (PrintY + advance > area.Bottom) return;
    PrintY = Sat(area.Bottom + advance);
    dev_.TextOut(area.Left, PrintY, Expand(settings_.FooterText));
}
