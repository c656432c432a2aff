// Zandrel Tessaly - GPL-3.0-or-later
// The spooler program end to end: the program queues three jobs (which
// starts the spooler), the spooler is killed during the second, started
// again, and each MP3 file is there once and whole.  Real speech
// (espeak-ng into WAV, on the silent device) and real MP3 (LAME).
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/reading/audioexport/mp3module.h"
#include "app/reading/audioexport/tests/exportfakes.h"
#include "controls/speech/engines/espeakvoices.h"
#include "controls/speech/vocalonctrl.h"
#include "controls/speech/voicecollection.h"
#include "outside/audiospooler/audiojob.h"
#include "outside/audiospooler/joblist.h"
#include "outside/audiospooler/speechrenderer.h"
#include "outside/audiospooler/spoolerpaths.h"
#include "outside/audiospooler/tests/mp3check.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/roots.h"
#include "platform/ipc/instancelock.h"
#include "platform/registry/registry.h"
#include "platform/shell/child.h"
#include "platform/shell/launch.h"
#include "platform/shell/process.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace audioexport {
namespace {

namespace as = audiospooler;
using as::JobList;

bool PollUntil(const std::function<bool()>& done, int64_t timeoutMs = 60000) {
  std::mutex m;
  std::condition_variable cv;
  std::unique_lock<std::mutex> lock(m);
  const int64_t start = zt::ProcessClock().NowMs();
  while (!done()) {
    if (zt::ProcessClock().NowMs() - start > timeoutMs) return false;
    zt::WaitFor(lock, cv, 2, [] { return false; });
  }
  return true;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
  }
  return names;
}

std::string Words(int count) {
  static const char* kWords[] = {"the",   "reader", "listens", "to",  "a",   "story",  "about",
                                 "seven", "quiet",  "rivers",  "and", "one", "bright", "lamp."};
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += ' ';
    text += kWords[i % 14];
  }
  return text;
}

class KilledSpoolerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("ZT_AUDIO", "silent", 1);
    zt::registry::RegistryControl::Reset();
    pending = roots.Base() + "/queue/pending/";
    completed = roots.Base() + "/queue/completed/";
    frame.settings = {{as::kPendingFolderValue, pending},
                      {as::kCompletedFolderValue, completed},
                      {as::kSpoolerCommandValue, zt::testing::BuildPath("app/zandrel-tessaly-spooler")}};
    auto& reg = zt::registry::RegistryControl::Instance();
    auto key = reg.CreateKey(reg.MachineRoot(), as::kSpoolerSettingsKey);
    for (const auto& [name, value] : frame.settings) key.SetValue(name, value);

    vocalon::RegisterEspeakEngine();
    vocalon::CVocalonCtrl control;
    const auto all = control.Voices();
    for (const auto& r : all->Records()) {
      if ((r.ModeInfo.languageId & 0x3FF) != 9) continue;
      voices.voices = {{r.ModeInfo.szMfgName, r.ModeInfo.szProductName, r.ModeInfo.szModeName,
                        r.ModeInfo.szSpeaker, r.ModeInfo.languageId}};
      break;
    }
    ASSERT_EQ(voices.voices.size(), 1u) << "no English espeak-ng voice";
  }
  void TearDown() override {
    zt::registry::RegistryControl::Reset();
    ::unsetenv("ZT_AUDIO");
  }

  void Queue(const std::string& name, int words) {
    docs.wholeText = Words(words);
    ExportRequest r;
    r.docTag = 1;
    r.voiceIndex = 1;
    r.speed = 250;
    r.quality = 2;
    r.outputFileName = name;
    module.EnqueueMP3Job(r);
    ASSERT_TRUE(frame.messages.empty()) << frame.messages.front().text;
  }
  std::string Current() {
    auto lines = JobList(pending + as::kCurrentJobFile).Lines();
    return lines && !lines->empty() ? lines->front() : std::string();
  }
  pid_t SpoolerPid() { return zt::ipc::InstanceLock(pending + as::kSpoolerLockFile).HolderPid(); }
  bool AnyName(const std::string& folder, const std::string& prefix) {
    for (const auto& n : Names(folder)) {
      if (n.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }

  zt::testing::ScopedRoots roots;
  std::string pending, completed;
  testing::FakeDocuments docs;
  testing::FakeVoices voices;
  testing::FakeFrame frame;
  MP3Module module{{&docs, &docs, &voices, &frame, &frame, &frame, &frame}};
};

TEST_F(KilledSpoolerTest, KilledDuringTheSecondJobEachFileComesOnceAndWhole) {
  struct Case {
    const char* name;
    // Seen once the second job is current: the moment to kill.
    std::function<bool(pid_t)> moment;
  } cases[] = {
      {"as it is taken", [](pid_t) { return true; }},
      {"while it is spoken",
       [this](pid_t pid) {
         return AnyName(as::SpeechRenderer::WorkFolder(), std::to_string(pid) + "-");
       }},
      {"while it is encoded", [this](pid_t) { return AnyName(completed, ".Two.mp3."); }},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(roots.Base() + "/queue");
    frame.messages.clear();
    Queue("One.mp3", 40);  // starts the spooler
    Queue("Two.mp3", 1500);
    Queue("Three.mp3", 40);
    pid_t pid = 0;
    ASSERT_TRUE(PollUntil([&] {
      pid = SpoolerPid();
      return pid > 0 && Current().find("Two.mp3") != std::string::npos && c.moment(pid);
    })) << c.name;
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_TRUE(PollUntil([&] {
      zt::shell::ReapStartedPrograms();
      return ::kill(pid, 0) != 0;
    }));

    zt::shell::ProcessOptions again;
    again.args = {zt::testing::BuildPath("app/zandrel-tessaly-spooler")};
    again.timeoutMs = 300000;
    const auto result = zt::shell::RunProcess(again);
    ASSERT_TRUE(result.Succeeded()) << c.name << ": " << result.output;
    // A spooler the program started for a later job may have taken the
    // queue up first (the new one then left it to it): all must be done.
    ASSERT_TRUE(PollUntil([] { return zt::shell::ReapStartedPrograms() == 0; }, 300000));

    std::vector<std::string> files = Names(completed);
    std::erase_if(files, [](const std::string& n) { return n.ends_with(".lock"); });
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{"CompletedJobs.zms", "One.mp3", "Three.mp3", "Two.mp3"}))
        << c.name;
    const double one = as::Mp3Seconds(zt::testing::ReadFile(completed + "One.mp3"));
    const double two = as::Mp3Seconds(zt::testing::ReadFile(completed + "Two.mp3"));
    EXPECT_GT(one, 1.0) << c.name;
    EXPECT_GT(two, 30 * one) << c.name;  // the whole text, not a part of it
    EXPECT_GT(as::Mp3Seconds(zt::testing::ReadFile(completed + "Three.mp3")), 1.0) << c.name;

    const auto done = *JobList(completed + as::kCompletedJobsFile).Lines();
    std::multiset<std::string> outputs;
    for (const auto& line : done) {
      const auto f = as::LineFields(line);
      EXPECT_EQ(f.size(), 6u) << line;  // none failed
      outputs.insert(as::ParseFileName(f[3]));
    }
    EXPECT_EQ(outputs, (std::multiset<std::string>{"One.mp3", "Three.mp3", "Two.mp3"})) << c.name;
    EXPECT_EQ(Current(), "") << c.name;
    EXPECT_FALSE(AnyName(pending, "Two")) << c.name;  // no job file left
    EXPECT_FALSE(AnyName(as::SpeechRenderer::WorkFolder(), std::to_string(pid))) << c.name;
  }
}

// The disk refuses the audio: the job fails with the reason, no part of an
// audio file is left, and the next job runs.
TEST_F(KilledSpoolerTest, ADiskThatTakesNoMoreFailsTheJobCleanly) {
  frame.settings[as::kSpoolerCommandValue] = "true";  // started here, below
  Queue("Long.mp3", 600);
  Queue("Short.mp3", 5);
  // No file of the spooler may grow past 1 MB, as on a disk that is full.
  // The spooler inherits the limit and an ignored SIGXFSZ (a write past the
  // limit then fails as on a full disk); this process keeps them only while
  // it starts it.
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const rlimit limit{1 << 20, before.rlim_max};
  const auto oldAction = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  zt::shell::Child spooler;
  const bool started = spooler.Start({.args = {zt::testing::BuildPath("app/zandrel-tessaly-spooler")}});
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, oldAction);
  ASSERT_TRUE(started) << spooler.Error();
  const pid_t pid = spooler.Pid();
  if (!spooler.Wait(300000)) spooler.Terminate();
  ASSERT_EQ(spooler.ExitCode(), 0);

  const auto done = *JobList(completed + as::kCompletedJobsFile).Lines();
  ASSERT_EQ(done.size(), 2u);
  const auto failed = as::LineFields(done[0]);
  ASSERT_EQ(failed.size(), 7u) << done[0];
  EXPECT_EQ(as::ParseFileName(failed[3]), "Long.mp3");
  EXPECT_EQ(failed[4].rfind("Failed: ", 0), 0u) << failed[4];
  EXPECT_GT(failed[4].size(), 12u) << failed[4];  // and why
  EXPECT_EQ(failed[6], "*");
  EXPECT_EQ(as::LineFields(done[1]).size(), 6u) << done[1];
  std::vector<std::string> files = Names(completed);
  std::erase_if(files, [](const std::string& n) { return n.ends_with(".lock"); });
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"CompletedJobs.zms", "Short.mp3"}));
  EXPECT_FALSE(AnyName(as::SpeechRenderer::WorkFolder(), std::to_string(pid)));
}

TEST_F(KilledSpoolerTest, AVoiceThatIsNotInstalledFailsItsJob) {
  frame.settings[as::kSpoolerCommandValue] = "true";  // started here, below
  voices.voices.push_back(voices.voices[0]);
  voices.voices[1].speakerName = "Nobody";
  Queue("Spoken.mp3", 5);
  docs.wholeText = "Spoken.";
  ExportRequest r;
  r.docTag = 1;
  r.voiceIndex = 2;
  r.speed = 170;
  r.outputFileName = "Nobody.mp3";
  module.EnqueueMP3Job(r);  // the job names the voice "Nobody"
  zt::shell::ProcessOptions run;
  run.args = {zt::testing::BuildPath("app/zandrel-tessaly-spooler")};
  run.timeoutMs = 120000;
  ASSERT_TRUE(zt::shell::RunProcess(run).Succeeded());
  const auto done = *JobList(completed + as::kCompletedJobsFile).Lines();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(as::LineFields(done[0]).size(), 6u);
  const auto failed = as::LineFields(done[1]);
  ASSERT_EQ(failed.size(), 7u);
  EXPECT_EQ(failed[4], "Failed: the voice \"Nobody\" of eSpeak NG is not installed");
  EXPECT_GT(as::Mp3Seconds(zt::testing::ReadFile(completed + "Spoken.mp3")), 0.5);
  EXPECT_FALSE(zt::files::IsRegularFile(completed + "Nobody.mp3"));
}

// The files are the user's: a WAV and an MP3 both come with the mode the
// user's umask gives a new file, never one private to the spooler.
TEST_F(KilledSpoolerTest, AWavAndAnMp3BothTakeTheUsersUmask) {
  frame.settings[as::kSpoolerCommandValue] = "true";  // started here, below
  Queue("Plain.wav", 5);
  Queue("Plain.mp3", 5);
  const mode_t before = ::umask(022);
  zt::shell::ProcessOptions run;
  run.args = {zt::testing::BuildPath("app/zandrel-tessaly-spooler")};
  run.timeoutMs = 120000;
  const bool ran = zt::shell::RunProcess(run).Succeeded();
  ::umask(before);
  ASSERT_TRUE(ran);
  for (const char* name : {"Plain.wav", "Plain.mp3"}) {
    struct stat st {};
    ASSERT_EQ(::stat((completed + name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 0777, 0644u) << name;
  }
}

}  // namespace
}  // namespace audioexport
