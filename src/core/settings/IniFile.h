// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings (profile) file: "[Section]" lines, each followed by "Key=Value" lines.
//
// Reading: a missing file, section or key gives the default passed in; section and key names
// match without regard to ASCII case, the first match wins; blanks around names and values
// are ignored, and one pair of matching quotes around a value is taken off. A value reads as
// at most 255 bytes (never ending inside a UTF-8 sequence).
//
// Writing: a key's value is replaced where it stands, or the key is added at the end of its
// section; a missing section is added at the end of the file. Every other line stays byte for
// byte. Changes are kept in memory until updateFile writes the whole file at once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
public:
    // Reads the file now; a file that is missing or cannot be read counts as empty.
    explicit IniFile(std::string fileName);

    const std::string& fileName() const { return fileName_; }

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Decimal with an optional sign, or hexadecimal behind "$" or "0x"/"0X", after leading
    // blanks; anything else (an empty value included) gives the default.
    std::int32_t readInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    // An integer: any number but 0 is true; a value that is no number gives the default.
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // A value with blanks at either end, or wrapped in a pair of quotes, is written quoted so
    // that it reads back unchanged. A value holding a line break is written empty: the format
    // cannot hold it, and its lines would otherwise turn into keys and sections of their own.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);

    // Replaces the file by the current contents so that it holds either the old or the new
    // contents at every moment (a full disk leaves the old file). Raises IniFileError
    // "Unable to write to <file name>".
    void updateFile() const;

    // The file's contents as updateFile would write them.
    std::string contents() const;

    // The integer reading rule on its own: true and the value when text is a number.
    static bool parseInteger(std::string_view text, std::int32_t& value);

private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\n" or empty (a last line without one)
    };
    // Index of the section's header line, or lines_.size().
    std::size_t findSection(std::string_view section) const;
    // Index of the key's line within the section starting at header, or lines_.size().
    std::size_t findKey(std::size_t header, std::string_view key) const;
    std::size_t sectionEnd(std::size_t header) const;  // first line after the section

    std::string fileName_;
    std::vector<Line> lines_;
    std::string newline_ = "\n";  // line end for added lines: the file's own when it has one
};
