// Zandrel Tessaly - GPL-3.0-or-later
// The document windows as the document properties dialogs see them, on
// the offscreen display: a window's own note options, the writing row's
// first copy of fonts, and a tag with no window left alone.

#include "app/docwindow/docpropswindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/preffilemodule.h"
#include "app/core/tests/nullspeech.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/openwindows.h"
#include "app/options/tests/nulloptions.h"

namespace docwindow {
namespace {

// The writing row lists other fonts and sizes in its second copy.
struct WritingRow final : Options::testing::NullOptionsFrame {
  std::vector<std::string> WritingFontNames(int copy) override {
    return copy == 0 ? names : std::vector<std::string>{"Second Copy"};
  }
  std::vector<std::string> WritingFontSizes(int copy) override {
    return copy == 0 ? sizes : std::vector<std::string>{"99"};
  }
  std::vector<std::string> names = {"Arial", "Verdana"};
  std::vector<std::string> sizes;
};

class DocPropsWindowsTest : public dwtest::OpenWindowsTest {
 protected:
  TagWindows tags{**docs};
  WritingRow frame;
  app::testing::SpeechRecorder speech;
  PrefFileModule::PrefFiles prefs;
  DocPropsWindows ports{**docs, tags, frame, speech, prefs};
};

TEST_F(DocPropsWindowsTest, NoteOptionsAreTheWindowsOwn) {
  const int16_t picture = OpenPicture(1);
  frmChildDoc* w = tags.WindowOfTag(picture);
  ASSERT_TRUE(w && w->Data());
  struct Case {
    const char* what;
    int16_t doc;
    app::DocumentNoteOptions* options;
  };
  const Case cases[] = {
      {"an open window", picture, &w->Data()->NoteOptions()},
      {"no window", 40, nullptr},
      {"no tag", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ports.NoteOptions(c.doc), c.options);
    ports.UpdateStickyOrTextNoteFontAndColor(c.doc);
  }
}

TEST_F(DocPropsWindowsTest, WritingFontsAreTheWritingRowsFirstCopy) {
  EXPECT_EQ(ports.WritingFonts(), (std::vector<std::string>{"Arial", "Verdana"}));
  EXPECT_FALSE(ports.WritingSizesListed());
  frame.sizes = {"12"};
  EXPECT_TRUE(ports.WritingSizesListed());
}

}  // namespace
}  // namespace docwindow
