#include "files/Backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "files/AtomicFile.h"
#include "files/TreeFile.h"
#include "text/Exceptions.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The mode a file written in place of target should have: target's own, or for a new file
// what creating it would have given (0666 less the umask).
mode_t ModeFor(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Saving through a symbolic link replaces the file it points to, not the link.
std::string RealTarget(const std::string& fileName) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(fileName, ec)) return fileName;
    const std::filesystem::path real = std::filesystem::canonical(fileName, ec);
    return ec ? fileName : real.string();
}

std::string ReadAll(const std::string& name) {
    File f(std::fopen(name.c_str(), "rb"));
    if (!f) throw EFOpenError("Cannot open file " + name);
    std::string bytes;
    std::vector<char> buf(1 << 16);
    for (;;) {
        const std::size_t got = std::fread(buf.data(), 1, buf.size(), f.get());
        bytes.append(buf.data(), got);
        if (got < buf.size()) break;
    }
    if (std::ferror(f.get())) throw EStreamError("Stream read error");
    return bytes;
}

// Writes bytes to path (created or truncated); "Cannot create file <shownName>" or
// "Stream write error".
void WriteAll(const std::string& path, const std::string& bytes, const std::string& shownName) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) throw EFCreateError("Cannot create file " + shownName);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    const bool closed = std::fclose(f.release()) == 0;
    if (!written || !closed) throw EStreamError("Stream write error");
}

// Makes path a second name of source (a hard link), or a byte copy where the file system
// has no hard links.
void LinkOrCopy(const std::string& source, const std::string& path) {
    ::unlink(path.c_str());
    if (::link(source.c_str(), path.c_str()) == 0) return;
    WriteAll(path, ReadAll(source), path);
    ::chmod(path.c_str(), ModeFor(source));
}

}  // namespace

std::string BackupFileName(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = fileName.rfind('.');
    // A leading dot marks a hidden file; it does not start an extension.
    if (dot == std::string::npos || dot <= nameStart) return fileName + ".BAK";
    return fileName.substr(0, dot) + ".BAK";
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool CopyFileExact(const std::string& source, const std::string& target) {
    if (SameFile(source, target)) return false;
    const std::string bytes = ReadAll(source);
    TempFileBeside temp(target);
    WriteAll(temp.Path(), bytes, target);
    ::chmod(temp.Path().c_str(), ModeFor(source));
    temp.Commit();
    return true;
}

bool SaveTreeFile(const TOutline& outline, const std::string& fileName, BackupBy backup) {
    const std::string target = RealTarget(fileName);
    // Writing in place would fail on a write-protected file; replacing it must fail too.
    if (::faccessat(AT_FDCWD, target.c_str(), F_OK, AT_EACCESS) == 0 &&
        ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        throw EFCreateError("Cannot create file " + fileName);
    TempFileBeside temp(target);
    try {
        LinesSaveToFile(outline, temp.Path());
    } catch (const EFCreateError&) {
        throw EFCreateError("Cannot create file " + fileName);
    }
    ::chmod(temp.Path().c_str(), ModeFor(target));

    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(target, ec);
    const std::string bak = BackupFileName(fileName);
    if (backup == BackupBy::Copy) {
        if (exists && !CopyFileExact(target, bak)) return false;
        temp.Commit();
        return true;
    }

    // The backup is prepared under a temporary name and put in place only once the new file
    // is, so a failed save leaves the old backup too. A file that is its own backup is
    // written without one.
    std::optional<TempFileBeside> newBak;
    if (exists && !SameFile(target, bak)) {
        try {
            newBak.emplace(bak);
            LinkOrCopy(target, newBak->Path());
        } catch (const std::exception&) {
            newBak.reset();  // saved without a fresh backup, as when the old one is gone
        }
    }
    temp.Commit();
    if (newBak) {
        try {
            newBak->Commit();
        } catch (const std::exception&) {
        }
    }
    return true;
}
