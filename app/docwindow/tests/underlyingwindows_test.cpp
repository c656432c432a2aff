// Zandrel Tessaly - GPL-3.0-or-later
// The document windows as underlying-text editing sees them, on the
// offscreen display: a picture, a text and a tag with no window each
// answer as what they show, the mode enters and leaves only a window
// there is, and a word past the page view's numbers is selected at the
// last one it can hold.

#include "app/docwindow/underlyingwindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/openwindows.h"
#include "app/docwindow/tests/nullports.h"
#include "app/frameface/frameface.h"

namespace docwindow {
namespace {

// The change-word dialog's voice, recorded.
struct VoiceLog : ProofEditVoice {
  // In the order spoken, one entry for each call.
  std::vector<std::string> said;
  void SpeakInReadingLanguage(const std::string& text) override { said.push_back(text); }
};

// What the two views of the windows are built over. The tests make the views themselves, all on
// the same tags and neighbours, so that both see the same open windows.
class UnderlyingWindowsTest : public dwtest::OpenWindowsTest {
 protected:
  TagWindows tags{**docs};
  VoiceLog voice;
  StatusFrame frame;
};

TEST_F(UnderlyingWindowsTest, EachWindowAnswersAsWhatItShows) {
  UnderlyingEditWindows mode(*neighbours, tags, voice);
  UnderlyingCacheWindows cache(*neighbours, tags, frame, (**docs).Dialogs());
  // The picture is opened first and the text second, which leaves the text as the active window
  // for the check after the loop.
  const int16_t picture = OpenPicture(1);
  const int16_t essay = OpenText("Once upon a time");
  struct Case {
    const char* what;
    int16_t doc;
    bool open;
  };
  // 40 is a tag that no window was given. It must get the same empty answers as a picture without
  // recognised words, and null where the others give a box.
  const std::vector<Case> cases = {
      {"a picture not recognised", picture, true},
      {"a text", essay, true},
      {"no window", 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(mode.ShowsRecognisedPage(c.doc)) << "nothing is recognised";
    EXPECT_EQ(mode.EditBox(c.doc) != nullptr, c.open);
    EXPECT_EQ(mode.Field(c.doc) != nullptr, c.open);
    EXPECT_EQ(mode.NumWords(c.doc), 0);
    // With no words, word 1 already lies past the end. It answers as an empty word and not as an
    // error.
    EXPECT_EQ(mode.Word(c.doc, 1).word.Text, "");
    EXPECT_FALSE(mode.ZoneEdited(c.doc));
    EXPECT_FALSE(cache.HasOcrPage(c.doc));
    EXPECT_FALSE(cache.PageContainsModifiedOCRInfo(c.doc));
    EXPECT_EQ(cache.NumWords(c.doc), 0);
    // These three return nothing to compare. They are called to show that they can be used on
    // every row, the tag without a window included.
    mode.SetHourglass(true);
    mode.SetHourglass(false);
    mode.WordReplaced(c.doc);
  }
  EXPECT_EQ(mode.ActiveDocTag(), essay);
  // Set after the loop and then asked for the text, so that the answer can be traced to reading's
  // table and not to the window's own text.
  fakes.reading.paragraphEnds = {0, 4};
  EXPECT_EQ(mode.ParagraphEnds(essay), (std::vector<int32_t>{0, 4})) << "reading's table";
  EXPECT_EQ(mode.SelectStartWord(40), 1) << "the first word without a selection";
  EXPECT_FALSE(cache.ConflictDialogShowing());
  // 112 is the key code of F1, given back unchanged as no dialog takes it.
  EXPECT_EQ(cache.ConflictDialogKey(112), 112) << "a key passes with no dialog up";
}

TEST_F(UnderlyingWindowsTest, TheModeEntersAndLeavesOnlyAWindowThereIs) {
  UnderlyingEditWindows mode(*neighbours, tags, voice);
  const int16_t picture = OpenPicture(1);
  struct Case {
    const char* what;
    int16_t doc;
    bool seen;
  };
  const std::vector<Case> cases = {
      {"no window: nothing", 40, false},
      {"a picture: its page caches go", picture, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied before the entering and again before the leaving, as otherwise the first call's
    // entry would answer for the second.
    fakes.log.clear();
    mode.EnterWindow(c.doc);
    EXPECT_EQ(fakes.Saw("InvalidatePageCaches()"), c.seen);
    fakes.log.clear();
    mode.LeaveWindow(c.doc);
    EXPECT_EQ(fakes.Saw("InvalidatePageCaches()"), c.seen);
  }
}

TEST_F(UnderlyingWindowsTest, AWordIsSelectedAtMostAtThePageViewsLastNumber) {
  UnderlyingEditWindows mode(*neighbours, tags, voice);
  UnderlyingCacheWindows cache(*neighbours, tags, frame, (**docs).Dialogs());
  fakes.log.clear();
  mode.SelectImageWord(2, 7);
  // 40000 does not fit the 16-bit number the page view takes. It has to stop at 32767; a plain
  // conversion would wrap it to -25536. Word 7 above passes through unchanged.
  cache.SelectImageWord(2, 40000);
  EXPECT_EQ(fakes.log, (std::vector<std::string>{"SelectAndScrollImageWords(2,7,1)",
                                                 "SelectAndScrollImageWords(2,32767,1)"}));
  // A word that could not be placed is made known in the status bar, so the line must not be
  // empty; its wording is left open.
  cache.ReportUnplaced(2, {{"cat", 1, 2, 3, 4}});
  EXPECT_FALSE(frame.status.empty());
}

}  // namespace
}  // namespace docwindow
