// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/childdocdata.h"

#include <gtest/gtest.h>

#include "app/common/tagproplist.h"
#include "app/docwindow/data/packing.h"
#include "app/docwindow/data/tests/datafixture.h"
#include "app/docwindow/data/tests/nulldata.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/headlessview.h"
#include "app/documents/model/tests/nulldocports.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagemarkitem.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"

namespace app {
namespace {

using testing::RecordedReports;

// The window over the data: editable as the model says, its Undo
// enablings and marks loaded recorded, tiled while told.
struct DataWindow : testing::NullDocDataPorts {
  explicit DataWindow(DocModel& m) : model(m) {}
  bool IsEditable() override {
    // Each of these four conditions alone makes the window not editable. The dirty-state test
    // switches the first two, and for those rows it expects a report.
    return model.DocEditingEnabled && !model.FileReadOnly() && !model.FormFileIsHelpFile &&
           !model.IsDictionaryWindow;
  }
  void EnableUndo(bool on) override { undo.push_back(on); }
  bool MarkingSuspended() override { return tiling; }
  // 17 is a colour that no mark in these tests stores. A highlight that reads back as 17 must
  // therefore have taken its colour from these settings.
  MarkCacheSettings CacheSettings() override { return {.CurrentHighlighterColor = 17}; }
  void SortNotes() override { ++sorts; }
  void MarksLoaded() override { ++loads; }
  DocModel& model;
  std::vector<bool> undo;  // each enabling of Undo
  bool tiling = false;     // the window is being tiled
  int sorts = 0, loads = 0;
};

// Puts a real model and the data under test around the recording window. The order of the members
// matters: each is built from those above it, and destruction runs the other way.
class ChildDoc : public ::testing::Test {
 protected:
  // The data is made in the constructor body, when the model and window it is given are already
  // built. As the last member it is also destroyed first, while both still exist.
  ChildDoc() { data = std::make_unique<ChildDocData>(model, window); }

  // A picture document of one page.
  std::shared_ptr<zt::docstore::Page> OpenPictureDocument() {
    // The new page becomes the model's current page and is also returned, so a test can look at
    // the stored marks without going through the model.
    auto doc = store.CreateDocument();
    auto page = doc->RootSection()->Pages()->Add();
    model.FormFileIsZNDLFile = true;
    model.SetDisplay(DisplayKind::kPicture);
    model.SetZNDLFile(doc);
    model.CurrentSection = doc->RootSection();
    model.SetCurrentPage(page);
    return page;
  }

  zt::docstore::Pagivane store;
  // The table that numbers untitled captions.
  doctest::NullDocPorts docPorts;
  Documents docs{docPorts};
  // The callback reads docs through this, so docs has to stay declared above the model.
  DocModel model{1, std::make_unique<HeadlessDocView>(),
                 [this] { return docs.NextUntitledNumber(); }};
  DataWindow window{model};
  // Short names for the window's own fields, not copies: setting tiling here changes what
  // MarkingSuspended answers.
  std::vector<bool>& undo = window.undo;
  bool& tiling = window.tiling;
  std::unique_ptr<ChildDocData> data;
};

// Runs MarkVeryDirty in five situations. A document that may not be edited still becomes dirty,
// but the call is reported. While marking is suspended nothing happens at all: no dirty state, no
// report and no call to EnableUndo.
TEST_F(ChildDoc, DirtyStateRulesHold) {
  struct Case {
    const char* what;
    bool suspended, editingOn, readOnly, text;
    bool dirty, reported, undo;
  };
  const Case cases[] = {
      {"editable image document", false, true, false, false, true, false, false},
      {"editable text document", false, true, false, true, true, false, true},
      {"read-only text document", false, true, true, true, true, true, false},
      {"editing off", false, false, false, false, true, true, false},
      {"while windows are tiled", true, true, false, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordedReports reports;
    // Each row starts clean and with no recorded calls, or the result of the row before would show
    // through.
    data->Dirty().MarkClean();
    undo.clear();
    model.DocEditingEnabled = c.editingOn;
    model.SetFileReadOnly(c.readOnly);
    model.SetDisplay(c.text ? DisplayKind::kRichText : DisplayKind::kPicture);
    tiling = c.suspended;
    data->Dirty().MarkVeryDirty();
    // Suspension ends before the checks, so they and the next row's MarkClean run in a normal
    // window.
    tiling = false;
    EXPECT_EQ(data->Dirty().IsDirty(), c.dirty);
    EXPECT_EQ(reports.Has("MarkDirty and Editing not enabled."), c.reported);
    if (c.dirty) {
      // Comparing with a list of one value also checks the number of calls: EnableUndo must have
      // been called exactly once, with true for the editable text document and false for the other
      // dirty rows.
      EXPECT_EQ(undo, std::vector<bool>{c.undo});
    } else {
      EXPECT_TRUE(undo.empty());
    }
  }
  // The flag for encryption is separate from the dirty state but must be cleared together with it.
  model.bEncryptDirty = true;
  data->Dirty().MarkClean();
  EXPECT_FALSE(data->Dirty().IsDirty());
  EXPECT_FALSE(model.bEncryptDirty);
}

// Gives fields, tables, model and dirty state values other than their defaults first, so that a
// value left alone by the reset would be noticed.
TEST_F(ChildDoc, DefaultDocumentDataEmptiesEverything) {
  const auto page = OpenPictureDocument();
  model.DocEditingEnabled = true;
  model.FileOpenPassword = "secret";
  data->Fields.DocZoomPercent = 250;
  // Set by hand, so that IsUnloading below can be false only if the reset cleared it.
  data->Fields.unloading = true;
  AnnotationTables& t = data->Tables();
  t.SetNumNotes(2);
  t.SetNumBookmarks(3);
  t.AddAnnObjectToList(AnnListKind::kWord, testing::MakeAnnotation());
  data->Dirty().MarkDirty();

  data->DefaultDocumentData();
  EXPECT_EQ(model.ZNDLFile(), nullptr);
  EXPECT_EQ(model.CurrentPage(), nullptr);
  EXPECT_FALSE(model.DocEditingEnabled);
  EXPECT_EQ(model.FileOpenPassword, "");
  EXPECT_EQ(model.FootnoteID, -1);
  EXPECT_EQ(model.TextPages, 1);
  EXPECT_FALSE(model.IsDirty());
  EXPECT_EQ(data->Fields.DocZoomPercent, 100);
  EXPECT_EQ(data->Fields.NoteRatio, 0.25f);
  EXPECT_EQ(data->Fields.OpenFootnoteIndex, -1);
  EXPECT_FALSE(data->IsUnloading());
  EXPECT_EQ(t.GetNumNotes(), 0);
  EXPECT_EQ(t.GetNumBookmarks(), 0);
  // The next free number is 1 again, so the annotation added above no longer takes up a place in
  // the list.
  EXPECT_EQ(t.GetNextAnnListNum(AnnListKind::kWord), 1);
  // Filling and emptying the tables must not count as a change, or the next flush would see
  // something to write.
  EXPECT_EQ(t.HSNChangeCount(), 0);
}

TEST_F(ChildDoc, TheModelsFlushesMoveTablesAndOptionsIntoThePage) {
  const auto page = OpenPictureDocument();
  AnnotationTables& t = data->Tables();
  t.SetNumNotes(1);
  t.SetNoteIdent(1, 4);
  t.SetNoteType(1, notetype::kSticky);
  t.SetNoteHeightWidth(1, PackedHeightWidth::kNoSize);
  t.SetNoteText(1, "remember");
  // The second argument says that the change comes from the user's defaults. It still reaches this
  // document because its tag has no font size of its own.
  data->NoteOptions().StickyFontSizeChanged(16, true);
  EXPECT_TRUE(model.IsDirty());

  model.StoreMarks();  // a page change, a save or a close
  EXPECT_EQ(t.HSNChangeCount(), 0);
  ASSERT_EQ(page->Highlights()->Count(), 1);
  EXPECT_EQ(page->Highlights()->Item(1)->Description(), "remember");
  EXPECT_EQ(fileModule::GetPropValueFromTag(model.ZNDLFile()->Tag(), "StickyNoteFontSize"), "16");

  // Empties the table, so the note found after loading can only come from the page.
  t.SetNumNotes(0);
  model.LoadMarks();  // the page shown again
  // The counters are never reset in this test, so 1 also means that opening the document and
  // storing the marks neither sorted nor loaded.
  EXPECT_EQ(window.sorts, 1);
  EXPECT_EQ(window.loads, 1);
  ASSERT_EQ(t.GetNumNotes(), 1);
  EXPECT_EQ(t.GetNoteType(1), notetype::kSticky);
  EXPECT_EQ(t.GetNoteHeightWidth(1), PackedHeightWidth::kNoSize);

  // Another document with its own options replaces the window's; the keys
  // it lacks are reported.
  RecordedReports reports;
  auto other = store.CreateDocument();
  other->SetTag("StickyNoteFont=Georgia;StickyNoteFontSize=11");
  // Giving the model another document is enough to load that document's options; the test makes no
  // load call of its own.
  model.SetZNDLFile(other);
  EXPECT_EQ(data->NoteOptions().GetDocStickyAnnFontName(), "Georgia");
  EXPECT_EQ(data->NoteOptions().GetDocStickyAnnFontSize(), 11);
}

// Plain text needs both a name ending in ".txt", in either case, and a caption that is not empty.
// The same name without a caption counts as rich text, and so does "txt" without the dot.
TEST_F(ChildDoc, TheTextKindFollowsTheFileName) {
  struct Case {
    const char* name;
    bool untitled;
    DisplayKind kind;
  };
  const Case cases[] = {
      {"/home/a/notes.TXT", false, DisplayKind::kPlainText},
      {"/home/a/notes.txt", true, DisplayKind::kRichText},
      {"/home/a/notes.rtf", false, DisplayKind::kRichText},
      {"txt", false, DisplayKind::kRichText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model.strFormFile = c.name;
    model.SetCaptionClean(c.untitled ? "" : c.name);
    EXPECT_EQ(data->TextType(), c.kind);
  }
}

TEST_F(ChildDoc, UncachePageHSNReadsAnyPageIntoTheTempTables) {
  const auto page = OpenPictureDocument();
  // The second page is never made the current one, which shows that the read does not depend on
  // the page being shown.
  auto second = model.CurrentSection->Pages()->Add();
  auto mark = second->Highlights()->Add();
  mark->SetStart(5);
  mark->SetLength(2);
  data->UncachePageHSN(second);
  ASSERT_EQ(data->Tables().GetNumHighlightsTemp(), 1);
  // The mark was stored without a colour, so it takes 17 from the window's CacheSettings.
  EXPECT_EQ(data->Tables().GetHighlightColorTemp(1), 17);
  // The tables of the shown page stay untouched; the two sets must not mix.
  EXPECT_EQ(data->Tables().GetNumHighlights(), 0);
  // A null page is allowed and empties the Temp tables, so no marks of the page read before
  // remain.
  data->UncachePageHSN(nullptr);
  EXPECT_EQ(data->Tables().GetNumHighlightsTemp(), 0);
}

}  // namespace
}  // namespace app
