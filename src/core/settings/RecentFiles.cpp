// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/RecentFiles.h"

#include <algorithm>
#include <filesystem>

#include "core/files/AtomicFile.h"
#include "core/settings/IniFile.h"

namespace {

namespace fs = std::filesystem;

// Keys count from 1: index 0 is File1.
std::string keyFor(std::size_t i) {
    return "File" + std::to_string(i + 1);
}

// Longest value the settings file reads back whole.
constexpr std::size_t kLongestValue = 255;

}  // namespace

// An existing entry moves to the front rather than appearing twice, and past kMax the oldest drop
// off; a path that absolutePath turns into an empty string is ignored.
void RecentFiles::add(const std::string& path) {
    const std::string file = absolutePath(path);
    if (file.empty()) return;
    std::erase(files_, file);
    files_.insert(files_.begin(), file);
    if (files_.size() > kMax) files_.resize(kMax);
}

void RecentFiles::remove(const std::string& path) {
    std::erase(files_, absolutePath(path));
}

std::vector<std::string> RecentFiles::pruneMissing(
    const std::function<bool(const std::string&)>& exists) {
    // Without a callback an entry counts as present only while it names a regular file.
    auto present = [&exists](const std::string& file) {
        if (exists) return exists(file);
        std::error_code ec;
        return fs::is_regular_file(file, ec);
    };
    std::vector<std::string> gone;
    std::erase_if(files_, [&](const std::string& file) {
        if (present(file)) return false;
        gone.push_back(file);
        return true;
    });
    return gone;
}

void RecentFiles::read(const IniFile& ini) {
    files_.clear();
    for (std::size_t i = 0; i < kMax; ++i) {
        const std::string file = ini.readString(kSection, keyFor(i), "");
        // Only absolute paths are taken and gaps are skipped, so an empty File1 with File2 set
        // starts the list at File2's entry; of duplicates after normalizing, the first is kept.
        if (file.empty() || file.front() != '/') continue;
        const std::string normal = absolutePath(file);
        if (std::find(files_.begin(), files_.end(), normal) == files_.end())
            files_.push_back(normal);
    }
}

void RecentFiles::write(IniFile& ini) const {
    std::size_t key = 0;
    for (const std::string& file : files_) {
        // Entries that would not read back whole, too long or holding a line break, are skipped,
        // and the rest are renumbered from File1 without gaps.
        if (file.size() > kLongestValue || file.find_first_of("\r\n") != std::string::npos)
            continue;
        ini.writeString(kSection, keyFor(key++), file);
    }
    // Keys of entries no longer there are emptied only where they exist, so a list that was
    // never written adds no empty section.
    for (; key < kMax; ++key)
        if (!ini.readString(kSection, keyFor(key), "").empty())
            ini.writeString(kSection, keyFor(key), "");
}
