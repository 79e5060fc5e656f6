// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A regular file's bytes mapped read-only, for readers that take the whole file at once: no
// copy, and no fresh buffer whose pages must first be allocated. Another program may shorten
// the file while it is mapped; reading the pages that vanished would end the program with
// SIGBUS. Here they read as NULs instead, and changed() says so: the caller then drops what it
// read.
#include <string>
#include <string_view>

class MappedFile {
public:
    // Raises FileOpenError as openRegularFile does (only a regular file is mapped).
    explicit MappedFile(const std::string& fileName);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return bytes_; }
    // Whether a page of the file vanished while mapped (its bytes were read as NULs).
    bool changed() const;

private:
    std::string_view bytes_;
    void* map_ = nullptr;
    std::size_t size_ = 0;
    std::string copy_;  // when the file cannot be mapped (or another mapping is guarded)
};
