// New, Open, Save and Save As, and the modified prompt.
#include <QAction>
#include <QApplication>
#include <filesystem>

#include "app/MainWindow.h"
#include "core/files/Backup.h"
#include "core/files/TreeFile.h"
#include "core/settings/ProgramState.h"
#include "core/text/Exceptions.h"
#include "core/text/ShortText.h"
#include "gui/common/MessageDlg.h"
#include "gui/files/FileDialog.h"
#include "gui/files/LoadWarning.h"

namespace {

std::string NamePart(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// The file's full path as it is on disk: names differ by case.
std::string TitleFor(const std::string& fileName) {
    return "Parvelin - " + fileName;
}

// The hourglass for as long as it lives.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

bool MainWindow::ModifiedPrompt() {
    const int answer =
        MessageDlg("\r\n    File has been modified!\r\n    Do you wish to save your work?     ",
                   MsgDlgType::Confirmation, mbYes | mbNo | mbCancel);
    if (answer == mrNo) return true;
    if (answer != mrYes) return false;
    return CurrentFileName.empty() ? SaveAsStep() : SaveWork();
}

void MainWindow::newFile() {
    if (FileModified && !ModifiedPrompt()) return;
    ExpandToggle = false;
    expandOrCollapseAll();
    SetTitle("Parvelin - NEW FILE");
    CurrentFileName.clear();
    CurrentFileIdentity = {};
    Outline& doc = Doc();
    doc.BeginUpdate();
    // Whole subtrees from the front: the same empty outline as deleting the last item again
    // and again, in linear time (the latter takes seconds for a million items).
    while (doc.ItemCount() > 0) doc.Delete(1);
    doc.EndUpdate();
    FileModified = false;
    sortAction->setEnabled(false);
    popupSortAction->setEnabled(false);
    outlineView->AutoPopup = false;
}

void MainWindow::openFile() {
    FileDialogMode = 2;
    FileDialog& dlg = LoadFileDialog();
    if (ExecModal(dlg) == mrOk) {
        // Chosen before the prompt: saving may show the dialog again.
        const std::string chosen = dlg.SelectedFilePath();
        if (!FileModified || ModifiedPrompt()) {
            OpenTreeFile(chosen);
            CurrentFileIdentity = IdentityOf(CurrentFileName);
        }
    }
    AfterItemCommand();
}

void MainWindow::OpenTreeFile(const std::string& fileName) {
    const std::string previous = CurrentFileName;
    CurrentFileName = fileName;
    TreeLoadReport report;
    {
        WaitCursor wait;
        try {
            report = LinesLoadFromFile(Doc(), fileName);
        } catch (const EFOpenError&) {
            // Nothing was read: the outline is as it was and still belongs to its own file
            // (the title still names it), so a Save never writes it to the file that failed.
            CurrentFileName = previous;
            throw;
        } catch (...) {
            // The items read so far stay, but they are not the file: a Save must not
            // replace the file (and then its backup) with them without asking.
            CurrentFileName.clear();
            FileModified = true;
            SetTitle("Parvelin");
            throw;
        }
    }
    if (report.Lossy()) {
        // Loaded, but not all of the file: as after a load that failed part way, a Save must
        // not replace the file with what was read.
        CurrentFileName.clear();
        FileModified = true;
        SetTitle("Parvelin");
        ExpandToggle = true;
        WarnOfDroppedText(fileName, report);
        outlineView->SetFocus();
        return;
    }
    SetTitle(TitleFor(CurrentFileName));
    outlineView->SetFocus();
    ExpandToggle = true;
    FileModified = false;
}

void MainWindow::saveFile() {
    SaveWork();
}

bool MainWindow::SaveWork() {
    if (CurrentFileName.empty()) {
        FileDialogMode = 1;
        LoadFileDialog().SetFileNameText(NamePart(CurrentFileName));
        return SaveAsStep();
    }
    if (ChangedSince(CurrentFileIdentity, CurrentFileName) &&
        MessageDlg(CurrentFileName +
                       "\r\nhas been changed by another program since it was loaded or saved."
                       "\r\nReplace it with this outline?",
                   MsgDlgType::Confirmation, mbYes | mbNo) != mrYes)
        return false;
    if (!SaveTreeFile(Doc(), CurrentFileName, BackupBy::Link)) {
        MessageDlg("Error making backup file!\r\nUnable to save file.", MsgDlgType::Plain, mbOK);
        return false;
    }
    CurrentFileIdentity = IdentityOf(CurrentFileName);
    FileModified = false;
    return true;
}

void MainWindow::saveFileAs() {
    FileDialogMode = 1;
    LoadFileDialog().SetFileNameText(NamePart(CurrentFileName));
    SaveAsStep();
}

bool MainWindow::SaveAsStep() {
    FileDialogMode = 1;
    FileDialog& dlg = LoadFileDialog();
    std::string typed, full;
    for (;;) {
        if (ExecModal(dlg) != mrOk) return false;
        typed = dlg.FileNameText();
        // A name without a directory lies in the directory the dialog showed; it is kept with
        // that directory so later saves and the next start find the same file.
        const std::string dir = dlg.Directory();
        full = typed.empty() || typed.front() == '/' ? typed
               : (!dir.empty() && dir.back() == '/') ? dir + typed
                                                     : dir + "/" + typed;
        // A mask left in the box, or a directory, names no file to write.
        std::error_code ec;
        if (typed.empty() || typed.find_first_of("*?") != std::string::npos ||
            typed.back() == '/' || std::filesystem::is_directory(full, ec))
            throw EFCreateError("Cannot create file " + typed);
        if (!std::filesystem::exists(full, ec) ||
            MessageDlg(full + "\r\nReplace the existing file?", MsgDlgType::Confirmation,
                       mbYes | mbNo) == mrYes)
            break;
        dlg.SetFileNameText(typed);  // No: back to the dialog with the name still there
    }
    // The document takes the new name only once its contents are there.
    if (!SaveTreeFile(Doc(), full, BackupBy::Copy)) {
        MessageDlg("Error making backup file!\r\nUnable to save file.", MsgDlgType::Plain, mbOK);
        return false;
    }
    CurrentFileName = full;
    CurrentFileIdentity = IdentityOf(CurrentFileName);
    FileModified = false;
    SetTitle(TitleFor(CurrentFileName));
    return true;
}
