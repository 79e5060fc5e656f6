// SPDX-License-Identifier: GPL-3.0-or-later
// printbench layout N         lays out a generated outline of N items on a device with fixed
//                             metrics (no drawing) and prints the time and page count
// printbench pdf N OUT        prints a generated outline of N items to the PDF file OUT as the
//                             Print command does (without its dialog); prints time and size
// printbench pdffloor N OUT   the floor for the PDF print: Qt alone draws each item's text as
//                             one line (indented by level) into a PDF of the same page size,
//                             resolution and font, with no layout of ours (no word wrap,
//                             header or footer); prints time, pages and size
// printbench [benchmark flags] runs the in-process layout benchmark
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "TreeGen.h"
#include "core/files/TreeFile.h"
#include "core/outline/Outline.h"
#include "core/print/PageLayout.h"
#include "gui/print/QtPrintDevice.h"

namespace {

// Metrics like a 10-point font at 600 pixels per inch; nothing is drawn.
struct CountingDevice : PrintDevice {
    std::int64_t drawn = 0;
    std::int32_t pages = 0;
    void beginDoc() override { pages = 1; }
    void newPage() override { ++pages; }
    void endDoc() override {}
    void abortDoc() override {}
    std::int32_t pageWidth() override { return 4800; }
    std::int32_t pageHeight() override { return 6600; }
    std::int32_t pixelsPerInchX() override { return 600; }
    std::int32_t pixelsPerInchY() override { return 600; }
    void setTwipsMapping() override {}
    void setFont(const std::string&, std::int32_t) override {}
    std::int32_t textWidth(std::string_view t) override { return std::int32_t(t.size()) * 110; }
    std::int32_t textHeight(std::string_view) override { return 230; }
    void textOut(std::int32_t, std::int32_t, std::string_view t) override {
        drawn += std::int64_t(t.size());
    }
    void setBusy(bool) override {}
};

PrintSettings benchSettings() {
    PrintSettings s;
    s.headerText = "Page: &p";
    s.footerText = "&f - &d &t";
    return s;
}

PageTextSource benchSource() {
    return {"/tmp/BENCH.TRE", localClock, {}, {}};
}

void BM_Layout(benchmark::State& st) {
    Outline& doc = generatedDocument(std::int32_t(st.range(0)));
    std::int32_t pages = 0;
    for (auto _ : st) {
        CountingDevice dev;
        PrintJob job(dev, benchSettings(), benchSource());
        job.printOutline(doc, "", 10);
        pages = dev.pages;
    }
    st.counters["pages"] = pages;
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_Layout)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Sets printer up to write an A4 PDF file, as "Print to File (PDF)" does.
void toPdfFile(QPrinter& printer, const char* fileName) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(fileName));
    printer.setPageSize(QPageSize(QPageSize::A4));
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "layout") {
        Outline& doc = generatedDocument(std::atoi(argv[2]));
        const auto t0 = std::chrono::steady_clock::now();
        CountingDevice dev;
        PrintJob job(dev, benchSettings(), benchSource());
        job.printOutline(doc, "", 10);
        std::printf("layout %d items: %.3f s, %d pages\n", doc.itemCount(), seconds(t0), dev.pages);
        return 0;
    }
    if (argc >= 4 && (std::string(argv[1]) == "pdf" || std::string(argv[1]) == "pdffloor")) {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        QApplication app(argc, argv);
        Outline& doc = generatedDocument(std::atoi(argv[2]));
        const auto t0 = std::chrono::steady_clock::now();
        QPrinter printer(QPrinter::HighResolution);
        toPdfFile(printer, argv[3]);
        if (std::string(argv[1]) == "pdf") {
            // The program's default outline font: "System", 11 pixels, bold (8 points).
            QFont font(QStringLiteral("System"));
            font.setPixelSize(11);
            font.setBold(true);
            QtPrintDevice dev(printer, font);
            PrintJob job(dev, benchSettings(), benchSource());
            job.printOutline(doc, font.family().toStdString(), 8);
            std::printf("pdf %d items: %.3f s, %d pages, %lld bytes\n", doc.itemCount(),
                        seconds(t0), dev.pagesPrinted(),
                        static_cast<long long>(std::filesystem::file_size(argv[3])));
            return 0;
        }
        // The floor: Qt alone drawing the same lines, with no layout of ours.
        QFont font(QStringLiteral("System"));
        font.setPixelSize(printer.logicalDpiY() * 8 / 72);  // 8 points, as the print uses
        font.setBold(true);
        QPainter painter(&printer);
        painter.setFont(font);
        const QFontMetricsF metrics(font, &printer);
        const double margin = printer.logicalDpiX() / 2.0, indent = printer.logicalDpiX() / 4.0;
        const double bottom = printer.height() - margin;
        double y = margin;
        int pages = 1;
        doc.forEachItem([&](int level, std::string_view text) {
            if (y + metrics.height() > bottom) {
                printer.newPage();
                ++pages;
                y = margin;
            }
            painter.drawText(QPointF(margin + (level - 1) * indent, y + metrics.ascent()),
                             QString::fromUtf8(text.data(), qsizetype(text.size())));
            y += metrics.height();
        });
        painter.end();
        std::printf("pdffloor %d items: %.3f s, %d pages, %lld bytes\n", doc.itemCount(),
                    seconds(t0), pages,
                    static_cast<long long>(std::filesystem::file_size(argv[3])));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
