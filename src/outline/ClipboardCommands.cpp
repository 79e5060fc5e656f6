// Copy the current item's text to the clipboard; paste clipboard text into the selected item.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "app/MainOutline.h"
#include "app/MessageDlg.h"
#include "app/ProgramState.h"
#include "text/ShortText.h"

void TfrmMainOutline::mnuCopyToClipboardClick() {
    QGuiApplication::clipboard()->setText(ToDisplay(StripLeadingTabs(CurrentItemText)));
}

void TfrmMainOutline::mnuPasteFromClick() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // An empty clipboard or one without text changes nothing and leaves FileModified unset.
    if (!data || !data->hasText()) return;
    std::string text = FromDisplay(data->text());
    // The text is cut at its first NUL character, so "ab\0cd" becomes "ab".
    if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    CurrentItemText = StripLeadingBlanks(CutToChars(text));
    FileModified = true;
    // The cleaned text is both kept in CurrentItemText and written into the selected item.
    Doc().Items(Doc().SelectedItem()).SetText(CurrentItemText);
}
