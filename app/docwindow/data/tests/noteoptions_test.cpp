// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/noteoptions.h"

#include <gtest/gtest.h>

#include "app/common/tagproplist.h"
#include "app/docwindow/data/tests/datafixture.h"
#include "app/docwindow/data/tests/nulldata.h"
#include "outside/docstore/document.h"
#include "outside/docstore/pagivane.h"

namespace app {
namespace {

using fileModule::GetPropValueFromTag;
using testing::RecordedReports;

// Differs from a plain NoteOptionValues in several fields, so a test can tell whether the user's
// defaults or the fixed ones were taken. The fields not set here are the same in both.
NoteOptionValues UserDefaults() {
  NoteOptionValues v;
  v.stickyFontName = "Verdana";
  v.stickyFontSize = 14;
  v.stickyBackColor = 18;
  v.textFontName = "Verdana";
  v.textReadingOrder = "Manual";
  return v;
}

// The window of the options: its document, the user's defaults, and
// what it was told.
struct OptionsWindow : testing::NullNoteOptionsPorts {
  // Becomes null once a test resets doc, which is how the case without a document is made.
  zt::docstore::Document* Document() override { return doc.get(); }
  NoteOptionValues UserDefaults() override { return defaults; }
  void MarkDirty() override { ++dirty; }
  void ReadingOrderChanged() override { ++readingOrderChanges; }
  std::shared_ptr<zt::docstore::Document> doc;
  // The app:: is needed: inside the struct the bare name would find the member function
  // UserDefaults instead of the free one.
  NoteOptionValues defaults = app::UserDefaults();
  int dirty = 0;
  int readingOrderChanges = 0;
};

// Each test starts with an empty document and with the user's defaults already loaded. The window
// is declared above the options because they are built from it.
class NoteOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    window.doc = store.CreateDocument();
    options.LoadNoteOptionsFromGlobalValues();
  }

  zt::docstore::Pagivane store;
  OptionsWindow window;
  std::shared_ptr<zt::docstore::Document>& doc = window.doc;
  DocumentNoteOptions options{window};
  int& dirty = window.dirty;
  int& readingOrderChanges = window.readingOrderChanges;
};

// With no options in the tag, the version decides: 6.0 or no version gives the fixed defaults,
// 10.0 the user's.
TEST_F(NoteOptions, ADocumentWithoutOptionsTakesTheDefaultsOfItsVersion) {
  struct Case {
    const char* tag;
    NoteOptionValues want;
  };
  const Case cases[] = {
      {"ZTessalyVersion=6.0", NoteOptionValues{}},
      {"", NoteOptionValues{}},
      {"CurrentPage=1;ZTessalyVersion=10.0", UserDefaults()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    doc->SetTag(c.tag);
    // Loading the user's defaults first makes the first two rows meaningful: the file load has to
    // replace them with the fixed ones.
    options.LoadNoteOptionsFromGlobalValues();
    options.LoadNoteOptionsFromCurrentFile();
    EXPECT_TRUE(options.Values() == c.want);
  }
  EXPECT_EQ(options.GetDocStickyAnnReadingOrder(), "After Secondary Text");
}

TEST_F(NoteOptions, SavedOptionsLoadBackAndEveryValueKeepsTheTagWhole) {
  NoteOptionValues v;
  // Stored as it stands, this name would end at the semicolon and add a key "Font" to the tag.
  // Escaped it becomes "Odd%3BFont%3DName%253B". The "%" is escaped too, so that the "%3B" typed
  // in the name does not come back as a semicolon.
  v.stickyFontName = "Odd;Font=Name%3B";
  v.stickyFontSize = 20;
  v.stickyFontBold = false;
  v.stickyFontItalic = true;
  v.stickyForeColor = 4;
  v.stickyBackColor = 23;
  v.stickyReadingOrder = "Before Primary Text";
  v.textFontName = "A=B";
  v.textFontSize = 9;
  v.textFontItalic = true;
  v.textForeColor = 12;
  v.textReadingOrder = "Never Read";
  window.defaults = v;
  options.LoadNoteOptionsFromGlobalValues();
  doc->SetTag("CurrentPage=3;ZTessalyVersion=10.0");
  options.SaveNoteOptionsToCurrentFile();

  const std::string tag = doc->Tag();
  EXPECT_EQ(GetPropValueFromTag(tag, "CurrentPage"), "3");
  EXPECT_EQ(GetPropValueFromTag(tag, "ZTessalyVersion"), "10.0");
  EXPECT_EQ(GetPropValueFromTag(tag, "Font"), "");  // nothing forged
  EXPECT_EQ(GetPropValueFromTag(tag, "StickyNoteFontSize"), "20");
  EXPECT_EQ(GetPropValueFromTag(tag, "StickyNoteFontBold"), "False");

  // With the defaults cleared and a new options object, the values of v can only come from the
  // tag.
  window.defaults = {};
  DocumentNoteOptions back(window);
  back.LoadNoteOptionsFromCurrentFile();
  EXPECT_TRUE(back.Values() == v);
}

// The tag has two sticky keys, one of them unusable. "maybe" is no truth value, so bold stays
// true, and the missing size stays at 14.
TEST_F(NoteOptions, AMissingOrBadKeyKeepsTheValueAndIsReported) {
  RecordedReports reports;
  doc->SetTag("StickyNoteFont=Times;StickyNoteFontBold=maybe");
  options.LoadNoteOptionsFromCurrentFile();
  EXPECT_EQ(options.GetDocStickyAnnFontName(), "Times");
  EXPECT_EQ(options.GetDocStickyAnnFontSize(), 14);  // the user default before loading
  EXPECT_TRUE(options.GetDocStickyAnnFontBold());
  // The text options have no key at all in this tag. They are expected to be an empty font and "In
  // Place", not the "Verdana" and "Manual" loaded in SetUp.
  EXPECT_EQ(options.GetDocTextAnnFontName(), "");
  EXPECT_EQ(options.GetDocTextAnnReadingOrder(), "In Place");
  EXPECT_TRUE(reports.Has("frmChildDoc::LoadNoteOptionsFromCurrentFile()"));
}

// A change of the user's defaults must not override a document that stores its own value, while a
// change made in the document's properties does. A name that differs only in case is no change and
// does not mark the document dirty.
TEST_F(NoteOptions, ChangeHandlersFollowDefaultsOnlyWhereTheDocumentHasNoValue) {
  struct Case {
    const char* what;
    const char* tag;
    const char* font;
    bool fromDefaults;
    const char* wantFont;
    const char* wantStored;
    int wantDirty;
  };
  const Case cases[] = {
      {"same name in other case", "", "verdana", false, "Verdana", "", 0},
      {"default, document without key", "", "Courier", true, "Courier", "", 1},
      {"default, document with key", "StickyNoteFont=Times", "Courier", true, "Verdana", "Times", 0},
      {"document properties", "StickyNoteFont=Times", "Courier", false, "Courier", "Courier", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    doc->SetTag(c.tag);
    // Puts the font back to "Verdana" for each row. The tag is not loaded here, so the row whose
    // document stores "Times" still expects "Verdana" in memory.
    options.LoadNoteOptionsFromGlobalValues();
    dirty = 0;
    options.StickyFontChanged(c.font, c.fromDefaults);
    EXPECT_EQ(options.GetDocStickyAnnFontName(), c.wantFont);
    EXPECT_EQ(GetPropValueFromTag(doc->Tag(), "StickyNoteFont"), c.wantStored);
    EXPECT_EQ(dirty, c.wantDirty);
  }
  options.TextReadingOrderChanged("Before Primary Text", false);
  options.TextFontSizeChanged(30, false);
  // One call for two changes: a new reading order is passed on to the window, a new font size is
  // not.
  EXPECT_EQ(readingOrderChanges, 1);
  EXPECT_EQ(GetPropValueFromTag(doc->Tag(), "TextNoteFontSize"), "30");
  doc.reset();  // no document: nothing happens
  options.TextFontSizeChanged(31, false);
  // Without a document the value in memory stays as well: 30, not 31.
  EXPECT_EQ(options.GetDocTextAnnFontSize(), 30);
}

// Only "%", ";" and "=" are escaped. Decoding takes the hex digits in either case, as "%3d" shows.
TEST(NoteOptionValue, EscapesOnlyWhatTheTagUses) {
  EXPECT_EQ(EncodeNoteOptionValue("a;b=c%d"), "a%3Bb%3Dc%25d");
  EXPECT_EQ(DecodeNoteOptionValue("a%3Bb%3dc%25d"), "a;b=c%d");
  // An older value with a plain "%" reads as it stands.
  EXPECT_EQ(DecodeNoteOptionValue("50%"), "50%");
  // "%41" is not one of the three escapes and "%3" is cut short, so both stay as they are.
  EXPECT_EQ(DecodeNoteOptionValue("%41%3"), "%41%3");
}

}  // namespace
}  // namespace app
