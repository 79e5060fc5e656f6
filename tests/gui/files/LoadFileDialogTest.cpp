// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "support/FileTestSupport.h"
#include "support/GuiTest.h"

using namespace filetest;
namespace fs = std::filesystem;

namespace {

// SetUp gives every test a.tre, B.TRE, c.txt, .hidden.tre and sub/d.tre, all empty. The mixed-case
// and hidden names check how masks match.
class LoadFileDialogTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        for (const char* name : {"a.tre", "B.TRE", "c.txt", ".hidden.tre"})
            write(tempDir / name, "");
        fs::create_directory(tempDir / "sub");
        write(tempDir / "sub" / "d.tre", "");
    }
    // Returns the file list's entries in their displayed order.
    static QStringList files(FileDialog& dlg) {
        QStringList out;
        for (int i = 0; i < dlg.fileList->count(); ++i) out << dlg.fileList->item(i)->text();
        return out;
    }
    // Returns column 0 of every row in the directory tree, in the iterator's pre-order, so the
    // root comes first and the current directory last.
    static QStringList dirs(FileDialog& dlg) {
        QStringList out;
        for (QTreeWidgetItemIterator it(dlg.directoryTree); *it; ++it) out << (*it)->text(0);
        return out;
    }
    // Shows the dialog in a mode and hands it to check, which answers it.
    ModalResult show(int mode, std::function<ModalResult(FileDialog&)> check) {
        FileDialog& dlg = dialog();
        // Mode 1 means save. Any other value, such as the 2 the tests pass, means load.
        dlg.setMode(mode == 1 ? FileDialog::Mode::Save : FileDialog::Mode::Load);
        // The answer is queued before execModal, so check runs while the dialog is shown modally.
        modal::answer([check](QDialog& d) { return check(static_cast<FileDialog&>(d)); });
        return execModal(dlg);
    }
    // The same prompter-owned dialog is reused for every showing, which is why the mask, the
    // directory and a preset name can carry over between calls to show.
    FileDialog& dialog() { return app->prompter().fileDialog(); }
};

}  // namespace

TEST_F(LoadFileDialogTest, ListsFilesByMaskAndKeepsTheMaskBetweenUses) {
    show(2, [&](FileDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Load Tree File"));
        EXPECT_EQ(dlg.fileTypeBox->itemText(0), QStringLiteral("Tree files (*.tre)"));
        EXPECT_EQ(dlg.fileTypeBox->itemText(1), QStringLiteral("All files (*.*)"));
        // B.TRE matches *.tre regardless of case, while .hidden.tre and c.txt are not listed.
        EXPECT_EQ(files(dlg), (QStringList{QStringLiteral("a.tre"), QStringLiteral("B.TRE")}));
        EXPECT_EQ(dlg.nameEdit->text(), QStringLiteral("*.tre"));
        // Switching to All files also puts that mask into the name box.
        dlg.fileTypeBox->setCurrentIndex(1);
        EXPECT_EQ(files(dlg), (QStringList{QStringLiteral("a.tre"), QStringLiteral("B.TRE"),
                                           QStringLiteral("c.txt")}));
        EXPECT_EQ(dlg.nameEdit->text(), QStringLiteral("*.*"));
        // The name box follows the selection.
        dlg.fileList->setCurrentRow(2);
        EXPECT_EQ(dlg.nameEdit->text(), QStringLiteral("c.txt"));
        // The name is selected, so typing replaces it outright.
        EXPECT_EQ(dlg.nameEdit->selectedText(), QStringLiteral("c.txt"));
        EXPECT_EQ(dlg.selectedFilePath(), (tempDir / "c.txt").string());
        return ModalResult::Cancel;
    });
    // On the second showing the file type choice is kept but the selection is not.
    show(2, [&](FileDialog& dlg) {
        EXPECT_EQ(dlg.fileTypeBox->currentText(), QStringLiteral("All files (*.*)"));
        EXPECT_EQ(files(dlg).size(), 3);
        EXPECT_TRUE(dlg.selectedFilePath().empty());  // every showing starts unselected
        EXPECT_EQ(dlg.nameEdit->text(), QStringLiteral("*.*"));
        return ModalResult::Cancel;
    });
}

TEST_F(LoadFileDialogTest, DirectoriesAreEnteredAndStayCurrent) {
    show(2, [&](FileDialog& dlg) {
        // The drive list offers "/" as its only root on this platform, and the directory tree
        // starts there.
        EXPECT_EQ(dlg.driveList->itemText(0), QStringLiteral("/"));
        EXPECT_TRUE(dirs(dlg).contains(QStringLiteral("sub")));
        EXPECT_EQ(dirs(dlg).front(), QStringLiteral("/"));
        // Enter on a directory row opens it and does not close the dialog.
        for (QTreeWidgetItemIterator it(dlg.directoryTree); *it; ++it)
            if ((*it)->text(0) == QStringLiteral("sub")) dlg.directoryTree->setCurrentItem(*it);
        // Return on a directory row enters that directory.
        QTest::keyClick(dlg.directoryTree, Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.directory(), (tempDir / "sub").string());
        EXPECT_EQ(files(dlg), (QStringList{QStringLiteral("d.tre")}));
        EXPECT_EQ(dirs(dlg).back(), QStringLiteral("sub"));  // the path down to it
        return ModalResult::Cancel;
    });
    EXPECT_EQ(fs::current_path(), tempDir / "sub");  // also after Cancel
    show(2, [&](FileDialog& dlg) {
        EXPECT_EQ(dlg.directory(), (tempDir / "sub").string());
        return ModalResult::Cancel;
    });
}

TEST_F(LoadFileDialogTest, ADirectoryThatCannotBeEnteredIsReported) {
    fs::create_directory(tempDir / "locked");
    fs::permissions(tempDir / "locked", fs::perms::none);
    fs::permissions(tempDir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    show(2, [&](FileDialog& dlg) {
        // The error box appears while changeDirectory is running, so its Ok answer must be queued
        // before the call.
        modal::answerWith(ModalResult::Ok);
        bool entered = true;
        {
            AsUnprivilegedUser user;
            // Only a user without override rights is refused the mode-0 directory.
            entered = dlg.changeDirectory((tempDir / "locked").string());
        }
        EXPECT_FALSE(entered);
        EXPECT_EQ(modal::shownWindows().back().title, QStringLiteral("Error"));
        EXPECT_TRUE(modal::shownWindows().back().text.startsWith(
            QString::fromStdString("Cannot open the directory " + (tempDir / "locked").string())));
        // After the refusal the dialog stays in tempDir, and its list still shows the tree files
        // there.
        EXPECT_EQ(dlg.directory(), tempDir.string());
        EXPECT_EQ(files(dlg), (QStringList{QStringLiteral("a.tre"), QStringLiteral("B.TRE")}));
        // Still usable.
        EXPECT_TRUE(dlg.changeDirectory("sub"));
        return ModalResult::Cancel;
    });
    EXPECT_EQ(fs::current_path(), tempDir / "sub");
}

TEST_F(LoadFileDialogTest, HowTheDialogCloses) {
    // Double click on a file: OK with that file.
    EXPECT_EQ(show(2,
                   [&](FileDialog& dlg) {
                       QListWidgetItem* item = dlg.fileList->item(1);
                       const QRect r = dlg.fileList->visualItemRect(item);
                       // Row 1 is B.TRE, since the list is a.tre then B.TRE. The first click
                       // selects it and the double click accepts it.
                       QTest::mouseClick(dlg.fileList->viewport(), Qt::LeftButton, {}, r.center());
                       QTest::mouseDClick(dlg.fileList->viewport(), Qt::LeftButton, {}, r.center());
                       return dialogResult(dlg);
                   }),
              ModalResult::Ok);
    EXPECT_EQ(dialog().selectedFilePath(), (tempDir / "B.TRE").string());
    // Enter with nothing selected and nothing typed: OK, and no file.
    EXPECT_EQ(show(2,
                   [&](FileDialog& dlg) {
                       // The name box would otherwise still hold the mask.
                       dlg.nameEdit->clear();
                       QTest::keyClick(dlg.fileList, Qt::Key_Return);
                       return dialogResult(dlg);
                   }),
              ModalResult::Ok);
    EXPECT_EQ(dialog().selectedFilePath(), "");
    // Escape, the Cancel button and the close box: Cancel.
    EXPECT_EQ(show(2,
                   [&](FileDialog& dlg) {
                       QTest::keyClick(dlg.nameEdit, Qt::Key_Escape);
                       return dialogResult(dlg);
                   }),
              ModalResult::Cancel);
    // Show mode 1 is save mode; Cancel closes the dialog the same way in both modes.
    EXPECT_EQ(show(1,
                   [&](FileDialog& dlg) {
                       dlg.cancelButton->click();
                       return dialogResult(dlg);
                   }),
              ModalResult::Cancel);
    EXPECT_EQ(show(1,
                   [&](FileDialog& dlg) {
                       dlg.close();
                       return dialogResult(dlg);
                   }),
              ModalResult::Cancel);
}

TEST_F(LoadFileDialogTest, SaveModeKeepsAGivenNameAndFocusesTheNameBox) {
    // The preset name applies to the next showing only.
    dialog().setFileNameText("pets.tre");
    show(1, [&](FileDialog& dlg) {
        EXPECT_EQ(dlg.nameLabel->text(), QStringLiteral("Save your note file as:"));
        EXPECT_EQ(dlg.okButton->text(), QStringLiteral("&Save file"));
        EXPECT_EQ(dlg.nameEdit->text(), QStringLiteral("pets.tre"));
        // In save mode focus starts in the name box, ready for typing.
        EXPECT_EQ(dlg.focusWidget(), dlg.nameEdit);
        return ModalResult::Cancel;
    });
    // Given for one showing only.
    show(1, [&](FileDialog& dlg) {
        EXPECT_EQ(dlg.nameEdit->text(), QStringLiteral("*.tre"));
        return ModalResult::Cancel;
    });
}

// The window system's activation, not a direct call, puts the pointer on the file list.
TEST_F(LoadFileDialogTest, ActivationPutsThePointerOnTheFileList) {
    // The pointer is moved away first, so finding it at the list's centre shows that activation
    // moved it.
    QCursor::setPos(1, 1);
    show(2, [&](FileDialog& dlg) {
        // If the window system did not activate the dialog, it is activated here and the test
        // waits for that to happen.
        if (!dlg.isActiveWindow()) {
            dlg.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
        }
        const QPoint centre = dlg.fileList->mapToGlobal(
            QPoint(dlg.fileList->width() / 2, dlg.fileList->height() / 2));
        EXPECT_NE(centre, QPoint(1, 1));
        EXPECT_EQ(QCursor::pos(), centre);
        // The file list's place and size in the dialog are fixed values.
        EXPECT_EQ(dlg.fileList->geometry(), QRect(49, 123, 185, 136));
        return ModalResult::Cancel;
    });
}

// In load mode Enter takes what the name box holds: a name opens that file, a mask filters
// the list, a directory is entered.
TEST_F(LoadFileDialogTest, ANameTypedIntoTheBoxCounts) {
    const struct {
        std::string typed;
        std::string path;  // empty: the dialog stays open
    } cases[] = {
        {"a.tre", (tempDir / "a.tre").string()},
        {"sub/d.tre", (tempDir / "sub" / "d.tre").string()},
        {(tempDir / "c.txt").string(), (tempDir / "c.txt").string()},
        {"new.tre", (tempDir / "new.tre").string()},  // the load reports it missing
        {"*.txt", ""},
        {"sub", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Both the working directory and the dialog are returned to tempDir on every pass, because
        // the "sub" case moves them.
        fs::current_path(tempDir);
        dialog().changeDirectory(tempDir.string());
        // The filter is reset to tree files, since the "*.txt" case changes it.
        dialog().fileTypeBox->setCurrentIndex(0);
        const ModalResult result = show(2, [&](FileDialog& dlg) {
            // Typed over a selected file's name.
            dlg.fileList->setCurrentRow(0);
            dlg.nameEdit->setText(QString::fromStdString(c.typed));
            QTest::keyClick(dlg.nameEdit, Qt::Key_Return);
            // The dialog stays open exactly when no path is expected, as with a mask or a
            // directory.
            EXPECT_EQ(dlg.isVisible(), c.path.empty());
            if (c.typed == "*.txt") {
                EXPECT_EQ(files(dlg), (QStringList{QStringLiteral("c.txt")}));
                EXPECT_EQ(dlg.nameEdit->text(), QStringLiteral("*.txt"));
            }
            if (c.typed == "sub") {
                EXPECT_EQ(dlg.directory(), (tempDir / "sub").string());
            }
            // A dialog still open is cancelled here so that show returns.
            return dlg.isVisible() ? ModalResult::Cancel : dialogResult(dlg);
        });
        EXPECT_EQ(result, c.path.empty() ? ModalResult::Cancel : ModalResult::Ok);
        if (!c.path.empty()) {
            EXPECT_EQ(dialog().selectedFilePath(), c.path);
        }
    }
}

TEST_F(LoadFileDialogTest, ASelectedFileWithAWildcardInItsNameIsOpened) {
    write(tempDir / "odd?.tre", "");
    const ModalResult result = show(2, [&](FileDialog& dlg) {
        const auto items = dlg.fileList->findItems(QStringLiteral("odd?.tre"), Qt::MatchExactly);
        // The name holds a '?', so selecting it and pressing Return must open that file rather
        // than treat the name as a mask.
        if (!items.isEmpty()) dlg.fileList->setCurrentItem(items.front());
        QTest::keyClick(dlg.nameEdit, Qt::Key_Return);
        return dlg.isVisible() ? ModalResult::Cancel : dialogResult(dlg);
    });
    EXPECT_EQ(result, ModalResult::Ok);
    EXPECT_EQ(dialog().selectedFilePath(), (tempDir / "odd?.tre").string());
}

TEST_F(LoadFileDialogTest, OpenOfATypedName) {
    write(tempDir / "notes.tre", "Typed\r\n\tChild\r\n");
    // Marked saved so that openFile asks nothing about unsaved changes before the dialog.
    app->document().markSaved();
    dialog().setMode(FileDialog::Mode::Load);
    // The queued action types a name and presses Return, and the dialog closes through that key.
    modal::operate([](QDialog& d) {
        auto& dlg = static_cast<FileDialog&>(d);
        dlg.nameEdit->setText(QStringLiteral("notes.tre"));
        QTest::keyClick(dlg.nameEdit, Qt::Key_Return);
    });
    runGuarded([this] { app->commands().files.openFile(); });
    EXPECT_EQ(lines(), (std::vector<std::string>{"Typed", "\tChild"}));
    EXPECT_EQ(app->document().fileName(), (tempDir / "notes.tre").string());
}

// In save mode the caption says so, and a name without an extension gets ".tre".
TEST_F(LoadFileDialogTest, SaveModeCaptionAndExtension) {
    fs::create_directory(tempDir / "v1.0");
    // A name with no extension gets ".tre". A leading dot (".hidden") or a dot in a directory part
    // ("v1.0/notes") does not count as an extension. Existing extensions are kept in any case, and
    // a directory, a mask or an empty name pass through unchanged.
    const struct {
        const char* typed;
        const char* handed;
    } cases[] = {
        {"notes", "notes.tre"},
        {"notes.txt", "notes.txt"},
        {"Plan.TRE", "Plan.TRE"},
        {".hidden", ".hidden.tre"},
        {"v1.0/notes", "v1.0/notes.tre"},
        {"sub", "sub"},  // a directory
        {"*.tre", "*.tre"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        show(1, [&](FileDialog& dlg) {
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Save Tree File"));
            dlg.nameEdit->setText(QString::fromUtf8(c.typed));
            EXPECT_EQ(dlg.fileNameText(), c.handed);
            return ModalResult::Ok;
        });
    }
    show(2, [&](FileDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Load Tree File"));
        dlg.nameEdit->setText(QStringLiteral("notes"));
        // In load mode the typed name is passed on without adding an extension.
        EXPECT_EQ(dlg.fileNameText(), "notes");  // a name to open is taken as it is
        return ModalResult::Cancel;
    });
    // Saved under that name, the file shows in the list of tree files.
    setOutline({"Saved"});
    // The name typed without an extension is saved as fresh.tre, which the tree-file mask then
    // lists.
    answerSave(QStringLiteral("fresh"));
    runGuarded([this] { app->commands().files.saveFileAs(); });
    EXPECT_EQ(read(tempDir / "fresh.tre"), "Saved\r\n");
    show(2, [&](FileDialog& dlg) {
        EXPECT_TRUE(files(dlg).contains(QStringLiteral("fresh.tre")));
        return ModalResult::Cancel;
    });
}
