// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/annotationtables.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/docwindow/data/docuvantsite.h"
#include "app/docwindow/data/packing.h"
#include "controls/pageimage/docuvantctrl.h"
#include "app/docwindow/data/tests/datafixture.h"

namespace app {
namespace {

using testing::MakeAnnotation;
using testing::RecordedReports;
using testing::RecordingControl;

// Five notes: 1 footnote, 2 text, 3 sticky, 4 sticky, 5 invisible.
void FillNotes(AnnotationTables& t) {
  // The count comes first because it creates the slots that the loop fills.
  t.SetNumNotes(5);
  const int16_t types[] = {1, 2, 3, 3, 5};
  for (int32_t i = 1; i <= 5; ++i) {
    t.SetNoteIdent(i, i);
    t.SetNoteType(i, types[i - 1]);
    t.SetNoteText(i, "note " + std::to_string(i));
  }
  // Filling the table counts as changes too; without this reset no test could start from 0.
  t.ResetHSNChangeCount();
}

// One change to a prepared table, and the HSNChangeCount expected after it.
struct CountCase {
  const char* what;
  std::function<void(AnnotationTables&)> change;
  int16_t counted;
};

TEST(AnnotationTables, CountsChangesByTheRulesOfEachTable) {
  // Note setters compare with the stored value first, so rewriting the same text or ident counts
  // 0. Setting a highlight colour counts even when the colour stays 14. Temp tables, bookmarks and
  // the highlight count leave the counter alone. A negative position counts for a footnote but not
  // for a sticky note.
  const CountCase cases[] = {
      {"same note text", [](auto& t) { t.SetNoteText(2, "note 2"); }, 0},
      {"note text in other case", [](auto& t) { t.SetNoteText(2, "Note 2"); }, 1},
      {"same note ident", [](auto& t) { t.SetNoteIdent(3, 3); }, 0},
      {"new TopLeft", [](auto& t) { t.SetNoteTopLeft(3, 99); }, 1},
      {"reading-order code of a sticky", [](auto& t) { t.SetNotePosition(3, -131071); }, 0},
      {"negative position of a footnote", [](auto& t) { t.SetNotePosition(1, -5); }, 1},
      {"same highlight colour", [](auto& t) { t.SetHighlightColor(1, 14); }, 1},
      {"language-tag start", [](auto& t) { t.SetLangTagStart(1, 0); }, 1},
      {"voice-note ident", [](auto& t) { t.SetSoundIdent(1, -1); }, 1},
      {"highlight count", [](auto& t) { t.SetNumHighlights(0); }, 0},
      {"Temp note text", [](auto& t) { t.SetNoteTextTemp(1, "x"); }, 0},
      {"bookmark page", [](auto& t) { t.SetBookmarkPage(1, 4); }, 0},
      {"free every note", [](auto& t) { t.SetNumNotes(0); }, 6},
      {"same note count", [](auto& t) { t.SetNumNotes(5); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh tables for each case, so that counts do not add up across cases.
    AnnotationTables t;
    FillNotes(t);
    t.RedimHighlights(1);
    t.SetNumHighlights(1);
    t.RedimLangTags(1);
    t.SetNumLangTags(1);
    t.SetNumSounds(1);
    t.RedimNotesTemp(1);
    t.RedimBookmarks(1);
    // Stored before the reset, so that the case "same highlight colour" really writes an equal
    // value.
    t.SetHighlightColor(1, 14);
    t.ResetHSNChangeCount();
    c.change(t);
    EXPECT_EQ(t.HSNChangeCount(), c.counted);
  }
}

TEST(AnnotationTables, FreeingNotesKeepsTheArraysAndTheObjects) {
  AnnotationTables t;
  FillNotes(t);
  const int32_t capacity = t.GetUboundNotes();
  const int32_t objects = t.GetNumNoteObjects();
  t.SetNumNotes(0);
  EXPECT_EQ(t.GetNumNotes(), 0);
  EXPECT_EQ(t.GetUboundNotes(), capacity);
  EXPECT_EQ(t.GetNumNoteObjects(), objects);
  // GetNoteIdent also answers -1 for a bad index, so it takes the capacity check above to show
  // that these slots still exist and were blanked.
  for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(t.GetNoteIdent(i), -1);
}

TEST(AnnotationTables, GrowsToTheRequestPlusSixteenAndNeverShrinks) {
  AnnotationTables t;
  EXPECT_EQ(t.GetUboundHighlights(), 0);
  t.RedimHighlights(0);
  // The request plus 16: 0 gives 16 here, and 17 gives 33 below.
  EXPECT_EQ(t.GetUboundHighlights(), 16);
  t.RedimHighlights(17);  // writing highlight 17 into a capacity of 16
  EXPECT_EQ(t.GetUboundHighlights(), 33);
  t.RedimHighlights(2);
  EXPECT_EQ(t.GetUboundHighlights(), 33);

  FillNotes(t);
  const int32_t capacity = t.GetUboundNotes();
  t.RedimNotes(3);  // below the count: nothing
  EXPECT_EQ(t.GetUboundNotes(), capacity);
  // The object array has grown in step with the note arrays.
  EXPECT_EQ(t.GetNumNoteObjects(), capacity);
}

TEST(AnnotationTables, BadIndicesReportAndAnswerNeutralValues) {
  // Created before the calls under test, so that it is in place when they report.
  RecordedReports reports;
  AnnotationTables t;
  FillNotes(t);
  const int32_t beyond = t.GetUboundNotes() + 1;
  EXPECT_EQ(t.GetNoteIdent(beyond), -1);
  EXPECT_TRUE(reports.Has("frmChildDoc::GetNoteIdent()"));
  EXPECT_EQ(t.GetNoteText(0), "");
  // The Temp arrays were never sized, so even index 1 is out of bounds.
  EXPECT_EQ(t.GetNoteIdentTemp(1), -1);
  EXPECT_FALSE(t.GetHighlightEllipse(3));
  t.SetHighlightStart(3, 1);
  EXPECT_TRUE(reports.Has("frmChildDoc::SetHighlightStart()"));
  // A refused write must not count as a change, or the page would be written again for nothing.
  EXPECT_EQ(t.HSNChangeCount(), 0);
  // The unguarded readers fail in their caller.
  EXPECT_THROW(t.GetNoteTop(beyond), zt::Error);
  EXPECT_THROW(t.GetNoteWidthTemp(1), zt::Error);

  // Emptied so that the next check sees only what GetNoteObject reports; reading a missing object
  // is silent, setting one is not.
  reports.texts.clear();
  EXPECT_EQ(t.GetNoteObject(beyond + 100), nullptr);
  EXPECT_TRUE(reports.texts.empty());
  t.SetNoteObject(beyond + 100, MakeAnnotation());
  EXPECT_TRUE(reports.Has("SetNoteObject: bounds"));
  t.SetSoundObject(500, MakeAnnotation());  // silently nothing
  EXPECT_EQ(t.GetSoundObject(500), nullptr);
}

TEST(AnnotationTables, DerivedNoteSizesFallBackToTheAnnotationThenForty) {
  AnnotationTables t;
  FillNotes(t);
  // -1 unpacks to height 0 and width -1, so neither part gives a usable size and the fallbacks
  // have to step in.
  t.SetNoteHeightWidth(2, -1);  // no size, automatic width
  t.SetNoteHeightWidth(3, PackedHeightWidth::Pack(100, 300));
  // Packs to 60 * 32768 - 250 = 1965830. Its low 15 bits are 32518, which reads as -250, and
  // taking that off again leaves height 60.
  t.SetNoteHeightWidth(4, PackedHeightWidth::Pack(60, -250));
  t.SetNoteTopLeft(3, PackedTopLeft::Pack(200, 150));
  EXPECT_EQ(t.GetNoteHeight(2), 40);
  EXPECT_EQ(t.GetNoteWidth(2), -1);
  EXPECT_EQ(t.GetNoteDisplayWidth(2), 40);
  // The box from 10, 20 to 90, 50 is 80 wide and 30 high, and those replace the fallback of 40.
  t.SetNoteObject(2, MakeAnnotation(10, 20, 90, 50));
  EXPECT_EQ(t.GetNoteHeight(2), 30);
  EXPECT_EQ(t.GetNoteDisplayWidth(2), 80);
  EXPECT_EQ(t.GetNoteHeight(3), 100);
  EXPECT_EQ(t.GetNoteDisplayWidth(3), 300);
  EXPECT_EQ(t.GetNoteTop(3), 200);
  EXPECT_EQ(t.GetNoteLeft(3), 150);
  EXPECT_EQ(t.GetNoteHeight(4), 60);
  EXPECT_EQ(t.GetNoteWidth(4), -250);
  // The measured width 250 kept in the negative value is not used for display.
  EXPECT_EQ(t.GetNoteDisplayWidth(4), 40);  // automatic, no annotation
  EXPECT_EQ(t.GetNumFootnotes(), 1);
}

TEST(AnnotationLists, FileObjectsByKind) {
  RecordedReports reports;
  AnnotationTables t;
  EXPECT_EQ(t.GetNextAnnListNum(AnnListKind::kWord), 1);
  const auto a = MakeAnnotation(), b = MakeAnnotation(), c = MakeAnnotation();
  t.AddAnnObjectToList(AnnListKind::kWord, a);
  EXPECT_EQ(t.AnnListUbound(AnnListKind::kWord), 1);
  // Circles share the lists of their plain kinds.
  t.AddAnnObjectToList(AnnListKind::kHighlight, a);
  t.AddAnnObjectToList(AnnListKind::kHighlightCircle, b);
  // The circle lands in slot 2, behind the plain highlight.
  EXPECT_EQ(t.AnnList(AnnListKind::kHighlight)[2], b);
  // A note object grows the note table with it.
  t.AddAnnObjectToList(AnnListKind::kNote, c);
  EXPECT_EQ(t.GetNumNotes(), 1);
  EXPECT_EQ(t.GetNoteObject(1), c);

  // 9 is cast to a kind that the lists do not know: the answer is -1 with a report, not an
  // exception.
  EXPECT_EQ(t.GetNextAnnListNum(static_cast<AnnListKind>(9)), -1);
  EXPECT_TRUE(reports.Has("GetNextAnnListNum"));
  t.AddAnnObjectToList(static_cast<AnnListKind>(9), a);
  EXPECT_TRUE(reports.Has("AddAnnObjectToList"));
  // The word list does not take part in clearing single slots: the call is reported and the object
  // stays.
  t.ClearObjectFromArray(AnnListKind::kWord, 1);
  EXPECT_TRUE(reports.Has("ClearObjectFromArray"));
  EXPECT_EQ(t.AnnList(AnnListKind::kWord)[1], a);
}

TEST(AnnotationLists, SlotOperationsKeepToTheirBounds) {
  AnnotationTables t;
  const auto a = MakeAnnotation(), b = MakeAnnotation();
  // Only the second of two slots is filled, leaving a gap for the free-slot search to find.
  t.RedimAnnObjectArray(AnnListKind::kBookmark, 2);
  t.SetAnnListSlot(AnnListKind::kBookmark, 2, a);
  EXPECT_TRUE(t.ObjectInArrayIsEmpty(AnnListKind::kBookmark, 1));
  EXPECT_FALSE(t.ObjectInArrayIsEmpty(AnnListKind::kBookmark, 2));
  // A slot past the end, or in a list never sized, counts as empty and raises nothing.
  EXPECT_TRUE(t.ObjectInArrayIsEmpty(AnnListKind::kBookmark, 3));
  EXPECT_TRUE(t.ObjectInArrayIsEmpty(AnnListKind::kWord, 1));
  EXPECT_EQ(t.FirstFreeBookmarkSlot(), 1);

  t.RedimAnnObjectArray(AnnListKind::kNote, 8);
  t.SetAnnListSlot(AnnListKind::kNote, 1, a);
  t.SetAnnListSlot(AnnListKind::kNote, 8, b);
  // Slot 9 lies past the end, so the swap must change neither side.
  t.SwapObjectsInArray(AnnListKind::kNote, 1, 9);
  EXPECT_EQ(t.AnnList(AnnListKind::kNote)[1], a);
  t.SwapObjectsInArray(AnnListKind::kNote, 1, 8);
  EXPECT_EQ(t.AnnList(AnnListKind::kNote)[1], b);
  t.ClearObjectFromArray(AnnListKind::kNote, 1);
  EXPECT_TRUE(t.ObjectInArrayIsEmpty(AnnListKind::kNote, 1));
  // Unlike the Redim calls of the tables, this one does shrink the list.
  t.RedimAnnObjectArray(AnnListKind::kNote, 1);
  EXPECT_EQ(t.AnnListUbound(AnnListKind::kNote), 1);
}

TEST(AnnotationLists, RemovalDeletesFromTheRightControlAndEmptiesTheList) {
  RecordedReports reports;
  AnnotationTables t;
  RecordingControl image, print;
  t.SetAnnotationControls(&image, &print);
  const auto h = MakeAnnotation(), n = MakeAnnotation(), p = MakeAnnotation(), w = MakeAnnotation();
  t.AddAnnObjectToList(AnnListKind::kHighlight, h);
  t.AddAnnObjectToList(AnnListKind::kNote, n);
  t.AddAnnObjectToList(AnnListKind::kPrintCircle, p);
  t.AddAnnObjectToList(AnnListKind::kWord, w);
  // The control still records h when it refuses it, which is why h appears among the deleted
  // objects below.
  image.refuse = h;  // one failure does not keep the rest
  // A drag in progress is reported, but the note is removed all the same.
  t.AnnotationDragActive = true;
  t.ImageControlRemoveAllAnnotations();
  // The order is part of the check: highlight, word, and the note last.
  EXPECT_EQ(image.deleted, (std::vector<AnnotationRef>{h, w, n}));
  EXPECT_EQ(print.deleted, (std::vector<AnnotationRef>{p}));
  EXPECT_TRUE(reports.Has("ImageControlRemoveNoteAnnotations: while dragging"));
  EXPECT_TRUE(reports.Has("ImageControlRemoveAnnotations"));
  for (auto kind : {AnnListKind::kHighlight, AnnListKind::kNote, AnnListKind::kPrint})
    EXPECT_EQ(t.GetNextAnnListNum(kind), 1);

  // The temporary marks: the selection through its display, then the
  // reading highlights; the highlighter's marks stay.
  image.deleted.clear();
  const auto s = MakeAnnotation(), l = MakeAnnotation();
  t.AddAnnObjectToList(AnnListKind::kHighlight, h);
  t.AddAnnObjectToList(AnnListKind::kSelection, s);
  t.AddAnnObjectToList(AnnListKind::kLine, l);
  bool selectionRemoved = false;
  // The caller supplies the removal of the selection; the flag proves that it was called, and s
  // before l proves that it ran first.
  t.ImageControlRemoveTempAnnotations([&] {
    selectionRemoved = true;
    t.RemoveAnnotations(AnnListKind::kSelection);
  });
  EXPECT_TRUE(selectionRemoved);
  EXPECT_EQ(image.deleted, (std::vector<AnnotationRef>{s, l}));
  EXPECT_EQ(t.AnnListUbound(AnnListKind::kHighlight), 1);
}

TEST(AnnotationLists, RemovalTakesTheAnnotationsOffThePageImageControl) {
  // Supplies the annotation objects that the real page image control files when a rectangle is
  // created.
  struct Factory : Docuvant::IAnnotationFactory {
    Docuvant::AnnotationPtr Create(Docuvant::AnnotationKind, Docuvant::CDocuvantCtrl&,
                                   const Docuvant::AnnotationCreateArgs&) override {
      return MakeAnnotation();
    }
  };
  RecordedReports reports;
  Docuvant::CDocuvantCtrl control(std::make_shared<Factory>());
  DocuvantAnnotationControl site(control);
  AnnotationTables t;
  t.SetAnnotationControls(&site, nullptr);
  for (int i = 0; i < 3; ++i) {
    Docuvant::AnnotationPtr mark;
    ASSERT_EQ(control.CreateRectangleAnnotation(mark), Docuvant::S_OK);
    t.AddAnnObjectToList(AnnListKind::kSelection, mark);
  }
  // The list now holds four objects while the control knows three. Deleting the fourth fails and
  // is reported, yet the list must still end up empty.
  t.AddAnnObjectToList(AnnListKind::kSelection, MakeAnnotation());  // not the control's
  ASSERT_EQ(control.AnnotationCount(), 3u);
  t.ImageControlRemoveSelectAnnotations();
  EXPECT_EQ(control.AnnotationCount(), 0u);
  EXPECT_EQ(t.GetNextAnnListNum(AnnListKind::kSelection), 1);
  EXPECT_TRUE(reports.Has("ImageControlRemoveAnnotations"));
}

}  // namespace
}  // namespace app
