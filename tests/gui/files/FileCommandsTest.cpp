// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "core/text/ShortText.h"
#include "support/FileTestSupport.h"
#include "support/GuiTest.h"

using namespace filetest;
namespace fs = std::filesystem;

namespace {

const QString kModifiedPrompt =
    QStringLiteral("\r\n    File has been modified!\r\n    Do you wish to save your work?     ");

class FileCommandsTest : public GuiTest {
protected:
    std::string p(const std::string& name) const { return (tempDir / name).string(); }
    std::vector<QString> texts() const {
        std::vector<QString> out;
        for (const auto& w : modal::shownWindows()) out.push_back(w.text);
        return out;
    }
    // Runs a command as a menu does: an error it raises is reported (and answered here).
    void Run(void (FileCommands::*command)()) {
        runGuarded([&] { (commands().files.*command)(); });
    }
};

using V = std::vector<std::string>;

}  // namespace

// The first save of an unnamed document goes through the save dialog and makes no backup. The
// second save, with the document now named, writes straight to the file and keeps the earlier
// contents in a file with the same base name and a .BAK extension.
TEST_F(FileCommandsTest, SaveTwiceKeepsTheFirstSaveAsBackup) {
    setOutline({"A", "\tB"});
    app->document().markUnsaved();
    // The queued answer runs when the save dialog is shown. It checks that the dialog is in save
    // mode with the save captions, types a name over the mask and confirms.
    modal::answer([](QDialog& d) {
        auto& dlg = static_cast<FileDialog&>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Save Tree File"));
        EXPECT_EQ(dlg.nameLabel->text(), QStringLiteral("Save your note file as:"));
        EXPECT_EQ(dlg.okButton->text(), QStringLiteral("&Save file"));
        EXPECT_EQ(dlg.nameEdit->text(), QStringLiteral("*.tre"));  // unnamed: the mask
        EXPECT_EQ(dlg.mode(), FileDialog::Mode::Save);
        dlg.nameEdit->setText(QStringLiteral("Notes.tre"));
        return ModalResult::Ok;
    });
    app->commands().files.saveFile();  // unnamed: asks for a name
    EXPECT_EQ(app->document().fileName(), p("Notes.tre"));
    // The title is the program name followed by the full path. There is no leading "*" because the
    // save cleared the modified state; the unsaved title in
    // SaveAsOntoAnExistingBakFileSavesNothing has one.
    EXPECT_EQ(win->windowTitle(), QString::fromStdString("Parvelin - " + p("Notes.tre")));
    EXPECT_FALSE(app->document().modified());
    EXPECT_EQ(read(p("Notes.tre")), "A\r\n\tB\r\n");
    // There was nothing on disk before the first save, so there is nothing to back up.
    EXPECT_FALSE(fs::exists(p("Notes.BAK")));

    app->document().outline().add(1, "C");
    app->document().markUnsaved();
    app->commands().files.saveFile();  // named: no dialog
    // The count is still one, the dialog from the first save, so the named save opened no window.
    EXPECT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_FALSE(app->document().modified());
    EXPECT_EQ(read(p("Notes.tre")), "A\r\n\tB\r\nC\r\n");
    // Notes.BAK holds the file as it stood before this save: the two lines "A" and "\tB", without
    // "C".
    EXPECT_EQ(read(p("Notes.BAK")), "A\r\n\tB\r\n");
    EXPECT_EQ(win->windowTitle(), QString::fromStdString("Parvelin - " + p("Notes.tre")));
}

// The document names a file that does not exist on disk. Saving writes it again with no window
// shown, so there is no replace question and no changed-on-disk question. No .BAK is made because
// there was no old file to copy.
TEST_F(FileCommandsTest, SaveOfADeletedFileWritesItAgainWithoutBackup) {
    setOutline({"A"});
    app->document().setFileName(p("gone.tre"));
    app->document().markUnsaved();
    app->commands().files.saveFile();
    EXPECT_TRUE(modal::shownWindows().empty());
    EXPECT_EQ(read(p("gone.tre")), "A\r\n");
    EXPECT_FALSE(fs::exists(p("gone.BAK")));
    EXPECT_FALSE(app->document().modified());
}

TEST_F(FileCommandsTest, SaveAsOntoAnExistingFileAndOntoANewName) {
    write(p("old.tre"), "Old\r\n");
    write(p("old.BAK"), "Older\r\n");
    setOutline({"New"});
    app->document().setFileName(p("old.tre"));
    app->document().markUnsaved();
    // Four answers are queued, in the order the windows appear: save dialog, replace question
    // (No), save dialog again, replace question (Yes). The count at the ASSERT checks all four
    // were used.
    modal::answer([](QDialog& d) {
        // The name part of the document's file is offered.
        EXPECT_EQ(static_cast<FileDialog&>(d).nameEdit->text(), QStringLiteral("old.tre"));
        return ModalResult::Ok;
    });
    modal::answerWith(ModalResult::No);  // do not replace: back to the dialog, the name still there
    modal::answer([](QDialog& d) {
        EXPECT_EQ(static_cast<FileDialog&>(d).nameEdit->text(), QStringLiteral("old.tre"));
        return ModalResult::Ok;
    });
    modal::answerWith(ModalResult::Yes);  // replace
    app->commands().files.saveFileAs();
    // The windows, in order, are the dialog, the refused Confirm, the dialog again and the
    // accepted Confirm.
    ASSERT_EQ(modal::shownWindows().size(), 4u);
    // The replace question gives the full path, then asks its question on a new line after CR-LF.
    EXPECT_EQ(modal::shownWindows()[1].text.toStdString(),
              p("old.tre") + "\r\nReplace the existing file?");
    EXPECT_EQ(modal::shownWindows()[1].title, QStringLiteral("Confirm"));
    EXPECT_EQ(read(p("old.tre")), "New\r\n");
    // The earlier old.BAK ("Older") is overwritten by the replaced file's contents ("Old"). Only
    // one backup generation is kept.
    EXPECT_EQ(read(p("old.BAK")), "Old\r\n");
    EXPECT_FALSE(app->document().modified());

    // The save dialog is answered with a name that does not yet exist in tempDir.
    answerSave(QStringLiteral("fresh.tre"));
    app->document().markUnsaved();
    app->commands().files.saveFileAs();
    EXPECT_EQ(modal::shownWindows().size(), 5u);  // a new name: no question
    EXPECT_EQ(read(p("fresh.tre")), "New\r\n");
    EXPECT_FALSE(fs::exists(p("fresh.BAK")));
    EXPECT_EQ(app->document().fileName(), p("fresh.tre"));
    EXPECT_EQ(win->windowTitle(), QString::fromStdString("Parvelin - " + p("fresh.tre")));
    EXPECT_FALSE(app->document().modified());
}

// The refusal leaves the document with its own file: a later Save never overwrites the
// backup it refused to replace.
TEST_F(FileCommandsTest, SaveAsOntoAnExistingBakFileSavesNothing) {
    write(p("X.BAK"), "Kept\r\n");
    setOutline({"New"});
    app->document().setFileName(p("a.tre"));
    app->document().markUnsaved();
    answerSave(QStringLiteral("X.BAK"));
    modal::answerWith(ModalResult::Yes);  // replace the existing file
    modal::answerWith(ModalResult::Ok);
    runGuarded([&] { app->commands().files.saveFileAs(); });  // as the menu runs it
    // Three windows appear: the save dialog, the replace question and the error report.
    ASSERT_EQ(modal::shownWindows().size(), 3u);
    EXPECT_EQ(modal::shownWindows()[2].text,
              QStringLiteral("Error making backup file!\r\nUnable to save file."));
    // The error report's title is the executable's file name, not "Confirm" or "Warning".
    EXPECT_EQ(modal::shownWindows()[2].title,
              QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(read(p("X.BAK")), "Kept\r\n");
    EXPECT_TRUE(app->document().modified());
    EXPECT_EQ(app->document().fileName(), p("a.tre"));
    // The "*" before the title marks the document as unsaved.
    EXPECT_EQ(win->windowTitle(), QString::fromStdString("*Parvelin - " + p("a.tre")));
    // tempDir holds exactly one entry, X.BAK. Neither a.tre nor any temporary file was left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(tempDir), fs::directory_iterator()), 1);
    // A plain Save targets a.tre, which does not exist yet. It writes a.tre with no backup, so
    // X.BAK is untouched.
    app->commands().files.saveFile();
    EXPECT_EQ(read(p("X.BAK")), "Kept\r\n");
    EXPECT_EQ(read(p("a.tre")), "New\r\n");
}

// A bare name typed after changeDirectory is resolved against the directory the dialog shows, not
// against where the process started.
TEST_F(FileCommandsTest, ANameTypedWithoutDirectoryGoesWhereTheDialogShowed) {
    fs::create_directory(tempDir / "sub");
    setOutline({"A"});
    modal::answer([](QDialog& d) {
        auto& dlg = static_cast<FileDialog&>(d);
        EXPECT_TRUE(dlg.changeDirectory("sub"));
        dlg.nameEdit->setText(QStringLiteral("plain.tre"));
        return ModalResult::Ok;
    });
    app->commands().files.saveFileAs();
    EXPECT_EQ(read(p("sub/plain.tre")), "A\r\n");
    // Entering a directory in the dialog also changes the process's current directory.
    EXPECT_EQ(fs::current_path(), tempDir / "sub");
    EXPECT_EQ(win->windowTitle(), QString::fromStdString("Parvelin - " + p("sub/plain.tre")));
    // Kept with its directory, so a later save after moving elsewhere finds the same file.
    EXPECT_EQ(app->document().fileName(), p("sub/plain.tre"));
    // The working directory is moved back. Save must still reach sub/plain.tre, since the stored
    // name is the full path; a relative name would now land in tempDir.
    fs::current_path(tempDir);
    app->document().outline().add(1, "B");
    app->commands().files.saveFile();
    EXPECT_EQ(read(p("sub/plain.tre")), "A\r\nB\r\n");
    EXPECT_FALSE(fs::exists(p("plain.tre")));
}

// A mask, an existing directory and an empty name are each refused with "Cannot create file " plus
// the typed text and a period. The document keeps its old file and stays modified.
TEST_F(FileCommandsTest, SaveAsRefusesAMaskOrADirectoryAsName) {
    fs::create_directory(tempDir / "dir");
    setOutline({"A"});
    app->document().setFileName(p("a.tre"));
    app->document().markUnsaved();
    for (const char* typed : {"*.tre", "dir", ""}) {
        answerSave(QString::fromLatin1(typed));
        // Each round queues two answers: the save dialog (from answerSave) and Ok for the error
        // report that Run raises.
        modal::answerWith(ModalResult::Ok);
        Run(&FileCommands::saveFileAs);
        EXPECT_EQ(modal::shownWindows().back().text,
                  QStringLiteral("Cannot create file %1.").arg(QString::fromLatin1(typed)));
    }
    EXPECT_EQ(app->document().fileName(), p("a.tre"));
    EXPECT_TRUE(app->document().modified());
    EXPECT_FALSE(fs::exists(p("*.tre")));
}

// tempDir holds only pets.tre, so row 0 of the file list is that file.
TEST_F(FileCommandsTest, OpenLoadsTheChosenFile) {
    fs::copy_file(fixture("pets.tre"), p("pets.tre"));
    setOutline({"Old"});
    // The flag is cleared beforehand so the check after loading shows that opening a file sets it
    // again.
    commands().items.setExpandAllNext(false);
    modal::answer([](QDialog& d) {
        auto& dlg = static_cast<FileDialog&>(d);
        EXPECT_EQ(dlg.nameLabel->text(), QStringLiteral("Select the note file you wish to load:"));
        EXPECT_EQ(dlg.okButton->text(), QStringLiteral("&Load file"));
        dlg.fileList->setCurrentRow(0);
        return ModalResult::Ok;
    });
    app->commands().files.openFile();
    EXPECT_EQ(lines(), (V{"Pets", "\tCats", "\t\tTabby", "Plants"}));
    // Four lines were loaded but only two rows show, the top-level items "Pets" and "Plants",
    // because the outline was opened collapsed.
    EXPECT_EQ(app->document().outline().rowCount(), 2);  // collapsed
    EXPECT_EQ(app->document().fileName(), p("pets.tre"));
    EXPECT_EQ(win->windowTitle(), QString::fromStdString("Parvelin - " + p("pets.tre")));
    EXPECT_TRUE(commands().items.expandAllNext());
    EXPECT_FALSE(app->document().modified());
    // No override cursor is left behind, so any busy cursor set during the load has been restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// With unsaved changes Open asks first. Yes on an unnamed document asks for a name to save
// under; the file chosen for opening is loaded once the changes are saved, or with No. Cancel,
// or a save dialog cancelled after Yes, stops the command with the changes kept.
TEST_F(FileCommandsTest, OpenWithUnsavedChanges) {
    // Each case gives the answer to the modified prompt, the name typed into the save dialog after
    // Yes, whether mine.tre must exist afterwards, and whether pets.tre must have replaced the
    // document.
    const struct {
        const char* name;
        ModalResult answer;
        const char* saveAs;  // nullptr: the save dialog is cancelled
        bool saved;
        bool opened;
    } cases[] = {
        {"No", ModalResult::No, nullptr, false, true},
        {"YesSaveAs", ModalResult::Yes, "mine.tre", true, true},
        {"YesCancelled", ModalResult::Yes, nullptr, false, false},
        {"Cancel", ModalResult::Cancel, nullptr, false, false},
    };
    fs::copy_file(fixture("pets.tre"), p("pets.tre"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // mine.tre and the document are reset on every pass. Otherwise a file saved by the
        // YesSaveAs case would make later cases ask about replacing it, and the document would not
        // start unnamed.
        fs::remove(p("mine.tre"));
        app->document().startNew();
        setOutline({"Mine"});
        app->document().markUnsaved();
        // Reset before each case, because the checks on shownWindows()[1] count from this case's
        // first window.
        modal::reset();
        // The open dialog is answered first. Index 0 is that dialog and index 1 is the modified
        // prompt, so the file is chosen before the question about unsaved changes.
        answerOpen(QStringLiteral("pets.tre"));
        modal::answerWith(c.answer);
        if (c.answer == ModalResult::Yes) {
            if (c.saveAs)
                answerSave(QString::fromLatin1(c.saveAs));
            else
                modal::answerWith(ModalResult::Cancel);
        }
        app->commands().files.openFile();
        ASSERT_GE(modal::shownWindows().size(), 2u);
        EXPECT_EQ(modal::shownWindows()[1].text, kModifiedPrompt);
        EXPECT_EQ(modal::shownWindows()[1].title, QStringLiteral("Confirm"));
        EXPECT_EQ(fs::exists(p("mine.tre")), c.saved);
        if (c.saved) {
            EXPECT_EQ(read(p("mine.tre")), "Mine\r\n");
        }
        if (c.opened) {
            EXPECT_EQ(lines().front(), "Pets");
            EXPECT_EQ(app->document().fileName(), p("pets.tre"));
            EXPECT_FALSE(app->document().modified());
        } else {
            EXPECT_EQ(lines(), (V{"Mine"}));
            // An unnamed document reports an empty file name, and its title ends in "NEW FILE"
            // rather than a path.
            EXPECT_EQ(app->document().fileName(), "");
            EXPECT_TRUE(app->document().modified());
            EXPECT_EQ(win->windowTitle(), QStringLiteral("*Parvelin - NEW FILE"));
        }
    }
}

// Confirming the open dialog with nothing selected hands openFile an empty path. The report then
// reads "Cannot open file ." with nothing between "file " and the period.
TEST_F(FileCommandsTest, OpenConfirmedWithNoFileSelected) {
    setOutline({"Keep", "\tChild"});
    app->document().setFileName(p("a.tre"));
    // Two answers are queued: the open dialog itself, then the error report that Run raises.
    modal::answerWith(ModalResult::Ok);  // the dialog, nothing selected
    modal::answerWith(ModalResult::Ok);  // the error report
    Run(&FileCommands::openFile);
    EXPECT_EQ(modal::shownWindows().back().text, QStringLiteral("Cannot open file ."));
    EXPECT_EQ(lines(), (V{"Keep", "\tChild"}));
    EXPECT_EQ(app->document().fileName(), p("a.tre"))
        << "the unchanged document keeps its own file";
    EXPECT_FALSE(app->document().modified());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Cancel in the open dialog comes before any question about the unsaved changes, so the command
// ends without the prompt.
TEST_F(FileCommandsTest, OpenCancelledChangesNothing) {
    setOutline({"Keep"});
    app->document().setFileName(p("a.tre"));
    app->document().markUnsaved();
    modal::answerWith(ModalResult::Cancel);
    app->commands().files.openFile();
    EXPECT_EQ(modal::shownWindows().size(), 1u);  // no prompt
    EXPECT_EQ(lines(), (V{"Keep"}));
    EXPECT_EQ(app->document().fileName(), p("a.tre"));
    EXPECT_TRUE(app->document().modified());
}

// Files that cannot be opened leave the document as it was; files that fail part way keep
// the items read, but the document then belongs to no file and counts as changed.
TEST_F(FileCommandsTest, OpenOfBadFiles) {
    // A directory whose name looks like a tree file.
    fs::create_directory(tempDir / "adir.tre");
    write(p("locked.tre"), "Secret\r\n");
    ::chmod(p("locked.tre").c_str(), 0);
    ASSERT_EQ(::mkfifo(p("pipe.tre").c_str(), 0600), 0);
    ::chmod(p("pipe.tre").c_str(), 0666);  // readable by the unprivileged user
    // The symbolic link makes a .tre name point at a device.
    fs::create_symlink("/dev/zero", p("zero.tre"));
    // Group and others may pass through tempDir but may neither list it nor write to it, so the
    // unprivileged user reaches each file only by its full name.
    fs::permissions(tempDir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const struct {
        std::string file;
        std::string message;
        V lines;  // empty: the document as it was
    } cases[] = {
        {p("missing.tre"), "Cannot open file " + p("missing.tre"), {}},
        {p("adir.tre"), "Cannot open file " + p("adir.tre") + ": not a regular file", {}},
        // A pipe would block the load until a writer came; a device like /dev/zero never ends.
        {p("pipe.tre"), "Cannot open file " + p("pipe.tre") + ": not a regular file", {}},
        {p("zero.tre"), "Cannot open file " + p("zero.tre") + ": not a regular file", {}},
        {p("locked.tre"), "Cannot open file " + p("locked.tre"), {}},
        {readableFixtureCopy("longline.tre", tempDir),
         "Line 2: longer than 4,096 bytes",
         {"First"}},
        {readableFixtureCopy("toodeep.tre", tempDir),
         "Line 3: indented more than one level below the line before",
         {"Top", "\tChild"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Only regular files are read here: a pipe or /dev/zero would never end.
        auto contents = [](const std::string& f) {
            return fs::is_regular_file(f) ? read(f) : std::string();
        };
        // The file's contents are recorded so the test can confirm that opening never changes the
        // file.
        const std::string before = contents(c.file);
        setOutline({"Keep", "\tChild"});
        app->document().setFileName(p("a.tre"));
        // Marked saved so that a load which fails part way can be seen turning the document
        // modified.
        app->document().markSaved();
        std::string message;
        {
            // The load runs as the unprivileged user. A mode-0 file would still be readable by a
            // user with override rights, so the locked case depends on this.
            AsUnprivilegedUser user;
            try {
                // openTreeFile is called directly, without runGuarded, so its exception reaches
                // the catch below and what() can be compared word for word.
                app->commands().files.openTreeFile(c.file);
            } catch (const std::exception& e) {
                message = e.what();
            }
        }
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(contents(c.file), before);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        if (c.lines.empty()) {
            EXPECT_EQ(app->document().fileName(), p("a.tre"));
            EXPECT_EQ(lines(), (V{"Keep", "\tChild"}));
            EXPECT_FALSE(app->document().modified());
            EXPECT_EQ(win->windowTitle(), QString::fromStdString("Parvelin - " + p("a.tre")));
        } else {
            // After a partial load the document has no file, so the title is "*" and the program
            // name with no path.
            EXPECT_EQ(app->document().fileName(), "");
            EXPECT_EQ(lines(), c.lines);
            EXPECT_TRUE(app->document().modified());
            EXPECT_EQ(win->windowTitle(), QStringLiteral("*Parvelin"));
        }
    }
}

// A file that loads only in part (lines cut, text after an end-of-file mark) is shown as
// read with a warning, and the document then belongs to no file, so Save asks for a name
// and the file stays as it is. A file that merely ends with the mark loads as usual.
TEST_F(FileCommandsTest, OpenOfAFileThatLoadsOnlyInPart) {
    const struct {
        const char* file;
        // The number of items the outline must hold after the load.
        std::int32_t items;
        const char* warning;  // nullptr: none
    } cases[] = {
        {"cut-lines.tre", 5, "2 lines were longer than 255 characters and were cut."},
        {"text-after-eof-mark.tre", 2,
         "The file goes on after an end-of-file mark (Ctrl-Z); that part was not read."},
        {"eof-mark-at-end.tre", 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        modal::reset();
        // The earlier copy is removed first, because copy_file with default options throws if the
        // target already exists.
        fs::remove(p(c.file));
        fs::copy_file(fixture(c.file), p(c.file));
        const std::string before = read(p(c.file));
        setOutline({"Old"});
        app->document().setFileName(p("a.tre"));
        app->document().markSaved();
        // The warning box is answered with Ok only when one is expected. A case without a warning
        // must show no window at all.
        if (c.warning) modal::answerWith(ModalResult::Ok);
        app->commands().files.openTreeFile(p(c.file));
        EXPECT_EQ(app->document().outline().itemCount(), c.items);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        if (!c.warning) {
            EXPECT_TRUE(modal::shownWindows().empty());
            EXPECT_EQ(app->document().fileName(), p(c.file));
            EXPECT_FALSE(app->document().modified());
            continue;
        }
        ASSERT_EQ(modal::shownWindows().size(), 1u);
        EXPECT_EQ(modal::shownWindows()[0].title, QStringLiteral("Warning"));
        const QString text = modal::shownWindows()[0].text;
        EXPECT_TRUE(text.startsWith(QString::fromStdString("The file " + p(c.file))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.warning))) << text.toStdString();
        EXPECT_EQ(app->document().fileName(), "");
        EXPECT_TRUE(app->document().modified());
        EXPECT_EQ(win->windowTitle(), QStringLiteral("*Parvelin"));
        modal::answerWith(ModalResult::Cancel);  // Save asks for a name
        app->commands().files.saveFile();
        ASSERT_EQ(modal::shownWindows().size(), 2u);
        EXPECT_EQ(modal::shownWindows()[1].title, QStringLiteral("Save Tree File"));
        // The cancelled save leaves the partly loaded file byte for byte as it was.
        EXPECT_EQ(read(p(c.file)), before);
    }
}

// A read-only directory, or a write-protected file in a writable one: the save fails and
// the file and its backup stay as they were.
TEST_F(FileCommandsTest, FailedSaveWithoutWritePermissionLosesNothing) {
    // Read and execute without any write bit. Applied to a directory, this makes it read-only for
    // every user.
    const auto rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_exec |
                    fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(tempDir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    for (const bool readOnlyDir : {true, false}) {
        SCOPED_TRACE(readOnlyDir ? "read-only directory" : "write-protected file");
        const fs::path dir = tempDir / (readOnlyDir ? "ro" : "rw");
        fs::create_directory(dir);
        // The new directory is opened fully so the two files can be created, even in the pass that
        // later locks it.
        fs::permissions(dir, fs::perms::all);
        write(dir / "n.tre", "Old\r\n");
        write(dir / "n.BAK", "Older\r\n");
        // The file is readable but not writable, for the owner and for others.
        fs::permissions(dir / "n.tre", fs::perms::owner_read | fs::perms::others_read);
        if (readOnlyDir) fs::permissions(dir, rx);
        setOutline({"New"});
        app->document().setFileName((dir / "n.tre").string());
        app->document().markUnsaved();
        std::string message;
        {
            // Run as the unprivileged user; a user with override rights could write despite the
            // modes.
            AsUnprivilegedUser user;
            try {
                app->commands().files.saveFile();
            } catch (const std::exception& e) {
                message = e.what();
            }
        }
        // what() carries the path and the system's reason with no final period. The window that
        // reports such an error adds one, as the full-disk test expects.
        EXPECT_EQ(message, "Cannot save " + (dir / "n.tre").string() + ": Permission denied");
        EXPECT_EQ(read(dir / "n.tre"), "Old\r\n");
        EXPECT_EQ(read(dir / "n.BAK"), "Older\r\n");
        // Only n.tre and n.BAK remain, so no temporary or partial file was left in the directory.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
        EXPECT_TRUE(app->document().modified());
    }
}

TEST_F(FileCommandsTest, FailedSaveOntoAFullDiskLosesNothing) {
    const fs::path full = tempDir / "full";
    SmallTmpfs disk(full);
    // Without a small file system of its own, the test cannot fill a disk without harm, so it is
    // skipped.
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    write(full / "n.tre", "Old\r\n");
    write(full / "n.BAK", "Older\r\n");
    {
        // The filler file is written in 4096-byte blocks until a write fails, which leaves the
        // small file system full.
        std::ofstream filler(full / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
    }
    // 2000 items of 37 characters each need far more room than is left, so the save must fail part
    // way.
    setOutline({});
    app->document().outline().beginUpdate();
    for (int i = 0; i < 2000; ++i)
        app->document().outline().add(0, "An item long enough to need some room");
    app->document().outline().endUpdate();
    // Both Save and Save As are tried against the same full disk.
    for (const auto& save : {&FileCommands::saveFile, &FileCommands::saveFileAs}) {
        app->document().setFileName((full / "n.tre").string());
        app->document().markUnsaved();
        modal::reset();
        if (save == &FileCommands::saveFileAs) {
            // Save As is given the full path of the existing file, and the replace question is
            // answered Yes, so both commands reach the same write.
            answerSave(QString::fromStdString((full / "n.tre").string()));
            modal::answerWith(ModalResult::Yes);  // replace it
        }
        // Ok answers the error report that Run raises when the write fails.
        modal::answerWith(ModalResult::Ok);
        Run(save);
        // The message names the file and the reason.
        EXPECT_EQ(modal::shownWindows().back().text.toStdString(),
                  "Cannot save " + (full / "n.tre").string() + ": No space left on device.");
        EXPECT_EQ(read(full / "n.tre"), "Old\r\n");
        EXPECT_EQ(read(full / "n.BAK"), "Older\r\n");
        EXPECT_TRUE(app->document().modified());
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(full)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (V{"filler", "n.BAK", "n.tre"}));  // no temporary file left
    }
}

// Answering No to the modified prompt discards the changes. The outline is emptied, the document
// becomes unnamed and unmodified, the sort actions and the popup are disabled, and a.tre is never
// written.
TEST_F(FileCommandsTest, NewEmptiesAMultiLevelOutline) {
    setOutline({"A", "\tB", "\t\tC", "\t\t\tD", "E"});
    app->document().setFileName(p("a.tre"));
    app->document().markUnsaved();
    modal::answerWith(ModalResult::No);
    app->commands().files.newFile();
    // Only the modified prompt was shown. New opens no dialog of its own.
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(modal::shownWindows()[0].text, kModifiedPrompt);
    EXPECT_EQ(app->document().outline().itemCount(), 0);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Parvelin - NEW FILE"));
    EXPECT_EQ(app->document().fileName(), "");
    EXPECT_FALSE(app->document().modified());
    EXPECT_FALSE(win->sortAction->isEnabled());
    EXPECT_FALSE(win->popupSortAction->isEnabled());
    EXPECT_FALSE(win->outlineView->popupAllowed());
    EXPECT_FALSE(fs::exists(p("a.tre")));
    // The new document has no file: Save asks for a name.
    modal::answerWith(ModalResult::Cancel);
    app->commands().files.saveFile();
    EXPECT_EQ(modal::shownWindows().back().title, QStringLiteral("Save Tree File"));
}

TEST_F(FileCommandsTest, ClosingAsksToSaveUnsavedChanges) {
    setOutline({"A"});
    app->document().markUnsaved();
    // Yes to the modified prompt on an unnamed document leads to the save dialog, answered next.
    // close() returns true once the file is written.
    modal::answerWith(ModalResult::Yes);
    answerSave(QStringLiteral("closing.tre"));
    EXPECT_TRUE(win->close());
    EXPECT_EQ(read(p("closing.tre")), "A\r\n");

    // A save that fails keeps the window open.
    newProgram();
    setOutline({"A"});
    // The directory does not exist, so the save fails with the system's reason.
    app->document().setFileName(p("no/such/dir.tre"));
    app->document().markUnsaved();
    modal::answerWith(ModalResult::Yes);
    modal::answerWith(ModalResult::Ok);
    EXPECT_FALSE(win->close());
    EXPECT_EQ(modal::shownWindows().back().text.toStdString(),
              "Cannot save " + p("no/such/dir.tre") + ": No such file or directory.");
    // Marked saved so that no unsaved changes remain for the window's later close.
    app->document().markSaved();
}

// The modified prompt offers Yes, No and Cancel. Cancel (the button, Escape or the close
// box), and Yes followed by anything that saves nothing, stop New, Open and closing with the
// outline, its file, its title and its changes as they were.
TEST_F(FileCommandsTest, ThePromptStopsTheCommandWhenNothingWasSaved) {
    write(p("X.BAK"), "Kept\r\n");
    write(p("taken.tre"), "Taken\r\n");
    fs::copy_file(fixture("pets.tre"), p("pets.tre"));
    // press queues an answer for the modified prompt. It checks the three buttons and their order,
    // then presses a key; Qt::Key_unknown stands for the close box and closes the dialog instead.
    const auto press = [](Qt::Key key) {
        modal::answer([key](QDialog& d) {
            auto* box = qobject_cast<QMessageBox*>(&d);
            // Any window other than a message box is given ModalResult::None.
            if (!box) return ModalResult::None;
            std::vector<QString> captions;
            for (QAbstractButton* b : box->buttons()) captions.push_back(b->text());
            EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("&Yes"), QStringLiteral("&No"),
                                                      QStringLiteral("&Cancel")}));
            if (key == Qt::Key_unknown)
                d.close();
            else
                QTest::keyClick(&d, key);
            // The result is whatever the key press or close left in the dialog, not a value chosen
            // here.
            return dialogResult(d);
        });
    };
    // Each outcome names the document's file ("" for none) and queues the answers for the prompt
    // and every window that follows it.
    const struct {
        const char* name;
        const char* file;  // the document's file; "" for none
        std::function<void()> answers;
    } outcomes[] = {
        {"Cancel", "", [] { modal::answerWith(ModalResult::Cancel); }},
        {"Escape", "", [&] { press(Qt::Key_Escape); }},
        {"close box", "", [&] { press(Qt::Key_unknown); }},
        {"Yes, save dialog cancelled", "",
         [] {
             modal::answerWith(ModalResult::Yes);
             modal::answerWith(ModalResult::Cancel);
         }},
        {"Yes, replacing refused, then cancelled", "",
         [] {
             modal::answerWith(ModalResult::Yes);
             answerSave(QStringLiteral("taken.tre"));
             modal::answerWith(ModalResult::No);
             modal::answerWith(ModalResult::Cancel);
         }},
        {"Yes, no backup possible", "",
         [] {
             modal::answerWith(ModalResult::Yes);
             answerSave(QStringLiteral("X.BAK"));
             modal::answerWith(ModalResult::Yes);
             modal::answerWith(ModalResult::Ok);  // "Error making backup file!"
         }},
        {"Yes, the save fails", "no/such/dir.tre",
         [] {
             modal::answerWith(ModalResult::Yes);
             modal::answerWith(ModalResult::Ok);  // the error report
         }},
        {"Yes, changed on disk, not replaced", "taken.tre",
         [this] {
             write(p("taken.tre"), "Changed by another program\r\n");
             modal::answerWith(ModalResult::Yes);
             modal::answerWith(ModalResult::No);
         }},
    };
    // New and Open run under runGuarded because some outcomes raise an error report, and report
    // that the window did not close. close gives win->close()'s own result.
    const struct {
        const char* name;
        std::function<bool()> run;  // true: the window closed
    } callers[] = {
        {"New",
         [this] {
             runGuarded([this] { app->commands().files.newFile(); });
             return false;
         }},
        {"Open",
         [this] {
             runGuarded([this] { app->commands().files.openFile(); });
             return false;
         }},
        {"close", [this] { return win->close(); }},
    };
    for (const auto& caller : callers) {
        for (const auto& o : outcomes) {
            SCOPED_TRACE(std::string(caller.name) + ": " + o.name);
            modal::reset();
            write(p("taken.tre"), "Taken\r\n");
            setOutline({"Mine", "\tChild"});
            // An empty file entry stands for an unnamed document.
            const std::string file = *o.file ? p(o.file) : std::string();
            app->document().loadedFrom(file);
            app->document().markUnsaved();
            const QString title = win->windowTitle();
            // Open shows its file dialog before the prompt, so that answer is queued ahead of the
            // outcome's answers.
            if (std::string(caller.name) == "Open") answerOpen(QStringLiteral("pets.tre"));
            o.answers();
            EXPECT_FALSE(caller.run()) << "the window closed";
            EXPECT_EQ(lines(), (V{"Mine", "\tChild"}));
            EXPECT_TRUE(app->document().modified());
            EXPECT_EQ(app->document().fileName(), file);
            EXPECT_EQ(win->windowTitle(), title);
            EXPECT_EQ(read(p("X.BAK")), "Kept\r\n");
            // Every queued answer was used, so each outcome's windows really appeared in the
            // expected order.
            EXPECT_EQ(modal::unanswered(), 0);
        }
    }
    // Marked saved so that no unsaved changes remain when the window is closed later.
    app->document().markSaved();
}

// Save asks before replacing a file that another program changed since it was loaded or
// last saved; No leaves the file and the document as they are.
TEST_F(FileCommandsTest, SaveAsksBeforeOverwritingAFileChangedByAnotherProgram) {
    fs::copy_file(fixture("pets.tre"), p("pets.tre"));
    // Opening through the command records the file as it is on disk at load time.
    answerOpen(QStringLiteral("pets.tre"));
    app->commands().files.openFile();
    app->document().outline().add(0, "Mine");
    app->document().markUnsaved();
    const std::string others = "Written by another program\r\n";
    const std::string question =
        p("pets.tre") +
        "\r\nhas been changed by another program since it was loaded or saved.\r\n"
        "Replace it with this outline?";
    // Another program rewrites the file after the load.
    write(p("pets.tre"), others);
    modal::answerWith(ModalResult::No);
    app->commands().files.saveFile();
    EXPECT_EQ(modal::shownWindows().back().text.toStdString(), question);
    EXPECT_EQ(read(p("pets.tre")), others);
    // Answering No writes nothing, so no backup is made either.
    EXPECT_FALSE(fs::exists(p("pets.BAK")));
    EXPECT_TRUE(app->document().modified());

    modal::answerWith(ModalResult::Yes);
    app->commands().files.saveFile();
    // With Yes the backup holds the other program's text and the file gets the outline.
    EXPECT_EQ(read(p("pets.BAK")), others);
    EXPECT_FALSE(app->document().modified());
    // Its own save is no change: saving again asks nothing, until another program writes.
    const std::size_t shown = modal::shownWindows().size();
    app->commands().files.saveFile();
    EXPECT_EQ(modal::shownWindows().size(), shown);
    // Replaced by another file of the same size and time: still a change.
    const std::string mine = read(p("pets.tre"));
    write(p("twin"), mine);
    fs::last_write_time(p("twin"), fs::last_write_time(p("pets.tre")));
    fs::rename(p("twin"), p("pets.tre"));
    modal::answerWith(ModalResult::No);
    app->commands().files.saveFile();
    EXPECT_EQ(modal::shownWindows().back().text.toStdString(), question);
}
