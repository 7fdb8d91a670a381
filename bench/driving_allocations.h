// What the allocation benchmarks report of the driving frames they counted: the median frame
// (a steady one), and apart from it the mean and the share of frames that allocate at all,
// since a frame where something happens (a gate passed, a sound first played) may make room.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The built-in player drives this long along the arrow before its frames are counted, and
// this many frames are counted.
constexpr int kDrivingWarmFrames = 120;
constexpr std::size_t kDrivingCountedFrames = 300;

inline void ReportDrivingAllocations(benchmark::State& state, std::vector<std::size_t> counts) {
    if (counts.size() < kDrivingCountedFrames) {
        state.SkipWithError("the built-in player did not drive for long enough");
        return;
    }
    std::size_t total = 0, allocating = 0;
    for (std::size_t n : counts) {
        total += n;
        allocating += n > 0 ? 1 : 0;
    }
    std::sort(counts.begin(), counts.end());
    const auto frames = static_cast<double>(counts.size());
    state.counters["allocs_per_frame"] = static_cast<double>(counts[counts.size() / 2]);
    state.counters["mean_allocs_per_frame"] = static_cast<double>(total) / frames;
    state.counters["frames_allocating"] = static_cast<double>(allocating) / frames;
}

}  // namespace bench
