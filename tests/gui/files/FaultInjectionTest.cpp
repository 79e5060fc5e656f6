// SPDX-License-Identifier: GPL-3.0-or-later
// Faults from outside during the file commands and the settings write: a file that goes
// away between the dialog and the load, a disk that fills while the settings are written.
// Each must give its message and lose nothing.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gui/common/MessageBox.h"
#include "support/FileTestSupport.h"
#include "support/GuiTest.h"

namespace {
namespace fs = std::filesystem;
using filetest::read;
using filetest::write;
using V = std::vector<std::string>;

class FaultInjectionTest : public GuiTest {};

TEST_F(FaultInjectionTest, FileRemovedBetweenTheDialogAndTheLoad) {
    write(tempDir / "gone.tre", "Gone\r\n");
    setOutline({"Keep", "\tThis"});
    app->document().markUnsaved();
    app->document().setFileName((tempDir / "mine.tre").string());
    std::string chosen;
    modal::answer([&](QDialog& d) {
        auto& dlg = static_cast<FileDialog&>(d);
        const auto items = dlg.fileList->findItems(QStringLiteral("gone.tre"), Qt::MatchExactly);
        if (!items.isEmpty()) dlg.fileList->setCurrentItem(items.front());
        chosen = dlg.selectedFilePath();
        fs::remove(tempDir / "gone.tre");  // another program removes it now
        return ModalResult::Ok;
    });
    modal::answerWith(ModalResult::No);  // do not save the changes first
    modal::answerWith(ModalResult::Ok);  // the error report
    runGuarded([this] { app->commands().files.openFile(); });
    ASSERT_EQ(chosen, (tempDir / "gone.tre").string()) << "the file was not chosen";
    const QString last = modal::shownWindows().back().text;
    EXPECT_EQ(last, QString::fromStdString("Cannot open file " + chosen + "."));
    EXPECT_EQ(lines(), (V{"Keep", "\tThis"}));  // the document is untouched
}

TEST_F(FaultInjectionTest, FullDiskDuringTheSettingsWriteKeepsTheOldSettings) {
    const fs::path full = tempDir / "full";
    filetest::SmallTmpfs disk(full);
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    const std::string old = "[PARVELIN]\nConfirmDeletions=0\n; my own note\n";
    fs::create_directories(full / "parvelin");
    write(full / "parvelin" / "PARVELIN.INI", old);
    {
        std::ofstream filler(full / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    setenv("XDG_CONFIG_HOME", full.c_str(), 1);
    app->start();
    EXPECT_FALSE(app->settings().confirmDeletions);
    modal::answerWith(ModalResult::Ok);  // the error report
    EXPECT_TRUE(win->close()) << "the window still closes";
    ASSERT_FALSE(modal::shownWindows().empty());
    EXPECT_TRUE(
        modal::shownWindows().back().text.startsWith(QStringLiteral("Unable to write to ")));
    EXPECT_EQ(read(full / "parvelin" / "PARVELIN.INI"), old);
}

}  // namespace
