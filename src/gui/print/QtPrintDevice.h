#pragma once
// The page layout's device on a QPrinter: a QPainter scaled from twips to device pixels,
// the outline's font sized so that one point is 20 twips.
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <array>
#include <functional>

#include "core/print/PageText.h"
#include "core/print/PrintDevice.h"

class QPrinter;

class QtPrintDevice final : public PrintDevice {
public:
    QtPrintDevice(QPrinter& printer, const QFont& font);
    ~QtPrintDevice() override;
    QtPrintDevice(const QtPrintDevice&) = delete;
    QtPrintDevice& operator=(const QtPrintDevice&) = delete;

    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void AbortDoc() override;
    bool Continue(const PrintProgress& progress) override;
    std::int32_t PageWidth() override;
    std::int32_t PageHeight() override;
    std::int32_t PixelsPerInchX() override;
    std::int32_t PixelsPerInchY() override;
    void SetTwipsMapping() override;
    void SetFont(const std::string& name, std::int32_t pointSize) override;
    std::int32_t TextWidth(std::string_view text) override;
    std::int32_t TextHeight(std::string_view text) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    void ShowError(const std::string& message) override;
    void SetBusy(bool busy) override;

    int PagesPrinted() const { return pages_; }

    // Told how the job goes; returns false to cancel it. Unset: the job always goes on.
    std::function<bool(const PrintProgress&)> OnProgress;

private:
    QPrinter& printer_;
    QPainter painter_;
    QFont font_;
    QFontMetricsF metrics_;
    std::array<double, 128> asciiAdvance_{};  // -1: not measured yet
    int pendingPages_ = 0;  // page breaks not yet taken: a page is only started to draw on it
    int pages_ = 0;
    bool busy_ = false;
    bool fontSet_ = false;
};

// The user's regional way of writing a time of day, from the system locale.
TimeFormat SystemTimeFormat();
