// SPDX-License-Identifier: GPL-3.0-or-later
// sortbench FILE [RUNS]
// Times sorting the outline in FILE the way the sort command does it, end to end: write
// "$$TEMP$$", run the sorter (PARVSORT.X --order) and wait for it, rearrange the items by its
// answer into a fresh outline and let it take the document's place in an undo step (the
// history keeps the previous outline). Beside it, the same file's plain load plus save, and
// the same sort with the sorter answering with the whole sorted tree file (read back by a load).
// Runs in a temporary directory; prints the median wall and CPU time (self + children) of
// each.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/Document.h"
#include "core/files/SortAnswer.h"
#include "core/files/TreeFile.h"
#include "core/outline/Outline.h"

extern char** environ;

namespace {

struct Times {
    double wall, cpu;
};

double cpuSeconds() {
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage ru{};
        getrusage(who, &ru);
        total += double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                 double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

template <class Fn>
Times measure(Fn&& fn) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = cpuSeconds();
    fn();
    const double c1 = cpuSeconds();
    const auto t1 = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(t1 - t0).count(), c1 - c0};
}

Times median(std::vector<Times> v) {
    std::vector<double> w, c;
    for (const Times& t : v) w.push_back(t.wall), c.push_back(t.cpu);
    std::sort(w.begin(), w.end());
    std::sort(c.begin(), c.end());
    return {w[w.size() / 2], c[c.size() / 2]};
}

std::string readAll(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void runSorter(bool orderOnly) {
    const char* sorter = PARVSORT_PATH;
    char option[] = "--order";
    char* argv[] = {const_cast<char*>(sorter), orderOnly ? option : nullptr, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, sorter, nullptr, nullptr, argv, environ) != 0) {
        std::perror("sorter");
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "sorter failed\n");
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sortbench FILE [RUNS]\n");
        return 2;
    }
    const std::filesystem::path input = std::filesystem::absolute(argv[1]);
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    char tmpl[] = "/tmp/sortbench-XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    std::filesystem::current_path(dir);

    struct Way {
        const char* name;
        bool orderOnly;
        std::vector<Times> total, write, sorter, load;
    };
    Way ways[] = {{"answer: the order", true, {}, {}, {}, {}},
                  {"answer: the tree file", false, {}, {}, {}, {}}};
    std::vector<Times> plain;
    std::int32_t items = 0;
    for (int r = 0; r < runs; ++r) {
        {
            Outline outline;
            plain.push_back(measure([&] {
                loadTreeFile(outline, input.string());
                linesSaveToFile(outline, "plain.tre");
            }));
            items = outline.itemCount();
        }
        for (Way& way : ways) {
            Document doc;
            loadTreeFile(doc.outline(), input.string());
            way.total.push_back(measure([&] {
                way.write.push_back(measure([&] {
                    if (way.orderOnly)
                        writeSortInput(doc.outline(), "$$TEMP$$", kSortIndexFile);
                    else
                        linesSaveToFile(doc.outline(), "$$TEMP$$");
                }));
                way.sorter.push_back(measure([&] { runSorter(way.orderOnly); }));
                way.load.push_back(measure([&] {
                    Outline fresh;
                    loadSortAnswer(doc.outline(), "-$TEMP$-", fresh);
                    std::remove("-$TEMP$-");
                    std::remove(kSortIndexFile);
                    Document::Step step(doc, "Sort");
                    doc.outline().swapItems(fresh);
                    doc.outline().endLoad();
                }));
            }));
            // Both answers must give the same outline (untimed).
            if (r == 0) linesSaveToFile(doc.outline(), way.orderOnly ? "order.tre" : "tree.tre");
        }
    }
    const bool same = readAll("order.tre") == readAll("tree.tre");
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    if (!same) {
        std::fprintf(stderr, "the two answers gave different outlines\n");
        return 1;
    }

    const Times p = median(plain);
    std::printf("items %d, runs %d (medians; cpu = this process and its children)\n", items, runs);
    std::printf("load + save              wall %.3f s  cpu %.3f s\n", p.wall, p.cpu);
    for (const Way& way : ways) {
        const Times s = median(way.total);
        std::printf("sort end to end, %s\n", way.name);
        std::printf("  total                  wall %.3f s  cpu %.3f s\n", s.wall, s.cpu);
        for (auto [name, v] : {std::pair{"    write $$TEMP$$     ", &way.write},
                               {"    sorter             ", &way.sorter},
                               {"    read answer, swap  ", &way.load}}) {
            const Times m = median(*v);
            std::printf("%s  wall %.3f s  cpu %.3f s\n", name, m.wall, m.cpu);
        }
        std::printf("  ratio to load + save   wall %.2f    cpu %.2f\n", s.wall / p.wall,
                    s.cpu / p.cpu);
    }
    return 0;
}
