// Zandrel Tessaly - GPL-3.0-or-later
// A 10,000-word text to MP3 through the spooler program (a job file and
// its line, the program started and waited for), against espeak-ng
// writing the same text to its standard output piped into lame, in the
// same run, at the same rate, voice and bit rate.  Counters: seconds of
// each, their ratio (target at most 1.2), and the seconds of audio each
// made.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/speech/engines/espeakvoices.h"
#include "controls/speech/vocalonctrl.h"
#include "controls/speech/voicecollection.h"
#include "outside/audiospooler/audiojob.h"
#include "outside/audiospooler/joblist.h"
#include "outside/audiospooler/spoolerpaths.h"
#include "outside/audiospooler/tests/mp3check.h"
#include "platform/core/roots.h"
#include "platform/registry/registry.h"
#include "platform/shell/process.h"
#include "platform/testing/testroots.h"

extern char** environ;

namespace {

namespace ae = audiospooler;

constexpr int kWords = 10000;
constexpr int kSpeed = 180;  // the speech control's speed; espeak-ng's rate 175
constexpr int kEspeakRate = 175;
constexpr int kQuality = 2;  // 32 kbit/s
constexpr const char* kBitRate = "32";

std::string Text() {
  static const char* kSentences[] = {
      "The river ran slowly past the old mill, and the children watched the water turn the "
      "wheel.",
      "In the evening the lamps were lit one by one along the harbour wall.",
      "She read the letter twice before she folded it and put it in her pocket.",
      "Nobody knew where the road went after the bridge, so they followed it to find out.",
  };
  std::string text;
  int words = 0;
  for (int i = 0; words < kWords; ++i) {
    const std::string s = kSentences[i % 4];
    text += s;
    text += (i % 6 == 5) ? "\r\n" : " ";
    for (char c : s) words += c == ' ';
    ++words;
  }
  return text;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// espeak-ng ... --stdout | lame ... - out.mp3, without a shell.
bool RunReference(const std::string& textFile, const std::string& voice, const std::string& out) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  std::vector<std::string> speak = {
      "espeak-ng", "-v", voice, "-s", std::to_string(kEspeakRate), "-f", textFile, "--stdout"};
  std::vector<std::string> encode = {"lame", "--quiet", "-b", kBitRate, "-", out};
  auto spawn = [](std::vector<std::string>& args, int in, int outFd, int closeFd) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, 0);
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_addclose(&actions, closeFd);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  };
  const pid_t a = spawn(speak, -1, fds[1], fds[0]);
  const pid_t b = spawn(encode, fds[0], -1, fds[1]);
  ::close(fds[0]);
  ::close(fds[1]);
  int sa = 0, sb = 0;
  if (a > 0) ::waitpid(a, &sa, 0);
  if (b > 0) ::waitpid(b, &sb, 0);
  return a > 0 && b > 0 && WIFEXITED(sa) && WEXITSTATUS(sa) == 0 && WIFEXITED(sb) &&
         WEXITSTATUS(sb) == 0;
}

void BM_TenThousandWordsToMp3(benchmark::State& state) {
  char scratch[] = "/tmp/zt-spooler-bench-XXXXXX";
  if (!mkdtemp(scratch)) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::string base = scratch;
  zt::testing::MoveRootsTo(base);
  ::setenv("ZT_AUDIO", "silent", 1);
  const std::string pending = audiospooler::SpoolerFolder(base + "/pending");
  const std::string completed = audiospooler::SpoolerFolder(base + "/completed");
  auto& reg = zt::registry::RegistryControl::Instance();
  auto key = reg.CreateKey(reg.MachineRoot(), audiospooler::kSpoolerSettingsKey);
  key.SetValue(audiospooler::kPendingFolderValue, pending);
  key.SetValue(audiospooler::kCompletedFolderValue, completed);

  audiospooler::AudioJobHeader header;
  std::string espeakVoice = "en";
  {
    vocalon::RegisterEspeakEngine();
    vocalon::CVocalonCtrl control;
    const auto voices = control.Voices();
    // espeak-ng's default English voice, which both sides then speak.
    for (const auto& r : voices->Records()) {
      if ((r.ModeInfo.languageId & 0x3FF) != 9) continue;
      const bool standard = r.ModeInfo.gModeID == "gmw/en";
      if (!header.speakerName.empty() && !standard) continue;
      header = {r.ModeInfo.szMfgName,
                r.ModeInfo.szProductName,
                r.ModeInfo.szModeName,
                r.ModeInfo.szSpeaker,
                r.ModeInfo.languageId,
                kSpeed,
                kQuality};
      espeakVoice = r.ModeInfo.gModeID;
      if (standard) break;
    }
  }
  const std::string text = Text();
  const std::string textFile = base + "/text.txt";
  zt::testing::WriteFile(textFile, text);

  double spooler = 0, reference = 0, spoolerAudio = 0, referenceAudio = 0;
  for (auto _ : state) {
    const std::string jobPath = pending + "Bench1.zmd";
    const std::string output = completed + "Bench.mp3";
    zt::testing::WriteFile(jobPath,
                           audiospooler::FormatJobFile(header, audiospooler::PrepareJobText(text)));
    audiospooler::JobList(pending + audiospooler::kPendingJobsFile)
        .Append(audiospooler::JoinFields({"01/02/2025", "10:00:00", jobPath, output}));
    zt::shell::ProcessOptions run;
    run.args = {ZT_SPOOLER_PROGRAM};
    run.timeoutMs = 30 * 60 * 1000;
    auto start = std::chrono::steady_clock::now();
    const auto result = zt::shell::RunProcess(run);
    spooler += Seconds(start);
    if (!result.Succeeded()) {
      state.SkipWithError(("spooler: " + result.output).c_str());
      return;
    }
    spoolerAudio = audiospooler::Mp3Seconds(zt::testing::ReadFile(output));

    const std::string out = base + "/reference.mp3";
    start = std::chrono::steady_clock::now();
    if (!RunReference(textFile, espeakVoice, out)) {
      state.SkipWithError("espeak-ng | lame failed");
      return;
    }
    reference += Seconds(start);
    referenceAudio = audiospooler::Mp3Seconds(zt::testing::ReadFile(out));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["spooler_s"] = spooler / n;
  state.counters["espeak_lame_s"] = reference / n;
  state.counters["ratio"] = spooler / reference;
  state.counters["spooler_audio_s"] = spoolerAudio;
  state.counters["espeak_lame_audio_s"] = referenceAudio;
  zt::registry::RegistryControl::Reset();
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
}
BENCHMARK(BM_TenThousandWordsToMp3)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
