// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/TreeFile.h"

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "core/files/RegularFile.h"
#include "core/files/StdioFile.h"
#include "core/outline/Outline.h"
#include "core/text/Errors.h"
#include "core/text/ShortText.h"

namespace {

constexpr std::size_t kBufferSize = 4096;  // the reading window a line must fit in
constexpr char kCtrlZ = 26;

// "Line N: reason", a load error that says where and what.
Message lineError(std::int64_t line, MessageText reason) {
    return {PARVELIN_TR_NOOP("TreeFile", "Line %1: %2"), {std::to_string(line), reason}};
}

}  // namespace

void TreeReader::place(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
    std::string_view text = line.substr(n);
    if (text.size() > kShortTextMax) {  // fewer bytes cannot be more characters
        const std::size_t keep = prefixBytesForChars(text, kShortTextMax);
        if (keep < text.size()) {
            text = text.substr(0, keep);
            ++report_.cutLines;
        }
    }
    const auto last = static_cast<std::size_t>(lastLevel_);
    ++line_;
    if (n > last + 1)
        throw OutlineError(lineError(
            line_, line_ == 1 ? PARVELIN_TR_NOOP("TreeFile", "indented more than one level")
                              : PARVELIN_TR_NOOP("TreeFile",
                                                 "indented more than one level below "
                                                 "the line before")));
    const std::size_t parentLevel = n <= last ? n : last;
    if (parentLevel >= static_cast<std::size_t>(Outline::kMaxLevel))
        throw OutlineError(PARVELIN_TR_NOOP("Outline", "Maximum outline depth exceeded"));
    lastLevel_ = static_cast<int>(parentLevel) + 1;
    add_(lastLevel_, text);
}

// Line ends: CR LF, LF or CR; a NUL ends its line (a line end right after it belongs to the
// same break); a Ctrl-Z ends the file. Returns the offset of that Ctrl-Z, or data.size().
std::size_t TreeReader::splitLines(std::string_view data) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    // Nonzero when a byte of w equals b.
    auto has = [](std::uint64_t w, unsigned char b) {
        const std::uint64_t x = w ^ (kOnes * b);
        return (x - kOnes) & ~x & kHighs;
    };
    const char* p = data.data();
    const char* const end = p + data.size();
    std::uint64_t high = 0;  // bytes above 127 seen (a few after a Ctrl-Z may count too)
    while (p < end) {
        const char* q = p;
        // Eight bytes at a time up to the first word holding a line end, NUL or Ctrl-Z. The
        // lowest flagged byte of a word is exact (false flags only follow a true one).
        for (std::uint64_t w; q + 8 <= end; q += 8) {
            std::memcpy(&w, q, 8);
            high |= w;
            if (const std::uint64_t m = has(w, '\n') | has(w, '\r') | has(w, 0) | has(w, kCtrlZ)) {
                q += std::countr_zero(m) / 8;
                break;
            }
        }
        while (q < end && *q != '\n' && *q != '\r' && *q != '\0' && *q != kCtrlZ)
            high |= static_cast<unsigned char>(*q++);
        if (q < end && *q == kCtrlZ) {
            high_ |= high & kHighs;
            if (q > p) place({p, static_cast<std::size_t>(q - p)});
            return static_cast<std::size_t>(q - data.data());
        }
        place({p, static_cast<std::size_t>(q - p)});
        if (q == end) break;  // only the last line of the file lacks a line end
        if (*q == '\0') ++q;
        if (q < end && *q == '\r') ++q;
        if (q < end && *q == '\n') ++q;
        p = q;
    }
    high_ |= high & kHighs;
    return data.size();
}

std::size_t TreeReader::consume(std::string_view data, bool atEnd) {
    std::size_t used = 0;
    if (first_ && (data.size() >= 3 || atEnd)) {
        first_ = false;
        if (data.substr(0, 3) == "\xEF\xBB\xBF") used = 3;
    }
    // Each window starts at a line start and must hold a line feed after its first byte.
    while (!ended_) {
        const std::string_view rest = data.substr(used);
        if (afterMark_) {
            // Old files often end with a Ctrl-Z (and line ends); anything else is dropped text.
            used = data.size();
            if (rest.find_first_not_of("\x1a\r\n") != std::string_view::npos)
                report_.textAfterEnd = true;
            ended_ = report_.textAfterEnd || atEnd;
            break;
        }
        std::size_t usable;
        if (rest.size() < kBufferSize) {
            if (!atEnd) break;
            usable = rest.size();  // the last, short window
        } else {
            const void* lf = memrchr(rest.data() + 1, '\n', kBufferSize - 1);
            if (!lf)
                throw OutlineError(
                    lineError(line_ + 1, PARVELIN_TR_NOOP("TreeFile", "longer than 4,096 bytes")));
            usable = static_cast<std::size_t>(static_cast<const char*>(lf) - rest.data()) + 1;
        }
        const std::size_t mark = splitLines(rest.substr(0, usable));
        if (mark < usable) {
            afterMark_ = true;
            used += mark + 1;
        } else {
            used += usable;
            ended_ = rest.size() < kBufferSize;
        }
    }
    return used;
}

bool parseTreeData(std::string_view data, const TreeReader::Sink& add) {
    TreeReader reader(add);
    reader.consume(data, true);
    return reader.asciiOnly();
}

void feedTreeReader(TreeReader& reader, std::FILE* file, std::size_t chunk) {
    std::vector<char> buf(chunk + kBufferSize);
    std::size_t begin = 0, filled = 0;
    bool eof = false;
    while (!reader.ended()) {
        if (!eof && filled - begin < kBufferSize) {
            std::memmove(buf.data(), buf.data() + begin, filled - begin);
            filled -= begin;
            begin = 0;
            const std::size_t got = std::fread(buf.data() + filled, 1, buf.size() - filled, file);
            if (got < buf.size() - filled) {
                if (std::ferror(file))
                    throw StreamError(PARVELIN_TR_NOOP("Files", "Stream read error"));
                eof = true;
            }
            filled += got;
        }
        begin += reader.consume({buf.data() + begin, filled - begin}, eof);
    }
}

TreeLoadReport loadTreeFile(Outline& outline, const std::string& fileName) {
    // Only a regular file: refused before the outline is emptied.
    StdioFile f = openRegularFile(fileName);
    outline.clear();
    struct EndLoad {
        Outline& o;
        ~EndLoad() { o.endLoad(); }
    } endLoad{outline};
    TreeReader reader(
        [&outline](int level, std::string_view text) { outline.appendLoaded(level, text); });

    // Read in chunks of 128 KiB (as fast as 1 MiB, and 0.9 MiB less at the peak); the reader
    // cuts them where a 4,096-byte window would.
    std::size_t chunk = std::size_t{1} << 17;
    if (std::fseek(f.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(f.get());
        if (size >= 0 && static_cast<std::size_t>(size) < chunk)
            chunk = static_cast<std::size_t>(size);
        std::rewind(f.get());
    }
    feedTreeReader(reader, f.get(), chunk);
    return reader.report();
}

namespace {

// The writer's buffer: written out once it holds kOutSize bytes; a line is at most a byte
// order mark, the TABs of the deepest level, 255 characters of four bytes and CR LF.
constexpr std::size_t kOutSize = std::size_t{1} << 16;
constexpr std::size_t kLineMax = 3 + Outline::kMaxLevel + 4 * kShortTextMax + 2;

// Nonzero when a byte of w is below 32 (exact for the lowest such byte; the bytes above it may
// be flagged falsely). Line breaks, NUL and Ctrl-Z are all below 32.
std::uint64_t controlBytes(std::uint64_t w) {
    constexpr std::uint64_t kSpaces = 0x2020202020202020u, kHighs = 0x8080808080808080u;
    return (w - kSpaces) & ~w & kHighs;
}

bool breaksLine(char c) {
    return c == '\r' || c == '\n' || c == '\0' || c == kCtrlZ;
}

// Copies the eight bytes at p to out, each CR, LF, NUL and Ctrl-Z as a blank. A word without
// a byte below 32 (nearly every word) is copied as it is.
void copyWord(char* out, const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    std::memcpy(out, &w, 8);
    if (controlBytes(w))
        for (int k = 0; k < 8; ++k)
            if (breaksLine(p[k])) out[k] = ' ';
}

// Copies text to out with every CR, LF, NUL and Ctrl-Z written as a blank, eight bytes at a
// time; the last word of a text of eight bytes or more overlaps the one before it.
void copyBreaksAsBlanks(char* out, std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n < 8) {
        for (std::size_t i = 0; i < n; ++i) out[i] = breaksLine(p[i]) ? ' ' : p[i];
        return;
    }
    for (std::size_t i = 0; i + 8 < n; i += 8) copyWord(out + i, p + i);
    copyWord(out + n - 8, p + n - 8);
}

}  // namespace

TreeWriter::TreeWriter(const std::string& fileName)
    : file_(std::fopen(fileName.c_str(), "wb")), out_(new char[kOutSize + kLineMax]) {
    if (!file_)
        throw FileCreateError({PARVELIN_TR_NOOP("Files", "Cannot create file %1"), {fileName}});
}

TreeWriter::TreeWriter(std::FILE* file) : file_(file), out_(new char[kOutSize + kLineMax]) {}

TreeWriter::~TreeWriter() {
    if (file_) std::fclose(file_);
}

std::size_t TreeWriter::add(int level, std::string_view text) {
    // Blanks and TABs at the start (also line breaks, which are written as blanks) would be
    // read back as indentation: they are left out.
    std::size_t lead = 0;
    while (lead < text.size() &&
           (text[lead] == ' ' || text[lead] == '\t' || breaksLine(text[lead])))
        ++lead;
    text.remove_prefix(lead);
    if (text.size() > kShortTextMax)  // fewer bytes cannot be more characters
        text = text.substr(0, prefixBytesForChars(text, kShortTextMax));
    char* o = out_.get() + used_;
    // A first text that starts with a byte order mark would lose it on reading, where the mark
    // at the very start of a file is skipped: a mark of the file's own goes in front.
    if (first_ && text.substr(0, 3) == "\xEF\xBB\xBF") {
        std::memcpy(o, "\xEF\xBB\xBF", 3);
        o += 3;
    }
    first_ = false;
    const auto tabs = static_cast<std::size_t>(level - 1);
    if (tabs <= 8)  // one store: the buffer has room for a line, the text overwrites the rest
        std::memcpy(o, "\t\t\t\t\t\t\t\t", 8);
    else
        std::memset(o, '\t', tabs);
    o += tabs;
    copyBreaksAsBlanks(o, text);
    o += text.size();
    o[0] = '\r';
    o[1] = '\n';
    const std::size_t before = used_;
    used_ = static_cast<std::size_t>(o + 2 - out_.get());
    const std::size_t bytes = used_ - before;
    if (used_ >= kOutSize) flush();
    return bytes;
}

void TreeWriter::flush() {
    if (ok_ && used_ > 0 && std::fwrite(out_.get(), 1, used_, file_) != used_) {
        ok_ = false;
        error_ = errno;
    }
    used_ = 0;
}

void TreeWriter::finish() {
    flush();
    if (std::fclose(file_) != 0 && ok_) {
        ok_ = false;
        error_ = errno;
    }
    file_ = nullptr;
    if (!ok_) throw StreamError(PARVELIN_TR_NOOP("Files", "Stream write error"), error_);
}

void linesSaveToFile(const Outline& outline, const std::string& fileName) {
    TreeWriter writer(fileName);
    outline.forEachItem([&writer](int level, std::string_view text) { writer.add(level, text); });
    writer.finish();
}
