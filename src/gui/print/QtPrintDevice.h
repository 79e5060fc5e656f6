// SPDX-License-Identifier: GPL-3.0-or-later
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

    void beginDoc() override;
    void newPage() override;
    void endDoc() override;
    void abortDoc() override;
    bool shouldContinue(const PrintProgress& progress) override;
    std::int32_t pageWidth() override;
    std::int32_t pageHeight() override;
    std::int32_t pixelsPerInchX() override;
    std::int32_t pixelsPerInchY() override;
    void setTwipsMapping() override;
    void setFont(const std::string& name, std::int32_t pointSize) override;
    std::int32_t textWidth(std::string_view text) override;
    std::int32_t textHeight(std::string_view text) override;
    void textOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    void setBusy(bool busy) override;

    int pagesPrinted() const { return pages_; }

    // Told how the job goes; returns false to cancel it. Unset: the job always goes on.
    std::function<bool(const PrintProgress&)> onProgress;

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
TimeFormat systemTimeFormat();
