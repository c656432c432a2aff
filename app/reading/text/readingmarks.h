// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_TEXT_READINGMARKS_H
#define APP_READING_TEXT_READINGMARKS_H

// What reading aloud asks of a document's marks: where the next bookmark,
// empty note or voice note stops it, the next page with highlights, the
// language tag in force; and the voice notes it plays where it stopped for
// one.  The highlights and the voice notes implement them.  UI thread only.

#include <cstdint>

#include "app/reading/text/readingtext.h"

namespace Reading {

// Positions are text positions or virtual word numbers of the window doc;
// kNoPosition when there is none, unless said otherwise.
class ReadingAnnotations {
 public:
  virtual ~ReadingAnnotations() = default;
  virtual int32_t NextBookmarkPosInImage(int16_t doc, int32_t word) = 0;
  virtual int32_t NextBookmarkPosInText(int16_t doc, int32_t position) = 0;
  // -1 when there is none.
  virtual int32_t NextEmptyNoteOrSoundPosInImage(int16_t doc, int32_t word) = 0;
  virtual int32_t NextEmptyFootnoteOrSoundPosInText(int16_t doc, int32_t position) = 0;
  // soundIndex: the voice note's index in the window; -1 when none.
  virtual int32_t NextSoundPosInImage(int16_t doc, int32_t word, int16_t& soundIndex) = 0;
  // tag: 0x30000000 + the sound id.
  virtual int32_t NextSoundPosInText(int16_t doc, int32_t position, int32_t& tag) = 0;
  virtual int16_t GetSoundIdent(int16_t doc, int16_t index) = 0;
  // 0 when no page from firstPage on has highlights.
  virtual int32_t NextPageWithHighlights(int16_t doc, int32_t firstPage) = 0;
  // The language tag in force; `fallback` (the reading language) when none.
  virtual int32_t ForeignLangAtImagePos(int16_t doc, int32_t word, int32_t fallback) = 0;
  virtual int32_t ForeignLangAtTextPos(int16_t doc, int32_t position, int32_t fallback) = 0;
  virtual int32_t ForeignLangAtCaret(int16_t doc, int32_t fallback) = 0;
  virtual bool HasLanguageChanges(int16_t doc) = 0;
};

// The voice note reading stopped for, played; reading goes on when it has
// played.
class ReadingVoiceNotes {
 public:
  virtual ~ReadingVoiceNotes() = default;
  virtual void PlaySoundWhileReading(int16_t doc, int32_t id) = 0;
  virtual void StopPlayingSoundWhileReading() = 0;
};

}  // namespace Reading

#endif  // APP_READING_TEXT_READINGMARKS_H
