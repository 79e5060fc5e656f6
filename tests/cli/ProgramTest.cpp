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

// Runs the built program without a display in the given locale; returns its exit status and
// appends what it printed to output.
int runProgram(const std::string& args, std::string& output, const std::string& lang = "C") {
    const std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES -u "
        "LANGUAGE LANG=" +
        lang + " '" + std::string(PARVELIN_PROGRAM) + "' " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    const int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The built program answers without a display and without making a window.
TEST_F(ProgramTest, RunsWithoutDisplay) {
    const auto run = [](const std::string& args, std::string& output) {
        return runProgram(args, output);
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

// Under a German locale the program speaks German, with the names put in as given; the
// locale need not be installed on the system.
TEST_F(ProgramTest, SpeaksTheLanguageOfLang) {
    std::string help, converted;
    EXPECT_EQ(runProgram("--help", help, "de_DE.UTF-8"), 0);
    EXPECT_THAT(help, ::testing::StartsWith("Aufruf: parvelin [--] [DATEI]\n"));
    EXPECT_EQ(runProgram("--convert '" + fixture("sample.opml") + "' '" + path("x.md") + "'",
                         converted, "de_DE.UTF-8"),
              0);
    EXPECT_EQ(converted,
              "parvelin: der Titel \u201esample\u201c wurde weggelassen (Markdown hat keinen Platz "
              "daf\u00fcr)\n");
}

}  // namespace
