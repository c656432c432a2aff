// Zandrel Tessaly - GPL-3.0-or-later
// The document windows as the document properties dialogs see them, on
// the offscreen display: a window's own note options, the writing row's
// first copy of fonts, a tag with no window left alone, and the page
// numbering an opened document brings.

#include "app/docwindow/docpropswindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/preffilemodule.h"
#include "app/core/tests/nullspeech.h"
#include "app/documents/model/docmodel.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/openwindows.h"
#include "app/options/tests/nulloptions.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"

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

// The page numbering a document carries: the page range and print
// dialogs read it off the window, so opening must keep it.
TEST_F(DocPropsWindowsTest, AnOpenedDocumentKeepsItsPageNumberOffset) {
  const std::string tiff = user + "/page.tif";
  doctest::WriteTiff(tiff, 1);
  const std::string path = user + "/numbered.znd";
  {
    auto doc = (*docs)->Store().CreateDocument();
    for (int i = 0; i < 3; ++i) doc->RootSection()->Pages()->Add()->CopyTextPictureToPage(tiff, false);
    doc->SetTag("PageNumberOffset=2");
    doc->SetFileName(path);
    doc->SaveFile();
  }
  const int16_t tag = Open(path);
  ASSERT_GT(tag, 0);
  const app::DocModel& m = *(*docs)->Doc(tag);
  EXPECT_EQ(m.nPageOffset, 2);
  EXPECT_EQ(ports.PageBoxText(m.CurrentPage()->PageNumber(), m.nPageOffset), "3");
}

// The note options a document carries in its tag are its window's once
// it is open: the panes show them, and the next save keeps them.
TEST_F(DocPropsWindowsTest, AnOpenedDocumentKeepsItsOwnNoteOptions) {
  const std::string tiff = user + "/page.tif";
  doctest::WriteTiff(tiff, 1);
  const std::string path = user + "/notes.znd";
  {
    auto doc = (*docs)->Store().CreateDocument();
    doc->RootSection()->Pages()->Add()->CopyTextPictureToPage(tiff, false);
    doc->SetTag(
        "StickyNoteFont=Georgia;StickyNoteFontSize=20;StickyNoteFontBold=False;"
        "StickyNoteFontItalic=True;StickyNoteForeColor=4;StickyNoteBackColor=11;"
        "StickyNoteReadingOrder=Before Primary Text;TextNoteFont=Georgia;TextNoteFontSize=14;"
        "TextNoteFontBold=False;TextNoteFontItalic=True;TextNoteForeColor=2;"
        "TextNoteReadingOrder=Never Read");
    doc->SetFileName(path);
    doc->SaveFile();
  }
  const int16_t tag = Open(path);
  ASSERT_GT(tag, 0);
  app::DocumentNoteOptions* o = ports.NoteOptions(tag);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->GetDocStickyAnnFontName(), "Georgia");
  EXPECT_EQ(o->GetDocStickyAnnFontSize(), 20);
  EXPECT_TRUE(o->GetDocStickyAnnFontItalic());
  EXPECT_EQ(o->GetDocStickyAnnBackColor(), 11);
  EXPECT_EQ(o->GetDocStickyAnnReadingOrder(), "Before Primary Text");
  EXPECT_EQ(o->GetDocTextAnnForeColor(), 2);
  EXPECT_EQ(o->GetDocTextAnnReadingOrder(), "Never Read");
}

TEST_F(DocPropsWindowsTest, WritingFontsAreTheWritingRowsFirstCopy) {
  EXPECT_EQ(ports.WritingFonts(), (std::vector<std::string>{"Arial", "Verdana"}));
  EXPECT_FALSE(ports.WritingSizesListed());
  frame.sizes = {"12"};
  EXPECT_TRUE(ports.WritingSizesListed());
}

}  // namespace
}  // namespace docwindow
