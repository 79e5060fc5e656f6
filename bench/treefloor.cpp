// SPDX-License-Identifier: GPL-3.0-or-later
// treefloor IN [OUT]: the least a load and save of a tree file can cost, for comparison with
// treebench. Reads the whole file, keeps each line as a (level, text) pair in a vector (the
// level from the leading TABs, the text after them cut to 255 bytes, line ends CR LF or LF)
// and, given OUT, writes the pairs back as TABs, text and CR LF. None of the outline's
// structure, checks or limits beyond that. Uses nothing of the project.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Line {
    unsigned char level;
    std::string text;
};

bool readAll(const char* path, std::string& data) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    struct stat st {};
    bool ok = ::fstat(::fileno(f), &st) == 0;
    if (ok) {
        data.resize(static_cast<std::size_t>(st.st_size));
        ok = std::fread(data.data(), 1, data.size(), f) == data.size();
    }
    std::fclose(f);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: treefloor IN [OUT]\n");
        return 2;
    }
    std::vector<Line> lines;
    {
        std::string data;
        if (!readAll(argv[1], data)) {
            std::perror(argv[1]);
            return 1;
        }
        lines.reserve(data.size() / 40 + 1);
        const char* p = data.data();
        const char* const end = p + data.size();
        while (p < end) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
            const char* lineEnd = lf ? lf : end;
            const char* textEnd = lineEnd > p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
            unsigned char level = 0;
            while (p < textEnd && *p == '\t' && level < 255) ++p, ++level;
            const auto length = std::min<std::size_t>(std::size_t(textEnd - p), 255);
            lines.push_back({level, std::string(p, length)});
            p = lf ? lf + 1 : end;
        }
    }  // the file's bytes are not kept
    if (argc == 3) {
        std::FILE* out = std::fopen(argv[2], "wb");
        if (!out) {
            std::perror(argv[2]);
            return 1;
        }
        static char buffer[1 << 16];
        std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
        const std::string tabs(255, '\t');
        for (const Line& line : lines) {
            std::fwrite(tabs.data(), 1, line.level, out);
            std::fwrite(line.text.data(), 1, line.text.size(), out);
            std::fwrite("\r\n", 1, 2, out);
        }
        if (std::fclose(out) != 0) {
            std::perror(argv[2]);
            return 1;
        }
    }
    std::printf("%zu\n", lines.size());
    return 0;
}
