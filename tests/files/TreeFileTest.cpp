/*
 * Checks the tree-file reader and writer, LinesLoadFromFile and LinesSaveToFile, against bytes
 * written to a directory of each test's own. The fixture writes the bytes, loads them into a
 * TOutline and turns any thrown exception into its message, so every case can compare both the
 * items that were read and the error. Lines renders each item as its text behind one tab per level
 * below the top, the same form the file uses. The cases cover indentation, line ends, length
 * limits, open and write errors, and save-then-load round trips.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/TreeFile.h"
#include "outline/Outline.h"

namespace {

namespace fs = std::filesystem;

class TreeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test name together keep runs and tests from sharing a directory;
        // TearDown removes it with everything in it.
        dir_ =
            fs::temp_directory_path() /
            ("parvelin-tree-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Every call without a name overwrites the same t.tre, so one test can load several inputs in
    // turn.
    std::string Write(const std::string& bytes, const std::string& name = "t.tre") {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static std::vector<std::string> Lines(const TOutline& doc) {
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < doc.ItemCount(); ++i) out.push_back(doc.Lines(i));
        return out;
    }
    // Loads bytes; returns the error message, or "" on success.
    std::string Load(TOutline& doc, const std::string& bytes) {
        try {
            LinesLoadFromFile(doc, Write(bytes));
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    fs::path dir_;
};

using V = std::vector<std::string>;

}  // namespace

// The cases agree with each leading tab or space counting as one level. A line one level deeper
// than its place allows is pulled up: under top item a, two tabs give "\tb". Two or more levels
// too deep fails with File load error and keeps the items read so far, and the same holds for a
// first line with two tabs.
TEST_F(TreeFileTest, LoadingPlacesLinesByTheirIndentation) {
    struct Case {
        const char* name;
        std::string bytes;
        V lines;
        std::string error;
    } cases[] = {
        {"empty file", "", {}, ""},
        {"CR LF",
         "Alpha\r\n\tBeta\r\n\t\tGamma\r\nDelta\r\n",
         {"Alpha", "\tBeta", "\t\tGamma", "Delta"},
         ""},
        {"LF and lone CR", "a\n\tb\rc", {"a", "\tb", "c"}, ""},
        {"first line one tab", "\tx\r\n", {"x"}, ""},
        {"first line two tabs", "\t\tx\r\n", {}, "File load error"},
        {"two tabs under top", "a\r\n\t\tb\r\n", {"a", "\tb"}, ""},
        {"three tabs under top", "a\r\n\t\t\tb\r\nc\r\n", {"a"}, "File load error"},
        {"spaces as indentation", "a\r\n  b\r\n \t c\r\n", {"a", "\tb", "\t\tc"}, ""},
        {"blank lines", "a\r\n\r\n \r\n", {"a", "", "\t"}, ""},
        {"three blanks under top", "a\r\n   \r\n", {"a"}, "File load error"},
        {"trailing blanks stay", "a  \r\n", {"a  "}, ""},
        {"Ctrl-Z ends the file",
         "a\r\nb\x1a"
         "c\r\nd\r\n",
         {"a", "b"},
         ""},
        {"NUL ends its line", std::string("a\0b\r\nc", 6), {"a", "b", "c"}, ""},
        {"byte order mark", "\xEF\xBB\xBFtop\r\n", {"top"}, ""},
        {"control characters kept", "a\x01\x7f\r\n", {"a\x01\x7f"}, ""},
    };
    for (const Case& c : cases) {
        TOutline doc;
        EXPECT_EQ(Load(doc, c.bytes), c.error) << c.name;
        EXPECT_EQ(Lines(doc), c.lines) << c.name;
        // After a load, item 1 is selected and children are collapsed, so the shown rows are the
        // items less those whose line starts with a tab: the CR LF case gives 4 items and 2 rows.
        if (doc.ItemCount() > 0) {
            EXPECT_EQ(doc.SelectedItem(), 1) << c.name;
            EXPECT_EQ(
                doc.RowCount(), doc.ItemCount() -
                                    [&] {
                                        int hidden = 0;
                                        for (const auto& l : c.lines)
                                            hidden += l[0] == '\t' ? 1 : 0;
                                        return hidden;
                                    }())
                << c.name;
        }
    }
}

TEST_F(TreeFileTest, LongLines) {
    TOutline doc;
    // A 300-byte line is cut to 255 bytes, not refused, and the next line still loads.
    EXPECT_EQ(Load(doc, std::string(300, 'x') + "\r\nnext\r\n"), "");
    EXPECT_EQ(Lines(doc), (V{std::string(255, 'x'), "next"}));
    EXPECT_EQ(Load(doc, "a\r\n" + std::string(5000, 'x') + "\r\n"), "Line too long");
    EXPECT_EQ(Lines(doc), (V{"a"}));  // the items before the failure stay
    // CR-only line ends: a short file loads, 4,096 bytes or more fail.
    std::string cr;
    while (cr.size() < 4000) cr += "line\r";
    // About 4,000 bytes of CR-ended lines load, while 4,096 or more fail with Line too long.
    EXPECT_EQ(Load(doc, cr), "");
    while (cr.size() < 4096) cr += "line\r";
    EXPECT_EQ(Load(doc, cr), "Line too long");
    // A 4,095-byte line fits the window; its line feed is its last byte.
    EXPECT_EQ(Load(doc, std::string(4094, 'y') + "\n" + "z"), "");
    EXPECT_EQ(doc.ItemCount(), 2);
    // A UTF-8 text is cut at 255 characters, never inside a character.
    std::string wide;
    // 300 three-byte characters are 900 bytes; cutting at 255 characters keeps 765 bytes, a whole
    // number of characters.
    for (int i = 0; i < 300; ++i) wide += "\xE2\x82\xAC";  // euro sign, 3 bytes
    EXPECT_EQ(Load(doc, wide), "");
    EXPECT_EQ(doc.TextOf(1).size(), 255u * 3);
}

TEST_F(TreeFileTest, SavesCrLfTabsAndCutsAt255) {
    TOutline doc;
    // The two spaces before Gamma put it one level below Beta, so it is saved with two tabs.
    EXPECT_EQ(Load(doc, "Alpha\n\tBeta\n  Gamma\nDelta"), "");
    const std::string out = (dir_ / "out.tre").string();
    LinesSaveToFile(doc, out);
    EXPECT_EQ(Read(out), "Alpha\r\n\tBeta\r\n\t\tGamma\r\nDelta\r\n");

    TOutline deep;
    std::int32_t n = deep.Add(0, "1");
    // Builds a chain of 11 levels, one item per level, so the last item is written behind 10 tabs.
    for (int level = 2; level <= 11; ++level) n = deep.AddChild(n, std::to_string(level));
    deep.Items(n).SetText(std::string(250, 'w'));
    LinesSaveToFile(deep, out);
    const std::string bytes = Read(out);
    // The 255-byte limit counts the tabs: 10 tabs leave room for 245 of the 250 w characters.
    EXPECT_NE(bytes.find(std::string(10, '\t') + std::string(245, 'w') + "\r\n"),
              std::string::npos);

    // Line breaks inside a text are written as blanks, so the structure survives a reload.
    TOutline multi;
    const std::int32_t parent = multi.Add(0, "two\r\nlines");
    multi.AddChild(parent, std::string("nul\0z\x1a", 6));
    LinesSaveToFile(multi, out);
    // CR and LF each become a blank, and so do NUL and Ctrl-Z, so no written byte can end a line
    // or the file early on reload.
    EXPECT_EQ(Read(out), "two  lines\r\n\tnul z \r\n");

    TOutline empty;
    LinesSaveToFile(empty, out);
    EXPECT_EQ(Read(out), "");
}

// Each failure throws its own exception type, and a failed load leaves the outline as it was.
TEST_F(TreeFileTest, FileErrors) {
    TOutline doc;
    doc.Add(0, "keep");
    const std::string missing = (dir_ / "missing.tre").string();
    try {
        LinesLoadFromFile(doc, missing);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + missing);
    }
    EXPECT_EQ(Lines(doc), (V{"keep"}));
    // A directory opens for reading but cannot be read: refused before anything is lost.
    try {
        LinesLoadFromFile(doc, dir_.string());
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir_.string());
    }
    EXPECT_EQ(Lines(doc), (V{"keep"}));
    const std::string noDir = (dir_ / "no" / "such.tre").string();
    try {
        LinesSaveToFile(doc, noDir);
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + noDir);
    }
    try {
        // Writes to /dev/full fail on Linux, so creating the file succeeds and only the write
        // fails.
        LinesSaveToFile(doc, "/dev/full");
        FAIL();
    } catch (const EStreamError& e) {
        EXPECT_EQ(std::string(e.what()), "Stream write error");
    }
}

// Found by fuzzing: a first item whose text starts with a byte order mark.
TEST_F(TreeFileTest, FirstTextStartingWithAByteOrderMarkSurvivesASave) {
    TOutline doc;
    // One leading tab on the first line is pulled to the top level, leaving a text that begins
    // with the byte order mark bytes and two tabs.
    ASSERT_EQ(Load(doc, "\t\xEF\xBB\xBF\t\tx\r\n\tchild\r\n"), "");
    ASSERT_EQ(Lines(doc), (V{"\xEF\xBB\xBF\t\tx", "\tchild"}));
    const std::string out = (dir_ / "bom.tre").string();
    // The save puts those bytes at the very start of the file, where the loader drops a byte order
    // mark, so the reload checks that the first text still comes back whole.
    LinesSaveToFile(doc, out);
    TOutline again;
    LinesLoadFromFile(again, out);
    EXPECT_EQ(Lines(again), Lines(doc));
}

// Inputs the fuzzer found (tests/fixtures/fuzz/treefile-*): whatever loads saves and loads
// again to the same items.
TEST_F(TreeFileTest, FuzzFindingsRoundTrip) {
    for (const auto& entry : fs::directory_iterator(std::string(PARVELIN_FIXTURES) + "/fuzz")) {
        // rfind with position 0 only matches at the start, so this keeps files whose names begin
        // with treefile-.
        if (entry.path().filename().string().rfind("treefile-", 0) != 0) continue;
        SCOPED_TRACE(entry.path().filename().string());
        TOutline doc;
        try {
            // Inputs that fail to load are skipped; only those that load must come back the same
            // after a save.
            LinesLoadFromFile(doc, entry.path().string());
        } catch (const Exception&) {
            continue;
        }
        const std::string out = (dir_ / "again.tre").string();
        LinesSaveToFile(doc, out);
        TOutline again;
        LinesLoadFromFile(again, out);
        EXPECT_EQ(Lines(again), Lines(doc));
    }
}

TEST_F(TreeFileTest, RoundTripKeepsBytesOfAnyCharacterSet) {
    // Latin-1 bytes and UTF-8 sequences sit side by side, and the saved file must match the input
    // byte for byte.
    const std::string bytes = "caf\xE9\r\n\tna\xEFve\r\n\t\t\xE6\x97\xA5\xE6\x9C\xAC\r\n";
    TOutline doc;
    EXPECT_EQ(Load(doc, bytes), "");
    const std::string out = (dir_ / "rt.tre").string();
    LinesSaveToFile(doc, out);
    EXPECT_EQ(Read(out), bytes);
}
