// The window title names the document's file by its full path, in the case it has on disk.
#include <QAction>

#include "files/FileTestSupport.h"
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
    EXPECT_EQ(win->windowTitle().toStdString(), " Parvelin - " + plan);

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
    EXPECT_EQ(win->windowTitle().toStdString(), " Parvelin - " + full);
}

}  // namespace
