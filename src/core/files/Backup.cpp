#include "core/files/Backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/files/AtomicFile.h"
#include "core/files/TreeFile.h"
#include "core/outline/Outline.h"
#include "core/text/Exceptions.h"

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

// Copies everything from in (at its start) to out; false on a read error (errno EIO) or a
// write error.
bool copyBytes(int in, int out) {
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in, buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!writeAllTo(out, buf.data(), static_cast<std::size_t>(got))) return false;
    }
}

// Copies source into a temporary file beside target (owned by owner's save), flushed and
// ready to commit. Raises "Cannot open file %s", "Stream read error", "Cannot create file %s"
// or "Stream write error".
void copyToTemp(const std::string& source, TempFileBeside& temp) {
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) throw EFOpenError("Cannot open file " + source);
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in.get(), buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw EStreamError("Stream read error");
        if (got == 0) break;
        if (!writeAllTo(temp.fd(), buf.data(), static_cast<std::size_t>(got)))
            throw EStreamError("Stream write error");
    }
    ::fchmod(temp.fd(), modeFor(source));
}

// Writes the outline into the temporary file.
void writeOutline(const Outline& outline, const TempFileBeside& temp, const std::string& shown) {
    std::FILE* f = temp.openStream();
    if (!f) throw EFCreateError("Cannot create file " + shown);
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
// copy. Save As copies, as it always has. False when Save cannot make the backup; the errors
// of copying are raised for Save As.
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
        TempFileBeside copy(bak, target);
        copyToTemp(target, copy);
        copy.commit();
    } catch (const std::exception&) {
        if (backup == BackupBy::Copy) throw;
        return false;
    }
    saveFault(SaveStep::BackupInPlace);
    return true;
}

// The save where no temporary file can be made beside the file: a complete, flushed byte copy
// as the backup first (never a second name of the file, which is about to change), then the
// file overwritten in place.
bool saveInPlace(const Outline& outline, const std::string& fileName, const std::string& target,
                 const std::string& bak, BackupBy backup) {
    const std::string bytes = renderOutline(outline);
    if (bak == fileName) {
        // The file is its own backup: Save writes it without one, Save As refuses.
        if (backup == BackupBy::Copy) return false;
    } else {
        if (sameFile(target, bak)) return false;  // a copy onto it would overwrite the file
        Fd in(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
        if (in.get() < 0) throw EFOpenError("Cannot open file " + fileName);
        Fd out(::open(bak.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, modeFor(target)));
        if (out.get() < 0 || !copyBytes(in.get(), out.get()) || ::fsync(out.get()) != 0 ||
            !out.close() || saveFault(SaveStep::InPlaceBackup) != 0)
            return false;
    }
    if (saveFault(SaveStep::InPlaceWrite) != 0) throw EStreamError("Stream write error");
    Fd out(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (out.get() < 0) throw EFCreateError("Cannot create file " + fileName);
    // Claim the room first, so that a full disk stops the save before the file is touched.
    if (::fallocate(out.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno == ENOSPC)
        throw EStreamError("Stream write error");
    if (!writeAllTo(out.get(), bytes.data(), bytes.size()) ||
        ::ftruncate(out.get(), static_cast<off_t>(bytes.size())) != 0 || ::fsync(out.get()) != 0 ||
        !out.close())
        throw EStreamError("Stream write error");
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

bool sameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool copyFileExact(const std::string& source, const std::string& target) {
    if (sameFile(source, target)) return false;
    TempFileBeside temp(target);
    copyToTemp(source, temp);
    temp.commit();
    return true;
}

bool saveTreeFile(const Outline& outline, const std::string& fileName, BackupBy backup) {
    const std::string target = realTarget(fileName);
    // Writing in place would fail on a write-protected file; replacing it must fail too.
    if (::faccessat(AT_FDCWD, target.c_str(), F_OK, AT_EACCESS) == 0 &&
        ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        throw EFCreateError("Cannot create file " + fileName);
    const std::string bak = backupFileName(fileName);
    removeLeftovers(directoryOf(target), target);
    if (directoryOf(bak) != directoryOf(target)) removeLeftovers(directoryOf(bak), target);

    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(target, ec);
    std::optional<TempFileBeside> temp;
    try {
        temp.emplace(target);
    } catch (const EFCreateError&) {
        if (!exists) throw EFCreateError("Cannot create file " + fileName);
        return saveInPlace(outline, fileName, target, bak, backup);
    }
    writeOutline(outline, *temp, fileName);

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

FileIdentity identityOf(const std::string& fileName) {
    FileIdentity id;
    struct stat st {};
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
    return now.exists && now != recorded;
}
