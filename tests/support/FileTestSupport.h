// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the file command and file dialog tests.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QLineEdit>
#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gui/common/MessageBox.h"
#include "gui/files/FileDialog.h"

namespace filetest {

inline std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string fixture(const char* name) {
    return std::string(PARVELIN_FIXTURES) + "/files/" + name;
}

// A copy of a fixture in dir that anyone may read, for tests that read it as an unprivileged
// user: the checkout itself may lie under a folder only its owner may enter.
inline std::string readableFixtureCopy(const char* name, const std::filesystem::path& dir) {
    const std::filesystem::path copy = dir / name;
    std::filesystem::copy_file(fixture(name), copy,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(
        copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    return copy.string();
}

// File accesses of this thread are checked as an unprivileged user while it lives, so that
// permission bits count even when the tests run as root.
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser() {
        if (::geteuid() == 0) old_ = ::setfsuid(65534), active_ = true;
    }
    ~AsUnprivilegedUser() {
        if (active_) ::setfsuid(old_);
    }

private:
    int old_ = 0;
    bool active_ = false;
};

// A tiny file system of its own, to fill up. Mounting needs root; mounted() tells whether it
// worked.
class SmallTmpfs {
public:
    explicit SmallTmpfs(std::filesystem::path dir) : dir_(std::move(dir)) {
        std::filesystem::create_directories(dir_);
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

private:
    std::filesystem::path dir_;
    bool mounted_ = false;
};

// Answers the next file dialog: selects the named file in its list and confirms.
inline void answerOpen(const QString& name) {
    modal::answer([name](QDialog& d) {
        auto& dlg = static_cast<FileDialog&>(d);
        const auto items = dlg.fileList->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(items.size(), 1) << name.toStdString();
        if (!items.isEmpty()) dlg.fileList->setCurrentItem(items.front());
        return ModalResult::Ok;
    });
}

// Answers the next file dialog: types the name into the file name box and confirms.
inline void answerSave(const QString& name) {
    modal::answer([name](QDialog& d) {
        static_cast<FileDialog&>(d).nameEdit->setText(name);
        return ModalResult::Ok;
    });
}

}  // namespace filetest
