// The sorter: reads the outline in "$$TEMP$$" (current directory) and writes it to
// "-$TEMP$-" with every level's items in order (see outline/TreeSort.h). The output is
// written under a temporary name and renamed when complete, so whoever waits for
// "-$TEMP$-" never reads half a file. On any failure it reports on standard error, exits
// with a non-zero status and leaves no output.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "files/TreeFile.h"
#include "outline/Outline.h"
#include "outline/TreeSort.h"
#include "text/Exceptions.h"
#include "text/ShortText.h"

namespace {

const std::string kInput = "$$TEMP$$";
const std::string kOutput = "-$TEMP$-";

// A uniquely named file beside the output, removed unless it was renamed into place. The
// exchange file needs no flush to disk: it only has to be complete when its name appears.
class PartFile {
public:
    PartFile() {
        char name[] = "-$TEMP$-.XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) throw EFCreateError("Cannot create file " + kOutput);
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);  // as an ordinary new file; mkstemp makes it private
        ::close(fd);
        path_ = name;
    }
    ~PartFile() {
        if (!done_) std::remove(path_.c_str());
    }
    const std::string& Path() const { return path_; }
    void RenameTo(const std::string& target) {
        if (std::rename(path_.c_str(), target.c_str()) != 0)
            throw EFCreateError("Cannot create file " + target);
        done_ = true;
    }

private:
    std::string path_;
    bool done_ = false;
};

// Writes the items of input in sorted order as tree-file lines: (level - 1) TABs and the
// text, cut to 255 characters, then CR LF. The items are written straight from the input,
// without building a sorted copy of the outline first.
void WriteSorted(const TOutline& input, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw EFCreateError("Cannot create file " + kOutput);
    std::string out;
    out.reserve((std::size_t{1} << 16) + 1100);
    bool ok = true;
    auto flush = [&] {
        if (ok && !out.empty() && std::fwrite(out.data(), 1, out.size(), f) != out.size())
            ok = false;
        out.clear();
    };
    ForEachSortedItem(input, [&](int level, std::string_view text) {
        const std::size_t start = out.size();
        out.append(static_cast<std::size_t>(level - 1), '\t');
        out.append(text);
        const std::size_t len = out.size() - start;
        if (len > kShortTextMax)
            out.resize(start + PrefixBytesForChars({out.data() + start, len}, kShortTextMax));
        out.append("\r\n");
        if (out.size() >= (std::size_t{1} << 16)) flush();
    });
    flush();
    if (std::fclose(f) != 0) ok = false;
    if (!ok) throw EStreamError("Stream write error");
}

}  // namespace

int main() {
    try {
        TOutline input;
        LinesLoadFromFile(input, kInput);
        PartFile out;
        WriteSorted(input, out.Path());
        out.RenameTo(kOutput);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "PARVSORT: cannot sort %s: %s\n", kInput.c_str(), e.what());
        return 1;
    }
    return 0;
}
