// CPU time of the calling thread, for the benchmarks that time two things side by side: on
// a busy machine wall time also counts the time a thread waited for a core. The game's
// frame, Bullet's step and the scene loader each run on the calling thread alone.
#pragma once

#include <ctime>

namespace bench {

inline double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench
