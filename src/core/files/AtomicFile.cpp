// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "core/text/Errors.h"

namespace {

// The hook that saveFault consults, shared by every save in the process; while it is null, each
// step reports 0 and goes ahead.
SaveFaultHook g_hook = nullptr;

// The part after the last slash, or the whole string when there is none: "a/b.tree" gives
// "b.tree". leftoverPrefix hashes only this, so "./x" and "/home/u/x" get the same prefix.
std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The directory part with its slash, ready to put a name after ("" for a bare name).
std::string directoryPrefix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Gives the nameless file open as fd the name path.
bool linkNameless(int fd, const std::string& path) {
    // Linking the /proc entry with AT_SYMLINK_FOLLOW names the open file. EEXIST is returned at
    // once so that ready can draw another name. Any other failure falls back to linkat with
    // AT_EMPTY_PATH.
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST) return false;
    return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

}  // namespace

std::string randomSuffix() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[8];
    // With GRND_NONBLOCK a failed or short read does not wait. The bytes then come from the clock
    // mixed with a counter, so two calls in the same clock tick still differ.
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static std::uint64_t counter = 0;
        std::uint64_t v = static_cast<std::uint64_t>(
                              std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          (++counter * 0x9E3779B97F4A7C15ull);
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(v >> 56), v *= 31;
    }
    std::string out;
    // Each byte picks one of the 62 characters by its remainder: byte 200 gives 200 % 62 = 14,
    // which is 'o'.
    for (unsigned char b : bytes) out += kChars[b % (sizeof kChars - 1)];
    return out;
}

bool processAlive(long pid) {
    // Zero and negative values are rejected, as are values that change when narrowed to pid_t.
    // Signal 0 only checks the pid; EPERM means the process exists but is another user's, so it
    // counts as alive.
    if (pid <= 0 || pid != static_cast<pid_t>(pid)) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void setSaveFaultHook(SaveFaultHook hook) {
    g_hook = hook;
}

int saveFault(SaveStep step) {
    return g_hook ? g_hook(step) : 0;
}

std::string leftoverPrefix(const std::string& owner) {
    // FNV-1a of the file's own name: short, and the same for every path to the folder.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : nameOf(owner)) h = (h ^ c) * 0x100000001b3ull;
    char hex[17];
    // Always 16 hex digits, zero-padded. This gives the prefix the fixed length of 15 + 16 + 1 =
    // 32 characters that removeLeftoversWith checks when it is given no prefix.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string(".parvelin-save-") + hex + "-";
}

std::string hiddenNameBeside(const std::string& path, const std::string& owner) {
    // For pid 1234, path "/d/x.tree" gives "/d/.parvelin-save-<16 hex>-1234-<8 characters>". The
    // pid lets removeLeftoversWith ask whether the writer still runs.
    return directoryPrefix(path) + leftoverPrefix(owner) + std::to_string(::getpid()) + "-" +
           randomSuffix();
}

std::string absolutePath(const std::string& path) {
    // If absolute fails, the path is only normalized as given, so "a/../b" becomes "b".
    if (path.empty()) return path;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec) p = path;
    return p.lexically_normal().string();
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "x" gives ".", "/x" gives "/", and "/a/b" gives "/a".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void syncDirectory(const std::string& dir) {
    // A directory that cannot be opened, or an fsync that fails, is passed over without error.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

namespace {

// Removes the hidden files in dir whose name starts with prefix (any file's prefix when it is
// empty) and whose writer is no longer running.
void removeLeftoversWith(const std::string& dir, const std::string& prefix) {
    static const std::string kAnyPrefix = ".parvelin-save-";
    constexpr std::size_t kHashLength = 16;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const int dfd = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        // With a prefix, the pid starts right after it. With none, start skips the 32-character
        // prefix, and a name is skipped unless exactly 16 lowercase hex digits and a dash follow
        // ".parvelin-save-".
        std::size_t start = prefix.size();
        if (prefix.empty()) {
            start = kAnyPrefix.size() + kHashLength + 1;
            if (name.size() <= start || name.compare(0, kAnyPrefix.size(), kAnyPrefix) != 0 ||
                name.find_first_not_of("0123456789abcdef", kAnyPrefix.size()) !=
                    kAnyPrefix.size() + kHashLength ||
                name[start - 1] != '-')
                continue;
        } else if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::string rest = name.substr(start);
        const std::size_t dash = rest.find('-');
        // The rest must begin with digits up to a dash: in "1234-aB9...", the pid is 1234. A name
        // without such a pid is left alone.
        if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash)
            continue;
        if (processAlive(std::strtol(rest.c_str(), nullptr, 10))) continue;
        // A writer in another pid namespace still holds its lock.
        const int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dfd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(d);
}

}  // namespace

void removeLeftovers(const std::string& dir, const std::string& owner) {
    removeLeftoversWith(dir, leftoverPrefix(owner));
}

void removeAllLeftovers(const std::string& dir) {
    removeLeftoversWith(dir, {});
}

TempFileBeside::TempFileBeside(std::string target, const std::string& owner)
    : target_(std::move(target)), owner_(owner.empty() ? target_ : owner) {
    int err = saveFault(SaveStep::CreateNameless);
    if (err == 0) {
        // The file has no name in target's directory and mode 0600 until takeModeAndOwner runs.
        fd_ = ::open(directoryOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        err = fd_ < 0 ? errno : 0;
    }
    // Without /proc a nameless file could still not be named by an unprivileged process.
    if (fd_ >= 0 && ::access("/proc/self/fd", X_OK) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) {
        const int fault = saveFault(SaveStep::CreateNamed);
        if (fault != 0) err = fault;
        // Up to 100 fresh names are tried while the open fails only because the name exists. Any
        // other error, or a fault from the hook, ends the attempts.
        for (int tries = 0; fault == 0 && tries < 100 && fd_ < 0; ++tries) {
            name_ = hiddenNameBeside(target_, owner_);
            fd_ = ::open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            err = fd_ < 0 ? errno : 0;
            if (fd_ < 0 && err != EEXIST) break;
        }
        if (fd_ < 0) name_.clear();
    }
    if (fd_ < 0) {
        errno = err;  // as the system would have left it, for callers that read errno
        throw FileCreateError({PARVELIN_TR_NOOP("Files", "Cannot create file %1"), {target_}}, err);
    }
    ::flock(fd_, LOCK_EX | LOCK_NB);
    takeModeAndOwner(fd_, owner_);
}

TempFileBeside::~TempFileBeside() {
    // Only a named, uncommitted file needs unlinking; a nameless one disappears when fd_ is
    // closed.
    if (!committed_ && !name_.empty()) ::unlink(name_.c_str());
    if (fd_ >= 0) ::close(fd_);
}

std::FILE* TempFileBeside::openStream() const {
    // The stream wraps its own duplicate, so the caller's fclose leaves fd_ open for ready and
    // commit.
    const int dup = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (dup < 0) return nullptr;
    std::FILE* f = ::fdopen(dup, "wb");
    if (!f) ::close(dup);
    return f;
}

void TempFileBeside::ready() {
    // Returns early when ready has already run, so commit after an explicit ready does not flush
    // or name the file twice.
    if (ready_) return;
    int err = saveFault(SaveStep::ContentsWritten);
    if (err == 0 && ::fsync(fd_) != 0) err = errno;
    if (err != 0) throw StreamError(PARVELIN_TR_NOOP("Files", "Stream write error"), err);
    // Runs only for a nameless file; a file created under a hidden name already has name_.
    for (int tries = 0; name_.empty() && tries < 100; ++tries) {
        const std::string name = hiddenNameBeside(target_, owner_);
        if (linkNameless(fd_, name))
            name_ = name;
        else if ((err = errno) != EEXIST)
            break;
    }
    if (!name_.empty()) err = saveFault(SaveStep::ContentsNamed);
    if (name_.empty() || err != 0)
        throw StreamError(PARVELIN_TR_NOOP("Files", "Stream write error"), err);
    ready_ = true;
}

void TempFileBeside::commit() {
    ready();
    // On failure committed_ stays false, so the destructor removes the hidden file and the target
    // keeps its old contents.
    if (std::rename(name_.c_str(), target_.c_str()) != 0)
        throw StreamError(PARVELIN_TR_NOOP("Files", "Stream write error"), errno);
    committed_ = true;
    // The hook's result is ignored, because the target already holds the new contents.
    saveFault(SaveStep::Replaced);
    syncDirectory(directoryOf(target_));
}

void writeFileAtomically(const std::string& path, std::string_view bytes, FileAccess access) {
    // Clears what killed saves of this same path left beside it before a new temporary file is
    // made.
    removeLeftovers(directoryOf(path), path);
    TempFileBeside temp(path);
    // OwnerOnly overrides the mode that takeModeAndOwner copied from path.
    if (access == FileAccess::OwnerOnly) ::fchmod(temp.fd(), 0600);
    std::FILE* f = temp.openStream();
    if (!f) throw FileCreateError({PARVELIN_TR_NOOP("Files", "Cannot create file %1"), {path}});
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int err = written ? 0 : errno;
    // fclose flushes the buffered bytes, so a write error it reports is caught even after fwrite
    // succeeded; an error from fwrite is kept first.
    if (std::fclose(f) != 0 && err == 0) err = errno;
    if (!written || err != 0)
        throw StreamError(PARVELIN_TR_NOOP("Files", "Stream write error"), err);
    temp.commit();
}

void takeModeAndOwner(int fd, const std::string& from) {
    struct stat st {};
    // With no file to copy from, only the new-file mode is set, and the file keeps the writer's
    // owner and group.
    if (::stat(from.c_str(), &st) != 0) {
        ::fchmod(fd, modeFor(from));
        return;
    }
    // Where the owner cannot be given (not root), the group may still be one of ours.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
        // Neither: the file keeps the writer's owner and group.
    }
    // After the owner: a change of owner clears the set-user and set-group bits.
    ::fchmod(fd, st.st_mode & 07777);
}

mode_t modeFor(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    // The umask can only be read by setting it, so it is put straight back. For example, a umask
    // of 022 gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
