// SPDX-License-Identifier: GPL-3.0-or-later
#include "SortInput.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/files/SortAnswer.h"
#include "core/files/TreeFile.h"
#include "core/text/Errors.h"
#include "core/text/ShortText.h"

void parseSortInput(SortInput& in) {
    in.levels.clear();
    in.texts.clear();
    // One item per 32 bytes is only a starting capacity; the vectors still grow past it.
    in.levels.reserve(in.data.size() / 32);
    in.texts.reserve(in.data.size() / 32);
    // The texts are views into in.data, valid only while in.storage keeps the mapping.
    in.ascii = parseTreeData(in.data, [&in](int level, std::string_view text) {
        in.levels.push_back(static_cast<std::uint16_t>(level));
        in.texts.push_back(text);
    });
}

void readSortInput(SortInput& in, const std::string& fileName, const std::string& indexFile) {
    // Mapped rather than read: the texts stay where the file's pages are, with no copy.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileOpenError("Cannot open file " + fileName);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        throw StreamError("Stream read error");
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    // Any earlier mapping is released first; an empty file is not mapped at all, since mmap
    // rejects a zero length, and data stays empty.
    in.storage.reset();
    in.data = {};
    if (size > 0) {
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (map == MAP_FAILED) {
            ::close(fd);
            throw StreamError("Stream read error");
        }
        // The deleter captures size because munmap needs the length; the mapping outlives fd,
        // which is closed below.
        in.storage = std::shared_ptr<const void>(
            map, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
        in.data = {static_cast<const char*>(map), size};
    }
    ::close(fd);
    // The index gives no ascii flag, so it is computed from the data; when the index is refused,
    // parseSortInput clears whatever readSortIndex may have filled.
    if (!indexFile.empty() && readSortIndex(in.data, indexFile, in.levels, in.texts)) {
        in.ascii = isAscii(in.data);
        return;
    }
    parseSortInput(in);
}
