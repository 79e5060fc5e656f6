// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files last opened or saved, most recent first: at most kMax, each once (the same file
// by its absolute path), kept in the settings file in a section of their own.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class IniFile;

class RecentFiles {
public:
    static constexpr std::size_t kMax = 8;
    static constexpr const char* kSection = "Recent Files";

    const std::vector<std::string>& files() const { return files_; }

    // Puts the file first (made absolute against the current directory, "." and ".." taken
    // out), dropping an earlier entry of it and the oldest beyond kMax.
    void add(const std::string& path);
    void remove(const std::string& path);
    // Drops the entries whose file no longer exists (as the menu is built) and returns them.
    // exists defaults to asking the file system.
    std::vector<std::string> pruneMissing(
        const std::function<bool(const std::string&)>& exists = {});

    // Keys File1 to File8. Reading skips empty, relative and repeated entries; writing leaves
    // out a name the settings file could not give back whole (longer than 255 bytes, or with
    // a line break) and empties the keys of entries no longer there.
    void read(const IniFile& ini);
    void write(IniFile& ini) const;

private:
    std::vector<std::string> files_;
};
