// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/SortAnswer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/files/RegularFile.h"
#include "core/files/TreeFile.h"
#include "core/outline/Outline.h"
#include "core/text/Errors.h"

namespace {

[[noreturn]] void answerDoesNotFit() {
    throw OutlineError(PARVELIN_TR_NOOP(
        "SortCommand", "The sorter's answer does not fit the outline that was given to it"));
}

// The order the file holds when it starts with the order header; nullopt for any other file
// (read as a tree file instead).
std::optional<std::vector<std::int32_t>> readOrder(const std::string& fileName) {
    StdioFile file = openRegularFile(fileName);
    std::string head(kSortOrderHeader.size(), '\0');
    if (std::fread(head.data(), 1, head.size(), file.get()) != head.size() ||
        head != kSortOrderHeader)
        return std::nullopt;
    // Read straight into the order, a word at a time; the size is only a first guess (the
    // file may change while it is read), so the reading goes on to the end.
    std::vector<std::int32_t> order;
    struct stat st {};
    if (::fstat(::fileno(file.get()), &st) == 0 && st.st_size > 0)
        order.reserve(static_cast<std::size_t>(st.st_size) / sizeof(std::int32_t));
    std::size_t used = 0;
    for (;;) {
        if (used == order.size())
            order.resize(std::max<std::size_t>(order.size() + 1, order.capacity()));
        const std::size_t got =
            std::fread(order.data() + used, sizeof(std::int32_t), order.size() - used, file.get());
        used += got;
        if (got == 0) break;
    }
    if (std::ferror(file.get())) throw StreamError(PARVELIN_TR_NOOP("Files", "Stream read error"));
    // A piece of a word at the end: fread counts only whole words, so look for what is left.
    if (std::ftell(file.get()) !=
        static_cast<long>(kSortOrderHeader.size() + used * sizeof(std::int32_t)))
        answerDoesNotFit();
    order.resize(used);
    return order;
}

}  // namespace

void writeSortOrder(const std::string& fileName, std::span<const std::int32_t> order) {
    std::FILE* f = std::fopen(fileName.c_str(), "wb");
    if (!f) throw FileCreateError({PARVELIN_TR_NOOP("Files", "Cannot create file %1"), {fileName}});
    const bool ok =
        std::fwrite(kSortOrderHeader.data(), 1, kSortOrderHeader.size(), f) ==
            kSortOrderHeader.size() &&
        std::fwrite(order.data(), sizeof(std::int32_t), order.size(), f) == order.size();
    int error = ok ? 0 : errno;
    if (std::fclose(f) != 0 && ok) error = errno;
    if (!ok || error != 0)
        throw StreamError(PARVELIN_TR_NOOP("Files", "Stream write error"), error);
}

void loadSortAnswer(const Outline& source, const std::string& fileName, Outline& target) {
    const std::optional<std::vector<std::int32_t>> order = readOrder(fileName);
    if (!order) {
        loadTreeFile(target, fileName);
        return;
    }
    const bool fits = target.loadInOrder(source, *order);
    target.endLoad();
    if (!fits) answerDoesNotFit();
}
