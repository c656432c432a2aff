// Zandrel Tessaly - GPL-3.0-or-later
#include "app/bubblenotes/teachernotewindows.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/forms/runtime.h"

namespace {

using namespace TeacherNotes;

struct QuietSpeech : BubbleSpeech {
  void SpeakText(const std::string&) override {}
  void ShutUpAll() override {}
  std::string GetSpelledText(const std::string& word) override { return word; }
  int32_t SectionColour() override { return 0; }
  int32_t WordColour() override { return 0; }
  bool HighlightBackground() override { return false; }
};

TEST(TeacherNoteWindowsTest, OneBubbleAndOneEditorAndTheSpeechStopEndsTheBubblesSpeech) {
  zt::forms::Runtime::Start();
  for (const bool bubbleShownBefore : {false, true}) {
    SCOPED_TRACE(bubbleShownBefore);
    QuietSpeech speech;
    TeacherNoteWindows windows(speech);
    if (bubbleShownBefore) {
      EXPECT_EQ(&windows.Bubble(), &windows.Bubble());
    }
    windows.SpeechBookmark(3);
    windows.SpeechStopped();
    if (bubbleShownBefore) EXPECT_FALSE(windows.Bubble().Speaking());
    EXPECT_EQ(&windows.Editor(), &windows.Editor());
  }
}

}  // namespace
