// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/print/PrintCommands.h"

#include <QPrinter>

#include "core/document/Document.h"
#include "core/print/PageLayout.h"
#include "core/settings/Settings.h"
#include "gui/common/Prompter.h"
#include "gui/common/WindowLock.h"
#include "gui/outline/OutlineView.h"
#include "gui/print/PrintProgressWindow.h"
#include "gui/print/QtPrintDevice.h"

namespace {
// The outline font's size in points (a font set in pixels is converted at the screen's resolution).
int outlinePointSize(const QWidget& view) {
    const QFont& f = view.font();
    if (f.pointSize() > 0) return f.pointSize();
    const int dpi = view.logicalDpiY() > 0 ? view.logicalDpiY() : 96;
    return std::max(1, int(mulDiv(f.pixelSize(), 72, dpi)));
}
}  // namespace

PrintCommands::PrintCommands(Document& document, OutlineView& view, Prompter& prompter,
                             Settings& settings, QWidget& window)
    : document_(document), view_(view), prompter_(prompter), settings_(settings), window_(window) {}

void PrintCommands::printOutline() {
    QPrinter printer(QPrinter::HighResolution);
    if (!prompter_.askPrinter(printer)) return;

    QtPrintDevice device(printer, view_.font());
    // While the job runs the main window takes no input and the progress window beside it
    // takes Cancel; it is not modal (see WindowLock).
    WindowLock lock(window_);
    PrintProgressWindow progress(&window_);
    device.onProgress = [&progress](const PrintProgress& p) { return progress.showProgress(p); };
    // A focused view prints its branch, and "&f" names the path to it.
    std::string focusPath;
    for (const std::int32_t n : view_.focusPath())
        focusPath += " > " + std::string(document_.outline().textOf(n));
    const std::int32_t first = std::max(view_.focusedItem(), 1);
    const std::int32_t last = view_.focusedItem() > 0 ? view_.shownLastItem() : 0;
    PageTextSource pageText{document_.fileName(), localClock, systemTimeFormat(),
                            std::move(focusPath)};
    PrintJob job(device, settings_.print, std::move(pageText));
    job.printOutline(document_.outline(), fromDisplay(view_.font().family()),
                     outlinePointSize(view_), first, last);
}

void PrintCommands::pageSetup() {
    if (const auto chosen = prompter_.askPageSetup(settings_.print)) settings_.print = *chosen;
}
