// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_TESTS_NULLPORTS_H
#define APP_HIGHLIGHTS_TESTS_NULLPORTS_H

// Do-nothing stand-ins for what the highlight procedures ask of a window,
// for the tests' fakes to derive from: a page without notes (both word
// numberings alike), no note texts, recordings or bookmarks, a Find
// Object target without a document, highlights with no pen chosen and no
// document open.

#include <cstdint>
#include <string>
#include <vector>

#include "app/highlights/findobject.h"
#include "app/highlights/highlightcommands.h"
#include "app/highlights/highlightports.h"
#include "app/highlights/highlightsface.h"

namespace Highlight {

// Answers each call with a fixed value, so a test's fake overrides just the calls its case depends
// on and inherits the rest. The classes hold no state and do not call one another: setters drop
// their arguments, and a value set is not read back. Searches report nothing found and leave their
// reference arguments untouched, so a caller has to check the result before it reads them.
class NullWordNumbering : public WordNumbering {
 public:
  int32_t ToWordNumber(int32_t virIndex) override { return virIndex; }
  // The sign is dropped: -7 and 7 both give 7. ToWordNumber does not put it back, so a round trip
  // starting at -7 ends at 7.
  int32_t ToVirIndex(int32_t wordNumber) override { return wordNumber < 0 ? -wordNumber : wordNumber; }
  int32_t FirstWordOfNote(int32_t, bool) override { return kNone; }
};

class NullAnnotationFacts : public AnnotationFacts {
 public:
  std::string NoteText(int32_t) override { return {}; }
  bool VoiceNoteIsEmpty(int32_t) override { return false; }
  int32_t CurrentPage() override { return 0; }
  std::vector<BookmarkEntry> Bookmarks() override { return {}; }
};

class NullFindTarget : public FindTarget {
 public:
  bool HasDocument() override { return false; }
  bool HasCurrentPage() override { return false; }
  bool IsImage() override { return false; }
  int32_t PageCount() override { return 0; }
  int32_t CurrentPage() override { return 0; }
  void GoToPage(int32_t) override {}
  // Stays 1 even after SetSelectStartWord or SelectImageWords. A fake whose search must advance
  // from word to word keeps its own position, as Doc does.
  int32_t SelectStartWord() override { return 1; }
  void SetSelectStartWord(int32_t) override {}
  void SelectImageWords(int32_t) override {}
  void RestorePendingSelection() override {}
  int32_t NextNotePosInImage(int32_t, int16_t&) override { return -1; }
  int32_t NextSoundPosInImage(int32_t, int16_t&) override { return -1; }
  int32_t NextHighlightPosInImage(int32_t, int32_t&) override { return -1; }
  // Not found is kNotFoundPosition here, while the other three image searches give -1. An override
  // has to keep to this, as Doc does by converting its -1.
  int32_t NextBookmarkPosInImage(int32_t) override { return kNotFoundPosition; }
  int32_t NextPageWithNotes(int32_t) override { return -1; }
  int32_t NextPageWithSounds(int32_t) override { return -1; }
  int32_t NextPageWithHighlights(int32_t) override { return -1; }
  void FoundNote(int16_t) override {}
  void FoundSound(int16_t) override {}
  int32_t TextSelStart() override { return 0; }
  void SelectText(int32_t, int32_t) override {}
  int32_t NextFootnotePosInText(int32_t, int32_t&) override { return kNotFoundPosition; }
  int32_t NextSoundPosInText(int32_t, int32_t&) override { return kNotFoundPosition; }
  int32_t NextBookmarkPosInText(int32_t, int32_t&) override { return kNotFoundPosition; }
  // The one text search here that answers -1 for not found instead of kNotFoundPosition.
  int32_t NextHighlightPosInText(int32_t, int32_t&) override { return -1; }
  void LetEventsRun() override {}
  bool SelectionOnScreen(int32_t&, int32_t&) override { return false; }
  void Log(const std::string&) override {}
};

class NullFrameHighlights : public FrameHighlights {
 public:
  // Stays false after SelectHighlighter too, since that call records nothing.
  bool HighlighterActive() override { return false; }
  bool PenChosen(int32_t, bool) override { return false; }
  void SelectHighlighter(int16_t, int32_t, bool) override {}
  void CancelHighlighter(int16_t) override {}
  bool SetSelectionLanguage(int16_t, int32_t) override { return false; }
  void ShowFindObject() override {}
  bool RefuseIfPageAnnotated(int16_t) override { return false; }
};

class NullHighlightCommandDocuments : public HighlightCommandDocuments {
 public:
  std::string GetMyCaptionName(int16_t) override { return {}; }
};

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_TESTS_NULLPORTS_H
