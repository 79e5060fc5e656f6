// SPDX-License-Identifier: GPL-3.0-or-later
// The process that scripts/fault-run.sh kills and starves: not a test of its own (disabled, so
// the suite never runs it). It saves the file named by PARVELIN_FAULT_FILE over and over,
// alternating between the outlines of the tree files in PARVELIN_FAULT_SOURCES (two names
// separated by ':'), PARVELIN_FAULT_SAVES times (0: until it is killed), the way
// PARVELIN_FAULT_WAY says: "save", "saveas" or "inplace" (no temporary file, as with no free
// inode). Each save prints one line: "saved", "refused" or the error.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/files/AtomicFile.h"
#include "core/files/FileIdentity.h"
#include "core/files/TreeFile.h"
#include "core/files/TreeFileSave.h"
#include "core/outline/Outline.h"
#include "core/text/Errors.h"

namespace {

int noTemporaryFile(SaveStep step) {
    return step == SaveStep::CreateNameless || step == SaveStep::CreateNamed ? ENOSPC : 0;
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

TEST(FaultRun, DISABLED_SaveOverAndOver) {
    const std::string file = env("PARVELIN_FAULT_FILE"), sources = env("PARVELIN_FAULT_SOURCES");
    const std::size_t colon = sources.find(':');
    ASSERT_FALSE(file.empty());
    ASSERT_NE(colon, std::string::npos);
    Outline outlines[2];
    loadTreeFile(outlines[0], sources.substr(0, colon));
    loadTreeFile(outlines[1], sources.substr(colon + 1));
    const long saves = std::strtol(env("PARVELIN_FAULT_SAVES").c_str(), nullptr, 10);
    const std::string way = env("PARVELIN_FAULT_WAY");
    if (way == "inplace") setSaveFaultHook(noTemporaryFile);
    const BackupBy by = way == "saveas" ? BackupBy::Copy : BackupBy::Link;
    for (long i = 0; saves == 0 || i < saves; ++i) {
        try {
            std::puts(saveTreeFile(outlines[i % 2], file, by) ? "saved" : "refused");
        } catch (const Exception& e) {
            std::puts(e.what());
        }
        std::fflush(stdout);
    }
    setSaveFaultHook(nullptr);
}

// The children of the recovery rounds. They keep their copies in the folder named by
// PARVELIN_FAULT_RECOVERY, PARVELIN_FAULT_SAVES times (0: until killed), and print one line a
// copy: "copied" or the problem.
//
// DISABLED_CopyOverAndOver writes the recovery copy of one document over and over through the
// store, alternating between the outlines of the two PARVELIN_FAULT_SOURCES, each as the copy
// of its own file (so the description changes with every copy). PARVELIN_FAULT_WAY "named"
// makes every copy and description go through a named temporary file (as on a file system
// without nameless files). PARVELIN_FAULT_FILL "disk" or "inodes" fills the file system that
// holds the state folder (files beside it) once the first copy is written, so that the later
// ones meet a full disk or no free inode.
//
// DISABLED_EditOverAndOver opens PARVELIN_FAULT_FILE as a document with its recovery kept and
// changes it through the document over and over: step K changes an item's text and adds a
// child to it, the next takes that child away again, and every third step is undone and done
// again. Copies are due after each step (on a clock the child moves) and are written while the
// changes go on, so a copy holds the outline's items, or one more.
//
// DISABLED_ListCopies lists the copies offered at start, as the program does, and prints
// "offered COPY ORIGINAL ITEMS" for each (loaded), then "problem TEXT" for each problem.
#include <sys/stat.h>

#include <chrono>
#include <vector>

#include "core/document/Document.h"
#include "core/outline/OutlineSnapshot.h"
#include "core/recovery/DocumentRecovery.h"
#include "core/recovery/RecoveryStore.h"

namespace {

// Fills the file system of folder: one file as large as it takes (disk), or empty files until
// no inode is left (inodes).
void fill(const std::string& folder, const std::string& what) {
    if (what == "disk") {
        std::FILE* f = std::fopen((folder + "/filler").c_str(), "wb");
        if (!f) return;
        static const char block[65536] = {};
        while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
        }
        std::fclose(f);
        return;
    }
    for (int i = 0;; ++i) {
        std::FILE* f = std::fopen((folder + "/inode" + std::to_string(i)).c_str(), "wb");
        if (!f) return;
        std::fclose(f);
    }
}

int noNamelessFile(SaveStep step) {
    return step == SaveStep::CreateNameless ? EOPNOTSUPP : 0;
}

struct ChildHost : RecoveryHost {
    void startRecoveryTimer(std::chrono::milliseconds) override {}
    void showRecoveryProblem(const Message& message) override {
        std::printf("%s\n", message.text().c_str());
        std::fflush(stdout);
    }
};

}  // namespace

TEST(FaultRun, DISABLED_CopyOverAndOver) {
    const std::string folder = env("PARVELIN_FAULT_RECOVERY"),
                      sources = env("PARVELIN_FAULT_SOURCES");
    const std::size_t colon = sources.find(':');
    ASSERT_FALSE(folder.empty());
    ASSERT_NE(colon, std::string::npos);
    const std::string files[2] = {sources.substr(0, colon), sources.substr(colon + 1)};
    Outline outlines[2];
    for (int i = 0; i < 2; ++i) loadTreeFile(outlines[i], files[i]);
    const OutlineSnapshot snapshots[2] = {OutlineSnapshot(outlines[0]),
                                          OutlineSnapshot(outlines[1])};
    const long copies = std::strtol(env("PARVELIN_FAULT_SAVES").c_str(), nullptr, 10);
    if (env("PARVELIN_FAULT_WAY") == "named") setSaveFaultHook(noNamelessFile);
    RecoveryStore store(folder);
    const int slot = store.newSlot();
    for (long i = 0; copies == 0 || i < copies; ++i) {
        try {
            store.writeCopy(slot, snapshots[i % 2], files[i % 2], identityOf(files[i % 2]));
            std::puts("copied");
        } catch (const Exception& e) {
            std::puts(e.what());
        }
        std::fflush(stdout);
        if (i == 0 && !env("PARVELIN_FAULT_FILL").empty())
            fill(directoryOf(directoryOf(folder)), env("PARVELIN_FAULT_FILL"));
    }
    setSaveFaultHook(nullptr);
}

TEST(FaultRun, DISABLED_EditOverAndOver) {
    const std::string folder = env("PARVELIN_FAULT_RECOVERY"), file = env("PARVELIN_FAULT_FILE");
    ASSERT_FALSE(folder.empty());
    ASSERT_FALSE(file.empty());
    const long steps = std::strtol(env("PARVELIN_FAULT_SAVES").c_str(), nullptr, 10);
    RecoveryStore store(folder);
    Document doc;
    loadTreeFile(doc.outline(), file);
    doc.clearHistory();
    doc.setFileName(file);
    doc.markSaved();
    ChildHost host;
    DocumentRecovery::TimePoint now{};
    DocumentRecovery recovery(doc, store, host, RecoveryTiming{}, [&now] { return now; });
    const std::int32_t items = doc.outline().itemCount();
    std::int32_t added = 0;
    for (long k = 0; steps == 0 || k < steps; ++k) {
        if (k % 2 == 0) {
            // An item in the first half of the outline, so its end stays as it was.
            const std::int32_t at = 1 + static_cast<std::int32_t>((k * 7919) % (items / 2));
            Document::Step step(doc, "Edit");
            doc.outline().node(at).setText("edit " + std::to_string(k));
            added = doc.outline().addChild(at, "new " + std::to_string(k));
        } else {
            Document::Step step(doc, "Delete");
            doc.outline().deleteItem(added);
        }
        if (k % 3 == 2) {
            doc.undo();
            doc.redo();
        }
        now += std::chrono::seconds(6);  // a copy is due
        recovery.onTimer();
        if (steps != 0) {
            recovery.waitIdle();
            recovery.onTimer();  // collects the result
            std::puts("copied");
            std::fflush(stdout);
        }
    }
}

TEST(FaultRun, DISABLED_ListCopies) {
    const std::string folder = env("PARVELIN_FAULT_RECOVERY");
    ASSERT_FALSE(folder.empty());
    RecoveryStore store(folder);
    const RecoveryListing listing = store.findOrphans();
    for (const RecoveryCopy& copy : listing.copies) {
        Outline loaded;
        try {
            RecoveryStore::load(copy, loaded);
            std::printf("offered %s %s %d\n", copy.path.c_str(), copy.originalPath.c_str(),
                        loaded.itemCount());
        } catch (const Exception& e) {
            std::printf("problem %s\n", e.what());
        }
    }
    for (const Message& problem : listing.problems)
        std::printf("problem %s\n", problem.text().c_str());
    store.releaseOrphans();
}
