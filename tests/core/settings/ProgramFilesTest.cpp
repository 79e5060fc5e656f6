// SPDX-License-Identifier: GPL-3.0-or-later
// Where the help file and the sorter are found: beside the program or in the installed tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/settings/ProgramFiles.h"

namespace {

namespace fs = std::filesystem;

// For each case the test builds a fresh tree under a temporary prefix and asks findProgramFile to
// search from prefix/bin. The expected value is prefix joined with the relative answer, or an
// empty string when the case expects nothing to be found.
TEST(ProgramFilesTest, BesideTheProgramThenTheInstalledTreeNeverTheCurrentDirectory) {
    struct Case {
        const char* name;
        std::vector<std::string> existing;  // relative to the prefix; a trailing "/" is a folder
        const char* file;
        ProgramFileKind kind;
        const char* expected;  // relative to the prefix, "" for not found
    };
    using K = ProgramFileKind;
    const Case cases[] = {
        {"build folder", {"bin/PARVSORT.X"}, "PARVSORT.X", K::Helper, "bin/PARVSORT.X"},
        {"installed helper",
         {"libexec/parvelin/PARVSORT.X"},
         "PARVSORT.X",
         K::Helper,
         "libexec/parvelin/PARVSORT.X"},
        {"installed data",
         {"share/parvelin/PARVELIN.HLP"},
         "PARVELIN.HLP",
         K::Data,
         "share/parvelin/PARVELIN.HLP"},
        {"beside wins",
         {"bin/PARVELIN.HLP", "share/parvelin/PARVELIN.HLP"},
         "PARVELIN.HLP",
         K::Data,
         "bin/PARVELIN.HLP"},
        {"helpers are not data", {"share/parvelin/PARVSORT.X"}, "PARVSORT.X", K::Helper, ""},
        {"a folder is no file",
         {"bin/PARVSORT.X/", "libexec/parvelin/PARVSORT.X/"},
         "PARVSORT.X",
         K::Helper,
         ""},
        {"current directory", {"work/PARVSORT.X"}, "PARVSORT.X", K::Helper, ""},
    };
    // The current directory is saved because each case moves into prefix/work, and the
    // process-wide directory must be put back before the prefix is removed.
    const fs::path oldDir = fs::current_path();
    const fs::path prefix =
        fs::temp_directory_path() / ("parvelin-files-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the prefix first means a file made for an earlier case cannot be found in a
        // later one.
        fs::remove_all(prefix);
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "work");
        for (const std::string& f : c.existing) {
            fs::create_directories((prefix / f).parent_path());
            // An entry ending in "/" only gets its folders made, so "bin/PARVSORT.X/" becomes a
            // directory named PARVSORT.X; any other entry becomes a one-byte file.
            if (f.back() != '/') std::ofstream(prefix / f) << "x";
        }
        // Running from work, where the "current directory" case puts its file, shows that a bare
        // name relative to the current directory is never tried.
        fs::current_path(prefix / "work");
        EXPECT_EQ(findProgramFile((prefix / "bin").string(), c.file, c.kind),
                  *c.expected ? (prefix / c.expected).string() : std::string());
    }
    fs::current_path(oldDir);
    fs::remove_all(prefix);
    // An empty program folder finds nothing, checked after the scratch tree is gone.
    EXPECT_EQ(findProgramFile("", "PARVSORT.X", ProgramFileKind::Helper), "");
}

}  // namespace
