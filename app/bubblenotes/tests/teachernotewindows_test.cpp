// Zandrel Tessaly - GPL-3.0-or-later
#include "app/bubblenotes/teachernotewindows.h"

#include <gtest/gtest.h>

#include <string>

#include "app/frameface/tests/nullvoice.h"
#include "platform/forms/runtime.h"

namespace {

using namespace TeacherNotes;

using QuietSpeech = app::testing::NullVoice;

// Runs the same steps twice over a silent voice, once with the bubble requested beforehand and
// once without, so the bookmark and the speech stop meet both states. Requesting a window twice
// must give the same address, which proves one instance.
TEST(TeacherNoteWindowsTest, OneBubbleAndOneEditorAndTheSpeechStopEndsTheBubblesSpeech) {
  zt::forms::Runtime::Start();
  for (const bool bubbleShownBefore : {false, true}) {
    SCOPED_TRACE(bubbleShownBefore);
    QuietSpeech speech;
    TeacherNoteWindows windows(speech);
    if (bubbleShownBefore) {
      EXPECT_EQ(&windows.Bubble(), &windows.Bubble());
    }
    windows.Bookmark(3);
    windows.SpeechStopped();
    if (bubbleShownBefore) EXPECT_FALSE(windows.Bubble().Speaking());
    EXPECT_EQ(&windows.Editor(), &windows.Editor());
  }
}

}  // namespace
