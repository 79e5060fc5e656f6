// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A print device with fixed metrics for layout tests: every character is 100 twips wide,
// every text 200 twips high, and the resolution is 1440 pixels per inch so that page pixels
// are twips. It records what is drawn, page by page.
#include <string>
#include <vector>

#include "core/print/PrintDevice.h"

struct FakePrintDevice : PrintDevice {
    struct Draw {
        std::int32_t x, y;
        std::string text;
    };
    std::int32_t widthTwips = 12240, heightTwips = 15840;  // 8.5 × 11 inches
    std::int32_t ppi = 1440;
    std::vector<std::vector<Draw>> pages;  // filled from BeginDoc
    std::vector<std::string> log;          // BeginDoc, NewPage, EndDoc, AbortDoc, busy, idle
    std::vector<std::int32_t> fontSizes;

    void beginDoc() override {
        log.push_back("BeginDoc");
        pages.assign(1, {});
    }
    void newPage() override {
        log.push_back("NewPage");
        pages.emplace_back();
    }
    void endDoc() override { log.push_back("EndDoc"); }
    void abortDoc() override { log.push_back("AbortDoc"); }
    // Cancels the job when asked on this page (0: never).
    std::int32_t cancelOnPage = 0;
    std::vector<PrintProgress> asked;
    bool shouldContinue(const PrintProgress& p) override {
        asked.push_back(p);
        return cancelOnPage == 0 || p.pageNumber < cancelOnPage;
    }
    std::int32_t pageWidth() override {
        return std::int32_t(std::int64_t(widthTwips) * ppi / 1440);
    }
    std::int32_t pageHeight() override {
        return std::int32_t(std::int64_t(heightTwips) * ppi / 1440);
    }
    std::int32_t pixelsPerInchX() override { return ppi; }
    std::int32_t pixelsPerInchY() override { return ppi; }
    void setTwipsMapping() override {}
    void setFont(const std::string&, std::int32_t pointSize) override {
        fontSizes.push_back(pointSize);
    }
    std::int32_t textWidth(std::string_view t) override { return std::int32_t(t.size()) * 100; }
    std::int32_t textHeight(std::string_view) override { return 200; }
    void textOut(std::int32_t x, std::int32_t y, std::string_view t) override {
        pages.back().push_back({x, y, std::string(t)});
    }
    void setBusy(bool busy) override { log.push_back(busy ? "busy" : "idle"); }

    // The texts drawn on page i (from 0), in order.
    std::vector<std::string> texts(std::size_t i) const {
        std::vector<std::string> out;
        for (const Draw& d : pages.at(i)) out.push_back(d.text);
        return out;
    }
};
