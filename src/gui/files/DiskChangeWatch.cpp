// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/DiskChangeWatch.h"

#include <QApplication>
#include <QFile>
#include <QFileSystemWatcher>
#include <filesystem>

#include "core/files/FileIdentity.h"
#include "core/text/Errors.h"
#include "gui/common/MessageBox.h"
#include "gui/files/DiskChangeBar.h"
#include "gui/files/FileCommands.h"

DiskChangeWatch::DiskChangeWatch(Document& document, FileCommands& files, DiskChangeBar& bar,
                                 QObject* parent)
    : QObject(parent),
      document_(document),
      files_(files),
      bar_(bar),
      watcher_(new QFileSystemWatcher(this)) {
    document_.addListener(this);
    auto changed = [this] {
        watchFile();
        // Not under a dialog or a running job, which may act on the items as they are: the
        // check when the window is active again notices the change then.
        if (QApplication::activeModalWidget()) return;
        if (const QWidget* window = QApplication::activeWindow(); window && !window->isEnabled())
            return;
        runGuarded([this] { check(); });
    };
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, changed);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(&bar_, &DiskChangeBar::reloadChosen, this,
            [this] { runGuarded([this] { reload(); }); });
    connect(&bar_, &DiskChangeBar::keepChosen, this, [this] { keepMine(); });
    watchFile();
}

DiskChangeWatch::~DiskChangeWatch() {
    document_.removeListener(this);
}

void DiskChangeWatch::documentStateChanged() {
    if (document_.fileName() != watched_) {
        haveReported_ = false;
        bar_.dismiss();
    }
    // Loaded or saved again: the question about an older change has no object any more.
    if (bar_.shows() == DiskChangeBar::Shows::Changed &&
        identityOf(document_.fileName()) == document_.fileIdentity())
        bar_.dismiss();
    watchFile();
}

void DiskChangeWatch::watchFile() {
    const std::string& name = document_.fileName();
    if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    watched_ = name;
    if (name.empty()) return;
    const QString file = QFile::decodeName(QByteArray::fromStdString(name));
    const QString folder =
        QFile::decodeName(QByteArray::fromStdString(std::filesystem::path(name).parent_path()));
    // A missing file cannot be watched; its folder tells when it comes back.
    if (std::filesystem::exists(std::filesystem::path(name))) watcher_->addPath(file);
    if (!folder.isEmpty()) watcher_->addPath(folder);
}

void DiskChangeWatch::check() {
    const std::string& name = document_.fileName();
    const FileIdentity& recorded = document_.fileIdentity();
    // A document of no file, or one named without a known state, has nothing to compare.
    if (name.empty() || !recorded.exists) return;
    const FileIdentity now = identityOf(name);
    if (now == recorded) {
        haveReported_ = false;
        return;
    }
    if (haveReported_ && now == reported_) return;
    reported_ = now;
    haveReported_ = true;
    // The name alone: the window title shows the whole path.
    const QString shown = toDisplay(std::filesystem::path(name).filename().string());
    if (!now.exists) {
        document_.markUnsaved();
        bar_.showRemoved(shown);
    } else if (!document_.modified()) {
        files_.reloadFromDisk();
        bar_.showReloaded();
    } else {
        bar_.showChanged(shown);
    }
}

void DiskChangeWatch::reload() {
    files_.reloadFromDisk();
    bar_.showReloaded();
}

void DiskChangeWatch::keepMine() {
    // The next Save asks before replacing the changed file, as it does for any change.
    bar_.dismiss();
}
