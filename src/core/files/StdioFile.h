// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A C stdio stream that closes itself.
#include <cstdio>
#include <memory>

struct StdioFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using StdioFile = std::unique_ptr<std::FILE, StdioFileCloser>;
