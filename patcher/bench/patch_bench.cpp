// Zandrel Tessaly - GPL-3.0-or-later
// Checking and installing a patch of 200 files, 50 MB, against copying the
// same files with "cp -r" and then hashing the copies with "sha256sum", in
// the same run and on the same file system (the test root: set
// ZT_TEST_ROOT to measure another one).  The installer should take at most
// 1.5 times as long as the pair of tools.
//
// Each installing round replaces the files the round before installed, so
// every round also keeps the old files aside and deletes them; each tools
// round copies into a fresh folder, whose removal is not timed.

#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "patcher/filetransaction.h"
#include "patcher/patchsigner.h"
#include "patcher/signing.h"
#include "patcher/verifiedpatch.h"
#include "platform/shell/process.h"
#include "platform/testing/testroots.h"

namespace {

namespace fs = std::filesystem;
using namespace patcher;

// 200 x 256 KiB = 50 MiB; four files in a smoke run.
const int kFiles = zt::testing::BenchSize(200, 4);
constexpr std::size_t kFileBytes = 256 * 1024;
constexpr const char* kPassphrase = "bench";

// The working folder (the patch, its archive, the installed and the copied
// files) is removed when the benchmark ends.
struct Setup {
  zt::testing::ScopedRoots roots;
  std::string base;
  std::string patch;
  std::string archive;
  std::string installed;
  PatchCheck check;

  Setup() {
    base = zt::testing::MakeTempDir("bench");
    patch = base + "/patch";
    installed = base + "/installed/";
    for (const char* key : {"program", "common"}) {
      fs::create_directories(patch + "/" + key);
      fs::create_directories(installed + key);
    }
    std::mt19937_64 random(42);
    std::string bytes(kFileBytes, '\0');
    for (int i = 0; i < kFiles; ++i) {
      for (std::size_t j = 0; j < bytes.size(); j += 8) {
        const uint64_t r = random();
        bytes.replace(j, 8, reinterpret_cast<const char*>(&r), 8);
      }
      const char* key = i % 2 == 0 ? "program" : "common";
      zt::testing::WriteFile(patch + "/" + key + "/file" + std::to_string(i) + ".bin", bytes);
    }
    const KeyPair keys = GenerateKeyPair(kPassphrase);
    SignOptions options;
    options.patchId = "10.04";
    const Manifest m = SignPatchFolder(patch, keys.privatePem, kPassphrase, options);
    archive = base + "/patch.zip";
    PackPatch(patch, m, archive);
    check.publicKeyPem = keys.publicPem;
    check.patchId = "10.04";
    check.folders[static_cast<std::size_t>(TargetFolder::kProgram)] = installed + "program/";
    check.folders[static_cast<std::size_t>(TargetFolder::kCommon)] = installed + "common/";
  }
  ~Setup() {
    std::error_code ignored;
    fs::remove_all(base, ignored);
    fs::remove_all(roots.Base(), ignored);
    fs::remove(fs::path(base).parent_path(), ignored);  // the process's folder, when empty
  }
  Setup(const Setup&) = delete;
  Setup& operator=(const Setup&) = delete;
};

Setup& Data() {
  static Setup setup;
  return setup;
}

void Install(const std::string& path, const PatchCheck& check) {
  VerifiedPatch patch(path, check);
  FileTransaction tx;
  for (const PatchFile& f : patch.Files()) {
    tx.StageCopy(f.source, patch.Destination(*f.entry),
                 StageExpect{f.entry->sha256, f.entry->length, f.entry->mode, f.modified});
  }
  tx.Commit();
}

void BM_VerifyAndInstallFolder(benchmark::State& state) {
  // The patch is made, signed and packed before the timing starts.
  const Setup& d = Data();
  for (auto _ : state) Install(d.patch, d.check);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * kFileBytes);
}
BENCHMARK(BM_VerifyAndInstallFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(zt::testing::BenchMinTime(3));

void BM_VerifyAndInstallArchive(benchmark::State& state) {
  // The patch is made, signed and packed before the timing starts.
  const Setup& d = Data();
  for (auto _ : state) Install(d.archive, d.check);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * kFileBytes);
}
BENCHMARK(BM_VerifyAndInstallArchive)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(zt::testing::BenchMinTime(3));

// Runs the program with its arguments, its output thrown away.
void Spawn(const std::vector<std::string>& args) {
  zt::shell::ProcessOptions o;
  o.args = args;
  o.timeoutMs = 600000;
  o.workingDir = std::filesystem::current_path().string();
  if (!zt::shell::RunProcess(o).Succeeded()) std::abort();
}

void BM_CopyThenSha256sum(benchmark::State& state) {
  const Setup& d = Data();
  const std::string target = d.installed + "../tools-copy";
  std::vector<std::string> hash = {"sha256sum"};
  for (int i = 0; i < kFiles; ++i) {
    const char* key = i % 2 == 0 ? "program" : "common";
    hash.push_back(target + "/" + key + "/file" + std::to_string(i) + ".bin");
  }
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(target);
    fs::create_directories(target);
    state.ResumeTiming();
    Spawn({"cp", "-r", d.patch + "/program", d.patch + "/common", target});
    Spawn(hash);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * kFileBytes);
}
BENCHMARK(BM_CopyThenSha256sum)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(zt::testing::BenchMinTime(3));

}  // namespace

BENCHMARK_MAIN();
