// Copy the selected item's text to the clipboard; paste clipboard text into the selected item.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "app/MainWindow.h"
#include "core/settings/ProgramState.h"
#include "core/text/ShortText.h"
#include "gui/common/MessageDlg.h"

void MainWindow::copyItemText() {
    // The selected item's own text, whatever last set CurrentItemText (a drop leaves the
    // dragged item's text there while the target is selected). With no item there is nothing
    // to copy, and the clipboard keeps what it holds.
    const std::int32_t sel = Doc().SelectedItem();
    if (sel <= 0) return;
    QGuiApplication::clipboard()->setText(ToDisplay(Doc().Items(sel).Text()));
}

void MainWindow::pasteItemText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return;
    std::string text = FromDisplay(data->text());
    if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    CurrentItemText = StripLeadingBlanks(CutToChars(text));
    FileModified = true;
    Doc().Items(Doc().SelectedItem()).SetText(CurrentItemText);
}
