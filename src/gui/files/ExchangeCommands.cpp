// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/ExchangeCommands.h"
#include "gui/common/WaitCursor.h"

#include "gui/files/SaveTarget.h"

#include <QApplication>
#include <QCoreApplication>
#include <filesystem>

#include "core/document/Document.h"
#include "core/formats/CommandLine.h"
#include "core/formats/OutlineTransfer.h"
#include "core/text/Errors.h"
#include "gui/common/Prompter.h"
#include "gui/outline/OutlineView.h"

namespace {

// The format taken from the path's own name comes first, and the type chosen in the dialog is only
// a fallback. For example, "notes.md" read with the OPML type chosen is read as Markdown. A path
// with neither a known name nor a chosen type raises FormatError, which carries the path.
OutlineFormat formatFor(const std::string& path, std::optional<OutlineFormat> typeFormat) {
    if (const auto byName = formatOfFileName(path)) return *byName;
    if (typeFormat) return *typeFormat;
    throw FormatError(
        {PARVELIN_TR_NOOP("ExchangeCommands", "%1: unknown file type (use .opml, .md or .txt)"),
         {path}});
}

// One of two texts by the count, which goes in at %1.
Message counted(std::int64_t n, MessageText one, MessageText many) {
    // A count of 1 picks the singular text, and any other count picks the plural; the count goes
    // in as decimal text. For example, 3 gives the plural text with "3".
    return {n == 1 ? one : many, {std::to_string(n)}};
}

}  // namespace

void ExchangeCommands::importFile() {
    // The dialog returns nothing on Cancel. An empty path, which is what a typed mask gives,
    // imports nothing. commandFinished runs in every case.
    if (const auto choice = prompter_.askImportPath()) {
        if (!choice->typed.empty()) importFrom(choice->typed, choice->format);
    }
    view_.commandFinished();
}

void ExchangeCommands::importFrom(const std::string& path,
                                  std::optional<OutlineFormat> typeFormat) {
    // This runs outside the try, so a refused file type reaches the caller instead of the error
    // box below.
    const OutlineFormat format = formatFor(path, typeFormat);
    Outline& outline = document_.outline();
    Insertion done;
    try {
        // The wait cursor and the undo step both end at the closing brace, before any message box
        // appears, so the whole import is one step.
        WaitCursor busy;
        Document::Step step(document_, QT_TRANSLATE_NOOP("UndoStep", "Import"));
        // The items are inserted after the selected item. The reader feeds each item to the sink
        // and returns its report, which ends up in done.report.
        done = insertReadItems(outline, outline.selectedItem(), [&](const ItemSink& add) {
            return readOutlineFile(path, format, add);
        });
    } catch (const FormatError& e) {
        // A malformed file is reported with the reader's message and this function returns, so no
        // selection change or count check follows.
        prompter_.message(
            {PARVELIN_TR_NOOP("ExchangeCommands", "%1\r\nNothing was imported."), {e.message()}},
            MessageKind::Error, MessageButton::Ok);
        return;
    }
    // With nothing inserted, the selection stays where it was.
    if (done.count > 0) outline.setSelectedItem(done.first);
    view_.itemCountChecked();
    const ImportReport& report = done.report;
    // Each nonzero count adds one line, and each line starts with a line break. For example,
    // dropped = 2 with cutTexts = 1 adds "2 notes and other details…" and then "1 text was cut…".
    Message text;
    if (report.dropped > 0)
        text += counted(report.dropped,
                        PARVELIN_TR_NOOP("ExchangeCommands",
                                         "\r\n%1 note or other detail had no place in the "
                                         "outline and was left out."),
                        PARVELIN_TR_NOOP("ExchangeCommands",
                                         "\r\n%1 notes and other details had no place in the "
                                         "outline and were left out."));
    if (report.cutTexts > 0)
        text += counted(
            report.cutTexts,
            PARVELIN_TR_NOOP("ExchangeCommands", "\r\n%1 text was cut to 255 characters."),
            PARVELIN_TR_NOOP("ExchangeCommands", "\r\n%1 texts were cut to 255 characters."));
    if (report.misplaced > 0)
        text += counted(report.misplaced,
                        PARVELIN_TR_NOOP("ExchangeCommands",
                                         "\r\n%1 outline element stood outside the body's "
                                         "outlines and was left out."),
                        PARVELIN_TR_NOOP("ExchangeCommands",
                                         "\r\n%1 outline elements stood outside the body's "
                                         "outlines and were left out."));
    if (report.linkDefinitions > 0)
        text += counted(
            report.linkDefinitions,
            PARVELIN_TR_NOOP("ExchangeCommands", "\r\n%1 link reference definition was left out."),
            PARVELIN_TR_NOOP("ExchangeCommands",
                             "\r\n%1 link reference definitions were left out."));
    if (report.entityLine > 0)
        text += {PARVELIN_TR_NOOP("ExchangeCommands",
                                  "\r\nLine %1: entities the DOCTYPE declares are not expanded."),
                 {std::to_string(report.entityLine)}};
    if (!report.title.empty())
        text += {PARVELIN_TR_NOOP("ExchangeCommands",
                                  "\r\nThe title \"%1\" has no place in the outline."),
                 {report.title}};
    // The summary appears only when at least one note was collected. An import that lost nothing
    // shows no message.
    if (!text.empty()) {
        // This heading goes first, and its singular or plural form follows done.count, not the
        // counts of the notes below it.
        Message all{done.count == 1
                        ? PARVELIN_TR_NOOP("ExchangeCommands", "Imported %1 item from %2.")
                        : PARVELIN_TR_NOOP("ExchangeCommands", "Imported %1 items from %2."),
                    {std::to_string(done.count), path}};
        all += std::move(text);
        prompter_.message(all, MessageKind::Warning, MessageButton::Ok);
    }
}

void ExchangeCommands::exportFile() {
    // The document's own name is offered; the file type adds its extension.
    const auto target = askWritableTarget(
        prompter_, titleOfFileName(document_.fileName()),
        [this](const std::string& name) { return prompter_.askExportPath(name); });
    if (target) exportTo(target->second, target->first.format);
    view_.commandFinished();
}

void ExchangeCommands::exportTo(const std::string& path, std::optional<OutlineFormat> typeFormat) {
    const OutlineFormat format = formatFor(path, typeFormat);
    const Outline& outline = document_.outline();
    // An unnamed document takes its title from the export path instead.
    const std::string title =
        titleOfFileName(document_.fileName().empty() ? path : document_.fileName());
    ImportReport lost;
    {
        WaitCursor busy;
        // The items are fed from the outline itself, each with its level and text. That feed loses
        // nothing, so it returns an empty report. lost then holds what the chosen format could not
        // keep.
        lost = writeOutlineFile(
            path, format,
            [&outline](const ItemSink& add) {
                outline.forEachItem([&add](int level, std::string_view text) { add(level, text); });
                return ImportReport{};
            },
            [&title] { return title; });
    }
    // The format's name is passed to exportNotes for its wording. "Markdown" stays as it is, and
    // every other format is called "text", which is translated.
    const Message name = format == OutlineFormat::Markdown
                             ? Message("Markdown")
                             : Message(PARVELIN_TR_NOOP("ExchangeCommands", "text"));
    // A warning appears only when notes exist. Each note gets its own line, ending with a full
    // stop, under the "Exported to" heading.
    if (const auto notes = exportNotes(lost, name); !notes.empty()) {
        Message text{PARVELIN_TR_NOOP("ExchangeCommands", "Exported to %1."), {path}};
        for (const Message& note : notes)
            text += {PARVELIN_TR_NOOP("ExchangeCommands", "\r\n%1."), {note}};
        prompter_.message(text, MessageKind::Warning, MessageButton::Ok);
    }
}
