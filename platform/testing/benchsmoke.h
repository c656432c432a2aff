// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_TESTING_BENCHSMOKE_H
#define PLATFORM_TESTING_BENCHSMOKE_H

// A benchmark's rounds and least time as it asks for them, or one round
// and next to no time in a smoke run (ZT_BENCH_SMOKE set, as
// scripts/bench-smoke runs every benchmark): the run shows that the
// benchmark builds, runs and ends cleanly, not how long it takes.  A
// fixture made whatever the rounds (a long text, a book of pages) takes
// its small size in a smoke run.

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace zt::testing {

inline bool BenchSmokeRun() {
  const char* v = std::getenv("ZT_BENCH_SMOKE");
  return v != nullptr && *v != '\0' && *v != '0';
}
inline int64_t BenchRounds(int64_t rounds) { return BenchSmokeRun() ? 1 : rounds; }
inline double BenchMinTime(double seconds) { return BenchSmokeRun() ? 1e-6 : seconds; }
template <typename T>
inline T BenchSize(T size, T smokeSize) {
  return BenchSmokeRun() ? smokeSize : size;
}

// A timed tool run (a main of its own, no benchmark families) takes the
// benchmark library's flags out of its arguments, as the smoke run passes
// them to every benchmark; true when they asked only for the list of
// benchmarks, which the tool then prints as its one name.
inline bool TakeBenchmarkFlags(int& argc, char** argv) {
  bool listOnly = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.substr(0, 12) != "--benchmark_") {
      argv[kept++] = argv[i];
    } else if (a == "--benchmark_list_tests" || a == "--benchmark_list_tests=true") {
      listOnly = true;
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return listOnly;
}

}  // namespace zt::testing

#endif  // PLATFORM_TESTING_BENCHSMOKE_H
