// SPDX-License-Identifier: GPL-3.0-or-later
// The About box in both uses, and the Help command.
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <fstream>

#include "app/StartupScreen.h"
#include "gui/common/MessageBox.h"
#include "gui/help/AboutBox.h"
#include "gui/help/HelpViewer.h"
#include "support/GuiTest.h"

namespace {

// Each test works on the running window's help commands. programDir makes a fresh "program" folder
// under tempDir, which the tests give as the directory the program runs from.
class AboutHelpTest : public GuiTest {
protected:
    HelpCommands& helpCommands() { return app->commands().help; }
    QString programDir() const {
        const std::filesystem::path dir = tempDir / "program";
        std::filesystem::create_directories(dir);
        return QString::fromStdString(dir.string());
    }
};

// This is the help file the program ships, located by a build-time macro. Tests copy it to
// wherever the lookup should find it.
const char* const kHelpSource = PARVELIN_HELP_SOURCE;

TEST_F(AboutHelpTest, AboutCommandShowsOkPutsPointerOnItAndHasNoTimer) {
    bool answered = false;
    modal::operate([&](QDialog& d) {
        auto& box = dynamic_cast<AboutBox&>(d);
        // The handler runs while the box is shown, so answered proves the About command opened it
        // at all.
        answered = true;
        EXPECT_EQ(box.windowTitle(), QStringLiteral(" Parvelin"));
        EXPECT_EQ(box.size(), QSize(466, 176));
        EXPECT_FALSE(box.closeTimer->isActive());
        EXPECT_TRUE(box.okButton->isVisible());
        EXPECT_EQ(box.okButton->text(), QStringLiteral("&OK"));
        EXPECT_EQ(box.okButton->geometry(), QRect(364, 116, 80, 33));
        EXPECT_TRUE(box.okButton->isDefault());
        // The pointer sits at (60, 16) inside the OK button, mapped to screen coordinates.
        EXPECT_EQ(QCursor::pos(), box.okButton->mapToGlobal(QPoint(60, 16)));
        EXPECT_EQ(box.nameLabel->text(), QStringLiteral("Parvelin"));
        EXPECT_EQ(box.versionLabel->text(), QStringLiteral("version 1.1"));
        box.okButton->click();
        EXPECT_FALSE(box.isVisible());
    });
    win->aboutAction->trigger();
    EXPECT_TRUE(answered);
}

TEST_F(AboutHelpTest, StartupScreenHasNoOkAndClosesItselfByItsTimer) {
    // The startup screen is an AboutBox shown without a modal loop, with its close timer already
    // running at 2500 ms.
    QPointer<AboutBox> box = showStartupScreen();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_FALSE(box->okButton->isVisible());
    EXPECT_TRUE(box->closeTimer->isActive());
    EXPECT_EQ(box->closeTimer->interval(), 2500);
    EXPECT_EQ(box->closeTimer->timerType(), Qt::PreciseTimer);
    // Activation does not bring the OK button back, and Escape (reject) leaves the box open: only
    // the timer closes it.
    box->formActivate();
    EXPECT_FALSE(box->okButton->isVisible());
    box->reject();  // Escape
    EXPECT_TRUE(box->isVisible());

    // Restarting the timer at 1 ms avoids waiting 2.5 s. Sending the posted deferred deletes then
    // destroys the box, so the QPointer turns null.
    box->closeTimer->start(1);
    waitForStartupScreen(box);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
}

TEST_F(AboutHelpTest, HelpFileOnlyInTheCurrentDirectoryIsNotFound) {
    helpCommands().setHelpFileDirectory(programDir());
    // The help file is placed in tempDir but not in the program folder given to the lookup.
    std::ofstream(tempDir / "PARVELIN.HLP") << "<a name=\"Contents\"></a>";
    // The error box is answered with OK so that the command can return.
    modal::answerWith(ModalResult::Ok);
    win->helpAction->trigger();
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    // The message keeps its padding blanks and its CR LF, and its title is the executable's file
    // name.
    EXPECT_EQ(modal::shownWindows()[0].text,
              QStringLiteral("  Unable to locate file:   \r\n   PARVELIN.HLP"));
    EXPECT_EQ(modal::shownWindows()[0].title,
              QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // When the file is not found, the bare file name is kept and no viewer is created.
    EXPECT_EQ(helpCommands().helpFile(), QStringLiteral("PARVELIN.HLP"));
    EXPECT_EQ(helpCommands().viewer(), nullptr);
}

TEST_F(AboutHelpTest, HelpOfAnInstalledProgramIsFoundInTheDataFolder) {
    const std::filesystem::path prefix = tempDir / "usr";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share" / "parvelin");
    // Only bin holds the program; the help lies under share/parvelin in the same prefix as bin.
    const QString help = QString::fromStdString((prefix / "share/parvelin/PARVELIN.HLP").string());
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(kHelpSource), help));
    helpCommands().setHelpFileDirectory(QString::fromStdString((prefix / "bin").string()));
    win->helpAction->trigger();
    EXPECT_TRUE(modal::shownWindows().empty());
    EXPECT_EQ(helpCommands().helpFile(), help);
    ASSERT_NE(helpCommands().viewer(), nullptr);
    EXPECT_TRUE(helpCommands().viewer()->isVisible());
}

TEST_F(AboutHelpTest, HelpOpensTheFileBesideTheProgramAtContents) {
    const QString dir = programDir();
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(kHelpSource), dir + QStringLiteral("/PARVELIN.HLP")));
    helpCommands().setHelpFileDirectory(dir);
    win->helpAction->trigger();
    EXPECT_TRUE(modal::shownWindows().empty());
    EXPECT_EQ(helpCommands().helpFile(), dir + QStringLiteral("/PARVELIN.HLP"));
    HelpViewer* viewer = helpCommands().viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    // The viewer opens at the file's Contents anchor, and that section's text is shown.
    EXPECT_EQ(viewer->browser()->source().fragment(), QStringLiteral("Contents"));
    EXPECT_TRUE(viewer->browser()->toPlainText().contains(QStringLiteral("Contents")));

    win->helpAction->trigger();  // a second request reuses the window
    EXPECT_EQ(helpCommands().viewer(), viewer);
}

TEST_F(AboutHelpTest, UnreadableHelpFileShowsANoteInTheViewer) {
    HelpViewer viewer;
    // showTopic returns false for a file that does not exist and puts a note in the browser
    // instead.
    EXPECT_FALSE(viewer.showTopic(QString::fromStdString((tempDir / "missing.hlp").string()),
                                  QStringLiteral("Contents")));
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(QStringLiteral("could not be read")));
}

// The help explains every menu command and shortcut of the program.
TEST_F(AboutHelpTest, HelpFileNamesEveryCommandAndShortcut) {
    QFile file(QString::fromUtf8(kHelpSource));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument doc;
    // The file is parsed as HTML, so tags and entities do not hide words from the plain-text
    // search.
    doc.setHtml(QString::fromUtf8(file.readAll()));
    const QString text = doc.toPlainText();
    for (QMenu* menu : {win->fileMenu, win->editMenu, win->structureMenu, win->optionsMenu,
                        win->aboutMenu, win->popupMenu}) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            // Mnemonic ampersands and outer blanks are dropped before the search. For example,
            // "Fi&nd..." is looked for as "Find...", case-insensitively.
            const QString caption = a->text().remove(QLatin1Char('&')).trimmed();
            EXPECT_TRUE(text.contains(caption, Qt::CaseInsensitive)) << caption.toStdString();
            // Shortcuts are looked for case-sensitively, in the form the menus list them, such as
            // "Ctrl+Shift+C".
            const QString keys = a->shortcut().toString(QKeySequence::PortableText);
            if (!keys.isEmpty()) {
                EXPECT_TRUE(text.contains(keys)) << keys.toStdString();
            }
        }
    }
    // The HTML form is checked as well, and it holds markup such as anchor names besides the
    // visible text.
    EXPECT_TRUE(doc.toHtml().contains(QStringLiteral("Contents")));
}

}  // namespace
