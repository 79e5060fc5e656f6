// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/TreeFileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/files/AtomicFile.h"
#include "core/files/FileIdentity.h"
#include "core/files/TreeFile.h"
#include "core/outline/Outline.h"
#include "core/text/Errors.h"

namespace {

// Closes a file descriptor when it goes.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Saving through a symbolic link replaces the file it points to, not the link.
std::string realTarget(const std::string& fileName) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(fileName, ec)) return fileName;
    const std::filesystem::path real = std::filesystem::canonical(fileName, ec);
    return ec ? fileName : real.string();
}

bool writeAllTo(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads the whole file into out; false (errno set) when it cannot.
bool readWhole(const std::string& path, std::string& out) {
    Fd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return false;
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in.get(), buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        out.append(buf.data(), static_cast<std::size_t>(got));
    }
}

// Replaces everything in fd's file by bytes and flushes it; false (errno set) on failure.
bool writeWhole(int fd, const std::string& bytes) {
    return ::lseek(fd, 0, SEEK_SET) == 0 && writeAllTo(fd, bytes.data(), bytes.size()) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// Claims room for the first size bytes of fd's file without changing what it holds, so that
// a full disk refuses a write before a byte of the file changes. Where the file system cannot
// claim room, the free space has to be enough. False (errno set) when there is no room.
bool reserve(int fd, std::size_t size) {
    if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
        return true;
    if (errno != EOPNOTSUPP) return false;
    struct statvfs fs {};
    struct stat st {};
    if (::fstatvfs(fd, &fs) != 0 || ::fstat(fd, &st) != 0) return false;
    const auto held = static_cast<std::size_t>(st.st_size);
    if (size <= held || static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize >= size - held)
        return true;
    errno = ENOSPC;
    return false;
}

// Gives back the room that reserve claimed beyond the end of fd's file.
void releaseReserved(int fd, std::size_t size) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<off_t>(size) <= st.st_size) return;
    ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, st.st_size,
                static_cast<off_t>(size) - st.st_size);
}

// Copies source into a temporary file beside target (owned by owner's save), flushed and
// ready to commit. Raises "Cannot open file %s", "Stream read error", "Cannot create file %s"
// or "Stream write error", with the system's error number.
void copyToTemp(const std::string& source, TempFileBeside& temp) {
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        throw FileOpenError({PARVELIN_TR_NOOP("Files", "Cannot open file %1"), {source}}, errno);
    takeModeAndOwner(temp.fd(), source);
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in.get(), buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw StreamError(PARVELIN_TR_NOOP("Files", "Stream read error"), errno);
        if (got == 0) break;
        if (!writeAllTo(temp.fd(), buf.data(), static_cast<std::size_t>(got)))
            throw StreamError(PARVELIN_TR_NOOP("Files", "Stream write error"), errno);
    }
}

// Writes the outline into the temporary file.
void writeOutline(const Outline& outline, const TempFileBeside& temp, const std::string& shown) {
    std::FILE* f = temp.openStream();
    if (!f) throw SaveError(shown, errno);
    TreeWriter writer(f);
    outline.forEachItem([&writer](int level, std::string_view text) { writer.add(level, text); });
    writer.finish();
}

// The outline as the bytes of a tree file.
std::string renderOutline(const Outline& outline) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* f = ::open_memstream(&data, &size);
    if (!f) throw std::bad_alloc();
    {
        TreeWriter writer(f);
        outline.forEachItem(
            [&writer](int level, std::string_view text) { writer.add(level, text); });
        try {
            writer.finish();
        } catch (...) {
            std::free(data);
            throw;
        }
    }
    std::string bytes(data, size);
    std::free(data);
    return bytes;
}

// Gives the old file target its backup name bak, completely, before anything replaces it:
// a hard link under a hidden name renamed onto bak, or where links are impossible a byte
// copy. Save As copies, as it always has. False when Save cannot make the backup; Save As
// raises the errors of copying, naming the backup.
bool putBackupInPlace(const std::string& target, const std::string& bak, BackupBy backup) {
    const std::string bakDir = directoryOf(bak);
    if (backup == BackupBy::Link && saveFault(SaveStep::BackupLink) == 0) {
        std::string hidden;
        for (int tries = 0; tries < 100; ++tries) {
            const std::string name = hiddenNameBeside(bak, target);
            if (::link(target.c_str(), name.c_str()) == 0) {
                hidden = name;
                break;
            }
            if (errno != EEXIST) break;
        }
        if (!hidden.empty()) {
            if (saveFault(SaveStep::BackupNamed) != 0 ||
                std::rename(hidden.c_str(), bak.c_str()) != 0) {
                ::unlink(hidden.c_str());
                return false;
            }
            saveFault(SaveStep::BackupInPlace);
            syncDirectory(bakDir);
            return true;
        }
    }
    try {
        // The copy takes the document's permissions and owner, not those of an older backup.
        TempFileBeside copy(bak, target);
        copyToTemp(target, copy);
        copy.commit();
    } catch (const Exception& e) {
        if (backup == BackupBy::Copy) throw SaveError(bak, e.error() != 0 ? e.error() : EIO);
        return false;
    }
    saveFault(SaveStep::BackupInPlace);
    return true;
}

// The save where no temporary file can be made beside the file (no free inode, a folder
// without write permission). The backup's own file is used: the new contents are written
// into it and it trades names with the file (renameat2 RENAME_EXCHANGE). Where that cannot
// be done, a complete, flushed byte copy of the old contents goes there (never a second name
// of the file, which is about to change), then the file is overwritten in place. Room is
// claimed before anything changes, so that a full disk refuses the save with the file and an
// existing backup as they were. The backup is never opened through a symbolic link.
bool saveInPlace(const Outline& outline, const std::string& fileName, const std::string& target,
                 const std::string& bak, BackupBy backup) {
    const std::string bytes = renderOutline(outline);
    std::string old;
    if (!readWhole(target, old)) throw SaveError(fileName, errno);
    Fd out(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (out.get() < 0) throw SaveError(fileName, errno);
    std::optional<Fd> copy;
    // The backup's file holds the new contents for a moment, or a copy of the old ones.
    const std::size_t copySize = std::max(old.size(), bytes.size());
    bool made = false;  // the backup file is new: a refused save removes it again
    if (bak == fileName) {
        // The file is its own backup: Save writes it without one, Save As refuses.
        if (backup == BackupBy::Copy) return false;
    } else {
        if (sameFile(target, bak)) return false;  // a copy onto it would overwrite the file
        const int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        copy.emplace(::open(bak.c_str(), flags));
        if (copy->get() < 0 && errno == ENOENT) {
            copy.emplace(::open(bak.c_str(), flags | O_CREAT | O_EXCL, 0600));
            made = copy->get() >= 0;
        }
        struct stat st {};
        const bool usable = copy->get() >= 0 && ::fstat(copy->get(), &st) == 0 &&
                            S_ISREG(st.st_mode) && reserve(copy->get(), copySize);
        if (!usable) {
            if (copy->get() >= 0) releaseReserved(copy->get(), copySize);
            if (made) ::unlink(bak.c_str());
            return false;
        }
    }
    if (!reserve(out.get(), bytes.size())) {
        const int err = errno;
        releaseReserved(out.get(), bytes.size());
        if (copy) releaseReserved(copy->get(), copySize);
        if (made) ::unlink(bak.c_str());
        throw SaveError(fileName, err);
    }
    if (copy) {
        // Made no more readable than the document before its contents go in.
        takeModeAndOwner(copy->get(), target);
        // Where the two names can trade places, the new contents go into the backup's file,
        // which then takes the file's name in one step while the old file becomes the
        // backup: the file itself is never part written.
        struct stat fileSt {
        }, copySt{};
        const auto writable = [](const std::string& dir) {
            return ::faccessat(AT_FDCWD, dir.c_str(), W_OK, AT_EACCESS) == 0;
        };
        if (::fstat(out.get(), &fileSt) == 0 && ::fstat(copy->get(), &copySt) == 0 &&
            fileSt.st_dev == copySt.st_dev && writable(directoryOf(target)) &&
            writable(directoryOf(bak)) && writeWhole(copy->get(), bytes) &&
            saveFault(SaveStep::InPlaceSwap) == 0 &&
            ::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, bak.c_str(), RENAME_EXCHANGE) == 0) {
            releaseReserved(out.get(), bytes.size());
            syncDirectory(directoryOf(target));
            if (directoryOf(bak) != directoryOf(target)) syncDirectory(directoryOf(bak));
            return true;
        }
        // Otherwise the backup is a copy of the old contents and the file is written in place.
        if (!writeWhole(copy->get(), old) || !copy->close() ||
            saveFault(SaveStep::InPlaceBackup) != 0)
            return false;
    }
    if (const int err = saveFault(SaveStep::InPlaceWrite); err != 0) throw SaveError(fileName, err);
    if (!writeAllTo(out.get(), bytes.data(), bytes.size()) ||
        ::ftruncate(out.get(), static_cast<off_t>(bytes.size())) != 0 || ::fsync(out.get()) != 0 ||
        !out.close())
        throw SaveError(fileName, errno);
    return true;
}

}  // namespace

std::string backupFileName(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = fileName.rfind('.');
    // A leading dot marks a hidden file; it does not start an extension.
    if (dot == std::string::npos || dot <= nameStart) return fileName + ".BAK";
    return fileName.substr(0, dot) + ".BAK";
}

bool copyFileExact(const std::string& source, const std::string& target) {
    if (sameFile(source, target)) return false;
    TempFileBeside temp(target);
    copyToTemp(source, temp);
    temp.commit();
    return true;
}

namespace {

bool saveOrRefuse(const Outline& outline, const std::string& fileName, BackupBy backup) {
    const std::string target = realTarget(fileName);
    // Writing in place would fail on a write-protected file; replacing it must fail too.
    if (::faccessat(AT_FDCWD, target.c_str(), F_OK, AT_EACCESS) == 0 &&
        ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        throw SaveError(fileName, errno);
    const std::string bak = backupFileName(fileName);
    removeLeftovers(directoryOf(target), target);
    if (directoryOf(bak) != directoryOf(target)) removeLeftovers(directoryOf(bak), target);

    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(target, ec);
    std::optional<TempFileBeside> temp;
    try {
        temp.emplace(target);
    } catch (const FileCreateError& e) {
        if (!exists) throw SaveError(fileName, e.error() != 0 ? e.error() : EIO);
        return saveInPlace(outline, fileName, target, bak, backup);
    }
    writeOutline(outline, *temp, fileName);
    // Everything that can fail for the new contents fails before the backup changes.
    temp->ready();

    // A file that is its own backup (or already has its backup as a second name) keeps its
    // old contents under the backup name once the new ones replace it; Save As refuses it.
    if (exists) {
        if (sameFile(target, bak)) {
            if (backup == BackupBy::Copy) return false;
        } else if (!putBackupInPlace(target, bak, backup)) {
            return false;
        }
    }
    temp->commit();
    return true;
}

}  // namespace

bool saveTreeFile(const Outline& outline, const std::string& fileName, BackupBy backup) {
    try {
        return saveOrRefuse(outline, fileName, backup);
    } catch (const SaveError&) {
        throw;
    } catch (const Exception& e) {
        // A step that knows only its own file: the user is told the file being saved.
        throw SaveError(fileName, e.error() != 0 ? e.error() : EIO);
    }
}
