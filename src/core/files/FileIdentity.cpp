// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/FileIdentity.h"

#include <sys/stat.h>

bool sameFile(const std::string& a, const std::string& b) {
    // Equal names count as the same file even when neither exists, and no stat call is made.
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    // Since stat follows symbolic links, a link, a hard link and the file itself share device and
    // inode; if either stat fails, the answer is false.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

FileIdentity identityOf(const std::string& fileName) {
    FileIdentity id;
    struct stat st {};
    // An empty name or a failed stat gives the default identity: exists false, every number zero.
    if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0) return id;
    id.exists = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtimeSec = st.st_mtim.tv_sec;
    id.mtimeNsec = st.st_mtim.tv_nsec;
    return id;
}

bool changedSince(const FileIdentity& recorded, const std::string& fileName) {
    if (!recorded.exists) return false;
    const FileIdentity now = identityOf(fileName);
    // Defaulted == compares all six fields, so a rewrite with equal size but a new modification
    // time counts as changed.
    return now.exists && now != recorded;
}
