// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/MappedFile.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "core/files/RegularFile.h"
#include "core/text/Errors.h"

namespace {

// One guarded mapping at a time: its range, whether a page of it vanished, and the SIGBUS
// action it replaced.
std::atomic<char*> gBegin{nullptr};
std::atomic<char*> gEnd{nullptr};
std::atomic<bool> gVanished{false};
struct sigaction gOldAction {};
std::uintptr_t gPageSize = 4096;

// A page of the guarded mapping that is gone (the file was shortened) is replaced by a page
// of NULs and the read goes on; any other SIGBUS gets the action there was before.
void onBusError(int, siginfo_t* info, void*) {
    char* const at = static_cast<char*>(info->si_addr);
    char* const begin = gBegin.load();
    if (begin && at >= begin && at < gEnd.load()) {
        void* page =
            reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(at) & ~(gPageSize - 1));
        if (::mmap(page, gPageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
            MAP_FAILED) {
            gVanished.store(true);
            return;
        }
    }
    ::sigaction(SIGBUS, &gOldAction, nullptr);  // the fault repeats under that action
}

}  // namespace

MappedFile::MappedFile(const std::string& fileName) {
    StdioFile f = openRegularFile(fileName);
    struct stat st {};
    if (::fstat(::fileno(f.get()), &st) != 0)
        throw FileOpenError({PARVELIN_TR_NOOP("Files", "Cannot open file %1"), {fileName}});
    size_ = static_cast<std::size_t>(st.st_size);
    char* expected = nullptr;
    if (size_ > 0 && gBegin.compare_exchange_strong(expected, reinterpret_cast<char*>(1))) {
        void* map = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, ::fileno(f.get()), 0);
        if (map != MAP_FAILED) {
            map_ = map;
            gPageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
            gVanished.store(false);
            gEnd.store(static_cast<char*>(map) + size_);
            struct sigaction action {};
            action.sa_sigaction = &onBusError;
            action.sa_flags = SA_SIGINFO;
            sigemptyset(&action.sa_mask);
            ::sigaction(SIGBUS, &action, &gOldAction);
            gBegin.store(static_cast<char*>(map));
            bytes_ = std::string_view(static_cast<const char*>(map), size_);
            return;
        }
        gBegin.store(nullptr);
    }
    // Not mapped: read whole.
    copy_.reserve(size_);
    char chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) copy_.append(chunk, n);
    if (std::ferror(f.get())) throw StreamError(PARVELIN_TR_NOOP("Files", "Stream read error"));
    bytes_ = copy_;
}

MappedFile::~MappedFile() {
    if (!map_) return;
    ::sigaction(SIGBUS, &gOldAction, nullptr);
    gBegin.store(nullptr);
    gEnd.store(nullptr);
    ::munmap(map_, size_);
}

bool MappedFile::changed() const {
    return map_ && gVanished.load();
}
