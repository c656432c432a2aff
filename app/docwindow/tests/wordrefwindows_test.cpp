// Zandrel Tessaly - GPL-3.0-or-later
// The document windows as the word reference sees them, on the offscreen
// display: a picture, a text and a tag with no window each answer as what
// they show, a dictionary window is made read-only with its page, and a
// document opened for a look-up is read-only.

#include "app/docwindow/wordrefwindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/openwindows.h"
#include "app/wordref/dictionarypagereading.h"
#include "app/wordref/tests/nullwordrefports.h"

namespace docwindow {
namespace {

using LexicalModule::DocTag;

// Runs WordRefWindows against document windows opened by the shared fixture. Each test builds its
// own WordRefWindows from the fixture's windows and neighbours and the store held here, then opens
// its documents. Results are checked from two sides: through the object's own answers, and through
// the document model, the window or the fake page view behind it. Windows are named by their tags
// throughout, and a failed open gives tag 0.
class WordRefWindowsTest : public dwtest::OpenWindowsTest {
 protected:
  wordreftest::NullLookupStore store;
};

TEST_F(WordRefWindowsTest, EachWindowAnswersAsWhatItShows) {
  WordRefWindows wordref(*windows, *neighbours, store);
  const int16_t picture = OpenPicture(1);
  const int16_t essay = OpenText("Once upon a time");
  struct Case {
    const char* what;
    int16_t doc;
    bool picture, text, open;
  };
  // Tag 40 stands for a document that was never opened; the fixture has only the picture and the
  // text.
  const std::vector<Case> cases = {
      {"a picture", picture, true, false, true},
      {"a text", essay, false, true, true},
      {"no window", 40, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(wordref.IsDisplayingPicture(c.doc), c.picture);
    EXPECT_EQ(wordref.IsDisplayingText(c.doc), c.text);
    // A text box depends on there being a window, not on what it shows: the picture's window has
    // one too.
    EXPECT_EQ(wordref.TextBox(c.doc) != nullptr, c.open);
    EXPECT_EQ(wordref.Page(c.doc), nullptr) << "no dictionary window";
    EXPECT_EQ(wordref.BrowserSocket(c.doc), 0) << "nothing lent";
    EXPECT_FALSE(wordref.ShowDictionaryPage(c.doc, {"Caption", "", "text", ""}));
    // These two calls have no result to check; they must simply come back, for tag 40 as well.
    wordref.SavePosition(c.doc);
    wordref.Refresh(c.doc);
  }
  // The text was opened last and stays active, whatever was asked about the other tags.
  EXPECT_EQ(wordref.ActiveDocTag(), essay);
}

// Without a selection, the word to look up is the word at the caret,
// which the windows select themselves, unless a selection is required.
TEST_F(WordRefWindowsTest, TheWordAtTheCaretIsSelectedForALookUp) {
  WordRefWindows wordref(*windows, *neighbours, store);
  const int16_t essay = OpenText("Once upon a time");
  struct Case {
    bool required;
    std::string word;
    int32_t selected;
  };
  // The required case comes first, while nothing is selected, and must leave the selection empty.
  // The caret at 6 lies inside "upon", which starts at 5 and is 4 long.
  for (const Case& c : {Case{true, "", 0}, Case{false, "upon", 4}}) {
    SCOPED_TRACE(c.required ? "a selection required" : "none required");
    ::docwindow::Window(**docs, essay)->Text().TextBox1().SetSelStart(6);
    EXPECT_EQ(wordref.SelectedWord(essay, c.required), c.word);
    EXPECT_EQ(wordref.SelLength(essay), c.selected);
  }
  // The start has moved back from the caret at 6 to the first letter of the word.
  EXPECT_EQ(wordref.SelStart(essay), 5);
}

TEST_F(WordRefWindowsTest, ADictionaryWindowIsReadOnlyWithItsPage) {
  WordRefWindows wordref(*windows, *neighbours, store);
  const int16_t tag = wordref.NewDictionaryWindow("Dictionary");
  ASSERT_GT(tag, 0);
  EXPECT_EQ(wordref.ActiveDocTag(), tag);
  app::DocModel* doc = (*docs)->Doc(tag);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->IsDictionaryWindow);
  EXPECT_TRUE(doc->FileReadOnly());
  EXPECT_FALSE(doc->DocEditingEnabled);
  ASSERT_NE(wordref.Page(tag), nullptr);
  // The first of the four strings becomes the window's caption, checked on the model below.
  EXPECT_TRUE(wordref.ShowDictionaryPage(tag, {"cat - Dictionary", "", "a small animal", ""}));
  EXPECT_EQ(doc->Caption(), "cat - Dictionary");

  const int16_t master = OpenText("A cat sat.", "master.rtf");
  wordref.TileDocs(master, tag);
  // Exactly one placement is expected, with the master document named before the dictionary
  // window.
  EXPECT_EQ(fakes.pageView.placed, (std::vector<std::string>{"PlaceBeside " + std::to_string(master) + " " +
                                                   std::to_string(tag)}));
}

TEST_F(WordRefWindowsTest, ADocumentOpenedForALookUpIsReadOnly) {
  WordRefWindows wordref(*windows, *neighbours, store);
  const std::string path = user + "/shared.rtf";
  zt::testing::WriteFile(path, "{\\rtf1\\ansi shared\\par}");
  const int16_t tag = wordref.OpenReadOnlyDocument(path, "Shared");
  ASSERT_GT(tag, 0);
  EXPECT_TRUE((*docs)->Doc(tag)->FileReadOnly());
  // A path with no file behind it gives tag 0.
  EXPECT_EQ(wordref.OpenReadOnlyDocument(user + "/missing.rtf", "Missing"), 0);
}

TEST_F(WordRefWindowsTest, TheHourglassStandsOnEveryDocumentWindow) {
  WordRefWindows wordref(*windows, *neighbours, store);
  const int16_t picture = OpenPicture(1);
  const int16_t essay = OpenText("Once upon a time");
  // On comes before off, so the default pointer of the second round shows that the hourglass was
  // taken away.
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    wordref.SetHourglass(on);
    const auto pointer = on ? zt::forms::MousePointer::Hourglass : zt::forms::MousePointer::Default;
    for (const int16_t doc : {picture, essay})
      EXPECT_EQ(::docwindow::Window(**docs, doc)->GetMousePointer(), pointer);
  }
}

}  // namespace
}  // namespace docwindow
