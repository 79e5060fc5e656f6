// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/ExchangeCommands.h"
#include "gui/common/WaitCursor.h"

#include "gui/files/SaveTarget.h"

#include <QApplication>
#include <filesystem>

#include "core/document/Document.h"
#include "core/formats/CommandLine.h"
#include "core/formats/OutlineTransfer.h"
#include "core/text/Exceptions.h"
#include "gui/common/Prompter.h"
#include "gui/outline/OutlineView.h"

namespace {

OutlineFormat formatFor(const std::string& path, std::optional<OutlineFormat> typeFormat) {
    if (const auto byName = formatOfFileName(path)) return *byName;
    if (typeFormat) return *typeFormat;
    throw EFormatError(path + ": unknown file type (use .opml, .md or .txt)");
}

std::string plural(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void ExchangeCommands::importFile() {
    if (const auto choice = prompter_.askImportPath()) {
        if (!choice->typed.empty()) importFrom(choice->typed, choice->format);
    }
    view_.commandFinished();
}

void ExchangeCommands::importFrom(const std::string& path,
                                  std::optional<OutlineFormat> typeFormat) {
    const OutlineFormat format = formatFor(path, typeFormat);
    Outline& outline = document_.outline();
    Insertion done;
    try {
        WaitCursor busy;
        Document::Step step(document_, "Import");
        done = insertReadItems(outline, outline.selectedItem(), [&](const ItemSink& add) {
            return readOutlineFile(path, format, add);
        });
    } catch (const EFormatError& e) {
        prompter_.message(std::string(e.what()) + "\r\nNothing was imported.", MessageKind::Error,
                          MessageButton::Ok);
        return;
    }
    if (done.count > 0) outline.setSelectedItem(done.first);
    view_.itemCountChecked();
    const ImportReport& report = done.report;
    std::string text;
    if (report.dropped > 0)
        text += "\r\n" + plural(report.dropped, "note or other detail", "notes and other details") +
                " had no place in the outline and " + (report.dropped == 1 ? "was" : "were") +
                " left out.";
    if (report.cutTexts > 0)
        text +=
            "\r\n" + plural(report.cutTexts, "text was", "texts were") + " cut to 255 characters.";
    if (report.misplaced > 0)
        text += "\r\n" +
                plural(report.misplaced, "outline element stood", "outline elements stood") +
                " outside the body's outlines and " + (report.misplaced == 1 ? "was" : "were") +
                " left out.";
    if (report.linkDefinitions > 0)
        text += "\r\n" +
                plural(report.linkDefinitions, "link reference definition was",
                       "link reference definitions were") +
                " left out.";
    if (report.entityLine > 0)
        text += "\r\nLine " + std::to_string(report.entityLine) +
                ": entities the DOCTYPE declares are not expanded.";
    if (!report.title.empty())
        text += "\r\nThe title \"" + report.title + "\" has no place in the outline.";
    if (!text.empty())
        prompter_.message(
            "Imported " + plural(done.count, "item", "items") + " from " + path + "." + text,
            MessageKind::Warning, MessageButton::Ok);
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
    const std::string title =
        titleOfFileName(document_.fileName().empty() ? path : document_.fileName());
    ImportReport lost;
    {
        WaitCursor busy;
        lost = writeOutlineFile(
            path, format,
            [&outline](const ItemSink& add) {
                outline.forEachItem([&add](int level, std::string_view text) { add(level, text); });
                return ImportReport{};
            },
            [&title] { return title; });
    }
    const char* name = format == OutlineFormat::Markdown ? "Markdown" : "text";
    if (const auto notes = exportNotes(lost, name); !notes.empty()) {
        std::string text = "Exported to " + path + ".";
        for (const std::string& note : notes) text += "\r\n" + note + ".";
        prompter_.message(text, MessageKind::Warning, MessageButton::Ok);
    }
}
