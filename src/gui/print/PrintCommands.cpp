// Print and Page setup.
#include <QPrintDialog>
#include <QPrinter>

#include "app/MainWindow.h"
#include "core/print/PageLayout.h"
#include "core/settings/ProgramState.h"
#include "gui/common/MessageDlg.h"
#include "gui/print/PageSetupDialog.h"
#include "gui/print/PrintProgressWindow.h"
#include "gui/print/QtPrintDevice.h"

namespace {
// The outline font's size in points (a font set in pixels is converted at the screen's resolution).
int OutlinePointSize(const QWidget& view) {
    const QFont& f = view.font();
    if (f.pointSize() > 0) return f.pointSize();
    const int dpi = view.logicalDpiY() > 0 ? view.logicalDpiY() : 96;
    return std::max(1, int(MulDiv(f.pixelSize(), 72, dpi)));
}
}  // namespace

void MainWindow::printOutline() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // The whole outline is printed: no page range, selection or current page to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (ExecModal(dialog) != QDialog::Accepted) return;

    QtPrintDevice device(printer, outlineView->font());
    PrintProgressWindow progress(this);
    device.OnProgress = [&progress](const PrintProgress& p) { return progress.Update(p); };
    PageTextSource pageText{CurrentFileName, LocalClock, SystemTimeFormat()};
    PrintJob job(device, CurrentPrintSettings(), std::move(pageText));
    job.PrintOutline(Doc(), FromDisplay(outlineView->font().family()),
                     OutlinePointSize(*outlineView));
}

void MainWindow::pageSetup() {
    PageSetupDialog frmPageSetup(this);
    ExecModal(frmPageSetup);
}
