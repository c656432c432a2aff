// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_TESTS_RECORDINGSINK_H
#define OUTSIDE_OCR_TESTS_RECORDINGSINK_H

// The OCR control's events as lines of text, in order, with the thread
// they arrived on checked.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "outside/ocr/glyphor.h"
#include "platform/core/eventloop.h"
#include "platform/testing/runloop.h"

namespace zt::ocr::testing {

class RecordingSink : public GlyphorEvents {
 public:
  void EngineFailed(int32_t page, int16_t flag) override {
    Add("failed " + std::to_string(page) + " " + std::to_string(flag));
  }
  void Angle(int32_t page, int32_t degrees) override {
    Add("angle " + std::to_string(page) + " " + std::to_string(degrees));
  }
  void RotateProgress(int32_t page, int32_t percent) override {
    if (keepProgress) Add("rotate " + std::to_string(page) + " " + std::to_string(percent));
  }
  void RecognizeProgress(int32_t page, int32_t percent) override {
    if (keepProgress) Add("progress " + std::to_string(page) + " " + std::to_string(percent));
  }
  void TasksDone(int32_t position) override {
    Add("done " + std::to_string(position));
    ++done;
    if (onDone) onDone(position);
  }

  // Runs the UI loop until `count` tasks-done events have come in all.
  bool WaitDone(int count = 1) {
    return zt::testing::RunLoopUntil(EventLoop::Ui(), [&] { return done >= count; });
  }

  std::vector<std::string> events;
  int done = 0;
  bool keepProgress = false;
  std::function<void(int32_t)> onDone;

 private:
  void Add(std::string e) {
    EXPECT_TRUE(EventLoop::Ui().IsLoopThread()) << e;
    events.push_back(std::move(e));
  }
};

}  // namespace zt::ocr::testing

#endif  // OUTSIDE_OCR_TESTS_RECORDINGSINK_H
