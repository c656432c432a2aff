// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_TESTS_SPEECHFIXTURE_H
#define CONTROLS_SPEECH_TESTS_SPEECHFIXTURE_H

// What the voice, referee and control tests share: a UI loop on the test
// thread, the scripted engine registered, and a sink that writes every
// event of the control as one line.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/runloop.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/scriptedengine.h"
#include "controls/speech/speechengine.h"
#include "controls/speech/speechmessages.h"
#include "platform/testing/notices.h"
#include "platform/testing/uiloop.h"
#include "controls/speech/vocalonctrl.h"
#include "controls/speech/voice.h"
#include "controls/speech/voicecollection.h"
#include "platform/core/eventloop.h"

namespace vocalon::testing {

struct EventLog : VocalonEvents {
  std::vector<std::string> lines;
  std::vector<std::thread::id> threads;
  // Keeps lines and threads in step, so threads[i] is the thread that raised lines[i]. There is no
  // lock: events must not arrive on two threads at once.
  void Add(std::string line) {
    lines.push_back(std::move(line));
    threads.push_back(std::this_thread::get_id());
  }
  void SpeechStarted(const std::shared_ptr<CVoice>& v) override { Add("started " + v->SpeakerName()); }
  void SpeechStopped(const std::shared_ptr<CVoice>& v) override { Add("stopped " + v->SpeakerName()); }
  void BookMark(const std::shared_ptr<CVoice>& v, int32_t mark) override {
    Add("mark " + v->SpeakerName() + " " + std::to_string(mark));
  }
  void Mp3Conversion(const std::shared_ptr<CVoice>& v, const std::string& src,
                     const std::string& dest, double progress, int32_t status) override {
    (void)v;
    // Conversions go to a list of their own, so Count() does not see them and they record no
    // thread.
    mp3.push_back({src, dest, progress, status});
  }
  struct Mp3 {
    std::string src, dest;
    double progress;
    int32_t status;
  };
  std::vector<Mp3> mp3;
  int Count(const std::string& prefix) const {
    int n = 0;
    // rfind with position 0 matches only at the start of the line. Count("mark Ann 1") therefore
    // also counts "mark Ann 12".
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
  }
};

// A client's notification sinks, writing what they hear.
struct RecordingSinks : TtsNotifySink, TtsBufNotifySink {
  std::vector<std::string> log;
  void AudioStart(uint64_t) override { log.push_back("start"); }
  void AudioStop(uint64_t) override { log.push_back("stop"); }
  void BookMark(uint64_t, int32_t m) override { log.push_back("mark " + std::to_string(m)); }
};

class SpeechFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loop and the notice recorder are in place before the control is made, and TearDown takes
    // them away only after it is gone.
    ui = std::make_unique<zt::testing::ScopedUiLoop>(&loop);
    notices = std::make_unique<zt::testing::RecordedNotices>();
    control = std::make_unique<CVocalonCtrl>();
    control->SetEventSink(&events);
  }
  void TearDown() override {
    control.reset();
    // Work still queued when the control goes is run here, while the loop, the notice recorder and
    // the scripted engine are still in place.
    loop.RunPending();
    notices.reset();
    UnregisterEngine(EngineKind::kScripted);
    ui.reset();
  }

  // A voice of the scripted engine, made as the collections make them.
  std::shared_ptr<CVoice> MakeVoice(const std::string& speaker = "Ann", bool voiceThread = false) {
    // Voices made in one test share one script, so a change to it concerns them all. A failed
    // Activate() is reported, but the voice is still returned.
    auto v = CreateVoice(control.get(), ScriptedVoiceInfo(speaker, script, voiceThread));
    EXPECT_TRUE(v->Activate());
    return v;
  }
  static CScriptedEngine& Engine(const std::shared_ptr<CVoice>& v) {
    // The cast is unchecked, so the voice must have a scripted engine.
    return *static_cast<CScriptedEngine*>(v->Engine());
  }

  bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    return zt::testing::RunLoopUntil(loop, done, timeoutMs);
  }
  void Pump() {
    // Several passes let work that queues further work get through. Nothing here moves the clock,
    // so timers set for later stay waiting.
    for (int i = 0; i < 20; ++i) loop.RunPending();
  }

  zt::ManualClock clock;  // the control's loop moves only when a test moves it
  // The loop holds the clock's address, so the clock must be declared first to be destroyed last.
  zt::EventLoop loop{&clock};
  std::shared_ptr<ScriptedEngineScript> script = std::make_shared<ScriptedEngineScript>();
  EventLog events;
  std::unique_ptr<zt::testing::ScopedUiLoop> ui;
  std::unique_ptr<zt::testing::RecordedNotices> notices;
  // Valid only between SetUp and TearDown, since it reads through notices.
  const std::vector<std::string>& Messages() const { return notices->texts; }
  // Declared last, and so destroyed first, because it holds a pointer to events.
  std::unique_ptr<CVocalonCtrl> control;
};

}  // namespace vocalon::testing

#endif  // CONTROLS_SPEECH_TESTS_SPEECHFIXTURE_H
