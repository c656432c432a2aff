// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_WORDLAYER_WORDLAYERPORTS_H
#define APP_DOCUMENTS_WORDLAYER_WORDLAYERPORTS_H

// What the virtual word layer asks of the rest of the program: facts of a
// document window and its note table, and the few services of other
// subsystems that note placement calls.  The program fills these in where
// those subsystems live; tests fill them by hand.  All on the UI thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "outside/ocr/ocrtypes.h"

namespace zt::docstore {
class Page;
}
namespace zt::ocr {
class OcrPage;
}

namespace OCR {

// A note's words as the page image control laid them out.
struct LaidOutWord {
  std::string text;
  zt::ocr::OcrRect rect;
};

// The annotation object of a note on the page image control.
class NoteAnnotation {
 public:
  virtual ~NoteAnnotation() = default;
  virtual zt::ocr::OcrRect GetImagePosition() = 0;
  virtual std::string Text() = 0;
  // The "Words" property.
  virtual std::vector<LaidOutWord> Words() = 0;
};

// Note types.
inline constexpr int16_t kFootnote = 1;
inline constexpr int16_t kTextNote = 2;
inline constexpr int16_t kStickyNote = 3;
inline constexpr int16_t kInvisibleNote = 5;

// A document window's note table, 1-based in the order SortNotes leaves,
// with its Temp twins (filled from any page's stored marks).
class NoteTable {
 public:
  virtual ~NoteTable() = default;
  virtual int32_t Count() = 0;
  virtual int32_t Position(int32_t i) = 0;
  virtual void SetPosition(int32_t i, int32_t position) = 0;
  // Negative once the note is deleted.
  virtual int32_t Ident(int32_t i) = 0;
  virtual int16_t Type(int32_t i) = 0;
  virtual std::string Text(int32_t i) = 0;
  // Place and size in pixels of the page picture as shown; the width may
  // be negative.
  virtual int32_t Top(int32_t i) = 0;
  virtual int32_t Left(int32_t i) = 0;
  virtual int32_t Height(int32_t i) = 0;
  virtual int32_t Width(int32_t i) = 0;
  // Null when the note has none.
  virtual std::shared_ptr<NoteAnnotation> Annotation(int32_t i) = 0;
  // Stores the note's text and its annotation's.
  virtual void SetAnnotationText(int32_t i, const std::string& text) = 0;
  // The note with that Ident, 0 when none (Highlight.GetNoteIndexFromID).
  virtual int32_t IndexFromIdent(int32_t ident) = 0;
  // Highlight.SortNotes.
  virtual void Sort() = 0;

  virtual int32_t TempCount() = 0;
  virtual int32_t TempPosition(int32_t i) = 0;
  virtual int32_t TempIdent(int32_t i) = 0;
  virtual int16_t TempType(int32_t i) = 0;
  virtual std::string TempText(int32_t i) = 0;
  // Highlight.SortNotesTemp.
  virtual void SortTemp() = 0;

  // The document's reading orders of sticky and text notes.
  virtual std::string StickyReadingOrder() = 0;
  virtual std::string TextReadingOrder() = 0;
};

// The answer of the closest-word searches (Selection).
struct ClosestWord {
  std::shared_ptr<zt::ocr::Word> word;  // null: none
  bool inLine = false;  // the point lies within a line's height
  bool before = false;  // FindClosestOCRWord: a word was found;
                        // FindClosestOCRLineWord: the point lies before it
};

class WordLayerPorts {
 public:
  virtual ~WordLayerPorts() = default;

  // Window facts.  doc is a DocTag; 0 when there is no active document.
  virtual int16_t ActiveDocTag() = 0;
  virtual int16_t NumOcrPage(int16_t doc) = 0;
  // The page of that pool entry, or null.
  virtual std::shared_ptr<zt::ocr::OcrPage> PoolPage(int16_t numOcrPage) = 0;
  virtual std::shared_ptr<zt::docstore::Page> CurrentPage(int16_t doc) = 0;
  virtual bool Displaying150DPIColor(int16_t doc) = 0;
  virtual void MarkDirty(int16_t doc) = 0;
  virtual void SetOCRPageDirty(int16_t doc) = 0;
  // ContainsModifiedOCRInfo of the window's CurrentPage.
  virtual void SetContainsModifiedOCRInfo(int16_t doc) = 0;
  // OCR.InvalidatePageCaches: every cache of the shown page (the layer is
  // marked stale here before it is called).
  virtual void InvalidatePageCaches() = 0;
  // Imaging.GetPictureOriginalDPI of the window's page image control.
  virtual int32_t GetPictureOriginalDPI(int16_t doc) = 0;
  virtual NoteTable& Notes(int16_t doc) = 0;

  // Services of other subsystems.
  virtual ClosestWord FindClosestOCRWord(int16_t doc, const std::shared_ptr<zt::ocr::OcrPage>& page,
                                         int32_t x, int32_t y) = 0;
  virtual ClosestWord FindClosestOCRLineWord(int16_t doc,
                                             const std::shared_ptr<zt::ocr::OcrPage>& page,
                                             int32_t x, int32_t y) = 0;
  // ZoneEditor.FirstMinorRegion: the first secondary-text region, 0 or
  // less for none.
  virtual int16_t FirstMinorRegion(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) = 0;
  // OCR.AddOCRSpaces.
  virtual std::string AddOCRSpaces(const std::string& text) = 0;
};

}  // namespace OCR

#endif  // APP_DOCUMENTS_WORDLAYER_WORDLAYERPORTS_H
