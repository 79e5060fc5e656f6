// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings/IniFile.h"
#include "core/settings/RecentFiles.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::string>;

class RecentFilesTest : public ScratchDirTest {};

// Most recent first, each file once however it was named, eight at most.
TEST_F(RecentFilesTest, MostRecentFirstOnceEachEightKept) {
    RecentFiles recent;
    for (int i = 1; i <= 10; ++i) recent.add("/notes/" + std::to_string(i) + ".tre");
    EXPECT_EQ(recent.files(),
              (Files{"/notes/10.tre", "/notes/9.tre", "/notes/8.tre", "/notes/7.tre",
                     "/notes/6.tre", "/notes/5.tre", "/notes/4.tre", "/notes/3.tre"}));
    recent.add("/notes/./x/../5.tre");  // the same file as /notes/5.tre moves up
    recent.add("/notes/8.tre");
    EXPECT_EQ(recent.files(),
              (Files{"/notes/8.tre", "/notes/5.tre", "/notes/10.tre", "/notes/9.tre",
                     "/notes/7.tre", "/notes/6.tre", "/notes/4.tre", "/notes/3.tre"}));
    // A relative name is the file in the current directory.
    recent.add("here.tre");
    EXPECT_EQ(recent.files().front(), (fs::current_path() / "here.tre").string());
    EXPECT_EQ(recent.files().size(), RecentFiles::kMax);
    recent.remove("/notes/5.tre");
    EXPECT_EQ(recent.files()[1], "/notes/8.tre");
}

// The list lives in a section of its own and reads back as written; what the settings file
// cannot hold is left out, and entries that are gone empty their keys.
TEST_F(RecentFilesTest, SettingsFileKeepsTheList) {
    const std::string ini = pathOf("PARVELIN.INI");
    std::ofstream(ini) << "[PARVELIN]\nHints=1\n";
    RecentFiles recent;
    recent.add("/b/older.tre");
    recent.add(" /with blanks .tre");  // relative: lands in the current directory
    recent.add("/a/" + std::string(300, 'x'));
    recent.add("/a/new.tre");
    {
        IniFile file(ini);
        recent.write(file);
        file.updateFile();
    }
    RecentFiles back;
    back.read(IniFile(ini));
    const std::string blanks = (fs::current_path() / " /with blanks .tre").lexically_normal();
    EXPECT_EQ(back.files(), (Files{"/a/new.tre", blanks, "/b/older.tre"}));

    recent.remove("/b/older.tre");
    recent.remove(blanks);
    {
        IniFile file(ini);
        recent.write(file);
        file.updateFile();
    }
    std::ifstream in(ini);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "[PARVELIN]\nHints=1\n\n[Recent Files]\nFile1=/a/new.tre\nFile2=\nFile3=\n");

    // Hand-edited entries: empty, relative and repeated ones are skipped.
    std::ofstream(ini) << "[Recent Files]\nFile1=/x.tre\nFile2=\nFile3=rel.tre\nFile4=/y/../x.tre\n"
                          "File5=/z.tre\nFile9=/beyond.tre\n";
    back.read(IniFile(ini));
    EXPECT_EQ(back.files(), (Files{"/x.tre", "/z.tre"}));
}

// Building the menu drops files that are gone; a folder is no file to open.
TEST_F(RecentFilesTest, MissingFilesArePruned) {
    RecentFiles recent;
    std::ofstream(pathOf("kept.tre")) << "a\n";
    fs::create_directory(pathOf("folder.tre"));
    recent.add(pathOf("gone.tre"));
    recent.add(pathOf("folder.tre"));
    recent.add(pathOf("kept.tre"));
    EXPECT_EQ(recent.pruneMissing(), (Files{pathOf("folder.tre"), pathOf("gone.tre")}));
    EXPECT_EQ(recent.files(), (Files{pathOf("kept.tre")}));
    EXPECT_TRUE(recent.pruneMissing().empty());
}

}  // namespace
