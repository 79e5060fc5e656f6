// Faults from outside during the file commands and the settings write: a file that goes
// away between the dialog and the load, a disk that fills while the settings are written.
// Each must give its message and lose nothing.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "files/FileTestSupport.h"
#include "gui/common/MessageDlg.h"
#include "support/GuiTest.h"

namespace {
namespace fs = std::filesystem;
using filetest::Read;
using filetest::Write;
using V = std::vector<std::string>;

class FaultInjectionTest : public GuiTest {};

TEST_F(FaultInjectionTest, FileRemovedBetweenTheDialogAndTheLoad) {
    Write(tempDir / "gone.tre", "Gone\r\n");
    SetOutline({"Keep", "\tThis"});
    app->document().markModified();
    app->document().setFileName((tempDir / "mine.tre").string());
    std::string chosen;
    modal::Answer([&](QDialog& d) {
        auto& dlg = static_cast<FileDialog&>(d);
        const auto items = dlg.fileList->findItems(QStringLiteral("gone.tre"), Qt::MatchExactly);
        if (!items.isEmpty()) dlg.fileList->setCurrentItem(items.front());
        chosen = dlg.SelectedFilePath();
        fs::remove(tempDir / "gone.tre");  // another program removes it now
        return mrOk;
    });
    modal::AnswerWith(mrNo);  // do not save the changes first
    modal::AnswerWith(mrOk);  // the error report
    RunGuarded([this] { app->commands().files.openFile(); });
    ASSERT_EQ(chosen, (tempDir / "gone.tre").string()) << "the file was not chosen";
    const QString last = modal::ShownWindows().back().text;
    EXPECT_EQ(last, QString::fromStdString("Cannot open file " + chosen + "."));
    EXPECT_EQ(Lines(), (V{"Keep", "\tThis"}));  // the document is untouched
}

TEST_F(FaultInjectionTest, FullDiskDuringTheSettingsWriteKeepsTheOldSettings) {
    const fs::path full = tempDir / "full";
    filetest::SmallTmpfs disk(full);
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    const std::string old = "[PARVELIN]\nConfirmDeletions=0\n; my own note\n";
    fs::create_directories(full / "parvelin");
    Write(full / "parvelin" / "PARVELIN.INI", old);
    {
        std::ofstream filler(full / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    setenv("XDG_CONFIG_HOME", full.c_str(), 1);
    app->start();
    EXPECT_FALSE(app->settings().confirmDeletions);
    modal::AnswerWith(mrOk);  // the error report
    EXPECT_TRUE(win->close()) << "the window still closes";
    ASSERT_FALSE(modal::ShownWindows().empty());
    EXPECT_TRUE(
        modal::ShownWindows().back().text.startsWith(QStringLiteral("Unable to write to ")));
    EXPECT_EQ(Read(full / "parvelin" / "PARVELIN.INI"), old);
}

}  // namespace
