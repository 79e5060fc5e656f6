// SPDX-License-Identifier: GPL-3.0-or-later
// The sorter: reads the outline in "$$TEMP$$" (current directory) and writes it to
// "-$TEMP$-" with every level's items in order (see outline/TreeSort.h). An index of the input
// written beside it ("$$TEMP$$.IDX") spares splitting its lines. With "--order" it
// writes only that order, as the items' positions in the input (files/SortAnswer.h); the
// program, which still holds the items, rearranges them itself. The output is
// written under a temporary name and renamed when complete, so whoever waits for
// "-$TEMP$-" never reads half a file. On any failure it reports on standard error, exits
// with a non-zero status and leaves no output.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "SortInput.h"
#include "core/files/SortAnswer.h"
#include "core/files/TreeFile.h"
#include "core/outline/TreeSort.h"
#include "core/text/Errors.h"
#include "core/text/ShortText.h"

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
        if (fd < 0) throw FileCreateError("Cannot create file " + kOutput);
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);  // as an ordinary new file; mkstemp makes it private
        ::close(fd);
        path_ = name;
    }
    ~PartFile() {
        if (!done_) std::remove(path_.c_str());
    }
    const std::string& path() const { return path_; }
    void renameTo(const std::string& target) {
        if (std::rename(path_.c_str(), target.c_str()) != 0)
            throw FileCreateError("Cannot create file " + target);
        done_ = true;
    }

private:
    std::string path_;
    bool done_ = false;
};

// Writes the items of input in sorted order as tree-file lines: (level - 1) TABs and the
// text, cut to 255 characters, then CR LF.
void writeSorted(const SortInput& input, const std::vector<std::int32_t>& order,
                 const std::string& path) {
    TreeWriter writer(path);
    for (std::size_t k = 0; k < order.size(); ++k) {
        // The items are read out of file order: ask early for the view of an item further
        // ahead, and for the text of one nearer, whose view has arrived by then.
        if (k + 32 < order.size()) __builtin_prefetch(&input.texts[std::size_t(order[k + 32])]);
        if (k + 16 < order.size())
            __builtin_prefetch(input.texts[std::size_t(order[k + 16])].data());
        const std::int32_t i = order[k];
        writer.add(input.levels[std::size_t(i)], input.texts[std::size_t(i)]);
    }
    writer.finish();
}

}  // namespace

int main(int argc, char** argv) {
    const bool orderOnly = argc == 2 && std::string_view(argv[1]) == "--order";
    if (argc > 2 || (argc == 2 && !orderOnly)) {
        std::fprintf(stderr, "usage: PARVSORT.X [--order]\n");
        return 2;
    }
    try {
        SortInput input;
        readSortInput(input, kInput, kSortIndexFile);
        const std::vector<std::int32_t> order =
            sortedTreeOrder(input.levels, input.texts, input.ascii);
        PartFile out;
        if (orderOnly)
            writeSortOrder(out.path(), order);
        else
            writeSorted(input, order, out.path());
        out.renameTo(kOutput);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "PARVSORT: cannot sort %s: %s\n", kInput.c_str(), e.what());
        return 1;
    }
    return 0;
}
