// Zandrel Tessaly - GPL-3.0-or-later
// The document windows as the writing row sees them, on the offscreen
// display: a text's box is formatted and a picture's window has none, a
// page break goes only into an editable text, and a tag with no window is
// left alone.

#include "app/docwindow/writingwindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/openwindows.h"
#include "app/docwindow/windowlookup.h"
#include "outside/richtext/atx45.h"

namespace docwindow {
namespace {

struct WritingTagWindows : WindowLookup {
  explicit WritingTagWindows(app::Documents& docs) : table(docs) {}
  app::Documents& table;
  frmChildDoc* WindowOfTag(int16_t doc) override {
    return doc > 0 ? ::docwindow::Window(table, doc) : nullptr;
  }
};

class WritingWindowsTest : public dwtest::OpenWindowsTest {
 protected:
  WritingTagWindows lookup{**docs};
};

TEST_F(WritingWindowsTest, ATextIsWrittenInAndAPictureIsNot) {
  WritingWindows writing(lookup);
  const int16_t picture = OpenPicture(1);
  const int16_t essay = OpenText("Once upon a time");
  struct Case {
    const char* what;
    int16_t doc;
    bool box, open;
  };
  const std::vector<Case> cases = {
      {"a picture: no box", picture, false, true},
      {"a text: its box", essay, true, true},
      {"no window", 40, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(writing.TextBox(c.doc) != nullptr, c.box);
    writing.MarkComplexText(c.doc);
    if (app::DocModel* m = (*docs)->Doc(c.doc)) {
      EXPECT_EQ(m->ContainsComplexText, c.box);
    }
    EXPECT_EQ(writing.LanguageAtCaret(c.doc, 0x409), 0x409) << "no language marked";
    writing.FocusDocumentText(c.doc);
    writing.MarkDirty(c.doc);
  }
  EXPECT_FALSE(writing.IsEditable(40));
}

TEST_F(WritingWindowsTest, APageBreakGoesOnlyIntoAnEditableText) {
  WritingWindows writing(lookup);
  const int16_t essay = OpenText("Once upon a time");
  ATX45Lib::TextDocument& box = *writing.TextBox(essay);
  for (const bool editable : {false, true}) {
    SCOPED_TRACE(editable ? "editable" : "not editable");
    (*docs)->Doc(essay)->DocEditingEnabled = editable;
    ASSERT_EQ(writing.IsEditable(essay), editable);
    const std::string before = box.Text();
    box.SetSelStart(4);
    box.SetSelLength(0);
    writing.InsertPageBreak(essay);
    EXPECT_EQ(box.Text() != before, editable);
  }
}

}  // namespace
}  // namespace docwindow
