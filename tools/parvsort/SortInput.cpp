#include "SortInput.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstring>

#include "outline/Outline.h"
#include "text/Exceptions.h"
#include "text/ShortText.h"

namespace {

constexpr std::size_t kWindow = 4096;  // a line must end within this many bytes of its start
constexpr char kCtrlZ = 26;

class Placer {
public:
    explicit Placer(SortInput& in) : in_(in) {}

    void add(std::string_view line) {
        if (line.size() > kShortTextMax)  // fewer bytes cannot be more characters
            line = line.substr(0, PrefixBytesForChars(line, kShortTextMax));
        std::size_t n = 0;
        while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
        const auto last = static_cast<std::size_t>(lastLevel_);
        if (n > last + 1) throw EOutlineError("File load error");
        const std::size_t parentLevel = n <= last ? n : last;
        if (parentLevel >= static_cast<std::size_t>(TOutline::kMaxLevel))
            throw EOutlineError("Maximum outline depth exceeded");
        lastLevel_ = static_cast<int>(parentLevel) + 1;
        in_.levels.push_back(static_cast<std::uint16_t>(lastLevel_));
        in_.texts.push_back(line.substr(n));
    }

private:
    SortInput& in_;
    int lastLevel_ = 0;
};

// Line ends: CR LF, LF or CR; a NUL ends its line (a line end right after it belongs to
// the same break); a Ctrl-Z ends the file. Returns false once a Ctrl-Z has been met.
bool SplitLines(std::string_view data, Placer& placer, bool& ascii) {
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
        // Eight bytes at a time up to the first word holding a line end, NUL or Ctrl-Z.
        // The lowest flagged byte of a word is exact (false flags only follow a true one).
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
            if (q > p) placer.add({p, static_cast<std::size_t>(q - p)});
            ascii = ascii && (high & kHighs) == 0;
            return false;
        }
        placer.add({p, static_cast<std::size_t>(q - p)});
        if (q == end) break;  // only the last line of the file lacks a line end
        if (*q == '\0') ++q;
        if (q < end && *q == '\r') ++q;
        if (q < end && *q == '\n') ++q;
        p = q;
    }
    ascii = ascii && (high & kHighs) == 0;
    return true;
}

}  // namespace

void ParseSortInput(SortInput& in) {
    in.levels.clear();
    in.texts.clear();
    in.ascii = true;
    in.levels.reserve(in.data.size() / 32);
    in.texts.reserve(in.data.size() / 32);
    Placer placer(in);
    std::string_view data = in.data;
    if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
    // The data is cut where a 4,096-byte reading window would cut it: each window starts
    // at a line start and must hold a line feed after its first byte.
    while (data.size() >= kWindow) {
        const void* lf = memrchr(data.data() + 1, '\n', kWindow - 1);
        if (!lf) throw EOutlineError("Line too long");
        const auto usable =
            static_cast<std::size_t>(static_cast<const char*>(lf) - data.data()) + 1;
        if (!SplitLines(data.substr(0, usable), placer, in.ascii)) return;
        data.remove_prefix(usable);
    }
    SplitLines(data, placer, in.ascii);
}

void ReadSortInput(SortInput& in, const std::string& fileName) {
    // Mapped rather than read: the texts stay where the file's pages are, with no copy.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EFOpenError("Cannot open file " + fileName);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        throw EStreamError("Stream read error");
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    in.storage.reset();
    in.data = {};
    if (size > 0) {
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (map == MAP_FAILED) {
            ::close(fd);
            throw EStreamError("Stream read error");
        }
        in.storage = std::shared_ptr<const void>(
            map, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
        in.data = {static_cast<const char*>(map), size};
    }
    ::close(fd);
    ParseSortInput(in);
}
