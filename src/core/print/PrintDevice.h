// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the page layout needs of a printer. Positions and sizes are twips (1/1440 inch)
// from the top-left corner of the printable area, y growing downwards, once the twips
// mapping is set; the page size and resolution are in device pixels.
#include <cstdint>
#include <string>
#include <string_view>

// How far a job has come: the page being printed and the items printed so far.
struct PrintProgress {
    std::int32_t pageNumber = 1;
    std::int32_t itemsDone = 0;
    std::int32_t itemCount = 0;
};

class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // Starts the job and its first page; raises an Exception when the printer cannot be opened.
    virtual void beginDoc() = 0;
    // Ends the current page and starts the next; mapping and font must be set again after it.
    virtual void newPage() = 0;
    // Ends the current page and the job.
    virtual void endDoc() = 0;
    // Ends a cancelled job instead: no further page is sent, and a file being written is
    // discarded.
    virtual void abortDoc() = 0;
    // Asked before every item; false cancels the job. Called very often: a device that shows
    // the progress decides itself how often it is worth showing.
    virtual bool shouldContinue(const PrintProgress&) { return true; }

    // Printable area in device pixels, and device pixels per inch.
    virtual std::int32_t pageWidth() = 0;
    virtual std::int32_t pageHeight() = 0;
    virtual std::int32_t pixelsPerInchX() = 0;
    virtual std::int32_t pixelsPerInchY() = 0;

    // One logical unit becomes one twip on both axes.
    virtual void setTwipsMapping() = 0;
    // Font name (empty keeps the current one) and size in points as the twips mapping scales
    // it: the character height is mulDiv(pointSize, pixelsPerInchY, 72) twips.
    virtual void setFont(const std::string& name, std::int32_t pointSize) = 0;

    virtual std::int32_t textWidth(std::string_view text) = 0;   // twips; 0 when it fails
    virtual std::int32_t textHeight(std::string_view text) = 0;  // twips; 0 when it fails
    // Draws text with its top-left corner at (x, y).
    virtual void textOut(std::int32_t x, std::int32_t y, std::string_view text) = 0;

    // The busy (hourglass) pointer on or off.
    virtual void setBusy(bool busy) = 0;
};
