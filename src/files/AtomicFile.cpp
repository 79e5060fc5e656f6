/*
 * Writes new contents to a temporary file in the target's directory and renames it over the target
 * once it is on disk. TempFileBeside owns that temporary name. Its constructor creates the file
 * with the target's permissions, Commit syncs and renames it, and the destructor deletes the file
 * unless Commit succeeded. Callers construct it, write through Path(), then call Commit.
 */
#include "files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "text/Exceptions.h"

namespace {
// For example, "a" gives ".", "/a" gives "/", and "d/a" gives "d".
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

TempFileBeside::TempFileBeside(std::string target) : target_(std::move(target)) {
    const std::size_t slash = target_.rfind('/');
    std::string pattern =
        (slash == std::string::npos ? std::string() : target_.substr(0, slash + 1)) +
        ".parvelin-save-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const int fd = mkstemp(buf.data());
    if (fd < 0) throw EFCreateError("Cannot create file " + target_);
    // The new file takes the old one's permissions; a new file gets the usual ones.
    struct stat st;
    mode_t mode;
    if (::stat(target_.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so the old mask is restored at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    ::close(fd);
    temp_ = buf.data();
}

TempFileBeside::~TempFileBeside() {
    if (!committed_) ::unlink(temp_.c_str());
}

void TempFileBeside::Commit() {
    const int fd = ::open(temp_.c_str(), O_RDONLY);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    // A failed sync or rename throws before committed_ is set, so the destructor removes the
    // temporary file and leaves the target as it was.
    if (!synced || std::rename(temp_.c_str(), target_.c_str()) != 0)
        throw EStreamError("Stream write error");
    committed_ = true;
    // Make the new name itself durable.
    const int dir = ::open(DirectoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    TempFileBeside temp(path);
    std::FILE* f = std::fopen(temp.Path().c_str(), "wb");
    if (!f) throw EFCreateError("Cannot create file " + path);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) throw EStreamError("Stream write error");
    temp.Commit();
}
