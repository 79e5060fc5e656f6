// SPDX-License-Identifier: GPL-3.0-or-later
// The window title follows the document: "Parvelin - " and the file's full path, in the case
// it has on disk, whatever put the file there; "*" directly before it while changes are unsaved.
#include <QAction>

#include "support/FileTestSupport.h"
#include "support/GuiTest.h"

using namespace filetest;

namespace {

using WindowTitleTest = GuiTest;

TEST_F(WindowTitleTest, TitleShowsTheFullPathAsOnDiskAtStartOpenAndSaveAs) {
    const std::filesystem::path docs = tempDir / "Docs";
    std::filesystem::create_directory(docs);
    const std::string plan = (docs / "Plan.tre").string();
    const std::string other = (docs / "Other.Tre").string();
    write(plan, "Plan\r\n");
    write(other, "Other\r\n");

    write(tempDir / "PARVELIN.INI", "[PARVELIN]\r\nLastFileLoaded=" + plan + "\r\n");
    app->start();
    EXPECT_EQ(win->windowTitle().toStdString(), "Parvelin - " + plan);

    app->commands().files.openTreeFile(other);
    EXPECT_EQ(win->windowTitle().toStdString(), "Parvelin - " + other);

    // A name typed without a directory is shown with the directory the dialog showed.
    modal::answer([](QDialog& d) {
        auto& dlg = static_cast<FileDialog&>(d);
        EXPECT_TRUE(dlg.changeDirectory("Docs"));
        dlg.nameEdit->setText(QStringLiteral("Copy.Tre"));
        return ModalResult::Ok;
    });
    app->commands().files.saveFileAs();
    EXPECT_EQ(app->document().fileName(), (docs / "Copy.Tre").string());
    EXPECT_EQ(win->windowTitle().toStdString(), "Parvelin - " + app->document().fileName());
}

// A name stored relative to the directory of the start is kept, and shown, as a full path.
TEST_F(WindowTitleTest, RelativeLastFileIsShownAndKeptAsAFullPath) {
    std::filesystem::create_directory(tempDir / "Docs");
    write(tempDir / "Docs" / "Plan.tre", "Plan\r\n");
    write(tempDir / "PARVELIN.INI", "[PARVELIN]\r\nLastFileLoaded=Docs/Plan.tre\r\n");
    app->start();
    const std::string full = (tempDir / "Docs" / "Plan.tre").string();
    EXPECT_EQ(app->document().fileName(), full);
    EXPECT_EQ(win->windowTitle().toStdString(), "Parvelin - " + full);
}

// One spelling wherever the title came from, at start as after a command, and the mark
// directly before it while there are changes.
TEST_F(WindowTitleTest, OneSpellingWithTheMarkDirectlyBeforeIt) {
    const std::string plan = (tempDir / "Plan.tre").string();
    const std::string cut = (tempDir / "Cut.tre").string();
    write(plan, "Plan\r\n\tStep\r\n");
    write(cut, "Top\r\n" + std::string(300, 'x') + "\r\n");  // a line too long: text dropped
    const struct {
        const char* name;
        std::function<void()> reach;
        std::string title;  // without changes
        bool changed;       // the state itself counts as changed
    } cases[] = {
        {"start with the last file",
         [&] {
             write(configHome / "parvelin" / "PARVELIN.INI",
                   "[PARVELIN]\r\nLastFileLoaded=" + plan + "\r\n");
             restart();
         },
         "Parvelin - " + plan, false},
        {"start without a file", [this] { restart(); }, "Parvelin", false},
        {"start with a file that loses text",
         [&] {
             write(configHome / "parvelin" / "PARVELIN.INI",
                   "[PARVELIN]\r\nLastFileLoaded=" + cut + "\r\n");
             modal::answerWith(ModalResult::Ok);  // the warning about the dropped text
             restart();
         },
         "Parvelin", true},
        {"open", [&] { app->commands().files.openTreeFile(plan); }, "Parvelin - " + plan, false},
        {"open a file that loses text",
         [&] {
             modal::answerWith(ModalResult::Ok);
             app->commands().files.openTreeFile(cut);
         },
         "Parvelin", true},
        {"new", [this] { app->commands().files.newFile(); }, "Parvelin - NEW FILE", false},
    };
    std::filesystem::create_directories(configHome / "parvelin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(configHome / "parvelin" / "PARVELIN.INI");
        restart();
        app->document().markSaved();
        c.reach();
        const std::string title = (c.changed ? "*" : "") + c.title;
        EXPECT_EQ(win->windowTitle().toStdString(), title);
        EXPECT_EQ(win->accessibleName().toStdString(), title);
        {
            Document::Step step(app->document(), "Add");
            doc().add(0, "More");
        }
        EXPECT_EQ(win->windowTitle().toStdString(), "*" + c.title);
        EXPECT_EQ(win->accessibleName().toStdString(), "*" + c.title);
        app->document().markSaved();
        EXPECT_EQ(win->windowTitle().toStdString(), c.title);
    }
}

}  // namespace
