// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_MP3_TESTS_MP3FIXTURE_H
#define CONTROLS_MP3_TESTS_MP3FIXTURE_H

// A test's own event loop standing in for the creating thread, a sink that
// records what arrives on it, and helpers to make source files.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/runloop.h"
#include "controls/mp3/mp3types.h"
#include "controls/mp3/tests/testaudio.h"
#include "platform/core/eventloop.h"
#include "platform/testing/testroots.h"

namespace sonavra::testing {

struct Event {
  std::string source;
  std::string target;
  double percent;
  MP3STATUS status;
};

class RecordingSink : public CMp3EncoderNotifySink {
 public:
  void Notify(const std::string& source, const std::string& target, double percent,
              MP3STATUS status) const override {
    events.push_back({source, target, percent, status});
    if (onEvent) onEvent(events.back());
  }
  // Final statuses only (progress left out).
  std::vector<MP3STATUS> Finals() const {
    std::vector<MP3STATUS> out;
    for (const Event& e : events) {
      if (e.status != MP3S_PROGRESS) out.push_back(e.status);
    }
    return out;
  }
  mutable std::vector<Event> events;
  std::function<void(const Event&)> onEvent;
};

class Mp3Fixture : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = zt::testing::MakeTempDir("mp3"); }

  std::string Wav(const std::string& name, const WavSpec& spec) {
    const std::string path = dir_ + "/" + name;
    zt::testing::WriteFile(path, MakeWav(spec));
    return path;
  }

  // Runs the loop until done() or a generous safety limit.
  bool RunUntil(const std::function<bool()>& done) {
    if (!zt::testing::RunLoopUntil(loop_, done, 60000)) return false;
    loop_.RunPending();
    return true;
  }

  zt::EventLoop loop_;
  std::string dir_;
};

}  // namespace sonavra::testing

#endif  // CONTROLS_MP3_TESTS_MP3FIXTURE_H
