// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_TESTS_DEVICETESTFIXTURE_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_TESTS_DEVICETESTFIXTURE_H

// Voices of the device engines with their events and error reports on the
// test's loop, whose clock the test moves (the engines' watchdogs run on
// it).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/common/callchannel.h"
#include "controls/speech/hardwaredevice.h"
#include "controls/speech/voice.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/registry/registry.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace vocalon::hwtest {

// What a voice's client hears, in order: "S" started, "E" stopped,
// "B<n>" a bookmark, "W<n>" a word position.
struct Client : TtsNotifySink, TtsBufNotifySink {
  std::vector<std::string> events;
  void AudioStart(uint64_t) override { events.push_back("S"); }
  void AudioStop(uint64_t) override { events.push_back("E"); }
  void BookMark(uint64_t, int32_t mark) override { events.push_back("B" + std::to_string(mark)); }
  void WordPosition(uint64_t, int32_t p) override { events.push_back("W" + std::to_string(p)); }
  int Count(const std::string& e) const {
    int n = 0;
    for (const auto& x : events) n += x == e;
    return n;
  }
  std::string Joined() const {
    std::string s;
    for (const auto& e : events) s += (s.empty() ? "" : " ") + e;
    return s;
  }
};

class DeviceFixture : public ::testing::Test {
 protected:
  DeviceFixture() {
    zt::registry::RegistryControl::Reset();
    ctlcommon::SetCurrentThreadLoop(&loop_);
    zt::SetReporter([this](bool, std::string_view) { errors_.push_back(zt::PendingError().number); });
  }
  ~DeviceFixture() override {
    voices_.clear();
    zt::SetReporter(nullptr);
    ctlcommon::SetCurrentThreadLoop(nullptr);
    zt::registry::RegistryControl::Reset();
  }

  // The record of voice number voice of a device of the table, on port.
  static CVocalonInfo Record(int32_t device, const std::string& port, std::size_t voice = 0) {
    CHardwareDevice d(device);
    d.SetPort(port);
    std::vector<CVocalonInfo> list;
    d.AddVoices(list, true);
    return list.at(voice);
  }

  std::shared_ptr<CVoice> MakeVoice(CVocalonInfo record, EngineFactory factory,
                                    std::shared_ptr<Client>* client = nullptr) {
    record.CreateEngine = std::move(factory);
    auto voice = CVoice::Create(nullptr, record);
    auto c = std::make_shared<Client>();
    voice->SetExtraNotifySinks(c, c);
    if (client != nullptr) *client = c;
    voices_.push_back(voice);
    return voice;
  }

  bool RunUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    return zt::testing::RunLoopUntil(loop_, done, timeoutMs);
  }
  // Speaks one sentence more and waits for its end: a serial line keeps
  // its replies in order, so what the earlier speech still had coming is
  // in by then.  The sentence's own events are taken off again.
  bool SpeakThrough(CVoice& voice, Client& client) {
    static const std::string kMark = "B77";
    voice.Speak("\\mrk=77\\ .");
    auto& e = client.events;
    if (!RunUntil([&] { return std::find(e.begin(), e.end(), kMark) != e.end() && e.back() == "E"; }))
      return false;
    auto from = std::find(e.begin(), e.end(), kMark);
    if (from != e.begin() && *(from - 1) == "S") --from;
    e.erase(from, e.end());
    return true;
  }

  zt::testing::ScopedRoots roots_;
  zt::ManualClock clock_;
  zt::EventLoop loop_{&clock_};
  std::vector<int32_t> errors_;
  std::vector<std::shared_ptr<CVoice>> voices_;
};

inline constexpr const char* kSentence =
    "The \\mrk=1\\ cat \\mrk=2\\ sat \\mrk=3\\ on \\mrk=4\\ the \\mrk=5\\ mat.";

}  // namespace vocalon::hwtest

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_TESTS_DEVICETESTFIXTURE_H
