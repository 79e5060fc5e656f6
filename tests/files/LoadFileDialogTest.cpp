/*
 * Drives the load and save file dialog through the modal test helpers. SetUp fills the temporary
 * directory with two tree files whose extensions differ in case, a text file, a hidden tree file
 * and a subdirectory holding one more tree file. Show sets the global FileDialogMode before
 * showing the dialog (mode 2 loads, mode 1 saves, judging by the titles and prompts checked). It
 * then queues a check that inspects the dialog and returns its answer. After a showing has closed,
 * the tests call LoadFileDialog() again to read the chosen path. They also expect the mask and the
 * current directory to carry over from one showing to the next.
 */
#include <sys/stat.h>

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/ProgramState.h"
#include "files/FileTestSupport.h"
#include "support/GuiTest.h"

using namespace filetest;
namespace fs = std::filesystem;

namespace {

class LoadFileDialogTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // .hidden.tre is written so the lists below can show that hidden names are left out.
        for (const char* name : {"a.tre", "B.TRE", "c.txt", ".hidden.tre"})
            Write(tempDir / name, "");
        fs::create_directory(tempDir / "sub");
        Write(tempDir / "sub" / "d.tre", "");
    }
    static QStringList Files(TfrmLoadFile& dlg) {
        QStringList out;
        for (int i = 0; i < dlg.LoadFileFileList->count(); ++i)
            out << dlg.LoadFileFileList->item(i)->text();
        return out;
    }
    static QStringList Dirs(TfrmLoadFile& dlg) {
        QStringList out;
        // The iterator walks every row of the tree, nested ones included, so the list holds the
        // path rows as well as the entries of the current directory.
        for (QTreeWidgetItemIterator it(dlg.LoadFileDirList); *it; ++it) out << (*it)->text(0);
        return out;
    }
    // Shows the dialog in a mode and hands it to check, which answers it.
    static int Show(int mode, std::function<int(TfrmLoadFile&)> check) {
        FileDialogMode = mode;
        // The value the check returns becomes the dialog's result. The closing tests return -1 and
        // expect the result set by the key or click they sent instead.
        modal::Answer([check](QDialog& d) { return check(static_cast<TfrmLoadFile&>(d)); });
        return ExecModal(LoadFileDialog());
    }
};

}  // namespace

TEST_F(LoadFileDialogTest, ListsFilesByMaskAndKeepsTheMaskBetweenUses) {
    Show(2, [&](TfrmLoadFile& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Load Tree File"));
        EXPECT_EQ(dlg.FilterComboBox1->itemText(0), QStringLiteral("Tree files (*.tre)"));
        EXPECT_EQ(dlg.FilterComboBox1->itemText(1), QStringLiteral("All files (*.*)"));
        // B.TRE is matched by *.tre regardless of case, while c.txt and .hidden.tre are left out.
        EXPECT_EQ(Files(dlg), (QStringList{"a.tre", "B.TRE"}));
        EXPECT_EQ(dlg.edtLoadFile->text(), QStringLiteral("*.tre"));
        dlg.FilterComboBox1->setCurrentIndex(1);
        EXPECT_EQ(Files(dlg), (QStringList{"a.tre", "B.TRE", "c.txt"}));
        EXPECT_EQ(dlg.edtLoadFile->text(), QStringLiteral("*.*"));
        // The name box follows the selection.
        dlg.LoadFileFileList->setCurrentRow(2);
        EXPECT_EQ(dlg.edtLoadFile->text(), QStringLiteral("c.txt"));
        // The whole name is selected, so typing replaces it.
        EXPECT_EQ(dlg.edtLoadFile->selectedText(), QStringLiteral("c.txt"));
        EXPECT_EQ(dlg.SelectedFilePath(), (tempDir / "c.txt").string());
        return mrCancel;
    });
    Show(2, [&](TfrmLoadFile& dlg) {
        // The filter chosen in the previous showing is still in effect.
        EXPECT_EQ(dlg.FilterComboBox1->currentText(), QStringLiteral("All files (*.*)"));
        EXPECT_EQ(Files(dlg).size(), 3);
        EXPECT_TRUE(dlg.SelectedFilePath().empty());  // every showing starts unselected
        EXPECT_EQ(dlg.edtLoadFile->text(), QStringLiteral("*.*"));
        return mrCancel;
    });
}

TEST_F(LoadFileDialogTest, DirectoriesAreEnteredAndStayCurrent) {
    Show(2, [&](TfrmLoadFile& dlg) {
        EXPECT_EQ(dlg.LoadFileDriveList->itemText(0), QStringLiteral("/"));
        EXPECT_TRUE(Dirs(dlg).contains(QStringLiteral("sub")));
        EXPECT_EQ(Dirs(dlg).front(), QStringLiteral("/"));
        // Enter on a directory row opens it and does not close the dialog.
        for (QTreeWidgetItemIterator it(dlg.LoadFileDirList); *it; ++it)
            if ((*it)->text(0) == QStringLiteral("sub")) dlg.LoadFileDirList->setCurrentItem(*it);
        // Return on a directory row enters that directory without accepting the dialog.
        QTest::keyClick(dlg.LoadFileDirList, Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.Directory(), (tempDir / "sub").string());
        EXPECT_EQ(Files(dlg), (QStringList{"d.tre"}));
        EXPECT_EQ(Dirs(dlg).back(), QStringLiteral("sub"));  // the path down to it
        return mrCancel;
    });
    // Entering a directory changes the process's working directory, and Cancel does not undo that.
    EXPECT_EQ(fs::current_path(), tempDir / "sub");  // also after Cancel
    Show(2, [&](TfrmLoadFile& dlg) {
        EXPECT_EQ(dlg.Directory(), (tempDir / "sub").string());
        return mrCancel;
    });
}

TEST_F(LoadFileDialogTest, ADirectoryThatCannotBeEnteredIsReported) {
    fs::create_directory(tempDir / "locked");
    fs::permissions(tempDir / "locked", fs::perms::none);
    // Group and others keep execute permission on the parent so an unprivileged user can reach the
    // locked directory, which has none.
    fs::permissions(tempDir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    Show(2, [&](TfrmLoadFile& dlg) {
        // Queues the answer to the error message that the failed change shows.
        modal::AnswerWith(mrOk);
        bool entered = true;
        {
            // The scope limits the user switch to this call, since a privileged user would not be
            // stopped by the permissions.
            AsUnprivilegedUser user;
            entered = dlg.ChangeDirectory((tempDir / "locked").string());
        }
        EXPECT_FALSE(entered);
        EXPECT_EQ(modal::ShownWindows().back().title, QStringLiteral("Error"));
        EXPECT_TRUE(modal::ShownWindows().back().text.startsWith(
            QString::fromStdString("Cannot open the directory " + (tempDir / "locked").string())));
        // After the refusal the dialog stays in the old directory, with its list under the *.tre
        // mask.
        EXPECT_EQ(dlg.Directory(), tempDir.string());
        EXPECT_EQ(Files(dlg), (QStringList{"a.tre", "B.TRE"}));
        // Still usable.
        EXPECT_TRUE(dlg.ChangeDirectory("sub"));
        return mrCancel;
    });
    EXPECT_EQ(fs::current_path(), tempDir / "sub");
}

TEST_F(LoadFileDialogTest, HowTheDialogCloses) {
    // Double click on a file: OK with that file.
    EXPECT_EQ(Show(2,
                   [&](TfrmLoadFile& dlg) {
                       // Under *.tre the rows are a.tre and B.TRE, so row 1 is B.TRE. It is
                       // clicked first to select it, then double-clicked.
                       QListWidgetItem* item = dlg.LoadFileFileList->item(1);
                       const QRect r = dlg.LoadFileFileList->visualItemRect(item);
                       QTest::mouseClick(dlg.LoadFileFileList->viewport(), Qt::LeftButton, {},
                                         r.center());
                       QTest::mouseDClick(dlg.LoadFileFileList->viewport(), Qt::LeftButton, {},
                                          r.center());
                       return -1;
                   }),
              mrOk);
    // The closed dialog still gives the file that was chosen.
    EXPECT_EQ(LoadFileDialog().SelectedFilePath(), (tempDir / "B.TRE").string());
    // Enter with nothing selected: OK, and no file.
    EXPECT_EQ(Show(2,
                   [&](TfrmLoadFile& dlg) {
                       // Return with no file selected still accepts the dialog, but the path is
                       // empty.
                       QTest::keyClick(dlg.LoadFileFileList, Qt::Key_Return);
                       return -1;
                   }),
              mrOk);
    EXPECT_EQ(LoadFileDialog().SelectedFilePath(), "");
    // Escape, the Cancel button and the close box: Cancel.
    EXPECT_EQ(Show(2,
                   [&](TfrmLoadFile& dlg) {
                       QTest::keyClick(dlg.edtLoadFile, Qt::Key_Escape);
                       return -1;
                   }),
              mrCancel);
    // The Cancel button and the close box are checked in save mode.
    EXPECT_EQ(Show(1,
                   [&](TfrmLoadFile& dlg) {
                       dlg.btnCancelLoad->click();
                       return -1;
                   }),
              mrCancel);
    EXPECT_EQ(Show(1,
                   [&](TfrmLoadFile& dlg) {
                       dlg.close();
                       return -1;
                   }),
              mrCancel);
}

TEST_F(LoadFileDialogTest, SaveModeKeepsAGivenNameAndFocusesTheNameBox) {
    // The name is set before showing and is expected to replace the mask for that one showing.
    LoadFileDialog().SetFileNameText("pets.tre");
    Show(1, [&](TfrmLoadFile& dlg) {
        EXPECT_EQ(dlg.lblLoadPrompt->text(), QStringLiteral("Save your note file as:"));
        EXPECT_EQ(dlg.btnLoadFile->text(), QStringLiteral("&Save file"));
        EXPECT_EQ(dlg.edtLoadFile->text(), QStringLiteral("pets.tre"));
        EXPECT_EQ(dlg.focusWidget(), dlg.edtLoadFile);
        return mrCancel;
    });
    // Given for one showing only.
    Show(1, [&](TfrmLoadFile& dlg) {
        EXPECT_EQ(dlg.edtLoadFile->text(), QStringLiteral("*.tre"));
        return mrCancel;
    });
}

TEST_F(LoadFileDialogTest, ActivationPutsThePointerOnTheFileList) {
    Show(2, [&](TfrmLoadFile& dlg) {
        // Activation is called directly and should move the pointer to the centre of the file
        // list.
        dlg.FormActivate();
        const QPoint centre = dlg.LoadFileFileList->mapToGlobal(
            QPoint(dlg.LoadFileFileList->width() / 2, dlg.LoadFileFileList->height() / 2));
        EXPECT_EQ(QCursor::pos(), centre);
        // The list's position and size are fixed, so the centre point above is predictable.
        EXPECT_EQ(dlg.LoadFileFileList->geometry(), QRect(49, 123, 185, 136));
        return mrCancel;
    });
}
