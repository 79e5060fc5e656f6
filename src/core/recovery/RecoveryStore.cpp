// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recovery/RecoveryStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "core/files/AtomicFile.h"
#include "core/files/StdioFile.h"
#include "core/outline/Outline.h"
#include "core/outline/OutlineSnapshot.h"
#include "core/settings/SettingsPath.h"
#include "core/settings/StateFolder.h"

namespace {

constexpr char kInfoHeader[] = "parvelin recovery 1\n";
constexpr char kPathKey[] = "path=";
constexpr char kFileKey[] = "file=";

Message reasonFor(int err) {
    if (err == 0) return PARVELIN_TR_NOOP("RecoveryStore", "unknown error");
    return std::string(std::strerror(err));
}

// Why a file of the folder could not be opened for reading (see openRegular).
Message openFault(int err) {
    if (err == EPERM) return PARVELIN_TR_NOOP("RecoveryStore", "it belongs to another user");
    if (err == ELOOP || err == EINVAL)
        return PARVELIN_TR_NOOP("RecoveryStore", "not a regular file");
    return reasonFor(err);
}

// The info file: a header line, then the document's path with backslashes and line feeds
// escaped so that any file name fits one line, then the file's identity ("file=" device,
// inode, size, seconds and nanoseconds of its modification time; "file=none" when there was
// no file). Older versions wrote no identity line.
std::string infoText(const std::string& originalPath, const std::optional<FileIdentity>& id) {
    std::string out = kInfoHeader;
    out += kPathKey;
    for (char c : originalPath) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    out += '\n';
    if (id) {
        out += kFileKey;
        if (id->exists)
            out += std::to_string(id->dev) + ' ' + std::to_string(id->ino) + ' ' +
                   std::to_string(id->size) + ' ' + std::to_string(id->mtimeSec) + ' ' +
                   std::to_string(id->mtimeNsec);
        else
            out += "none";
        out += '\n';
    }
    return out;
}

// The identity of an info file's "file=" line (without the key and the line end).
bool parseIdentity(const std::string& text, FileIdentity& id) {
    id = {};
    if (text == "none") return true;
    if (text.empty() || text.find_first_not_of("0123456789 ") != std::string::npos) return false;
    unsigned long long dev = 0, ino = 0;
    long long size = 0, sec = 0, nsec = 0;
    int used = 0;
    if (std::sscanf(text.c_str(), "%llu %llu %lld %lld %lld%n", &dev, &ino, &size, &sec, &nsec,
                    &used) != 5 ||
        static_cast<std::size_t>(used) != text.size())
        return false;
    id = {true, dev, ino, size, sec, nsec};
    return true;
}

// The path an info file names and the file's identity (none when it does not say); false
// when the file is not one.
bool parseInfo(const std::string& text, std::string& path, std::optional<FileIdentity>& id) {
    const std::string head = std::string(kInfoHeader) + kPathKey;
    if (text.compare(0, head.size(), head) != 0 || text.empty() || text.back() != '\n')
        return false;
    path.clear();
    id.reset();
    for (std::size_t i = head.size(); i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            const std::string rest = text.substr(i + 1, text.size() - i - 2);
            if (rest.compare(0, std::strlen(kFileKey), kFileKey) != 0) return false;
            FileIdentity identity;
            if (!parseIdentity(rest.substr(std::strlen(kFileKey)), identity)) return false;
            id = identity;
            return true;
        }
        if (c == '\\') {
            if (++i + 1 >= text.size()) return false;
            if (text[i] == 'n')
                c = '\n';
            else if (text[i] == '\\')
                c = '\\';
            else
                return false;
        }
        path += c;
    }
    return true;
}

// Opens a regular file of the user's for reading, without following a symbolic link or
// waiting on a pipe someone put in the folder; null with errno set otherwise (EPERM: the file
// is another user's).
StdioFile openRegular(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        const bool foreign = S_ISREG(st.st_mode);
        ::close(fd);
        errno = foreign ? EPERM : EINVAL;
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) ::close(fd);
    return StdioFile(f);
}

// Reads a small file whole; false with errno set when it cannot be read.
bool readSmallFile(const std::string& path, std::string& out) {
    StdioFile f = openRegular(path);
    if (!f) return false;
    out.clear();
    char buf[4096];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, f.get())) > 0;) {
        out.append(buf, got);
        if (out.size() > (1u << 16)) {  // no info file is that long
            errno = EFBIG;
            return false;
        }
    }
    return !std::ferror(f.get());
}

// Why the tree file does not read back (empty when it does), read in chunks so that a large
// copy costs no memory of its size.
Message treeFault(const std::string& path) {
    StdioFile f = openRegular(path);
    if (!f) return openFault(errno);
    TreeReader reader([](int, std::string_view) {});
    try {
        feedTreeReader(reader, f.get(), std::size_t{1} << 20);
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

Message damaged(const std::string& path, const Message& reason) {
    return {PARVELIN_TR_NOOP("RecoveryStore",
                             "The recovery copy %1 cannot be read (%2). It is left where it is."),
            {path, reason}};
}

// An instance ID: "<pid>-<letters and digits>".
bool isInstanceId(const std::string& id) {
    const std::size_t dash = id.find('-');
    return dash != 0 && dash != std::string::npos && dash + 1 < id.size() &&
           id.find_first_not_of("0123456789") == dash &&
           id.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
                                dash + 1) == std::string::npos;
}

// "ID-N.tre" or "ID-N.info" → ID and N; false for other names.
bool parseCopyName(const std::string& name, const std::string& extension, std::string& instance,
                   int& slot) {
    if (name.size() <= extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    const std::string stem = name.substr(0, name.size() - extension.size());
    const std::size_t dash = stem.rfind('-');
    if (dash == std::string::npos || dash + 1 == stem.size() || dash + 6 < stem.size() ||
        stem.find_first_not_of("0123456789", dash + 1) != std::string::npos)
        return false;
    instance = stem.substr(0, dash);
    if (!isInstanceId(instance)) return false;
    slot = std::stoi(stem.substr(dash + 1));
    return true;
}

}  // namespace

FileIdentity unknownFileIdentity() {
    FileIdentity id;
    id.exists = true;
    id.size = -1;  // no file is that long
    return id;
}

std::string RecoveryStore::defaultDirectory() {
    return stateHomeDirectory() + "/recovery";
}

RecoveryStore::RecoveryStore(std::string directory)
    : directory_(std::move(directory)),
      instance_(std::to_string(::getpid()) + "-" + randomSuffix()) {
    while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
    std::lock_guard lock(mutex_);
    Message reason;
    openLocked(reason);
}

RecoveryStore::~RecoveryStore() {
    std::lock_guard lock(mutex_);
    for (const auto& [instance, fd] : claims_) ::close(fd);
    claims_.clear();
    if (lockFd_ < 0) return;
    bool copiesLeft = false;
    for (const auto& [slot, path] : infoWritten_) {
        struct stat st {};
        if (::lstat(copyPath(slot).c_str(), &st) == 0)
            copiesLeft = true;
        else
            ::unlink(pathOf(instance_, slot, ".info").c_str());
    }
    if (!copiesLeft) ::unlink(pathOf(instance_, 0, ".lock").c_str());
    ::close(lockFd_);
}

std::string RecoveryStore::pathOf(const std::string& instance, int slot,
                                  const char* extension) const {
    std::string path = directory_;
    path.append(1, '/').append(instance);
    if (slot > 0) path.append(1, '-').append(std::to_string(slot));
    return path.append(extension);
}

std::string RecoveryStore::copyPath(int slot) const {
    return pathOf(instance_, slot, ".tre");
}

bool RecoveryStore::openLocked(Message& reason) {
    if (lockFd_ >= 0) {
        // Still open unless someone removed the folder or the lock file meanwhile.
        struct stat st {};
        if (::fstat(lockFd_, &st) == 0 && st.st_nlink > 0) return true;
        ::close(lockFd_);
        lockFd_ = -1;
        infoWritten_.clear();
    }
    if (!refusal_.empty()) {
        reason = refusal_;
        return false;
    }
    bool refused = false;
    if (Message problem = preparePrivateFolder(directory_, refused); !problem.empty()) {
        reason = problem;
        if (refused) refusal_ = problem;
        return false;
    }
    const std::string lockPath = pathOf(instance_, 0, ".lock");
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        reason = reasonFor(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        reason = reasonFor(errno);
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

Message RecoveryStore::folderProblem(const Message& reason) const {
    if (!refusal_.empty())
        return {
            PARVELIN_TR_NOOP("RecoveryStore",
                             "%1. Parvelin keeps no recovery copies until it is started again."),
            {refusal_}};
    return {PARVELIN_TR_NOOP("RecoveryStore",
                             "Recovery copies cannot be kept in %1 (%2). Parvelin goes on without "
                             "them until the folder can be written again."),
            {directory_, reason}};
}

void RecoveryStore::ensureOpen() {
    std::lock_guard lock(mutex_);
    Message reason;
    if (!openLocked(reason)) throw RecoveryError(folderProblem(reason));
}

bool RecoveryStore::noteProblem() {
    std::lock_guard lock(mutex_);
    return !std::exchange(problemShown_, true);
}

void RecoveryStore::noteWorking() {
    std::lock_guard lock(mutex_);
    problemShown_ = false;
}

int RecoveryStore::newSlot() {
    std::lock_guard lock(mutex_);
    return nextSlot_++;
}

void RecoveryStore::writeCopy(int slot, const OutlineSnapshot& snapshot,
                              const std::string& originalPath,
                              const std::optional<FileIdentity>& identity) {
    ensureOpen();
    const std::string target = copyPath(slot);
    try {
        errno = 0;
        // The info goes first when it changes, so a copy never names another document.
        writeInfo(slot, infoText(originalPath, identity));
        TempFileBeside temp(target);
        // The copy holds the user's work: the user's alone, whatever the document's mode.
        ::fchmod(temp.fd(), 0600);
        std::FILE* stream = temp.openStream();
        if (!stream)
            throw FileCreateError({PARVELIN_TR_NOOP("Files", "Cannot create file %1"), {target}});
        TreeWriter writer(stream);
        snapshot.forEachItem(
            [&writer](int level, std::string_view text) { writer.add(level, text); });
        writer.finish();
        temp.commit();
    } catch (const Exception& e) {
        const int err = errno;
        throw RecoveryError(folderProblem(err != 0 ? reasonFor(err) : e.message()));
    }
}

void RecoveryStore::writeInfo(int slot, const std::string& info) {
    {
        std::lock_guard lock(mutex_);
        const auto it = infoWritten_.find(slot);
        if (it != infoWritten_.end() && it->second == info) return;
        // A copy belongs to the description it was written under: once that changes (another
        // file, or the same file saved since), the old copy goes first, so that a crash
        // before the next copy never offers it under the new description.
        if (it != infoWritten_.end() && ::unlink(copyPath(slot).c_str()) == 0)
            syncDirectory(directory_);
    }
    writeFileAtomically(pathOf(instance_, slot, ".info"), info, FileAccess::OwnerOnly);
    std::lock_guard lock(mutex_);
    infoWritten_[slot] = info;
}

void RecoveryStore::removeCopy(int slot) {
    std::lock_guard lock(mutex_);
    // An info file alone is no copy: it stays to tell that the file is open here, and goes at
    // the end (or is tidied up after a crash).
    if (::unlink(copyPath(slot).c_str()) == 0 || errno != ENOENT) syncDirectory(directory_);
}

void RecoveryStore::noteFile(int slot, const std::string& originalPath,
                             const std::optional<FileIdentity>& identity) {
    if (originalPath.empty()) {
        std::lock_guard lock(mutex_);
        struct stat st {};
        if (::lstat(copyPath(slot).c_str(), &st) != 0) {
            ::unlink(pathOf(instance_, slot, ".info").c_str());
            infoWritten_.erase(slot);
        }
        return;
    }
    ensureOpen();
    try {
        errno = 0;
        writeInfo(slot, infoText(originalPath, identity));
    } catch (const Exception& e) {
        const int err = errno;
        throw RecoveryError(folderProblem(err != 0 ? reasonFor(err) : e.message()));
    }
}

bool RecoveryStore::claimLocked(const std::string& instance) {
    if (instance == instance_) return false;
    if (claims_.count(instance)) return true;
    const std::string lockPath = pathOf(instance, 0, ".lock");
    struct stat st {};
    // Every instance makes its lock file before its first copy; one without it is running
    // only if its process is (its lock file was removed by hand).
    if (::lstat(lockPath.c_str(), &st) != 0 &&
        processAlive(std::strtol(instance.c_str(), nullptr, 10)))
        return false;
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    claims_[instance] = fd;
    return true;
}

void RecoveryStore::forgetIfEmptyLocked(const std::string& instance) {
    const auto claim = claims_.find(instance);
    if (claim == claims_.end()) return;
    DIR* d = ::opendir(directory_.c_str());
    if (!d) return;
    std::vector<std::string> infos;
    bool copies = false;
    while (const dirent* e = ::readdir(d)) {
        std::string id;
        int slot = 0;
        if (parseCopyName(e->d_name, ".tre", id, slot) && id == instance) copies = true;
        if (parseCopyName(e->d_name, ".info", id, slot) && id == instance)
            infos.push_back(directory_ + "/" + e->d_name);
    }
    ::closedir(d);
    if (copies) return;
    for (const std::string& info : infos) ::unlink(info.c_str());
    ::unlink(pathOf(instance, 0, ".lock").c_str());
    ::close(claim->second);
    claims_.erase(claim);
}

RecoveryListing RecoveryStore::findOrphans() {
    RecoveryListing out;
    std::lock_guard lock(mutex_);
    Message reason;
    if (!openLocked(reason)) {
        if (!std::exchange(problemShown_, true)) out.problems.push_back(folderProblem(reason));
        // A folder that is a link or another user's holds nothing to offer.
        if (!refusal_.empty()) return out;
        // Copies of dead instances may still be readable in a folder that cannot be written.
    }
    DIR* d = ::opendir(directory_.c_str());
    if (!d) return out;
    std::map<std::string, std::vector<std::string>> trees;  // instance → copy names
    std::map<std::string, std::vector<std::string>> infos;  // instance → info names
    std::set<std::string> instances;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        std::string id;
        int slot = 0;
        if (parseCopyName(name, ".tre", id, slot)) {
            trees[id].push_back(name);
            instances.insert(id);
        } else if (parseCopyName(name, ".info", id, slot)) {
            infos[id].push_back(name);
            instances.insert(id);
        } else if (name.size() > 5 && name.compare(name.size() - 5, 5, ".lock") == 0 &&
                   isInstanceId(name.substr(0, name.size() - 5))) {
            instances.insert(name.substr(0, name.size() - 5));
        }
    }
    ::closedir(d);
    // Part written copies and descriptions of instances killed while writing them, also those
    // killed before their first copy had its name.
    removeAllLeftovers(directory_);

    std::set<std::string> openElsewhere;  // files that running instances have open
    for (const std::string& id : instances) {
        if (id == instance_) continue;
        if (!claimLocked(id)) {
            for (const std::string& name : infos[id]) {
                std::string text, path;
                std::optional<FileIdentity> identity;
                if (readSmallFile(directory_ + "/" + name, text) &&
                    parseInfo(text, path, identity) && !path.empty())
                    openElsewhere.insert(path);
            }
            continue;
        }
        std::vector<std::string>& names = trees[id];
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string path = directory_ + "/" + name;
            RecoveryCopy copy;
            copy.path = path;
            copy.instance = id;
            const std::string info = path.substr(0, path.size() - 4) + ".info";
            std::string text;
            Message fault;
            struct stat st {};
            // A copy or description of another user's is never offered, nor is the file it
            // names trusted.
            if (::lstat(path.c_str(), &st) == 0 && st.st_uid != ::geteuid()) continue;
            if (readSmallFile(info, text)) {
                if (!parseInfo(text, copy.originalPath, copy.identity))
                    fault = {PARVELIN_TR_NOOP("RecoveryStore", "its description %1 is damaged"),
                             {info}};
            } else if (errno == EPERM) {
                continue;
            } else if (errno != ENOENT) {
                fault = openFault(errno);
            }
            if (fault.empty()) fault = treeFault(path);
            if (fault.empty() && ::stat(path.c_str(), &st) != 0) fault = reasonFor(errno);
            if (!fault.empty()) {
                out.problems.push_back(damaged(path, fault));
                continue;
            }
            copy.time = std::chrono::system_clock::time_point(
                std::chrono::duration_cast<std::chrono::system_clock::duration>(
                    std::chrono::seconds(st.st_mtim.tv_sec) +
                    std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
            out.copies.push_back(std::move(copy));
        }
        forgetIfEmptyLocked(id);
    }
    // Restoring such a copy would make two instances edit one file; it waits until that
    // instance has ended.
    std::erase_if(out.copies, [&](const RecoveryCopy& copy) {
        return openElsewhere.count(copy.originalPath) > 0;
    });
    std::sort(out.copies.begin(), out.copies.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) {
                  return a.time != b.time ? a.time > b.time : a.path > b.path;
              });
    return out;
}

void RecoveryStore::releaseOrphans() {
    std::lock_guard lock(mutex_);
    for (const auto& [instance, fd] : claims_) ::close(fd);
    claims_.clear();
}

void RecoveryStore::discard(const RecoveryCopy& copy) {
    std::lock_guard lock(mutex_);
    if (!claimLocked(copy.instance))
        throw RecoveryError(
            {PARVELIN_TR_NOOP("RecoveryStore",
                              "The recovery copy %1 belongs to a running instance of Parvelin."),
             {copy.path}});
    if (::unlink(copy.path.c_str()) != 0 && errno != ENOENT)
        throw RecoveryError(
            {PARVELIN_TR_NOOP("RecoveryStore", "The recovery copy %1 cannot be removed (%2)."),
             {copy.path, reasonFor(errno)}});
    ::unlink((copy.path.substr(0, copy.path.size() - 4) + ".info").c_str());
    syncDirectory(directory_);
    forgetIfEmptyLocked(copy.instance);
}

void RecoveryStore::adopt(const RecoveryCopy& copy, int slot) {
    ensureOpen();
    std::lock_guard lock(mutex_);
    if (!claimLocked(copy.instance))
        throw RecoveryError(
            {PARVELIN_TR_NOOP("RecoveryStore",
                              "The recovery copy %1 belongs to a running instance of Parvelin."),
             {copy.path}});
    const std::string info = pathOf(instance_, slot, ".info");
    try {
        errno = 0;
        writeFileAtomically(info, infoText(copy.originalPath, copy.identity),
                            FileAccess::OwnerOnly);
    } catch (const Exception&) {
        throw RecoveryError(folderProblem(reasonFor(errno)));
    }
    infoWritten_[slot] = infoText(copy.originalPath, copy.identity);
    if (std::rename(copy.path.c_str(), copyPath(slot).c_str()) != 0)
        throw RecoveryError(folderProblem(reasonFor(errno)));
    ::unlink((copy.path.substr(0, copy.path.size() - 4) + ".info").c_str());
    syncDirectory(directory_);
    forgetIfEmptyLocked(copy.instance);
}

TreeLoadReport RecoveryStore::load(const RecoveryCopy& copy, Outline& outline) {
    Outline loaded;
    TreeLoadReport report;
    if (!openRegular(copy.path)) throw RecoveryError(damaged(copy.path, openFault(errno)));
    try {
        report = loadTreeFile(loaded, copy.path);
    } catch (const Exception& e) {
        throw RecoveryError(damaged(copy.path, e.message()));
    }
    outline.swapItems(loaded);
    outline.endLoad();
    return report;
}
