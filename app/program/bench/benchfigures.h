// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_BENCH_BENCHFIGURES_H
#define APP_PROGRAM_BENCH_BENCHFIGURES_H

// The whole program runs in a process of its own, which hands what it
// measured back to the benchmark through a file of "name value" lines.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "app/program/tests/wholeprogram.h"
#include "platform/testing/testroots.h"

namespace program::testing {

// Runs the program once for every round of state, measure writing its
// figures to the file it is given; the figures of the rounds, a later
// round's value for a name replacing an earlier one's.
inline std::map<std::string, std::string> FiguresOfRuns(
    benchmark::State& state, const std::function<void(ProgramRun&, const std::string&)>& measure) {
  const std::string figures = zt::testing::TestRootDir() + "/figures";
  std::map<std::string, std::string> got;
  for (auto _ : state) {
    std::filesystem::remove(figures);
    InWholeProgram([&](ProgramRun& run) { measure(run, figures); });
    std::ifstream in(figures);
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t space = line.find(' ');
      if (space != std::string::npos) got[line.substr(0, space)] = line.substr(space + 1);
    }
  }
  std::filesystem::remove(figures);
  return got;
}

}  // namespace program::testing

#endif  // APP_PROGRAM_BENCH_BENCHFIGURES_H
