// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DATA_ANNOTATIONTABLES_H
#define APP_DOCWINDOW_DATA_ANNOTATIONTABLES_H

// The document window's annotation tables of the shown page (notes,
// highlights, language tags, voice-note anchors), the table of the
// document's bookmarks, the Temp tables that any other page is read into,
// the change counter HSNChangeCount, and the eight annotation object lists
// that hold what the window drew on its page image controls.
//
// Indices run from 1; slots above a count keep stale values; capacities
// only grow, always to the requested size plus 16.  An accessor given a
// bad index reports under its own name ("frmChildDoc::GetNoteIdent()")
// and answers a neutral value; GetNoteTop, GetNoteLeft, GetNoteWidth,
// GetNoteWidthTemp and GetNoteHeightTemp raise instead (the caller's
// failure).  UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Docuvant {
class CAnnotationBase;
}

namespace app {

using AnnotationRef = std::shared_ptr<Docuvant::CAnnotationBase>;

// Kinds of notes (the note table's Type).
namespace notetype {
inline constexpr int16_t kEmpty = 0;
inline constexpr int16_t kFootnote = 1;  // also a bubble note
inline constexpr int16_t kText = 2;
inline constexpr int16_t kSticky = 3;
inline constexpr int16_t kInvisible = 5;  // override text of the recognition
}  // namespace notetype

// The annotation object lists; 12, 13 and 14 file circles in the lists of
// 1, 4 and 6.
enum class AnnListKind : int16_t {
  kHighlight = 1,
  kWord = 2,
  kLine = 3,
  kSelection = 4,
  kNote = 5,
  kPrint = 6,
  kVoiceNote = 7,
  kBookmark = 8,
  kHighlightCircle = 12,
  kSelectionCircle = 13,
  kPrintCircle = 14,
};

// What the lists need of a page image control: taking an annotation off
// it.  The call may leave a reference in ref (the control keeps an
// annotation that is being dragged); the list drops it either way.
class AnnotationControl {
 public:
  virtual ~AnnotationControl() = default;
  virtual void DeleteAnnotation(AnnotationRef& ref) = 0;
};

class AnnotationTables {
 public:
  AnnotationTables();
  ~AnnotationTables();
  AnnotationTables(const AnnotationTables&) = delete;
  AnnotationTables& operator=(const AnnotationTables&) = delete;

  // --- change counter -----------------------------------------------------
  // Changes to the shown page's tables since they were last read from or
  // written to the page.  It stops at 32767 rather than wrapping to 0.
  int16_t HSNChangeCount() const { return changeCount_; }
  void ResetHSNChangeCount() { changeCount_ = 0; }

  // Every count to 0 (shown page, Temp, bookmarks) and every object list
  // to one empty slot: a window's start and a reset of its document.
  void ResetAll();

  // --- notes of the shown page --------------------------------------------
  int32_t GetNumNotes() const;
  // Frees the slots above n (Ident -1, counted), grows, counts one change
  // when n differs, and sets the count.
  void SetNumNotes(int32_t nNewValue);
  int32_t GetNumNoteObjects() const;  // upper bound of the note object list
  int32_t GetUboundNotes() const;     // capacity of the note arrays
  // Grows the arrays and the note object list to nMaxNotes + 16 when
  // nMaxNotes is above the count.
  void RedimNotes(int32_t nMaxNotes);
  int32_t GetNoteIdent(int32_t nIndex) const;  // -1 for a bad index
  void SetNoteIdent(int32_t nIndex, int32_t nNewValue);
  int16_t GetNoteType(int32_t nIndex) const;
  void SetNoteType(int32_t nIndex, int16_t nNewValue);
  int32_t GetNotePosition(int32_t nIndex) const;
  // A negative position of a note other than a footnote is stored without
  // counting (a reading-order code).
  void SetNotePosition(int32_t nIndex, int32_t nNewValue);
  int32_t GetNoteTopLeft(int32_t nIndex) const;
  void SetNoteTopLeft(int32_t nIndex, int32_t nNewValue);
  int32_t GetNoteHeightWidth(int32_t nIndex) const;
  void SetNoteHeightWidth(int32_t nIndex, int32_t nNewValue);
  std::string GetNoteText(int32_t nIndex) const;
  // Compared case-sensitively.
  void SetNoteText(int32_t nIndex, const std::string& sNewValue);
  int32_t GetNumFootnotes() const;
  int32_t GetNoteTop(int32_t nIndex) const;
  int32_t GetNoteLeft(int32_t nIndex) const;
  // The packed height, else the height of the note's annotation, else 40.
  int32_t GetNoteHeight(int32_t nIndex) const;
  // The signed width.
  int32_t GetNoteWidth(int32_t nIndex) const;
  // A fixed width, else the width of the note's annotation, else 40.
  int32_t GetNoteDisplayWidth(int32_t nIndex) const;
  AnnotationRef GetNoteObject(int32_t nIndex) const;
  void SetNoteObject(int32_t nIndex, const AnnotationRef& annNew);

  // --- Temp notes ---------------------------------------------------------
  int32_t GetNumNotesTemp() const;
  void SetNumNotesTemp(int32_t nNewValue);
  int32_t GetUboundNotesTemp() const;
  void RedimNotesTemp(int32_t nMaxNotes);
  int32_t GetNotePositionTemp(int32_t nIndex) const;
  void SetNotePositionTemp(int32_t nIndex, int32_t nNewValue);
  int32_t GetNoteIdentTemp(int32_t nIndex) const;  // -1 for a bad index
  void SetNoteIdentTemp(int32_t nIndex, int32_t nNewValue);
  int32_t GetNoteTypeTemp(int32_t nIndex) const;
  void SetNoteTypeTemp(int32_t nIndex, int32_t nNewValue);
  int32_t GetNoteTopLeftTemp(int32_t nIndex) const;
  void SetNoteTopLeftTemp(int32_t nIndex, int32_t nNewValue);
  int32_t GetNoteHeightWidthTemp(int32_t nIndex) const;
  void SetNoteHeightWidthTemp(int32_t nIndex, int32_t nNewValue);
  std::string GetNoteTextTemp(int32_t nIndex) const;
  void SetNoteTextTemp(int32_t nIndex, const std::string& sNewValue);
  // The packed height, else 40.
  int32_t GetNoteHeightTemp(int32_t nIndex) const;
  int32_t GetNoteWidthTemp(int32_t nIndex) const;

  // --- highlights ---------------------------------------------------------
  int32_t GetNumHighlights() const;
  void SetNumHighlights(int32_t nNewValue);
  int32_t GetUboundHighlights() const;
  void RedimHighlights(int32_t nMaxHighlights);
  int32_t GetHighlightStart(int32_t nIndex) const;
  void SetHighlightStart(int32_t nIndex, int32_t nNewValue);
  int32_t GetHighlightLength(int32_t nIndex) const;
  void SetHighlightLength(int32_t nIndex, int32_t nNewValue);
  int32_t GetHighlightColor(int32_t nIndex) const;
  void SetHighlightColor(int32_t nIndex, int32_t nNewValue);
  bool GetHighlightEllipse(int32_t nIndex) const;
  void SetHighlightEllipse(int32_t nIndex, bool bNewValue);

  int32_t GetNumHighlightsTemp() const;
  void SetNumHighlightsTemp(int32_t nNewValue);
  int32_t GetUboundHighlightsTemp() const;
  void RedimHighlightsTemp(int32_t nMaxHighlights);
  int32_t GetHighlightStartTemp(int32_t nIndex) const;
  void SetHighlightStartTemp(int32_t nIndex, int32_t nNewValue);
  int32_t GetHighlightLengthTemp(int32_t nIndex) const;
  void SetHighlightLengthTemp(int32_t nIndex, int32_t nNewValue);
  int32_t GetHighlightColorTemp(int32_t nIndex) const;
  void SetHighlightColorTemp(int32_t nIndex, int32_t nNewValue);
  bool GetHighlightEllipseTemp(int32_t nIndex) const;
  void SetHighlightEllipseTemp(int32_t nIndex, bool bNewValue);

  // --- language tags ------------------------------------------------------
  int32_t GetNumLangTags() const;
  void SetNumLangTags(int32_t nNewValue);
  int32_t GetUboundLangTags() const;
  void RedimLangTags(int32_t nMaxLangTags);
  int32_t GetLangTagStart(int32_t nIndex) const;
  void SetLangTagStart(int32_t nIndex, int32_t nNewValue);
  int32_t GetLangTagLength(int32_t nIndex) const;
  void SetLangTagLength(int32_t nIndex, int32_t nNewValue);
  int32_t GetLangTagLanguage(int32_t nIndex) const;
  void SetLangTagLanguage(int32_t nIndex, int32_t nNewValue);

  int32_t GetNumLangTagsTemp() const;
  void SetNumLangTagsTemp(int32_t nNewValue);
  int32_t GetUboundLangTagsTemp() const;
  void RedimLangTagsTemp(int32_t nMaxLangTags);
  int32_t GetLangTagStartTemp(int32_t nIndex) const;
  void SetLangTagStartTemp(int32_t nIndex, int32_t nNewValue);
  int32_t GetLangTagLengthTemp(int32_t nIndex) const;
  void SetLangTagLengthTemp(int32_t nIndex, int32_t nNewValue);
  int32_t GetLangTagLanguageTemp(int32_t nIndex) const;
  void SetLangTagLanguageTemp(int32_t nIndex, int32_t nNewValue);

  // --- voice-note anchors -------------------------------------------------
  int32_t GetNumSounds() const;
  void SetNumSounds(int32_t nNewValue);
  int32_t GetNumSoundObjects() const;  // upper bound of the voice-note list
  int32_t GetUboundSounds() const;
  void RedimSounds(int32_t nMaxSounds);
  int32_t GetSoundIdent(int32_t nIndex) const;  // -1 for a bad index
  void SetSoundIdent(int32_t nIndex, int32_t nNewValue);
  int32_t GetSoundPosition(int32_t nIndex) const;
  void SetSoundPosition(int32_t nIndex, int32_t nNewValue);
  int32_t GetSoundTopLeft(int32_t nIndex) const;
  void SetSoundTopLeft(int32_t nIndex, int32_t nNewValue);
  // By slot of the voice-note object list (the anchor's Ident).
  AnnotationRef GetSoundObject(int32_t nIndex) const;
  void SetSoundObject(int32_t nIndex, const AnnotationRef& annNew);

  int32_t GetNumSoundsTemp() const;
  void SetNumSoundsTemp(int32_t nNewValue);

  // --- bookmarks of the document (arrays from 0, element 0 unused) --------
  int32_t GetNumBookmarks() const;
  void SetNumBookmarks(int32_t nNewValue);
  int32_t GetNumBookmarkArrayEntries() const;
  int32_t GetNumBookmarkObjects() const;
  void RedimBookmarks(int32_t nMaxBookmarks);
  int32_t GetBookmarkPosition(int32_t nIndex) const;
  void SetBookmarkPosition(int32_t nIndex, int32_t nNewValue);
  int32_t GetBookmarkPage(int32_t nIndex) const;
  void SetBookmarkPage(int32_t nIndex, int32_t nNewValue);
  int32_t GetClickedBookmark() const;
  void SetClickedBookmark(int32_t nNewValue);
  AnnotationRef GetBookmarkObject(int32_t nIndex) const;

  // --- annotation object lists --------------------------------------------
  // The controls the removal operations delete from: the page image
  // control shown and its print twin (either may be null).
  void SetAnnotationControls(AnnotationControl* imageControl, AnnotationControl* printControl);
  // Set while an annotation is being dragged.
  bool AnnotationDragActive = false;

  // Upper bound of the kind's list + 1 (1 when empty); -1 for an unknown
  // kind.
  int32_t GetNextAnnListNum(AnnListKind kind) const;
  // Files the object in the kind's next slot (notes and voice notes grow
  // their table's count with it).
  void AddAnnObjectToList(AnnListKind kind, const AnnotationRef& object);
  // Kinds 5, 7 and 8 only.
  void RedimAnnObjectArray(AnnListKind kind, int32_t n);
  void ClearObjectFromArray(AnnListKind kind, int32_t n);
  void SwapObjectsInArray(AnnListKind kind, int32_t first, int32_t second);
  bool ObjectInArrayIsEmpty(AnnListKind kind, int32_t n) const;
  // The list of a kind (slot 0 unused; empty when it has no bound).
  const std::vector<AnnotationRef>& AnnList(AnnListKind kind) const;
  int32_t AnnListUbound(AnnListKind kind) const;
  // Sets slot n of a kind's list, growing it to n slots when it is shorter.
  void SetAnnListSlot(AnnListKind kind, int32_t n, const AnnotationRef& object);
  // The first empty slot of the bookmark list, else a new last slot.
  int32_t FirstFreeBookmarkSlot() const;

  // Deletes every object of the kind's list from its control (the print
  // control for kinds 6 and 14) and empties the list.
  void RemoveAnnotations(AnnListKind kind);
  void ImageControlRemoveHighlightAnnotations() { RemoveAnnotations(AnnListKind::kHighlight); }
  void ImageControlRemoveWordAnnotations() { RemoveAnnotations(AnnListKind::kWord); }
  void ImageControlRemoveLineAnnotations() { RemoveAnnotations(AnnListKind::kLine); }
  void ImageControlRemoveSelectAnnotations() { RemoveAnnotations(AnnListKind::kSelection); }
  void ImageControlRemoveNoteAnnotations() { RemoveAnnotations(AnnListKind::kNote); }
  void ImageControlRemoveSoundAnnotations() { RemoveAnnotations(AnnListKind::kVoiceNote); }
  void ImageControlRemoveBookmarkAnnotations() { RemoveAnnotations(AnnListKind::kBookmark); }
  void ImageControlRemovePrintAnnotations() { RemoveAnnotations(AnnListKind::kPrint); }
  // Highlight, word, line, selection, note, print, voice note, bookmark.
  void ImageControlRemoveAllAnnotations();
  // The selection display's own removal (it also forgets the selection it
  // drew), then the reading word and line highlights.
  void ImageControlRemoveTempAnnotations(const std::function<void()>& removeImageSelection);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int16_t changeCount_ = 0;
};

}  // namespace app

#endif  // APP_DOCWINDOW_DATA_ANNOTATIONTABLES_H
