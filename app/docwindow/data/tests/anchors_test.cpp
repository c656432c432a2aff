// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/anchors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/data/packing.h"
#include "app/docwindow/data/tests/datafixture.h"

namespace app {
namespace {

using testing::MakeAnnotation;

// Checks where AnnotationDrawing places its marks, on which control, and in which list or slot
// they end up. FakeImaging stands in for the imaging side and appends a Made record for each
// object it is asked to create. The fixture joins it to real AnnotationTables and DocumentFields,
// so a test sets up the fake, calls a drawing method, and then compares the records and the
// tables. RoundCoordinate is tested by itself, without the fixture.
struct Made {
  std::string what;
  ImageControlId control;
  int32_t kind, left, top, right, bottom;
  bool border;
  std::string label;
};

// Hands back annotation objects and not null, so the drawing code has something to file and the
// tests can tell a filled slot from an empty one.
class FakeImaging : public AnnotationImaging {
 public:
  AnnotationRef CreateAnchor(ImageControlId c, int16_t kind, int32_t l, int32_t t,
                             const std::string& label) override {
    // For an anchor the kind field holds the anchor kind; for rectangles and ellipses it holds the
    // colour.
    made.push_back({"anchor", c, kind, l, t, 0, 0, false, label});
    return MakeAnnotation(l, t, l + 16, t + 24);
  }
  AnnotationRef AddRect(ImageControlId c, int32_t colour, bool border, int32_t l, int32_t t,
                        int32_t r, int32_t b) override {
    made.push_back({"rect", c, colour, l, t, r, b, border, ""});
    return MakeAnnotation(l, t, r, b);
  }
  AnnotationRef AddEllipse(ImageControlId c, int32_t colour, int32_t l, int32_t t, int32_t r,
                           int32_t b) override {
    made.push_back({"ellipse", c, colour, l, t, r, b, false, ""});
    return MakeAnnotation(l, t, r, b);
  }
  AnnotationRef AddLabel(int32_t l, int32_t t, const std::string& text) override {
    made.push_back({"label", ImageControlId::kImage, 0, l, t, l, t, false, text});
    return MakeAnnotation(l, t, l, t);
  }
  int16_t GetAnchorSize() override { return anchorSize; }
  bool BoxesAroundImageHighlights() override { return boxes; }
  // The word number is ignored: whichever word is asked for sits at wordLeft, wordTop.
  bool TextPositionInImage(int32_t, int32_t& left, int32_t& top) override {
    left = wordLeft, top = wordTop;
    return true;
  }
  // The expected positions at the right and bottom edges are worked out from this picture size.
  int32_t ImageWidth() override { return 2550; }
  int32_t ImageHeight() override { return 3300; }

  std::vector<Made> made;
  int16_t anchorSize = 1;
  bool boxes = false;
  int32_t wordLeft = 0, wordTop = 0;
};

class Anchors : public ::testing::Test {
 protected:
  AnnotationTables tables;
  DocumentFields fields;
  FakeImaging imaging;
  bool& boxes = imaging.boxes;
  // Declared last because members are built in order, and this one is handed the three above it.
  AnnotationDrawing drawing{tables, fields, imaging};
};

TEST_F(Anchors, MarksGoToTheirControlAndList) {
  boxes = true;
  // The coordinates run top, left, bottom, right, as the checks below show: 20.4 becomes left 20,
  // 30.6 becomes bottom 31, and 40.5 goes to the even 40.
  drawing.ImageControlAddHighlight(10.5, 20.4, 30.6, 40.5, 14, AnnListKind::kHighlight);
  drawing.ImageControlAddHighlight(1, 2, 3, 4, 12, AnnListKind::kPrintCircle);
  drawing.ImageControlAddRectangle(1, 2, 3, 4, 9, AnnListKind::kPrint);
  drawing.ImageControlAddZoneLabel(5, 6, "Zone 1");
  ASSERT_EQ(imaging.made.size(), 4u);
  const Made& rect = imaging.made[0];
  EXPECT_EQ(rect.what, "rect");
  EXPECT_EQ(rect.control, ImageControlId::kImage);
  EXPECT_TRUE(rect.border);
  EXPECT_EQ(rect.left, 20);
  EXPECT_EQ(rect.top, 10);  // 10.5 to even
  EXPECT_EQ(rect.right, 40);
  EXPECT_EQ(rect.bottom, 31);
  EXPECT_EQ(imaging.made[1].what, "ellipse");
  EXPECT_EQ(imaging.made[1].control, ImageControlId::kPrint);
  EXPECT_EQ(imaging.made[2].control, ImageControlId::kPrint);
  EXPECT_EQ(tables.AnnListUbound(AnnListKind::kHighlight), 1);
  // The print circle and the print rectangle share one list, hence 2; the zone label is filed with
  // the words.
  EXPECT_EQ(tables.AnnListUbound(AnnListKind::kPrint), 2);
  EXPECT_EQ(tables.AnnListUbound(AnnListKind::kWord), 1);
}

TEST_F(Anchors, FootnoteAndBookmarkAnchorsTakeTheirSlots) {
  // Slot 3 is filled before slot 1, which shows that the number passed in picks the slot, not the
  // order of the calls.
  drawing.ImageControlAddFootnoteAnchor(ImageControlId::kImage, 100, 50, 3, "3", false);
  drawing.ImageControlAddFootnoteAnchor(ImageControlId::kImage, 100, 50, 1, "1", true);
  drawing.ImageControlAddFootnoteAnchor(ImageControlId::kPrint, 100, 50, 2, "2", false);
  ASSERT_EQ(imaging.made.size(), 3u);
  EXPECT_EQ(imaging.made[0].kind, anchorkind::kFootnoteLabel);
  EXPECT_EQ(imaging.made[1].kind, anchorkind::kBubbleNoteLabel);
  EXPECT_EQ(imaging.made[2].control, ImageControlId::kPrint);
  EXPECT_FALSE(tables.ObjectInArrayIsEmpty(AnnListKind::kNote, 3));
  EXPECT_FALSE(tables.ObjectInArrayIsEmpty(AnnListKind::kNote, 1));
  // The anchor numbered 2 was drawn on the print control and must leave the note list of the page
  // image untouched.
  EXPECT_TRUE(tables.ObjectInArrayIsEmpty(AnnListKind::kNote, 2));

  drawing.ImageControlAddBookmark(ImageControlId::kImage, 1, 1);
  drawing.ImageControlAddBookmark(ImageControlId::kPrint, 1, 1);
  // The image and print bookmarks hold slots 1 and 2. Freeing slot 1 lets the third bookmark reuse
  // it, so the upper bound stays 2.
  tables.ClearObjectFromArray(AnnListKind::kBookmark, 1);
  drawing.ImageControlAddBookmark(ImageControlId::kImage, 1, 1);
  EXPECT_EQ(tables.AnnListUbound(AnnListKind::kBookmark), 2);
  EXPECT_FALSE(tables.ObjectInArrayIsEmpty(AnnListKind::kBookmark, 1));
  EXPECT_EQ(imaging.made.back().control, ImageControlId::kImage);

  fields.ShowNoteAnns = fields.ShowBookmarkAnns = false;
  const size_t before = imaging.made.size();
  drawing.ImageControlAddFootnoteAnchor(ImageControlId::kImage, 1, 1, 4, "4", false);
  drawing.ImageControlAddBookmark(ImageControlId::kImage, 1, 1);
  EXPECT_EQ(imaging.made.size(), before);
}

struct SoundCase {
  const char* what;
  int16_t anchorSize;
  int32_t wordLeft, wordTop;
  int32_t drawnLeft, drawnTop;
};

TEST_F(Anchors, VoiceNoteAnchorsSitUpAndLeftOfTheirWordInsideThePicture) {
  // A small anchor sits 8 left of and 12 above its word, a large one 16 and 24: 300, 400 gives
  // 292, 388 or 284, 376. The result is then held inside the picture. A word at left 2560 would
  // give 2552, but the anchor is 16 wide, so it stops at 2550 - 16 = 2534; at the bottom, 3300 -
  // 24 = 3276.
  const SoundCase cases[] = {
      {"small anchor", 1, 300, 400, 292, 388},
      {"large anchor", 0, 300, 400, 284, 376},
      {"word at the left edge", 1, 3, 400, 0, 388},
      {"word at the top edge", 0, 300, 5, 284, 0},
      {"word at the right edge", 1, 2560, 400, 2534, 388},
      {"word at the bottom", 1, 300, 3310, 292, 3276},
  };
  tables.SetNumSounds(2);
  // Row 2 gets ident 7 so that the slot check after the loop can tell the ident from the row
  // number.
  tables.SetSoundIdent(2, 7);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    imaging.made.clear();
    imaging.anchorSize = c.anchorSize;
    imaging.wordLeft = c.wordLeft, imaging.wordTop = c.wordTop;
    // Positioning comes first: it stores the row's packed point, which the drawing call then
    // reads.
    drawing.PositionSoundAnchor(12, 2);
    drawing.DrawSoundAnchor(2);
    ASSERT_EQ(imaging.made.size(), 1u);
    EXPECT_EQ(imaging.made[0].kind, anchorkind::kVoiceNotePicture);
    EXPECT_EQ(imaging.made[0].left, c.drawnLeft);
    EXPECT_EQ(imaging.made[0].top, c.drawnTop);
  }
  // The anchor of Ident 7 sits in slot 7 with two voice notes in the table.
  EXPECT_FALSE(tables.ObjectInArrayIsEmpty(AnnListKind::kVoiceNote, 7));
  // A stored negative top (from older pages) draws at the top edge.
  tables.SetSoundTopLeft(2, -3 * 32768 + 40);
  imaging.made.clear();
  drawing.DrawSoundAnchor(2);
  ASSERT_EQ(imaging.made.size(), 1u);
  // The packed value is -98264, whose top part reads -2 after truncation toward zero; drawing
  // lifts that to 0.
  EXPECT_EQ(imaging.made[0].top, 0);
}

TEST(RoundCoordinate, RoundsToNearestAndClamps) {
  // Halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4.
  EXPECT_EQ(RoundCoordinate(2.5), 2);
  EXPECT_EQ(RoundCoordinate(3.5), 4);
  EXPECT_EQ(RoundCoordinate(-1.6), -2);
  EXPECT_EQ(RoundCoordinate(1e12), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundCoordinate(std::nan("")), 0);
}

}  // namespace
}  // namespace app
