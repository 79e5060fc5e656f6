#include "files/TreeFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "outline/Outline.h"
#include "text/Exceptions.h"
#include "text/ShortText.h"

namespace {

constexpr std::size_t kBufferSize = 4096;  // the reading window a line must fit in
constexpr char kCtrlZ = 26;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Places each line by its leading blanks: never more than one level deeper than the item
// before it.
class LinePlacer {
public:
    explicit LinePlacer(TOutline& outline) : outline_(outline) {}

    void add(std::string_view line) {
        line = line.substr(0, PrefixBytesForChars(line, kShortTextMax));
        std::size_t n = 0;
        while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
        const std::size_t last = static_cast<std::size_t>(lastLevel_);
        if (n > last + 1) throw EOutlineError("File load error");
        const std::size_t parentLevel = n <= last ? n : last;
        if (parentLevel >= static_cast<std::size_t>(TOutline::kMaxLevel))
            throw EOutlineError("Maximum outline depth exceeded");
        lastLevel_ = static_cast<int>(parentLevel) + 1;
        outline_.AppendLoaded(lastLevel_, line.substr(n));
    }

private:
    TOutline& outline_;
    int lastLevel_ = 0;
};

// Splits data into lines at CR LF, LF or CR and hands them on. A NUL ends its line like a
// line end (a line end right after it belongs to the same break); a Ctrl-Z ends the file.
// Returns false once a Ctrl-Z has been met.
bool SplitLines(std::string_view data, LinePlacer& placer) {
    const char* p = data.data();
    const char* const end = p + data.size();
    while (p < end) {
        const char* q = p;
        while (q < end && *q != '\n' && *q != '\r' && *q != '\0' && *q != kCtrlZ) ++q;
        if (q < end && *q == kCtrlZ) {
            if (q > p) placer.add({p, static_cast<std::size_t>(q - p)});
            return false;
        }
        if (q == end) {  // only the last line of the file lacks a line end
            placer.add({p, static_cast<std::size_t>(q - p)});
            return true;
        }
        placer.add({p, static_cast<std::size_t>(q - p)});
        if (*q == '\0') ++q;
        if (q < end && *q == '\r') ++q;
        if (q < end && *q == '\n') ++q;
        p = q;
    }
    return true;
}

}  // namespace

void LinesLoadFromFile(TOutline& outline, const std::string& fileName) {
    File f(std::fopen(fileName.c_str(), "rb"));
    // A directory opens for reading here but fails on the first read: refuse it before the
    // outline is emptied.
    struct stat st {};
    if (!f || (::fstat(::fileno(f.get()), &st) == 0 && S_ISDIR(st.st_mode)))
        throw EFOpenError("Cannot open file " + fileName);
    outline.Clear();
    struct EndLoad {
        TOutline& o;
        ~EndLoad() { o.EndLoad(); }
    } endLoad{outline};
    LinePlacer placer(outline);

    // Read in large chunks, but cut the data where a 4,096-byte reading window would: each
    // window starts at a line start and must hold a line feed after its first byte.
    std::size_t chunk = std::size_t{1} << 20;
    if (std::fseek(f.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(f.get());
        if (size >= 0 && static_cast<std::size_t>(size) < chunk) chunk = static_cast<std::size_t>(size);
        std::rewind(f.get());
    }
    std::vector<char> buf(chunk + kBufferSize);
    std::size_t begin = 0, filled = 0;
    bool eof = false, first = true;
    for (;;) {
        if (!eof && filled - begin < kBufferSize) {
            std::memmove(buf.data(), buf.data() + begin, filled - begin);
            filled -= begin;
            begin = 0;
            const std::size_t got = std::fread(buf.data() + filled, 1, buf.size() - filled, f.get());
            if (got < buf.size() - filled) {
                if (std::ferror(f.get())) throw EStreamError("Stream read error");
                eof = true;
            }
            filled += got;
            if (first) {
                first = false;
                if (filled >= 3 && std::memcmp(buf.data(), "\xEF\xBB\xBF", 3) == 0) begin = 3;
            }
        }
        const std::size_t avail = filled - begin;
        if (avail < kBufferSize && eof) {  // the last, short window: ended as by a Ctrl-Z
            SplitLines({buf.data() + begin, avail}, placer);
            return;
        }
        const char* w = buf.data() + begin;
        const void* lf = memrchr(w + 1, '\n', kBufferSize - 1);
        if (!lf) throw EOutlineError("Line too long");
        const std::size_t usable = static_cast<std::size_t>(static_cast<const char*>(lf) - w) + 1;
        if (!SplitLines({w, usable}, placer)) return;
        begin += usable;
    }
}

void LinesSaveToFile(const TOutline& outline, const std::string& fileName) {
    File f(std::fopen(fileName.c_str(), "wb"));
    if (!f) throw EFCreateError("Cannot create file " + fileName);
    std::string out;
    out.reserve((std::size_t{1} << 16) + 1100);
    bool ok = true;
    auto flush = [&] {
        if (ok && !out.empty() && std::fwrite(out.data(), 1, out.size(), f.get()) != out.size())
            ok = false;
        out.clear();
    };
    outline.ForEachItem([&](int level, std::string_view text) {
        const std::size_t start = out.size();
        out.append(static_cast<std::size_t>(level - 1), '\t');
        const std::size_t textStart = out.size();
        out.append(text);
        // A line break, NUL or Ctrl-Z inside a text (a pasted text of several lines) would
        // split the item or end the file when it is read back; it is written as a blank.
        for (std::size_t i = textStart; i < out.size(); ++i) {
            const char c = out[i];
            if (c == '\r' || c == '\n' || c == '\0' || c == kCtrlZ) out[i] = ' ';
        }
        const std::size_t len = out.size() - start;
        if (len > kShortTextMax)
            out.resize(start + PrefixBytesForChars({out.data() + start, len}, kShortTextMax));
        out.append("\r\n");
        if (out.size() >= (std::size_t{1} << 16)) flush();
    });
    flush();
    if (std::fflush(f.get()) != 0) ok = false;
    if (!ok) throw EStreamError("Stream write error");
}
