// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Notices when another program changes, replaces, removes or renames the document's file: the
// file and its folder are watched (editors and sync services replace a file by renaming
// another over it), and check() also runs when the window becomes active. The file is
// compared with its identity as the document last loaded or saved it (or as a restored
// recovery copy recorded it), so the program's own saves never count. Without unsaved
// changes the outline is reloaded and the bar says so; with them the bar asks; a file that is
// gone is reported and the outline becomes unsaved. Each change is reported once.
#include <QObject>

#include "core/document/Document.h"

class DiskChangeBar;
class FileCommands;
class QFileSystemWatcher;

class DiskChangeWatch : public QObject, private DocumentListener {
    Q_OBJECT
public:
    DiskChangeWatch(Document& document, FileCommands& files, DiskChangeBar& bar,
                    QObject* parent = nullptr);
    ~DiskChangeWatch() override;

    // Looks at the file now and acts on a change not yet reported. Errors (a reload that
    // could not read the file) are raised to the caller.
    void check();
    QFileSystemWatcher& watcher() const { return *watcher_; }

private:
    void documentStateChanged() override;
    // Watches the document's present file and folder (again: a replaced file is a new one).
    void watchFile();
    void reload();
    void keepMine();

    Document& document_;
    FileCommands& files_;
    DiskChangeBar& bar_;
    QFileSystemWatcher* watcher_;
    std::string watched_;    // the file name being watched
    FileIdentity reported_;  // the file's state last reported, so it is reported once
    bool haveReported_ = false;
};
