// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/StateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// Makes one folder 0700 or checks the one found; empty when it is the user's alone.
Message privateFolder(const std::string& folder, bool& refused) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
    // Opened without following a link, so the checks and the change of mode are made on the
    // folder itself.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat st {};
        const int err = errno;
        if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            refused = true;
            return {PARVELIN_TR_NOOP("StateFolder", "The folder %1 is a symbolic link"), {folder}};
        }
        return std::strerror(err);
    }
    Message problem;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        problem = std::strerror(errno);
    else if (st.st_uid != ::geteuid())
        problem = {PARVELIN_TR_NOOP("StateFolder", "The folder %1 belongs to another user"),
                   {folder}},
        refused = true;
    else if ((st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 07700) != 0)
        problem = std::strerror(errno);
    ::close(fd);
    return problem;
}

}  // namespace

Message preparePrivateFolder(const std::string& folder, bool& refused) {
    refused = false;
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // Only the program's own state folder is checked with it; any other folder above (the
    // state home, or wherever a folder was chosen) is the user's business and is only made.
    if (parent.filename() != "parvelin") {
        std::filesystem::create_directories(parent, ec);
        return privateFolder(path, refused);
    }
    std::filesystem::create_directories(parent.parent_path(), ec);
    if (Message problem = privateFolder(parent.string(), refused); !problem.empty()) return problem;
    return privateFolder(path, refused);
}

bool ownedByUser(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
}
