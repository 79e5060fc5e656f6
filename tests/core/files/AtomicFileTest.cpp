// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/files/AtomicFile.h"
#include "core/text/Errors.h"

namespace fs = std::filesystem;

TEST(AtomicFile, ReplacesContentsKeepsPermissionsAndLeavesNoTemporaryFile) {
    // A folder of the test's own: test binaries of other checkouts may run at the same time.
    std::string pattern = (fs::temp_directory_path() / "parvelin-atomic-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string target = (dir / "notes.tre").string();
    std::ofstream(target) << "old";
    ::chmod(target.c_str(), 0640);
    writeFileAtomically(target, "new contents");
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "new contents");
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // A directory that cannot hold the file: nothing is left behind.
    EXPECT_THROW(writeFileAtomically((dir / "no" / "x").string(), "x"), FileCreateError);
    fs::remove_all(dir);
}
