// SPDX-License-Identifier: GPL-3.0-or-later
// recoverybench [benchmark flags]: the recovery copy of a generated outline (1,000,000 items
// unless given otherwise). What the thread that changes the document pays: the snapshot (item
// records copied, texts shared) and the whole hand-off to the writer; beside it, what a
// snapshot that copied the texts would cost. What the writing thread pays: the copy written
// crash-safely (with its flush to disk). And a change made while a copy is being written.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "TreeGen.h"
#include "core/outline/Outline.h"
#include "core/outline/OutlineSnapshot.h"
#include "core/recovery/DocumentRecovery.h"
#include "core/recovery/RecoveryStore.h"

namespace {

std::string folder() {
    static const std::string dir =
        (std::filesystem::temp_directory_path() / ("recoverybench-" + std::to_string(::getpid())))
            .string();
    return dir;
}

struct NoHost : RecoveryHost {
    void startRecoveryTimer(std::chrono::milliseconds) override {}
    void showRecoveryProblem(const Message&) override {}
};

void BM_Snapshot(benchmark::State& st) {
    const Outline& doc = generatedDocument(static_cast<std::int32_t>(st.range(0)));
    for (auto _ : st) {
        OutlineSnapshot snapshot(doc);
        benchmark::DoNotOptimize(snapshot);
    }
}

// The alternative: every text copied into one buffer on the document's thread.
void BM_SnapshotCopyingTexts(benchmark::State& st) {
    const Outline& doc = generatedDocument(static_cast<std::int32_t>(st.range(0)));
    for (auto _ : st) {
        std::vector<std::uint16_t> levels;
        std::string texts;
        doc.forEachItem([&](int level, std::string_view text) {
            levels.push_back(static_cast<std::uint16_t>(level));
            texts.append(text);
            texts += '\n';
        });
        benchmark::DoNotOptimize(texts);
    }
}

void BM_WriteCopy(benchmark::State& st) {
    const Outline& doc = generatedDocument(static_cast<std::int32_t>(st.range(0)));
    RecoveryStore store(folder());
    const OutlineSnapshot snapshot(doc);
    const int slot = store.newSlot();
    for (auto _ : st) store.writeCopy(slot, snapshot, "/home/u/notes.tre", FileIdentity{});
    store.removeCopy(slot);
}

// A document of its own, changed by the benchmark: the timer's work when a copy is due (the
// snapshot and the hand-off), and an Add made while the previous copy is still being written.
struct LiveDocument {
    explicit LiveDocument(std::int32_t items)
        : store(folder()), recovery(doc, store, host, RecoveryTiming{}, [this] { return now; }) {
        loadGeneratedTree(doc.outline(), items);
    }
    void change() {
        doc.outline().add(doc.outline().itemCount() / 2, "a change");
        now += std::chrono::seconds(10);
    }
    Document doc;
    NoHost host;
    RecoveryStore store;
    DocumentRecovery::TimePoint now{};
    DocumentRecovery recovery;
};

void BM_HandOff(benchmark::State& st) {
    LiveDocument live(static_cast<std::int32_t>(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        live.recovery.waitIdle();
        live.change();
        st.ResumeTiming();
        live.recovery.onTimer();
    }
    live.recovery.discard();
    live.recovery.waitIdle();
}

void BM_ChangeWhileWriting(benchmark::State& st) {
    LiveDocument live(static_cast<std::int32_t>(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        live.recovery.waitIdle();
        live.change();
        live.recovery.onTimer();  // a copy is being written from here on
        st.ResumeTiming();
        live.change();
    }
    live.recovery.discard();
    live.recovery.waitIdle();
}

}  // namespace

BENCHMARK(BM_Snapshot)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotCopyingTexts)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandOff)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ChangeWhileWriting)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_WriteCopy)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder());
}
