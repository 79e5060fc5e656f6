// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/document/ViewStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/files/AtomicFile.h"
#include "core/settings/SettingsPath.h"
#include "core/settings/StateFolder.h"

namespace {

namespace fs = std::filesystem;

// The magic is compared as 8 bytes; the literal's terminating NUL is left out.
constexpr char kMagic[] = "PVIEW001";
constexpr std::size_t kMagicSize = 8;
constexpr const char* kExtension = ".view";
// A view file holds at most a few bytes per run; anything far larger is not one.
constexpr std::uintmax_t kLargestFile = std::uintmax_t{1} << 30;

// This is the 64-bit FNV-1a hash. It names the view files and also checks their contents.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 0xCBF29CE484222325;
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3;
    return h;
}

// Writes a little-endian base-128 number: 7 bits per byte, with the high bit set while more bytes
// follow. For example, 300 becomes 0xAC 0x02.
void putNumber(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}

// Always writes eight bytes, lowest byte first, so the file does not depend on the host's byte
// order.
void putFixed(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    // Reads at most ten bytes, the count a 64-bit value needs. It fails if the data ends first or
    // if the tenth byte still has its high bit set.
    bool number(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (rest_.empty()) return false;
            const auto b = static_cast<unsigned char>(rest_.front());
            rest_.remove_prefix(1);
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    // A number from 0 to limit.
    bool number(std::int64_t limit, std::int32_t& v) {
        std::uint64_t u;
        // The number is checked against the limit before it is narrowed, so with a limit of at
        // most INT32_MAX the cast keeps its value.
        if (!number(u) || u > static_cast<std::uint64_t>(limit)) return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool fixed(std::uint64_t& v) {
        if (rest_.size() < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
        rest_.remove_prefix(8);
        return true;
    }
    // The result views the reader's own buffer and is valid only while that buffer lives.
    bool bytes(std::size_t n, std::string_view& out) {
        if (rest_.size() < n) return false;
        out = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return true;
    }
    std::size_t left() const { return rest_.size(); }

private:
    std::string_view rest_;
};

}  // namespace

ViewStore::ViewStore(std::string folder) : folder_(std::move(folder)) {}

std::string ViewStore::defaultFolder() {
    return stateHomeDirectory() + "/views";
}

std::string ViewStore::fileFor(const std::string& path) const {
    // The name is the hash of the absolute path in 16 hex digits. Two paths with the same hash
    // share a file, and decode rejects the other path's view because the stored path does not
    // match.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx",
                  static_cast<unsigned long long>(fnv1a(absolutePath(path))));
    return folder_ + "/" + name + kExtension;
}

std::string ViewStore::encode(const std::string& path, const ViewState& view) {
    // Layout: magic, then the path's length and bytes, item count, fixed fingerprint, selected
    // item, top item and run count. Each run follows as its gap from the previous run's end and
    // its length. Then comes the focused item if there is one, and last a checksum of everything
    // before it. For example, runs {3, 3} and {9, 1} are written as gap 2, count 3, then gap 3,
    // count 1.
    std::string out(kMagic, kMagicSize);
    const std::string file = absolutePath(path);
    putNumber(out, file.size());
    out += file;
    putNumber(out, static_cast<std::uint64_t>(view.itemCount));
    putFixed(out, view.fingerprint);
    putNumber(out, static_cast<std::uint64_t>(view.selected));
    putNumber(out, static_cast<std::uint64_t>(view.topItem));
    putNumber(out, view.expanded.size());
    std::int64_t end = 1;  // where the run before ended
    for (const ViewState::Run& run : view.expanded) {
        putNumber(out, static_cast<std::uint64_t>(run.first - end));
        putNumber(out, static_cast<std::uint64_t>(run.count));
        end = static_cast<std::int64_t>(run.first) + run.count;
    }
    // Leaving out a zero focused item keeps the file readable as one with no trailing number.
    if (view.focused > 0) putNumber(out, static_cast<std::uint64_t>(view.focused));
    putFixed(out, fnv1a(out));
    return out;
}

bool ViewStore::decode(std::string_view bytes, const std::string& path, ViewState& view) {
    if (bytes.size() < kMagicSize + 8 || bytes.substr(0, kMagicSize) != kMagic) return false;
    // The checksum covers the magic and the whole body. Only the last eight bytes, which hold it,
    // are excluded.
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    Reader sum(bytes.substr(body.size()));
    std::uint64_t checksum;
    if (!sum.fixed(checksum) || checksum != fnv1a(body)) return false;
    Reader r(body.substr(kMagicSize));
    std::uint64_t size;
    std::string_view file;
    // A stored path that differs from this file's path means the view belongs to another file
    // whose path has the same hash.
    if (!r.number(size) || size > r.left() || !r.bytes(size, file) || file != absolutePath(path))
        return false;
    ViewState v;
    constexpr std::int64_t kMaxIndex = INT32_MAX;
    std::uint64_t runs;
    // Selected and top item may not exceed the item count. Each run takes at least two bytes, so a
    // run count above half the remaining bytes is rejected before reserve can allocate for it.
    if (!r.number(kMaxIndex, v.itemCount) || !r.fixed(v.fingerprint) ||
        !r.number(v.itemCount, v.selected) || !r.number(v.itemCount, v.topItem) ||
        !r.number(runs) || runs > r.left() / 2)
        return false;
    v.expanded.reserve(runs);
    std::int64_t end = 1;
    for (std::uint64_t i = 0; i < runs; ++i) {
        std::int32_t gap, count;
        // Runs must be non-empty, must end within the items, and after the first must have a
        // nonzero gap. This keeps the expanded runs ascending, apart and none empty. All sums are
        // 64-bit, and each part is at most INT32_MAX.
        if (!r.number(v.itemCount, gap) || !r.number(v.itemCount, count) || count == 0 ||
            end + gap + count > static_cast<std::int64_t>(v.itemCount) + 1 || (i > 0 && gap == 0))
            return false;
        v.expanded.push_back({static_cast<std::int32_t>(end + gap), count});
        end += gap + count;
    }
    // After the runs, the body must hold either nothing, which means no focused item, or exactly
    // one number within the item count.
    if (r.left() != 0 && (!r.number(v.itemCount, v.focused) || r.left() != 0)) return false;
    // The caller's view is assigned only on success, so any failed decode leaves it unchanged.
    view = std::move(v);
    return true;
}

bool ViewStore::usable() const {
    // A refusal is kept in refusal_, so after one the folder is never prepared again. Other
    // problems make this call return false and are tried again on the next call.
    if (!refusal_.empty()) return false;
    bool refused = false;
    const Message problem = preparePrivateFolder(folder_, refused);
    if (refused) refusal_ = problem;
    return problem.empty();
}

Message ViewStore::takeProblem() {
    // The refusal is reported once; every later call returns an empty message.
    if (refusal_.empty() || reported_) return {};
    reported_ = true;
    return {PARVELIN_TR_NOOP("ViewStore",
                             "%1. Parvelin remembers no views of files until it is started again."),
            {refusal_}};
}

ViewStore::Load ViewStore::load(const std::string& path, ViewState& view) const {
    if (!usable()) return Load::None;
    const std::string file = fileFor(path);
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    // If the size cannot be read, the result is Damaged when something exists at that path,
    // dangling links included through symlink_status. It is None when nothing exists there.
    if (ec) return fs::exists(fs::symlink_status(file, ec)) ? Load::Damaged : Load::None;
    if (size > kLargestFile) return Load::Damaged;
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A short or failed read counts as damaged, not missing.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return Load::Damaged;
    return decode(bytes, path, view) ? Load::Found : Load::Damaged;
}

bool ViewStore::save(const std::string& path, const ViewState& view) const {
    // The views name the user's files: the folders and the files are the user's alone.
    if (!usable()) return false;
    try {
        // Any exception while writing makes save return false, and pruning is then skipped.
        writeFileAtomically(fileFor(path), encode(path, view), FileAccess::OwnerOnly);
    } catch (const std::exception&) {
        return false;
    }
    removeOldest();
    return true;
}

// Keeps the kMax most recently written view files.
void ViewStore::removeOldest() const {
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    std::error_code ec;
    // A directory error ends the scan. Files whose write time cannot be read are left out, so they
    // are never removed.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != kExtension) continue;
        std::error_code timeError;
        const auto time = fs::last_write_time(p, timeError);
        if (!timeError) files.emplace_back(time, p);
    }
    if (files.size() <= kMax) return;
    // Newest first; files past the first kMax are removed, and failures to remove them are
    // ignored.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = kMax; i < files.size(); ++i) fs::remove(files[i].second, ec);
}
