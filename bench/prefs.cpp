// Cost of the preference store's calls as the game makes them: a read (served from the copy
// in memory) and a write (one committed SQLite transaction, WAL, synchronous=FULL). Run in
// a directory on the same kind of disk as the player's data directory for real figures;
// FARMSIM_BENCH_DIR chooses it (default: the system's temporary directory).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/services/prefs.h"

namespace {

std::filesystem::path BenchDir() {
    const char* dir = std::getenv("FARMSIM_BENCH_DIR");
    std::filesystem::path base = dir && *dir ? dir : std::filesystem::temp_directory_path();
    std::filesystem::path p = base / "farmsim-bench-prefs";
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

void BM_PrefsGetInt(benchmark::State& state) {
    auto dir = BenchDir();
    {
        eng::SqlitePrefsStore store(dir / "prefs.db");
        for (int i = 0; i < 100; ++i) store.SetInt("Car" + std::to_string(i), i);
        std::string key = "Car42";
        for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(key));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsSetIntCommitted(benchmark::State& state) {
    auto dir = BenchDir();
    {
        eng::SqlitePrefsStore store(dir / "prefs.db");
        std::int32_t v = 0;
        for (auto _ : state) store.SetInt("Earning", ++v);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSetIntCommitted)->Unit(benchmark::kMicrosecond);

void BM_PrefsOpen100Keys(benchmark::State& state) {
    auto dir = BenchDir();
    {
        eng::SqlitePrefsStore store(dir / "prefs.db");
        for (int i = 0; i < 100; ++i) store.SetString("key" + std::to_string(i), "12/23/2026 7:15:00 AM");
    }
    for (auto _ : state) {
        eng::SqlitePrefsStore store(dir / "prefs.db");
        benchmark::DoNotOptimize(store.HasKey("key1"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsOpen100Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
