// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DATA_ANCHORS_H
#define APP_DOCWINDOW_DATA_ANCHORS_H

// What the document window draws on its page image controls and files in
// its annotation object lists: highlight and circle marks, zone labels,
// and the anchors of footnotes, bubble notes, bookmarks and voice notes.
// The annotations themselves are made by the imaging layer
// (AnnotationImaging); this decides where they go and which list and slot
// holds them.  Coordinates are page-image pixels; the ones that arrive as
// doubles are rounded to the nearest whole number.

#include <cstdint>
#include <string>

#include "app/docwindow/data/annotationtables.h"

namespace app {

struct DocumentFields;

// The page image controls of a window: the one shown and its print twin.
enum class ImageControlId { kImage, kPrint };

// Anchor kinds of the imaging layer.
namespace anchorkind {
inline constexpr int16_t kFootnoteLabel = 5;
inline constexpr int16_t kVoiceNotePicture = 7;
inline constexpr int16_t kBookmarkPicture = 8;
inline constexpr int16_t kBubbleNoteLabel = 11;
}  // namespace anchorkind

// What drawing needs of the imaging layer and of reading aloud.  A
// failure raises.
class AnnotationImaging {
 public:
  virtual ~AnnotationImaging() = default;
  // The anchor annotation, moved to its box and shown.
  virtual AnnotationRef CreateAnchor(ImageControlId control, int16_t anchorKind, int32_t left,
                                     int32_t top, const std::string& label) = 0;
  // A filled rectangle (highlight) mark.
  virtual AnnotationRef AddRect(ImageControlId control, int32_t colorNumber, bool border,
                                int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  // A circle mark.
  virtual AnnotationRef AddEllipse(ImageControlId control, int32_t colorNumber, int32_t left,
                                   int32_t top, int32_t right, int32_t bottom) = 0;
  // A single-line label at a point: black Arial 10 bold, sized to its text.
  virtual AnnotationRef AddLabel(int32_t left, int32_t top, const std::string& text) = 0;
  // The anchor size setting: 0 for large anchors.
  virtual int16_t GetAnchorSize() = 0;
  // The setting of that name: highlights on the picture get a border.
  virtual bool BoxesAroundImageHighlights() = 0;
  // The page point of the word at a reading position; false when none.
  virtual bool TextPositionInImage(int32_t position, int32_t& left, int32_t& top) = 0;
  // The picture's size in page pixels.
  virtual int32_t ImageWidth() = 0;
  virtual int32_t ImageHeight() = 0;
};

class AnnotationDrawing {
 public:
  AnnotationDrawing(AnnotationTables& tables, DocumentFields& fields, AnnotationImaging& imaging);

  // A rectangle mark, on the print control for kind 6; filed in rType.
  void ImageControlAddRectangle(double rTop, double rLeft, double rBottom, double rRight,
                                int32_t rColor, AnnListKind rType);
  // A circle for kinds 12, 13 and 14, else a rectangle mark; on the print
  // control for kinds 6 and 14.
  void ImageControlAddHighlight(double rTop, double rLeft, double rBottom, double rRight,
                                int32_t rColor, AnnListKind rType);
  // A zone-editor label, filed in the word list.
  void ImageControlAddZoneLabel(double rTop, double rLeft, const std::string& text);
  // Footnote subscript's anchor: on the shown control filed at slot
  // subscript of the note list; for the print control drawn unfiled.
  void ImageControlAddFootnoteAnchor(ImageControlId imgControl, double rTop, double rLeft,
                                     int32_t subscript, const std::string& dispStr,
                                     bool isTeacherNote);
  AnnotationRef AddNoteAnnotationForPrinting(double rTop, double rLeft, const std::string& dispStr);
  // A bookmark anchor in the bookmark list's first free slot.
  void ImageControlAddBookmark(ImageControlId imgControl, double rTop, double rLeft);
  // Places voice note n's anchor up and to the left of its word.
  void PositionSoundAnchor(int32_t position, int32_t n);
  // Draws voice note n's anchor, kept inside the picture.
  void DrawSoundAnchor(int32_t n);
  // Voice note n's anchor at (left, top), filed at the slot of its Ident.
  void ImageControlAddSoundMarker(ImageControlId control, int32_t top, int32_t left, int32_t n);

 private:
  AnnotationTables& tables_;
  DocumentFields& fields_;
  AnnotationImaging& imaging_;
};

// A double coordinate as a whole number: to nearest (halves to even),
// clamped to the 32-bit range; not a number gives 0.
int32_t RoundCoordinate(double v);

}  // namespace app

#endif  // APP_DOCWINDOW_DATA_ANCHORS_H
