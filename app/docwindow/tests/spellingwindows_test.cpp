// Zandrel Tessaly - GPL-3.0-or-later
// The document windows as spelling sees them, on the offscreen display: a
// picture, a text and a tag with no window each answer as what they show,
// a check's change in a text is one step its end can undo, and the
// active box is a text box while underlying-text editing is on.

#include "app/docwindow/spellingwindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/openwindows.h"
#include "app/spelling/tests/nullports.h"
#include "app/textedit/textboxmodule.h"
#include "app/textedit/textwindow.h"
#include "app/underlying/underlyingface.h"
#include "outside/richtext/atx45.h"

namespace docwindow {
namespace {

// The windows by tag as the program's root finds them, their selected
// words, and underlying-text editing recorded (the page view's selection
// is the fake page view's).
struct SpellingPortsLog : WindowLookup, WindowWords, underlying::UnderlyingCorrection {
  explicit SpellingPortsLog(app::Documents& docs) : table(docs) {}
  app::Documents& table;
  std::vector<std::string> calls;
  // Tags count from 1 here: 0 or a negative tag answers null without asking the table.
  frmChildDoc* WindowOfTag(int16_t doc) override {
    return doc > 0 ? ::docwindow::Window(table, doc) : nullptr;
  }
  // Answers for whatever tag it is given, with or without a window, so a test can tell that the
  // tag was passed through unchanged.
  std::string SelectedWords(int16_t doc) override { return "selected in " + std::to_string(doc); }
  bool PageHasRecognisedText(int16_t, int32_t) override { return false; }
  std::string RecognisedTextOfPage(int16_t, int32_t) override { return {}; }
  void RestoreShownPage(int16_t) override {}
  void ChangeUnderlyingText(const std::string& text) override {
    calls.push_back("Underlying " + text);
  }
};

// Builds the adapter under test over the base fixture's documents and windows. One ports object
// stands in for three interfaces, so it is passed three times.
class SpellingWindowsTest : public dwtest::OpenWindowsTest {
 protected:
  // The base goes first: the adapter is built from *neighbours, which must be there by then.
  void SetUp() override {
    OpenWindowsTest::SetUp();
    spelling = std::make_unique<SpellingWindows>(*neighbours, ports, ports, ports, tags, text);
  }
  // The reverse order of SetUp: the adapter goes while the windows and ports it was built on still
  // stand.
  void TearDown() override {
    spelling.reset();
    OpenWindowsTest::TearDown();
  }

  // Binds to the documents while the fixture is being constructed, before SetUp runs, so docs must
  // already be filled by the base class's construction.
  SpellingPortsLog ports{**docs};
  Spelling::testing::NullSpellingLanguageTags tags;
  NullTextPorts textHost;
  // Takes textHost in both roles, so textHost has to stay declared above it: members are
  // constructed in the order of declaration.
  TextBoxModule::TextWindows text{textHost, textHost};
  std::unique_ptr<SpellingWindows> spelling;
};

TEST_F(SpellingWindowsTest, EachWindowAnswersAsWhatItShows) {
  const int16_t picture = OpenPicture(3);
  const int16_t essay = OpenText("Once upon a time");
  // A tag that neither of the two windows opened above has.
  const int16_t none = 40;
  struct Case {
    const char* what;
    int16_t doc;
    bool picture, text, open;
    int32_t page, pages;
    bool toSecondPage;
    std::string caption;
  };
  const std::vector<Case> cases = {
      {"a picture: its pages", picture, true, false, true, 1, 3, true, "page.tif"},
      {"a text: one page", essay, false, true, true, 1, 1, false, "essay.rtf"},
      {"no window: nothing", none, false, false, false, 0, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(spelling->IsOpenDocTag(c.doc), c.open);
    EXPECT_EQ(spelling->IsDisplayingPicture(c.doc), c.picture);
    EXPECT_EQ(spelling->IsDisplayingText(c.doc), c.text);
    EXPECT_EQ(spelling->TextBoxActive(c.doc), c.text);
    EXPECT_EQ(spelling->PageCount(c.doc), c.pages);
    // Page 1 can be reached in any open window, a text included; without a window the call answers
    // false.
    EXPECT_EQ(spelling->GoToPage(c.doc, 1), c.open);
    // Must be read before the next line, which turns the picture to page 2; read after it, the
    // picture would no longer give the expected 1.
    EXPECT_EQ(spelling->CurrentPageNumber(c.doc), c.page);
    EXPECT_EQ(spelling->GoToPage(c.doc, 2), c.toSecondPage);
    EXPECT_EQ(spelling->CaptionName(c.doc), c.caption);
    // The picture has a box too, though TextBoxActive is false for it: having a box and showing it
    // are separate answers.
    EXPECT_EQ(spelling->TextBox(c.doc) != nullptr, c.open);
    EXPECT_EQ(spelling->SelectedWord(c.doc), "selected in " + std::to_string(c.doc));
    // A picture's recognised words come from its recognised page; these
    // have none.
    EXPECT_EQ(spelling->GetWord(c.doc, 1).id, 0);
    // The essay does contain "time", yet the answer is false: this search does not look in a text
    // window's words.
    EXPECT_FALSE(spelling->FindTextInImageDoc(c.doc, "time", false, false, true, -1));
    // Both switches are set for the tag without a window as well. Nothing is kept for it, so they
    // read back false there and true for the two open windows.
    spelling->SetAutoSpellEnabled(c.doc, true);
    spelling->SetAutoSpellQueued(c.doc, true);
    EXPECT_EQ(spelling->AutoSpellEnabled(c.doc), c.open);
    EXPECT_EQ(spelling->AutoSpellQueued(c.doc), c.open);
  }
  EXPECT_EQ(spelling->CurrentPageNumber(picture), 2) << "the picture went to its second page";
  // Tags come in the order the windows were opened, and asking about tag 40 added no entry.
  EXPECT_EQ(spelling->OpenDocTags(), (std::vector<int16_t>{picture, essay}));
  EXPECT_TRUE(ports.calls.empty()) << "nothing found, nothing selected";
  for (const std::string& call : fakes.log)
    EXPECT_EQ(call.find("SelectAndScrollImageWords"), std::string::npos) << "nothing selected";
}

TEST_F(SpellingWindowsTest, AChangeNotKeptIsUndoneInOneStep) {
  struct Case {
    const char* what;
    bool keep;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"kept: the corrections stay", true, "Once upon a tyme"},
      {"not kept: both corrections go", false, "Once upon a time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case opens its own file, kept.rtf or undone.rtf, so the second starts from unchanged
    // text.
    const int16_t doc =
        OpenText("Once upon a time", std::string(c.keep ? "kept" : "undone") + ".rtf");
    ATX45Lib::TextDocument& box = *spelling->TextBox(doc);
    spelling->BeginGroupedChange(doc);
    // Two corrections in one group. Offset 12 is the "t" of "time": its 4 letters become "tim",
    // then those 3 become "tyme". Undoing just the last would leave "Once upon a tim", so the case
    // not kept shows that both go together.
    for (const char* word : {"tim", "tyme"}) {
      box.SetSelStart(12);
      box.SetSelLength(static_cast<int32_t>(std::string(word) == "tim" ? 4 : 3));
      box.SetSelText(word);
    }
    spelling->EndGroupedChange(doc, c.keep);
    // Compares only the first 16 characters, so whatever the box holds after them does not matter.
    EXPECT_EQ(box.Text().substr(0, c.after.size()), c.after);
  }
}

TEST_F(SpellingWindowsTest, TheActiveBoxIsATextBoxInATextOrWhileUnderlyingTextIsEdited) {
  struct Case {
    const char* what;
    bool text, editingUnderlying, inTextBox;
  };
  const std::vector<Case> cases = {
      {"a picture", false, false, false},
      {"a picture whose underlying text is edited", false, true, true},
      {"a text", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case's index, 0 to 2, names its file. This works only while c is a reference into cases;
    // the address of a copy would give no valid index.
    const std::string name = std::to_string(&c - cases.data());
    const int16_t doc = c.text ? OpenText("words", name + ".rtf") : OpenPicture(1, name + ".tif");
    fakes.ocr.editUnderlying = c.editingUnderlying;
    fakes.ocr.editedDoc = c.editingUnderlying ? doc : 0;
    // Takes no tag: the answer is about the active window, here the one just opened.
    EXPECT_EQ(spelling->InTextBox(), c.inTextBox);
    EXPECT_EQ(spelling->EditingUnderlyingText(doc), c.editingUnderlying);
    // Underlying-text editing belongs to one document: the next tag answers false even while doc
    // is being edited.
    EXPECT_FALSE(spelling->EditingUnderlyingText(doc + 1));
    // No other window opens while a window's underlying text is edited.
    fakes.ocr.editUnderlying = false;
  }
  // The port takes only the text, so tag 1 leaves no trace in the record.
  spelling->ChangeUnderlyingText(1, "word");
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"Underlying word"}));
}

}  // namespace
}  // namespace docwindow
