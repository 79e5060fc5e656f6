// Print and Page setup.
#include <QPrintDialog>
#include <QPrinter>

#include "app/MainOutline.h"
#include "app/MessageDlg.h"
#include "app/ProgramState.h"
#include "print/PageLayout.h"
#include "print/PageSetupDialog.h"
#include "print/PrintProgressWindow.h"
#include "print/QtPrintDevice.h"

namespace {
// The outline font's size in points (a font set in pixels is converted at the screen's resolution).
int OutlinePointSize(const QWidget& view) {
    const QFont& f = view.font();
    if (f.pointSize() > 0) return f.pointSize();
    const int dpi = view.logicalDpiY() > 0 ? view.logicalDpiY() : 96;
    return std::max(1, int(MulDiv(f.pixelSize(), 72, dpi)));
}
}  // namespace

void TfrmMainOutline::menuPrintClick() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // The whole outline is printed: no page range, selection or current page to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (ExecModal(dialog) != QDialog::Accepted) return;

    TQtPrintDevice device(printer, OutlineNotes->font());
    TfrmPrintProgress progress(this);
    device.OnProgress = [&progress](const TPrintProgress& p) { return progress.Update(p); };
    TPageTextSource pageText{CurrentFileName, LocalClock, SystemTimeFormat()};
    TPrintJob job(device, CurrentPrintSettings(), std::move(pageText));
    job.PrintOutline(Doc(), FromDisplay(OutlineNotes->font().family()),
                     OutlinePointSize(*OutlineNotes));
}

void TfrmMainOutline::Pagesetup1Click() {
    TfrmPageSetup frmPageSetup(this);
    ExecModal(frmPageSetup);
}
