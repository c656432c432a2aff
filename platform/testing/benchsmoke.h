// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_TESTING_BENCHSMOKE_H
#define PLATFORM_TESTING_BENCHSMOKE_H

// A benchmark's rounds and least time as it asks for them, or one round
// and next to no time in a smoke run (ZT_BENCH_SMOKE set, as
// scripts/bench-smoke runs every benchmark): the run shows that the
// benchmark builds, runs and ends cleanly, not how long it takes.

#include <cstdint>
#include <cstdlib>

namespace zt::testing {

inline bool BenchSmokeRun() {
  const char* v = std::getenv("ZT_BENCH_SMOKE");
  return v != nullptr && *v != '\0' && *v != '0';
}
inline int64_t BenchRounds(int64_t rounds) { return BenchSmokeRun() ? 1 : rounds; }
inline double BenchMinTime(double seconds) { return BenchSmokeRun() ? 1e-6 : seconds; }

}  // namespace zt::testing

#endif  // PLATFORM_TESTING_BENCHSMOKE_H
