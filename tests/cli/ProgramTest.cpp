// SPDX-License-Identifier: GPL-3.0-or-later
// The built program on the command line: it answers and converts without a display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
    return std::string(PARVELIN_FIXTURES) + "/formats/" + name;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgramTest : public ScratchDirTest {
protected:
    std::string path(const std::string& name) const { return pathOf(name); }
};

// The built program answers without a display and without making a window.
TEST_F(ProgramTest, RunsWithoutDisplay) {
    auto run = [](const std::string& args, std::string& output) {
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                std::string(PARVELIN_PROGRAM) + "' " + args + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
        const int status = ::pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string help, version, ok, bad;
    EXPECT_EQ(run("--help", help), 0);
    EXPECT_THAT(help, ::testing::HasSubstr("--convert IN OUT"));
    EXPECT_EQ(run("--version", version), 0);
    EXPECT_THAT(version, ::testing::MatchesRegex("Parvelin [0-9.]+\n"));
    EXPECT_EQ(run("--convert '" + fixture("sample.opml") + "' '" + path("x.md") + "'", ok), 0);
    EXPECT_EQ(ok, "parvelin: the title \"sample\" was left out (Markdown has no place for it)\n");
    EXPECT_EQ(slurp(path("x.md")), slurp(fixture("sample.md")));
    EXPECT_NE(run("--convert '" + fixture("malformed.opml") + "' '" + path("y.md") + "'", bad), 0);
    EXPECT_THAT(bad, ::testing::HasSubstr("Line 5"));
    EXPECT_FALSE(fs::exists(path("y.md")));
}

}  // namespace
