// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the fuzz targets.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A scratch file of the process's own, rewritten for every input.
inline const std::string& scratchPath(const char* tag) {
    static const std::string path = [tag] {
        // Uses /dev/shm when it is writable, so each input's file is written to memory, and /tmp
        // otherwise; the process id keeps fuzz processes running side by side off each other's
        // files.
        return std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
               "/parvelin-fuzz-" + std::string(tag) + "-" + std::to_string(getpid());
    }();
    return path;
}

inline void writeBytes(const std::string& path, std::string_view bytes) {
    // Mode "wb" empties the file first and writes the bytes unchanged, with no line-end
    // translation.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A file that cannot be opened stops the run at once.
    if (!f) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Prints the failed condition with its file and line, then aborts; do/while(0) lets it stand as
// one statement after an if without braces.
#define FUZZ_CHECK(cond)                                                                      \
    do {                                                                                      \
        if (!(cond)) {                                                                        \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)
