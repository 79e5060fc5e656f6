// SPDX-License-Identifier: GPL-3.0-or-later
// The sorter program itself, run as the sort command runs it: in a directory holding
// "$$TEMP$$", writing "-$TEMP$-" there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/SortAnswer.h"
#include "core/files/TreeFile.h"
#include "core/outline/Outline.h"

namespace fs = std::filesystem;

namespace {

// Reads a whole file in binary, so CR LF and every other byte compare exactly.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SorterTool : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/parvsort-test-XXXXXX";
        // mkdtemp replaces the XXXXXX and creates the directory; every test works inside it, and
        // TearDown removes it with all it holds.
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the sorter in dir with the arguments given; returns its exit status, its error
    // output in err.
    int Run(const std::string& arguments = "") {
        // The cd makes the program find $$TEMP$$ in its current directory; directory and program
        // path are single-quoted against shell expansion, while the arguments are passed to the
        // shell as they are.
        const std::string cmd =
            "cd '" + dir_.string() + "' && '" PARVSORT_PATH "' " + arguments + " 2>stderr.txt";
        const int status = std::system(cmd.c_str());
        err_ = readFile(dir_ / "stderr.txt");
        // Removed at once so that files() sees only what the program left.
        fs::remove(dir_ / "stderr.txt");
        // std::system returns a wait status; a normal exit yields its exit code, anything else,
        // such as a signal, yields -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        // Sorted because directory_iterator gives no fixed order, while the tests compare against
        // sorted lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    std::string err_;
};

TEST_F(SorterTool, WritesTheSortedTreeAndKeepsItsInput) {
    const fs::path fixtures = fs::path(PARVELIN_FIXTURES) / "outline";
    fs::copy_file(fixtures / "sort-input.tre", dir_ / "$$TEMP$$");
    ASSERT_EQ(Run(), 0) << err_;
    EXPECT_EQ(err_, "");
    EXPECT_EQ(readFile(dir_ / "-$TEMP$-"), readFile(fixtures / "sort-expected.tre"));
    // The input must be left as it was, and only input and output may remain, so no part file is
    // left behind after the rename.
    EXPECT_EQ(readFile(dir_ / "$$TEMP$$"), readFile(fixtures / "sort-input.tre"));
    EXPECT_EQ(files(), (std::vector<std::string>{"$$TEMP$$", "-$TEMP$-"}));
    const auto perms = fs::status(dir_ / "-$TEMP$-").permissions();
    // mkstemp creates files readable by the owner alone, so a group read bit shows the program
    // widened the permissions to those of an ordinary file.
    EXPECT_NE(perms & fs::perms::group_read, fs::perms::none) << "written as an ordinary file";
}

TEST_F(SorterTool, AnswersWithTheOrderWhenAskedFor) {
    const fs::path fixtures = fs::path(PARVELIN_FIXTURES) / "outline";
    fs::copy_file(fixtures / "sort-input.tre", dir_ / "$$TEMP$$");
    ASSERT_EQ(Run("--order"), 0) << err_;
    EXPECT_EQ(files(), (std::vector<std::string>{"$$TEMP$$", "-$TEMP$-"}));
    Outline input, sorted;
    loadTreeFile(input, (dir_ / "$$TEMP$$").string());
    // The order answer is applied to the input outline; saved as a tree file, the result must
    // equal the same expected fixture the plain run writes.
    loadSortAnswer(input, (dir_ / "-$TEMP$-").string(), sorted);
    linesSaveToFile(sorted, (dir_ / "sorted.tre").string());
    EXPECT_EQ(readFile(dir_ / "sorted.tre"), readFile(fixtures / "sort-expected.tre"));

    // Any argument other than --order is rejected with status 2 and a usage line.
    EXPECT_EQ(Run("--something"), 2);
    EXPECT_NE(err_.find("usage"), std::string::npos) << err_;
}

TEST_F(SorterTool, FailsWithoutWritingOutput) {
    struct Case {
        const char* name;
        const char* fixture;  // nullptr: no input file
        const char* message;
    };
    const Case cases[] = {
        {"malformed input", "sort-malformed.tre",
         "Line 3: indented more than one level below the line before"},
        {"missing input", nullptr, "Cannot open file $$TEMP$$"},
    };
    for (const Case& c : cases) {
        // The directory is emptied and recreated per case so one case's files cannot count for the
        // next.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        if (c.fixture)
            fs::copy_file(fs::path(PARVELIN_FIXTURES) / "outline" / c.fixture, dir_ / "$$TEMP$$");
        EXPECT_NE(Run(), 0) << c.name;
        // A substring check, since the program puts its own prefix before the message.
        EXPECT_NE(err_.find(c.message), std::string::npos) << c.name << ": " << err_;
        // Only the copied input may remain: no output and no part file.
        EXPECT_EQ(files(),
                  c.fixture ? std::vector<std::string>{"$$TEMP$$"} : std::vector<std::string>{})
            << c.name;
    }
}

}  // namespace
