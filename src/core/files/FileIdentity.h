// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which file a name leads to, and whether it is still the version a document last loaded or
// saved: the device, inode, size and modification time, as recorded at open and save.
#include <cstdint>
#include <string>

// Whether the two names are the same file: equal names, or names of one existing file.
bool sameFile(const std::string& a, const std::string& b);

// What tells one version of a file from another: device, inode, size and modification time.
struct FileIdentity {
    bool exists = false;
    std::uint64_t dev = 0;
    std::uint64_t ino = 0;
    std::int64_t size = 0;
    std::int64_t mtimeSec = 0;
    std::int64_t mtimeNsec = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the file the name leads to (through symbolic links); exists is false when
// there is none.
FileIdentity identityOf(const std::string& fileName);
// Whether the file was replaced or changed since recorded was taken. A file that is gone, or
// that was not known to exist, does not count as changed.
bool changedSince(const FileIdentity& recorded, const std::string& fileName);
