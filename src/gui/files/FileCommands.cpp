// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/FileCommands.h"

#include <QApplication>
#include <algorithm>
#include <filesystem>

#include "core/document/Document.h"
#include "core/document/ViewState.h"
#include "core/files/FileIdentity.h"
#include "core/files/TreeFile.h"
#include "core/files/TreeFileSave.h"
#include "core/settings/RecentFiles.h"
#include "core/text/Errors.h"
#include "gui/common/Prompter.h"
#include "gui/common/WaitCursor.h"
#include "gui/files/LoadWarning.h"
#include "gui/files/SaveTarget.h"
#include "gui/outline/ItemCommands.h"
#include "gui/outline/OutlineView.h"

namespace {

std::string namePart(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

}  // namespace

FileCommands::FileCommands(Document& document, OutlineView& view, Prompter& prompter,
                           RecentFiles& recent, ItemCommands& items)
    : document_(document), view_(view), prompter_(prompter), recent_(recent), items_(items) {}

void FileCommands::rememberView() {
    if (document_.fileName().empty() || document_.modified()) return;
    // The first row counted in all the outline's rows, also while focused.
    const std::int32_t topItem = view_.itemAtShownRow(view_.topRow());
    const std::int32_t topRow = topItem > 0 ? document_.outline().rowOf(topItem) : 0;
    const ViewState state =
        captureView(document_.outline(), topRow, view_.focusedItem(), &document_.filter());
    views_.save(document_.fileName(), state);  // a view that cannot be kept is only lost
    reportViewProblem();
}

void FileCommands::reportViewProblem() {
    if (const Message problem = views_.takeProblem(); !problem.empty())
        prompter_.message(problem, MessageKind::Warning, MessageButton::Ok);
}

void FileCommands::restoreView() {
    ViewState state;
    const ViewStore::Load found = views_.load(document_.fileName(), state);
    reportViewProblem();
    if (found != ViewStore::Load::Found) return;
    Outline& outline = document_.outline();
    // Only for the file as it was: a file changed since opens as it always does.
    if (state.itemCount != outline.itemCount() || state.fingerprint != outlineFingerprint(outline))
        return;
    const std::int32_t top = applyView(outline, state);
    const std::int32_t topItem = outline.itemAtRow(top);
    if (state.focused > 0 && state.focused <= outline.itemCount()) view_.focusOn(state.focused);
    view_.scrollToRow(std::max(0, view_.shownRowOf(topItem)));
}

void FileCommands::adoptRestored() {
    view_.itemCountChecked();
}

void FileCommands::openRecent(const std::string& fileName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        recent_.remove(fileName);
        throw FileOpenError({PARVELIN_TR_NOOP("Files", "Cannot open file %1"), {fileName}});
    }
    if (mayDiscard()) openTreeFile(fileName);
    view_.commandFinished();
}

bool FileCommands::confirmDiscard() {
    const ModalResult answer = prompter_.message(
        "\r\n    File has been modified!\r\n    Do you wish to save your work?     ",
        MessageKind::Confirmation, MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
    if (answer == ModalResult::No) return true;
    if (answer != ModalResult::Yes) return false;
    return document_.fileName().empty() ? saveAs() : save();
}

bool FileCommands::mayDiscard() {
    return !document_.modified() || confirmDiscard();
}

void FileCommands::newFile() {
    if (!mayDiscard()) return;
    rememberView();
    items_.setExpandAllNext(true);
    document_.startNew();
    view_.itemCountChecked();
}

void FileCommands::openFile() {
    if (const auto chosen = prompter_.askOpenPath()) {
        // Chosen before the question: saving may show the dialog again.
        if (mayDiscard()) openTreeFile(*chosen);
    }
    view_.commandFinished();
}

void FileCommands::openTreeFile(const std::string& fileName) {
    rememberView();
    TreeLoadReport report;
    {
        WaitCursor wait;
        try {
            report = loadTreeFile(document_.outline(), fileName);
        } catch (const FileOpenError&) {
            // Nothing was read: the outline is as it was and still belongs to its own file
            // (the title still names it), so a Save never writes it to the file that failed.
            throw;
        } catch (...) {
            // The items read so far stay, but they are not the file: a Save must not
            // replace the file (and then its backup) with them without asking.
            document_.detachFromFile();
            throw;
        }
    }
    items_.setExpandAllNext(true);
    if (report.lossy()) {
        // Loaded, but not all of the file: as after a load that failed part way, a Save must
        // not replace the file with what was read.
        document_.detachFromFile();
        prompter_.message(droppedTextMessage(fileName, report), MessageKind::Warning,
                          MessageButton::Ok);
        view_.setFocus();
        return;
    }
    document_.loadedFrom(fileName);
    recent_.add(fileName);
    restoreView();
    view_.setFocus();
}

void FileCommands::openAtStart(const std::string& fileName) {
    runGuarded([&] {
        std::error_code ec;
        if (fileName.empty() || !std::filesystem::is_regular_file(fileName, ec)) return;
        // A relative name is anchored here: the file dialog changes the current directory,
        // and a later Save must still find this file.
        const std::filesystem::path full = std::filesystem::absolute(fileName, ec);
        const std::string name = ec ? fileName : full.string();
        try {
            const TreeLoadReport report = loadTreeFile(document_.outline(), name);
            if (!report.lossy()) {
                document_.loadedFrom(name);
                recent_.add(name);
                restoreView();
            } else {
                document_.detachFromFile();
                prompter_.message(droppedTextMessage(name, report), MessageKind::Warning,
                                  MessageButton::Ok);
            }
        } catch (...) {
            document_.detachFromFile();
            throw;
        }
    });
}

void FileCommands::reloadFromDisk() {
    const std::string fileName = document_.fileName();
    if (fileName.empty()) return;
    Outline fresh;
    {
        WaitCursor wait;
        const TreeLoadReport report = loadTreeFile(fresh, fileName);
        if (report.lossy())
            throw StreamError(droppedTextMessage(fileName, report), 0, ErrorBox::Plain);
    }
    Outline& outline = document_.outline();
    const std::int32_t top = view_.itemAtShownRow(view_.topRow());
    const std::int32_t focused = view_.focusedItem();
    outline.swapItems(fresh);  // fresh now holds the items as they were
    outline.endLoad();
    const ItemMatch match = carryView(fresh, outline);
    document_.loadedFrom(fileName);
    // The focus stays on its item where that item still matches, as the expansion does.
    if (const std::int32_t f = focused > 0 ? match.presentOf(focused) : 0; f > 0) view_.focusOn(f);
    view_.scrollToRow(std::max(0, view_.shownRowOf(top > 0 ? match.presentOf(top) : 0)));
    view_.itemCountChecked();
}

bool FileCommands::save() {
    const std::string& fileName = document_.fileName();
    if (fileName.empty()) return saveAs();
    if (changedSince(document_.fileIdentity(), fileName) &&
        prompter_.message(
            {PARVELIN_TR_NOOP("FileCommands",
                              "%1\r\nhas been changed by another program since it was loaded or "
                              "saved.\r\nReplace it with this outline?"),
             {fileName}},
            MessageKind::Confirmation, MessageButton::Yes | MessageButton::No) != ModalResult::Yes)
        return false;
    if (!saveTreeFile(document_.outline(), fileName, BackupBy::Link)) throw BackupError();
    document_.savedTo(fileName);
    recent_.add(fileName);
    return true;
}

void FileCommands::saveFileAs() {
    saveAs();
}

bool FileCommands::saveAs() {
    const auto target =
        askWritableTarget(prompter_, namePart(document_.fileName()),
                          [this](const std::string& name) { return prompter_.askSavePath(name); });
    if (!target) return false;
    // Kept with the dialog's directory, so later saves and the next start find the file.
    const std::string& full = target->second;
    // The document takes the new name only once its contents are there.
    if (!saveTreeFile(document_.outline(), full, BackupBy::Copy)) throw BackupError();
    document_.savedTo(full);
    recent_.add(full);
    return true;
}
