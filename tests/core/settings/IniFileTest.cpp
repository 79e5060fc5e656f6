// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings/IniFile.h"
#include "core/settings/SettingsPath.h"
#include "core/text/Errors.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

class IniFileTest : public ScratchDirTest {
protected:
    std::string write(const std::string& bytes, const std::string& name = "PARVELIN.INI") {
        std::ofstream(pathOf(name), std::ios::binary) << bytes;
        return pathOf(name);
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static std::string fixture(const std::string& name) {
        return read(std::string(PARVELIN_FIXTURES) + "/app/" + name);
    }
};

// Each call below is checked before any write, and the rewritten file must equal the expected
// fixture byte for byte. Any change in how comments, unknown sections, lines without '=' or a
// missing final line end are carried over shows up as a mismatch.
TEST_F(IniFileTest, WritesKeepUnknownLinesByteForByte) {
    const std::string path = write(fixture("unknown-lines.ini"));
    IniFile ini(path);
    // Names match whatever their case; blanks around names and values do not count.
    EXPECT_EQ(ini.readString("PARVELIN", "LastFileLoaded", ""), "/home/ann/Notes.tre");
    EXPECT_EQ(ini.readInteger("position", "WIDTH", 0), 400);
    EXPECT_EQ(ini.readString("Font", "Name", "System"), "Courier");  // last line, no line end
    // A line with no '=' is not a key, so looking it up by its whole text still returns the
    // default "-".
    EXPECT_EQ(ini.readString("Unknown Section", "garbage line without equals", "-"), "-");

    ini.writeString("PARVELIN", "LastFileLoaded", "/tmp/Other File.tre");  // in place
    ini.writeBool("PARVELIN", "ConfirmDeletions", false);                  // end of section
    ini.writeInteger("Position", "Width", 640);
    ini.writeInteger("Position", "Height", 480);     // after the comment, before the blank line
    ini.writeInteger("Font", "Size", 12);            // the last line gets its line end
    ini.writeInteger("Line Spacing", "Spacing", 2);  // new section at the end
    // The file on disk is only compared after updateFile, so the writes above are checked all
    // together.
    ini.updateFile();
    EXPECT_EQ(read(path), fixture("unknown-lines.expected.ini"));
}

TEST_F(IniFileTest, MissingFileSectionOrKeyReadsTheDefaultAndWriteCreatesThem) {
    const std::string path = pathOf("PARVELIN.INI");
    IniFile missing(path);
    EXPECT_EQ(missing.readString("Print margins", "Header", "Page: &p"), "Page: &p");
    EXPECT_EQ(missing.readInteger("Position", "Width", 400), 400);
    EXPECT_TRUE(missing.readBool("PARVELIN", "Hints", true));
    EXPECT_FALSE(fs::exists(path)) << "reading never creates the file";

    missing.writeString("PARVELIN", "LastFileLoaded", "");
    missing.writeBool("PARVELIN", "Hints", true);
    missing.writeInteger("Position", "Top", -4);
    missing.updateFile();
    // The new file shows the layout a fresh write uses: sections in the order first written, a
    // blank line between them, LF line ends, booleans as 1 and integers in decimal.
    EXPECT_EQ(read(path), "[PARVELIN]\nLastFileLoaded=\nHints=1\n\n[Position]\nTop=-4\n");

    // Two sections differ only in case. A lookup stops at the first one, so Width=8 in the later
    // [position] is never seen. Width=9 belongs to [Other] and does not count either.
    write("[Other]\nWidth=9\n\n[Position]\nHeight=7\n[position]\nWidth=8\n");
    IniFile other(path);
    EXPECT_EQ(other.readInteger("Position", "Width", 400), 400) << "key of another section";
    EXPECT_EQ(other.readInteger("POSITION", "Height", 300), 7)
        << "the first section of a name wins";
}

// Accepted forms are decimal with an optional sign and leading blanks, and hex after 0x, 0X or $,
// all in 32 bits. Hex is taken as a bit pattern, so $FFFFFFFF gives -1 while $1FFFFFFFF (33 bits)
// fails. Decimal must fit the signed range: -2147483648 passes, 2147483648 fails. No sign may come
// before $.
TEST_F(IniFileTest, IntegerReadingRule) {
    const struct {
        const char* text;
        bool valid;
        std::int32_t value;
    } cases[] = {
        {"0x190", true, 400}, {"0X190", true, 400},     {"$190", true, 400},
        {"  42", true, 42},   {"-7", true, -7},         {"+7", true, 7},
        {"257", true, 257},   {"$FFFFFFFF", true, -1},  {"-2147483648", true, INT32_MIN},
        {"abc", false, 0},    {"", false, 0},           {"12abc", false, 0},
        {"$", false, 0},      {"0x", false, 0},         {"-$10", false, 0},
        {"1.5", false, 0},    {"2147483648", false, 0}, {"$1FFFFFFFF", false, 0},
    };
    for (const auto& c : cases) {
        // The 12345 start value makes a parse that reports success without storing anything show
        // up as a wrong value. It is only compared for valid cases.
        std::int32_t value = 12345;
        EXPECT_EQ(IniFile::parseInteger(c.text, value), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// readBool follows the integer rule: any number other than 0 is true (2, -1), 0 is false. An empty
// value gives the default either way.
TEST_F(IniFileTest, BooleansAndIntegersFallBackToTheDefaultOnNonNumbers) {
    IniFile ini(
        write("[PARVELIN]\nTwo=2\nEmpty=\nZero=0\nWord=yes\nMinus=-1\n[Position]\nWidth=abc\n"));
    EXPECT_TRUE(ini.readBool("PARVELIN", "Two", false));
    EXPECT_TRUE(ini.readBool("PARVELIN", "Empty", true));
    EXPECT_FALSE(ini.readBool("PARVELIN", "Empty", false));
    EXPECT_FALSE(ini.readBool("PARVELIN", "Zero", true));
    EXPECT_TRUE(ini.readBool("PARVELIN", "Word", true));
    EXPECT_TRUE(ini.readBool("PARVELIN", "Minus", false));
    EXPECT_EQ(ini.readInteger("Position", "Width", 400), 400);
}

TEST_F(IniFileTest, TextValues) {
    const std::string longValue(300, 'x');
    // 254 'a' bytes plus the two-byte é make 256 bytes. Cutting at 255 would split the é, so the
    // value is cut back to 254 bytes.
    const std::string utf8Cut = std::string(254, 'a') + "\xC3\xA9";  // 256 bytes, "é" last
    IniFile ini(write("[Print margins]\nHeader=\nQuoted=\"  Page &p  \"\nLong=" + longValue +
                      "\nUtf8=" + utf8Cut + "\n"));
    EXPECT_EQ(ini.readString("Print margins", "Header", "Page: &p"), "") << "empty, not missing";
    EXPECT_EQ(ini.readString("Print margins", "Footer", "Page: &p"), "Page: &p");
    // The outer double quotes are dropped and the blanks inside them kept, unlike unquoted values,
    // whose outer blanks are trimmed.
    EXPECT_EQ(ini.readString("Print margins", "Quoted", ""), "  Page &p  ");
    EXPECT_EQ(ini.readString("Print margins", "Long", ""), std::string(255, 'x'));
    EXPECT_EQ(ini.readString("Print margins", "Utf8", ""), std::string(254, 'a'))
        << "a cut never splits a character";

    // What is written reads back unchanged, blanks and quotes included.
    for (const char* value : {" lead", "trail\t", "\"quoted\"", "'single'", "\"", "a = b"}) {
        ini.writeString("Print margins", "Footer", value);
        ini.updateFile();
        // A new IniFile on the same path rereads from disk. The value must survive writing and
        // parsing, not just the in-memory copy.
        EXPECT_EQ(IniFile(ini.fileName()).readString("Print margins", "Footer", "-"), value);
    }
}

// The value holds LF and CRLF breaks and a section header. It is stored as an empty value, so no
// extra line reaches the file: Hints stays 1, and the key is appended to the existing section.
TEST_F(IniFileTest, ValueWithLineBreakCannotAddKeysOrSections) {
    IniFile ini(write("[PARVELIN]\nHints=1\n"));
    ini.writeString("PARVELIN", "LastFileLoaded", "/tmp/a\n[PARVELIN]\nHints=0\r\nx");
    ini.updateFile();
    IniFile back(ini.fileName());
    EXPECT_EQ(back.readString("PARVELIN", "LastFileLoaded", "-"), "");
    EXPECT_TRUE(back.readBool("PARVELIN", "Hints", false));
    EXPECT_EQ(read(ini.fileName()), "[PARVELIN]\nHints=1\nLastFileLoaded=\n");
}

TEST_F(IniFileTest, FailedWriteRaisesUnableToWrite) {
    fs::create_directory(pathOf("PARVELIN.INI"));  // a directory where the file should be
    // A directory in place of the file and a path under /proc both fail to write. Reading either
    // one simply yields defaults.
    for (const std::string& path : {pathOf("PARVELIN.INI"), std::string("/proc/PARVELIN.INI")}) {
        IniFile ini(path);
        EXPECT_EQ(ini.readInteger("Position", "Width", 400), 400) << "unreadable reads as empty";
        ini.writeInteger("Position", "Width", 500);
        try {
            ini.updateFile();
            ADD_FAILURE() << "no error for " << path;
        } catch (const IniFileError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
        }
    }
    // dir_ holds only the directory made above, so a failed update leaves no temporary file beside
    // it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

// The write goes to the link's target and the link itself stays a link, so the settings stay where
// the link points.
TEST_F(IniFileTest, LinkIsWrittenThroughNotReplaced) {
    const std::string target = write("[Position]\nWidth=1\n", "real.ini");
    fs::create_symlink(target, pathOf("PARVELIN.INI"));
    IniFile ini(pathOf("PARVELIN.INI"));
    EXPECT_EQ(ini.readInteger("Position", "Width", 0), 1);
    ini.writeInteger("Position", "Width", 2);
    ini.updateFile();
    EXPECT_TRUE(fs::is_symlink(pathOf("PARVELIN.INI")));
    EXPECT_EQ(read(target), "[Position]\nWidth=2\n");
}

// Where the settings file is looked for, given the places it depends on. Each row names the
// files that exist (relative to the test directory) and what is expected.
TEST_F(IniFileTest, SettingsFileIsPortableElseInTheConfigurationFolder) {
    struct Case {
        const char* name;
        const char* configHome;  // "" unset; a relative value is ignored
        std::vector<std::string> existing;
        const char* expected;
        const char* legacy;  // the file to move to the configuration folder, or ""
    };
    const Case cases[] = {
        {"config folder", "cfg", {}, "cfg/parvelin/PARVELIN.INI", ""},
        {"unset uses ~/.config", "", {}, "home/.config/parvelin/PARVELIN.INI", ""},
        {"relative is ignored", "rel", {}, "home/.config/parvelin/PARVELIN.INI", ""},
        {"portable wins",
         "cfg",
         {"bin/PARVELIN.INI", "cfg/parvelin/PARVELIN.INI"},
         "bin/PARVELIN.INI",
         ""},
        {"a directory is not portable",
         "cfg",
         {"bin/PARVELIN.INI/"},
         "cfg/parvelin/PARVELIN.INI",
         ""},
        {"old file in the current directory",
         "cfg",
         {"work/PARVELIN.INI"},
         "cfg/parvelin/PARVELIN.INI",
         "work/PARVELIN.INI"},
        {"moved already",
         "cfg",
         {"work/PARVELIN.INI", "cfg/parvelin/PARVELIN.INI"},
         "cfg/parvelin/PARVELIN.INI",
         ""},
        {"portable is never replaced",
         "cfg",
         {"work/PARVELIN.INI", "bin/PARVELIN.INI"},
         "bin/PARVELIN.INI",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "bin");
        fs::create_directories(dir_ / "work");
        for (const std::string& f : c.existing) {
            // A trailing '/' in an existing entry means a directory of that name is made rather
            // than an empty file.
            if (f.back() == '/') {
                fs::create_directories(dir_ / f);
            } else {
                fs::create_directories((dir_ / f).parent_path());
                write("", f);
            }
        }
        SettingsPlaces places;
        places.executablePath = pathOf("bin/parvelin");
        // An empty configHome means unset. A value starting with 'r' ("rel") is passed as given,
        // relative, to show it is ignored. Any other value becomes an absolute path in the test
        // directory.
        places.configHome = *c.configHome == '\0'    ? std::string()
                            : c.configHome[0] == 'r' ? std::string(c.configHome)
                                                     : pathOf(c.configHome);
        places.home = pathOf("home");
        places.currentDir = pathOf("work");
        EXPECT_EQ(settingsFilePath(places), pathOf(c.expected));
        // A legacy file is reported only when the current directory holds one and neither a
        // portable file beside the executable nor one in the configuration folder exists yet.
        EXPECT_EQ(legacySettingsFile(places), *c.legacy ? pathOf(c.legacy) : std::string());
    }
}

// With currentDir left unset there is nowhere to look for an old file, so the result is empty.
TEST_F(IniFileTest, NoCurrentDirectoryMeansNothingToMove) {
    SettingsPlaces places;
    places.executablePath = pathOf("bin/parvelin");
    places.configHome = pathOf("cfg");
    EXPECT_EQ(legacySettingsFile(places), "");
}

// Migration copies the bytes unchanged and leaves the old file in place. The folder it creates is
// owner-only (rwx for the owner, nothing for group or others).
TEST_F(IniFileTest, MigrationCopiesTheBytesIntoAPrivateFolderAndKeepsTheOldFile) {
    const std::string bytes = fixture("odd-values.ini");
    const std::string legacy = write(bytes, "PARVELIN.INI");
    const std::string target = pathOf("cfg/parvelin/PARVELIN.INI");
    migrateSettingsFile(legacy, target);
    EXPECT_EQ(read(target), bytes);
    EXPECT_EQ(read(legacy), bytes);
    EXPECT_EQ(fs::status(pathOf("cfg/parvelin")).permissions() & fs::perms::all,
              fs::perms::owner_all);
}

TEST_F(IniFileTest, MigrationThatCannotWriteRaisesTheSettingsError) {
    const std::string legacy = write("[PARVELIN]\n", "PARVELIN.INI");
    // A plain file named cfg blocks creating the folder. The error names the target, and the
    // legacy file is left untouched.
    write("", "cfg");  // a file stands where the folder would be made
    const std::string target = pathOf("cfg/parvelin/PARVELIN.INI");
    try {
        migrateSettingsFile(legacy, target);
        FAIL() << "no error";
    } catch (const IniFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + target);
    }
    EXPECT_EQ(read(legacy), "[PARVELIN]\n");
}

}  // namespace
