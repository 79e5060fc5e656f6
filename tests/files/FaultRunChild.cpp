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
#include "core/files/Backup.h"
#include "core/files/TreeFile.h"
#include "core/outline/Outline.h"
#include "core/text/Exceptions.h"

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
    linesLoadFromFile(outlines[0], sources.substr(0, colon));
    linesLoadFromFile(outlines[1], sources.substr(colon + 1));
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
