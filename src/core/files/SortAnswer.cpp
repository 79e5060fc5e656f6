// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/SortAnswer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "core/files/MappedFile.h"
#include "core/files/TreeFile.h"
#include "core/outline/Outline.h"
#include "core/text/Errors.h"

namespace {

[[noreturn]] void answerDoesNotFit() {
    throw OutlineError(PARVELIN_TR_NOOP(
        "SortCommand", "The sorter's answer does not fit the outline that was given to it"));
}

struct IndexEntry {
    std::uint16_t level;
    std::uint16_t bytes;  // the line's, CR LF included
};

// Writes a header and then the items of a vector as they lie in memory.
template <class T>
void writeRecords(const std::string& fileName, std::string_view header,
                  std::span<const T> records) {
    std::FILE* f = std::fopen(fileName.c_str(), "wb");
    if (!f) throw FileCreateError({PARVELIN_TR_NOOP("Files", "Cannot create file %1"), {fileName}});
    const bool ok =
        std::fwrite(header.data(), 1, header.size(), f) == header.size() &&
        (records.empty() ||  // an empty vector's data may be null, which fwrite must not get
         std::fwrite(records.data(), sizeof(T), records.size(), f) == records.size());
    int error = ok ? 0 : errno;
    if (std::fclose(f) != 0 && ok) error = errno;
    if (!ok || error != 0)
        throw StreamError(PARVELIN_TR_NOOP("Files", "Stream write error"), error);
}

// The records of a file that starts with header; nullopt when it does not start so. whole:
// false when the file ends in part of a record or changed while it was read.
template <class T>
std::optional<std::vector<T>> readRecords(const std::string& fileName, std::string_view header,
                                          bool& whole) {
    const MappedFile file(fileName);
    std::string_view bytes = file.bytes();
    if (!bytes.starts_with(header)) return std::nullopt;
    bytes.remove_prefix(header.size());
    std::vector<T> records(bytes.size() / sizeof(T));
    if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * sizeof(T));
    whole = bytes.size() % sizeof(T) == 0 && !file.changed();
    return records;
}

}  // namespace

void writeSortInput(const Outline& outline, const std::string& treeFile,
                    const std::string& indexFile) {
    std::vector<IndexEntry> index;
    index.reserve(static_cast<std::size_t>(outline.itemCount()));
    TreeWriter writer(treeFile);
    outline.forEachItem([&](int level, std::string_view text) {
        index.push_back({static_cast<std::uint16_t>(level),
                         static_cast<std::uint16_t>(writer.add(level, text))});
    });
    writer.finish();
    writeRecords<IndexEntry>(indexFile, kSortIndexHeader, index);
}

bool readSortIndex(std::string_view data, const std::string& indexFile,
                   std::vector<std::uint16_t>& levels, std::vector<std::string_view>& texts) {
    levels.clear();
    texts.clear();
    std::optional<std::vector<IndexEntry>> index;
    try {
        bool whole = false;
        index = readRecords<IndexEntry>(indexFile, kSortIndexHeader, whole);
        if (!whole) return false;
    } catch (const Exception&) {
        return false;  // no index: the lines are split instead
    }
    if (!index) return false;
    levels.reserve(index->size());
    texts.reserve(index->size());
    // Each line: level - 1 TABs, the text, CR LF; the file's first line may start with a byte
    // order mark, which a load skips.
    const std::size_t mark = data.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::size_t at = mark;
    bool fits = !index->empty() || data.empty();
    for (std::size_t k = 0; fits && k < index->size(); ++k) {
        const IndexEntry e = (*index)[k];
        const std::size_t tabs = std::size_t{e.level} - 1;
        const std::size_t skip = k == 0 ? mark : 0;  // the mark counts with the first line
        fits = e.level >= 1 && e.level <= (levels.empty() ? 1 : levels.back() + 1) &&
               e.level <= Outline::kMaxLevel && e.bytes >= skip + tabs + 2;
        if (!fits) break;
        const std::size_t bytes = e.bytes - skip;
        fits = bytes <= data.size() - at && data.substr(at + bytes - 2, 2) == "\r\n" &&
               data.substr(at, tabs).find_first_not_of('\t') == std::string_view::npos;
        if (!fits) break;
        levels.push_back(e.level);
        texts.push_back(data.substr(at + tabs, bytes - tabs - 2));
        at += bytes;
    }
    if (fits && at == data.size()) return true;
    levels.clear();
    texts.clear();
    return false;
}

void writeSortOrder(const std::string& fileName, std::span<const std::int32_t> order) {
    writeRecords<std::int32_t>(fileName, kSortOrderHeader, order);
}

void loadSortAnswer(const Outline& source, const std::string& fileName, Outline& target) {
    bool whole = false;
    const std::optional<std::vector<std::int32_t>> order =
        readRecords<std::int32_t>(fileName, kSortOrderHeader, whole);
    if (!order) {
        loadTreeFile(target, fileName);
        return;
    }
    const bool fits = whole && target.loadInOrder(source, *order);
    target.endLoad();
    if (!fits) answerDoesNotFit();
}
