#pragma once
// What the page layout needs of a printer. Positions and sizes are twips (1/1440 inch)
// from the top-left corner of the printable area, y growing downwards, once the twips
// mapping is set; the page size and resolution are in device pixels.
#include <cstdint>
#include <string>
#include <string_view>

// How far a job has come: the page being printed and the items printed so far.
struct PrintProgress {
    std::int32_t PageNumber = 1;
    std::int32_t ItemsDone = 0;
    std::int32_t ItemCount = 0;
};

class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // Starts the job and its first page; raises an Exception when the printer cannot be opened.
    virtual void BeginDoc() = 0;
    // Ends the current page and starts the next; mapping and font must be set again after it.
    virtual void NewPage() = 0;
    // Ends the current page and the job.
    virtual void EndDoc() = 0;
    // Ends a cancelled job instead: no further page is sent, and a file being written is
    // discarded.
    virtual void AbortDoc() { EndDoc(); }
    // Asked before every item; false cancels the job. Called very often: a device that shows
    // the progress decides itself how often it is worth showing.
    virtual bool Continue(const PrintProgress&) { return true; }

    // Printable area in device pixels, and device pixels per inch.
    virtual std::int32_t PageWidth() = 0;
    virtual std::int32_t PageHeight() = 0;
    virtual std::int32_t PixelsPerInchX() = 0;
    virtual std::int32_t PixelsPerInchY() = 0;

    // One logical unit becomes one twip on both axes.
    virtual void SetTwipsMapping() = 0;
    // Font name (empty keeps the current one) and size in points as the twips mapping scales
    // it: the character height is MulDiv(pointSize, PixelsPerInchY, 72) twips.
    virtual void SetFont(const std::string& name, std::int32_t pointSize) = 0;

    virtual std::int32_t TextWidth(std::string_view text) = 0;   // twips; 0 when it fails
    virtual std::int32_t TextHeight(std::string_view text) = 0;  // twips; 0 when it fails
    // Draws text with its top-left corner at (x, y).
    virtual void TextOut(std::int32_t x, std::int32_t y, std::string_view text) = 0;

    // An error box with an OK button.
    virtual void ShowError(const std::string& message) = 0;
    // The busy (hourglass) pointer on or off.
    virtual void SetBusy(bool busy) = 0;
};
