// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tree files: one item per line, its depth given by leading TABs, CR LF after every line.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class Outline;

// What a load left out: the document then differs from the file.
struct TreeLoadReport {
    std::int32_t cutLines = 0;  // lines whose text (after the indentation) was cut to 255
    bool textAfterEnd = false;  // the file goes on after a Ctrl-Z with more than line ends
    bool lossy() const { return cutLines > 0 || textAfterEnd; }
};

// The reading rules on bytes: the data is cut where a 4,096-byte reading window would cut it
// ("Line N: longer than 4,096 bytes" when a window holds no line feed), split into lines (CR
// LF, LF or CR; a NUL ends its line; a Ctrl-Z ends the data) and each line placed by its
// leading blanks ("Line N: indented more than one level below the line before", "Maximum
// outline depth exceeded"), its text after them cut to 255 characters. N counts the lines
// handed on, from 1.
class TreeReader {
public:
    using Sink = std::function<void(int level, std::string_view text)>;
    explicit TreeReader(Sink add) : add_(std::move(add)) {}

    // Reads whole windows from the front of data and returns the bytes used; with atEnd the
    // rest (less than a window) is read too. The texts handed on point into data. After a
    // Ctrl-Z the data is only looked through for anything but further Ctrl-Z and line ends.
    std::size_t consume(std::string_view data, bool atEnd);
    bool ended() const { return ended_; }          // nothing more to read
    bool asciiOnly() const { return high_ == 0; }  // no byte above 127 in the lines read
    const TreeLoadReport& report() const { return report_; }

private:
    std::size_t splitLines(std::string_view data);
    void place(std::string_view line);

    Sink add_;
    int lastLevel_ = 0;
    bool ended_ = false;
    bool afterMark_ = false;  // a Ctrl-Z has ended the lines
    bool first_ = true;
    std::uint64_t high_ = 0;
    std::int64_t line_ = 0;  // lines placed
    TreeLoadReport report_;
};

// Writes tree-file lines: (level - 1) TABs and the text (at most 255 characters), then CR LF.
// A line break, NUL or Ctrl-Z inside a text (a pasted text of several lines) would split the
// item or end the file when it is read back; it is written as a blank. Blanks and TABs at the
// start of the text would be read back as indentation; they are left out.
class TreeWriter {
public:
    explicit TreeWriter(const std::string& fileName);  // "Cannot create file %s"
    explicit TreeWriter(std::FILE* file);              // writes to file and closes it
    ~TreeWriter();
    TreeWriter(const TreeWriter&) = delete;
    TreeWriter& operator=(const TreeWriter&) = delete;

    // Returns the bytes the line took (with its CR LF, and a byte order mark put in front).
    std::size_t add(int level, std::string_view text);
    void finish();  // "Stream write error" (with errno) when anything failed to reach the file

private:
    void flush();
    std::FILE* file_;
    std::unique_ptr<char[]> out_;  // kOutSize bytes and room for one more line
    std::size_t used_ = 0;
    bool ok_ = true;
    int error_ = 0;  // the system's error number of the first failed write
    bool first_ = true;
};

// Reads a whole tree file held in memory (a byte order mark at its start is skipped); returns
// true when every text is plain ASCII.
bool parseTreeData(std::string_view data, const TreeReader::Sink& add);

// Replaces the whole outline by the file's items and reports what it left out. Raises
// "Cannot open file %s" (outline unchanged; also for anything but a regular file), "Line N:
// reason" or "Maximum outline depth exceeded" (the items read before the failing line
// stay).
TreeLoadReport loadTreeFile(Outline& outline, const std::string& fileName);
// Hands reader the whole of file, read in chunks of about chunk bytes (cut where a 4,096-byte
// window would). Raises StreamError when the file cannot be read.
void feedTreeReader(TreeReader& reader, std::FILE* file, std::size_t chunk);

// Writes every line of the outline to the file, replacing it. Raises "Cannot create file %s"
// or "Stream write error" (a full disk).
void linesSaveToFile(const Outline& outline, const std::string& fileName);
