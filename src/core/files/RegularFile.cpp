// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text/Errors.h"

StdioFile openRegularFile(const std::string& fileName) {
    // Without O_NONBLOCK, opening a pipe waits for a writer.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FileOpenError({PARVELIN_TR_NOOP("Files", "Cannot open file %1"), {fileName}});
    struct stat st {};
    // Checking the open descriptor rather than the name tests the file actually opened; a failed
    // fstat is reported as not regular too.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileOpenError(
            {PARVELIN_TR_NOOP("Files", "Cannot open file %1: not a regular file"), {fileName}});
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // By now O_NONBLOCK has been cleared, so stdio reads block normally.
    std::FILE* f = ::fdopen(fd, "rb");
    // Until fdopen succeeds the descriptor is not owned by any stream, so this branch must close
    // it; afterwards fclose closes it.
    if (!f) {
        ::close(fd);
        throw FileOpenError({PARVELIN_TR_NOOP("Files", "Cannot open file %1"), {fileName}});
    }
    return StdioFile(f);
}
