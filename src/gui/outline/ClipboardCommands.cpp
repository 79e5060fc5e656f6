// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/outline/ClipboardCommands.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

#include "core/document/Document.h"
#include "core/formats/OutlineTransfer.h"
#include "core/outline/ItemSelection.h"
#include "core/outline/SeveralItems.h"
#include "core/text/ShortText.h"
#include "gui/common/MessageBox.h"
#include "gui/outline/OutlineView.h"

const char* const ClipboardCommands::kOpmlMimeType = "text/x-opml";

namespace {

// Text up to its first NUL, which no item can hold.
std::string upToNul(std::string text) {
    if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    return text;
}

// Whether text is plain ASCII without control characters (a TAB aside): the common case,
// which needs no conversion for the text flavour.
bool isPlainAscii(std::string_view text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || (b < 0x20 && b != '\t')) return false;
    }
    return true;
}

}  // namespace

void ClipboardCommands::copyItemText() {
    // With no item there is nothing to copy, and the clipboard keeps what it holds.
    const Outline& outline = document_.outline();
    const std::int32_t sel = outline.selectedItem();
    if (sel <= 0) return;
    QGuiApplication::clipboard()->setText(toDisplay(std::string(outline.textOf(sel))));
}

void ClipboardCommands::pasteItemText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return;
    const std::string text = upToNul(fromDisplay(data->text()));
    Outline& outline = document_.outline();
    Document::Step step(document_, QT_TRANSLATE_NOOP("UndoStep", "Paste"));
    outline.node(outline.selectedItem()).setText(stripLeadingBlanks(cutToChars(text)));
}

QMimeData* ClipboardCommands::subtreeMimeData() const {
    const Outline& outline = document_.outline();
    // Every selected item with its subtree, each at the top level of what is copied.
    const std::vector<std::int32_t> top = document_.selection().topmost();
    if (top.empty()) return nullptr;
    const std::int32_t sel = top.front();
    // Texts that are not UTF-8 are written as the characters the outline shows; the text
    // flavour is then UTF-8 throughout.
    std::string text;
    std::string opml;
    IndentedTextWriter textWriter([&text](std::string_view bytes) { text += bytes; });
    OpmlWriter opmlWriter([&opml](std::string_view bytes) { opml += bytes; },
                          textForXml(outline.textOf(sel)));
    for (const std::int32_t n : top)
        forEachInSubtree(outline, n, [&](int level, std::string_view itemText) {
            if (isPlainAscii(itemText)) {
                textWriter.add(level, itemText);
            } else {
                textWriter.add(level, textForXml(itemText));
            }
            opmlWriter.add(level, itemText);
        });
    textWriter.finish();
    opmlWriter.finish();
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    data->setData(QString::fromLatin1(kOpmlMimeType),
                  QByteArray(opml.data(), qsizetype(opml.size())));
    return data;
}

void ClipboardCommands::copySubtree() {
    // With no item there is nothing to copy, and the clipboard keeps what it holds.
    if (QMimeData* data = subtreeMimeData()) QGuiApplication::clipboard()->setMimeData(data);
}

void ClipboardCommands::cutSubtree() {
    Outline& outline = document_.outline();
    const std::vector<std::int32_t> top = document_.selection().topmost();
    if (top.empty()) return;
    copySubtree();
    {
        Document::Step step(document_, QT_TRANSLATE_NOOP("UndoStep", "Cut"));
        deleteSeveral(outline, top);
    }
    view_.itemCountChecked();
}

void ClipboardCommands::pasteLines() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return;
    Outline& outline = document_.outline();
    const std::int32_t after = outline.selectedItem();
    const QString opmlType = QString::fromLatin1(kOpmlMimeType);
    Insertion done;
    {
        Document::Step step(document_, QT_TRANSLATE_NOOP("UndoStep", "Paste"));
        if (data->hasFormat(opmlType)) {
            const QByteArray opml = data->data(opmlType);
            try {
                done = insertReadItems(outline, after, [&](const ItemSink& add) {
                    return readOpmlText(std::string_view(opml.constData(), opml.size()), add);
                });
            } catch (const FormatError&) {
                // OPML no other reader takes: the plain text beside it may still do.
                if (!data->hasText()) throw;
            }
        }
        if (done.count == 0 && data->hasText()) {
            const std::string text = upToNul(fromDisplay(data->text()));
            done = insertReadItems(outline, after,
                                   [&](const ItemSink& add) { return readPastedLines(text, add); });
        }
    }
    if (done.count > 0) outline.setSelectedItem(done.first);
    view_.itemCountChecked();
}
