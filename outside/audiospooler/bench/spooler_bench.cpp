// Zandrel Tessaly - GPL-3.0-or-later
// A 10,000-word text to MP3 through the spooler program (a job file and
// its line, the program started and waited for), against espeak-ng
// writing the same text to its standard output piped into lame, in the
// same run, at the same rate, voice and bit rate.  Counters: seconds of
// each, their ratio (target at most 1.2), and the seconds of audio each
// made.
#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"
#include <fcntl.h>
#include <stdlib.h>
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
#include "platform/testing/treepaths.h"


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
  // A smoke run speaks a hundred words.
  const int wanted = zt::testing::BenchSize(kWords, 100);
  for (int i = 0; words < wanted; ++i) {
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
  // espeak-ng piped into lame; the file names and voice reach the shell as
  // arguments, never as script text.  Both programs must succeed.
  const std::string speakStatus = out + ".speak";
  zt::shell::ProcessOptions o;
  o.args = {"sh", "-c",
            "(espeak-ng -v \"$1\" -s \"$2\" -f \"$3\" --stdout; echo $? > \"$6\") |"
            " lame --quiet -b \"$4\" - \"$5\" && [ \"$(cat \"$6\")\" = 0 ]",
            "sh", voice, std::to_string(kEspeakRate), textFile, kBitRate, out, speakStatus};
  o.timeoutMs = 600000;
  const bool ok = zt::shell::RunProcess(o).Succeeded();
  std::remove(speakStatus.c_str());
  return ok;
}

void BM_TenThousandWordsToMp3(benchmark::State& state) {
  const std::string base = zt::testing::MoveRootsToFreshFolder("zt-spooler-bench-");
  if (base.empty()) {
    state.SkipWithError("no scratch folder");
    return;
  }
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
    run.args = {zt::testing::BuildPath("app/zandrel-tessaly-spooler")};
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
BENCHMARK(BM_TenThousandWordsToMp3)->Iterations(zt::testing::BenchRounds(3))->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
