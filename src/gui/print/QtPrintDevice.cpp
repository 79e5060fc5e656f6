// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/print/QtPrintDevice.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QPrinter>
#include <QRegularExpression>

#include "core/print/PageLayout.h"
#include "core/text/Errors.h"
#include "gui/common/MessageBox.h"

namespace {
QString asShown(std::string_view text) {
    return toDisplay(std::string(text));
}
}  // namespace

QtPrintDevice::QtPrintDevice(QPrinter& printer, const QFont& font)
    : printer_(printer), font_(font), metrics_(font, &printer) {
    asciiAdvance_.fill(-1);
}

QtPrintDevice::~QtPrintDevice() {
    if (busy_) QApplication::restoreOverrideCursor();
    if (painter_.isActive()) painter_.end();
}

void QtPrintDevice::beginDoc() {
    printer_.setDocName(QString());
    if (!painter_.begin(&printer_)) {
        if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty())
            throw FileCreateError({PARVELIN_TR_NOOP("Files", "Cannot create file %1"),
                                   {fromDisplay(printer_.outputFileName())}});
        throw Exception(PARVELIN_TR_NOOP("QtPrintDevice", "Printer selected is not valid"));
    }
    pages_ = 1;
    pendingPages_ = 0;
    painter_.setPen(Qt::black);
    painter_.setFont(font_);
}

void QtPrintDevice::newPage() {
    ++pendingPages_;
}

void QtPrintDevice::endDoc() {
    // Page breaks with nothing drawn after them would only add blank sheets at the end.
    pendingPages_ = 0;
    if (!painter_.isActive()) return;
    painter_.end();
    if (printer_.printerState() == QPrinter::Error)
        throw Exception(PARVELIN_TR_NOOP("QtPrintDevice", "Printing failed"));
}

void QtPrintDevice::abortDoc() {
    pendingPages_ = 0;
    if (!painter_.isActive()) return;
    // A printer gets the pages sent so far and no more; a file would hold a cut-off
    // document, so it goes.
    const QString file =
        printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName() : QString();
    painter_.end();
    if (!file.isEmpty()) QFile::remove(file);
}

bool QtPrintDevice::shouldContinue(const PrintProgress& progress) {
    return !onProgress || onProgress(progress);
}

std::int32_t QtPrintDevice::pageWidth() {
    return printer_.width();
}
std::int32_t QtPrintDevice::pageHeight() {
    return printer_.height();
}
std::int32_t QtPrintDevice::pixelsPerInchX() {
    return printer_.logicalDpiX();
}
std::int32_t QtPrintDevice::pixelsPerInchY() {
    return printer_.logicalDpiY();
}

void QtPrintDevice::setTwipsMapping() {
    painter_.resetTransform();
    painter_.scale(double(printer_.logicalDpiX()) / TwipsPerInch,
                   double(printer_.logicalDpiY()) / TwipsPerInch);
}

void QtPrintDevice::setFont(const std::string& name, std::int32_t pointSize) {
    const QString family = name.empty() ? font_.family() : asShown(name);
    // Under the twips mapping a point size turns into a character height of this many twips.
    const int pixels =
        int(std::clamp<std::int64_t>(mulDiv(pointSize, printer_.logicalDpiY(), 72), 1, 1000000));
    // Every item sets the font again; the metrics and the advance table stay while it is the same.
    if (fontSet_ && family == font_.family() && pixels == font_.pixelSize()) return;
    font_.setFamily(family);
    font_.setPixelSize(pixels);
    painter_.setFont(font_);
    metrics_ = QFontMetricsF(font_, &printer_);
    asciiAdvance_.fill(-1);
    fontSet_ = true;
}

std::int32_t QtPrintDevice::textWidth(std::string_view text) {
    // Plain ASCII is measured as the sum of its characters' advances (no kerning), from a
    // table per font: the word wrap measures every growing line, and shaping each of them
    // again would dominate the print time. Other text is shaped as a whole.
    double width = 0;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) return qRound(metrics_.horizontalAdvance(asShown(text)));
        if (asciiAdvance_[u] < 0) asciiAdvance_[u] = metrics_.horizontalAdvance(QLatin1Char(c));
        width += asciiAdvance_[u];
    }
    return qRound(width);
}

std::int32_t QtPrintDevice::textHeight(std::string_view) {
    return qRound(metrics_.height());
}

void QtPrintDevice::textOut(std::int32_t x, std::int32_t y, std::string_view text) {
    for (; pendingPages_ > 0; --pendingPages_) {
        printer_.newPage();
        ++pages_;
    }
    painter_.drawText(QPointF(x, y + metrics_.ascent()), asShown(text));
}

void QtPrintDevice::setBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

TimeFormat systemTimeFormat() {
    const QLocale locale;  // the system locale unless the program set another
    const QString f = locale.timeFormat(QLocale::LongFormat);
    TimeFormat t;
    const qsizetype h = f.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    if (h < 0) return t;  // no usable pattern: the defaults
    t.hourLeadingZero = h + 1 < f.size() && f[h + 1] == f[h];
    t.twentyFourHour = !f.contains(QLatin1Char('a'), Qt::CaseInsensitive);
    // The locale's separator is used only where the same one stands between hours and minutes
    // and between minutes and seconds; a pattern such as Japanese "H時mm分ss秒" has none, and
    // the time is written H:MM:SS.
    const auto runEnd = [&f](qsizetype i) {
        const QChar c = f[i];
        while (i < f.size() && f[i] == c) ++i;
        return i;
    };
    const qsizetype hEnd = runEnd(h);
    const qsizetype m = f.indexOf(QLatin1Char('m'), hEnd);
    if (m <= hEnd) return t;
    const qsizetype mEnd = runEnd(m);
    const qsizetype sec = f.indexOf(QLatin1Char('s'), mEnd);
    const QString first = f.mid(hEnd, m - hEnd);
    if (sec > mEnd && f.mid(mEnd, sec - mEnd) == first) t.separator = fromDisplay(first);
    if (!locale.amText().isEmpty()) t.amDesignator = fromDisplay(locale.amText());
    if (!locale.pmText().isEmpty()) t.pmDesignator = fromDisplay(locale.pmText());
    return t;
}
