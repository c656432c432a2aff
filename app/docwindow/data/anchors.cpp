// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/anchors.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/data/packing.h"
#include "controls/pageimage/annotationsite.h"
#include "platform/core/errors.h"

namespace app {

int32_t RoundCoordinate(double v) {
  if (std::isnan(v)) return 0;
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(v);
  // The limits are tested while the value is still a double, because casting a double outside the
  // int32_t range is undefined. Infinities end here too.
  if (r <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (r >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

// The three arguments are kept as references, so the tables, fields and imaging layer must outlive
// this object.
AnnotationDrawing::AnnotationDrawing(AnnotationTables& tables, DocumentFields& fields,
                                     AnnotationImaging& imaging)
    : tables_(tables), fields_(fields), imaging_(imaging) {}

void AnnotationDrawing::ImageControlAddRectangle(double rTop, double rLeft, double rBottom,
                                                 double rRight, int32_t rColor,
                                                 AnnListKind rType) {
  zt::Guard("ImageControlAddRectangle", [&] {
    // The control has to match the list that rType maps to: RemoveAnnotations deletes the objects
    // of the print list from the print control and those of the other lists from the shown one.
    const ImageControlId control =
        rType == AnnListKind::kPrint ? ImageControlId::kPrint : ImageControlId::kImage;
    // The order changes here. This method takes top, left, bottom, right, while AddRect takes
    // left, top, right, bottom.
    const AnnotationRef mark =
        imaging_.AddRect(control, rColor, imaging_.BoxesAroundImageHighlights(), RoundCoordinate(rLeft),
                         RoundCoordinate(rTop), RoundCoordinate(rRight), RoundCoordinate(rBottom));
    tables_.AddAnnObjectToList(rType, mark);
  });
}

void AnnotationDrawing::ImageControlAddHighlight(double rTop, double rLeft, double rBottom,
                                                 double rRight, int32_t rColor,
                                                 AnnListKind rType) {
  // These kinds share their object lists with the matching rectangle kinds, so circles and
  // rectangles of one purpose are removed together.
  const bool circle = rType == AnnListKind::kHighlightCircle ||
                      rType == AnnListKind::kSelectionCircle ||
                      rType == AnnListKind::kPrintCircle;
  if (!circle) return ImageControlAddRectangle(rTop, rLeft, rBottom, rRight, rColor, rType);
  zt::Guard("ImageControlAddHighlight", [&] {
    const ImageControlId control =
        rType == AnnListKind::kPrintCircle ? ImageControlId::kPrint : ImageControlId::kImage;
    const AnnotationRef mark =
        imaging_.AddEllipse(control, rColor, RoundCoordinate(rLeft), RoundCoordinate(rTop),
                            RoundCoordinate(rRight), RoundCoordinate(rBottom));
    tables_.AddAnnObjectToList(rType, mark);
  });
}

void AnnotationDrawing::ImageControlAddZoneLabel(double rTop, double rLeft,
                                                 const std::string& text) {
  zt::Guard("ImageControlAddZoneLabel", [&] {
    const AnnotationRef label =
        imaging_.AddLabel(RoundCoordinate(rLeft), RoundCoordinate(rTop), text);
    // An empty list has upper bound 0, so the first label goes to slot 1. Labels share this list
    // with word marks and go when that list is removed.
    tables_.SetAnnListSlot(AnnListKind::kWord, tables_.AnnListUbound(AnnListKind::kWord) + 1,
                           label);
  });
}

void AnnotationDrawing::ImageControlAddFootnoteAnchor(ImageControlId imgControl, double rTop,
                                                      double rLeft, int32_t subscript,
                                                      const std::string& dispStr,
                                                      bool isTeacherNote) {
  zt::Guard("ImageControlAddFootnoteAnchor", [&] {
    if (!fields_.ShowNoteAnns) return;
    // RedimAnnObjectArray sets an exact size and would cut a longer list short, so it is called
    // just when the list is too small. With upper bound 3 and subscript 5 the list becomes 6
    // elements, slots 0 to 5.
    if (tables_.AnnListUbound(AnnListKind::kNote) < subscript)
      tables_.RedimAnnObjectArray(AnnListKind::kNote, subscript);
    if (imgControl != ImageControlId::kImage) {
      // The returned anchor is dropped, so RemoveAnnotations cannot find it later through the
      // lists.
      AddNoteAnnotationForPrinting(rTop, rLeft, dispStr);
      return;
    }
    const AnnotationRef anchor = imaging_.CreateAnchor(
        ImageControlId::kImage,
        isTeacherNote ? anchorkind::kBubbleNoteLabel : anchorkind::kFootnoteLabel,
        RoundCoordinate(rLeft), RoundCoordinate(rTop), dispStr);
    if (anchor) anchor->put_Text(dispStr);
    // An empty anchor is filed as well, which leaves the slot free.
    tables_.SetAnnListSlot(AnnListKind::kNote, subscript, anchor);
  });
}

AnnotationRef AnnotationDrawing::AddNoteAnnotationForPrinting(double rTop, double rLeft,
                                                              const std::string& dispStr) {
  return zt::GuardValue("AddNoteAnnotationForPrinting", AnnotationRef{}, [&] {
    AnnotationRef anchor =
        imaging_.CreateAnchor(ImageControlId::kPrint, anchorkind::kFootnoteLabel,
                              RoundCoordinate(rLeft), RoundCoordinate(rTop), dispStr);
    if (anchor) anchor->put_Text(dispStr);
    return anchor;
  });
}

void AnnotationDrawing::ImageControlAddBookmark(ImageControlId /*imgControl*/, double rTop,
                                                double rLeft) {
  if (!fields_.ShowBookmarkAnns) return;
  zt::Guard("ImageControlAddBookmark", [&] {
    // The slot is chosen before drawing but filled after it, so it stays free if CreateAnchor
    // raises.
    const int32_t n = tables_.FirstFreeBookmarkSlot();
    // Bookmarks are drawn on the shown control whichever is asked.
    const AnnotationRef anchor =
        imaging_.CreateAnchor(ImageControlId::kImage, anchorkind::kBookmarkPicture,
                              RoundCoordinate(rLeft), RoundCoordinate(rTop), "");
    tables_.SetAnnListSlot(AnnListKind::kBookmark, n, anchor);
  });
}

// This only computes and stores the place in the voice note's record. DrawSoundAnchor reads it
// back and draws, so it has to run afterwards.
void AnnotationDrawing::PositionSoundAnchor(int32_t position, int32_t n) {
  zt::Guard("PositionSoundAnchor", [&] {
    int32_t left = 0, top = 0;
    // Without a word at that position the stored place stays as it was.
    if (!imaging_.TextPositionInImage(position, left, top)) return;
    const bool large = imaging_.GetAnchorSize() == 0;
    // With large anchors a word at top 100, left 50 gives an anchor at top 76, left 34. With the
    // smaller ones it is top 88, left 42.
    const int32_t dx = large ? 16 : 8, dy = large ? 24 : 12;
    // Clamped: a word near the left or top edge puts the anchor at the
    // edge, never wrapped to the far side.
    tables_.SetSoundTopLeft(n, PackedTopLeft::Pack(top - dy, left - dx));
  });
}

void AnnotationDrawing::DrawSoundAnchor(int32_t n) {
  zt::Guard("DrawSoundAnchor", [&] {
    const int32_t packed = tables_.GetSoundTopLeft(n);
    int32_t top = PackedTopLeft::Top(packed);
    int32_t left = PackedTopLeft::Left(packed);
    // The 24 by 16 pixels kept free at the bottom and right apply to either anchor size. In a
    // picture 1000 high, a stored top of 990 becomes 976.
    top = top < 0 ? 0 : std::min(top, imaging_.ImageHeight() - 24);
    left = std::min(left, imaging_.ImageWidth() - 16);
    // A picture lower than 24 or narrower than 16 pixels makes the limits above negative, and the
    // maximum with 0 brings the anchor back to the edge.
    ImageControlAddSoundMarker(ImageControlId::kImage, std::max(top, 0), std::max(left, 0), n);
  });
}

void AnnotationDrawing::ImageControlAddSoundMarker(ImageControlId /*control*/, int32_t top,
                                                   int32_t left, int32_t n) {
  if (!fields_.ShowSoundAnns) return;
  zt::Guard("ImageControlAddSoundMarker", [&] {
    // The object slot is the voice note's ident, not its table index n: entry 2 with ident 5 is
    // filed in slot 5. An index outside the table gives -1 and so draws nothing.
    const int32_t id = tables_.GetSoundIdent(n);
    if (id < 1) return;  // a free slot has no anchor
    if (tables_.AnnListUbound(AnnListKind::kVoiceNote) < id)
      tables_.RedimAnnObjectArray(AnnListKind::kVoiceNote, id);
    const AnnotationRef anchor =
        imaging_.CreateAnchor(ImageControlId::kImage, anchorkind::kVoiceNotePicture, left, top, "");
    tables_.SetAnnListSlot(AnnListKind::kVoiceNote, id, anchor);
  });
}

}  // namespace app
