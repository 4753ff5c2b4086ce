// Saved progress: what one write costs the game thread when the file is free (a full sync to disk) and
// while another process holds the file's write lock (the wait before the write is left pending), with
// the heap allocations each makes.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/store/key_value_store.h"

namespace precinct {
namespace {

namespace fs = std::filesystem;

// A scratch folder with a store in it, removed afterwards.
struct ScratchStore {
    ScratchStore() {
        std::string pattern = (fs::temp_directory_path() / "precinct-store-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path("precinct-store-bench");
        store = KeyValueStore::open(folder);
        store->setInt("Coin", 0);
    }
    ~ScratchStore() {
        store.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    std::unique_ptr<KeyValueStore> store;
};

void writeCoins(benchmark::State& state, KeyValueStore& store) {
    int coins = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        store.setInt("Coin", ++coins);
        allocations += bench::allocationCount() - before;
    }
    state.counters["allocs/write"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_StoreWrite(benchmark::State& state) {
    ScratchStore scratch;
    writeCoins(state, *scratch.store);
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMillisecond);

void BM_StoreWriteWhileAnotherProcessHoldsTheFile(benchmark::State& state) {
    ScratchStore scratch;
    sqlite3* holder = nullptr;
    sqlite3_open((scratch.folder / "progress.sqlite").c_str(), &holder);
    sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    writeCoins(state, *scratch.store);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}
BENCHMARK(BM_StoreWriteWhileAnotherProcessHoldsTheFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace precinct
