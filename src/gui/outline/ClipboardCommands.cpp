#include "gui/outline/ClipboardCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/document/Document.h"
#include "core/text/ShortText.h"
#include "gui/common/MessageDlg.h"

void ClipboardCommands::copyItemText() {
    // With no item there is nothing to copy, and the clipboard keeps what it holds.
    const Outline& outline = document_.outline();
    const std::int32_t sel = outline.SelectedItem();
    if (sel <= 0) return;
    QGuiApplication::clipboard()->setText(ToDisplay(std::string(outline.TextOf(sel))));
}

void ClipboardCommands::pasteItemText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return;
    std::string text = FromDisplay(data->text());
    if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    Outline& outline = document_.outline();
    Document::Step step(document_, "Paste");
    outline.Items(outline.SelectedItem()).SetText(StripLeadingBlanks(CutToChars(text)));
}
