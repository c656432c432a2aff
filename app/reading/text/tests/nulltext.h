// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_TEXT_TESTS_NULLTEXT_H
#define APP_READING_TEXT_TESTS_NULLTEXT_H

// The finders' neighbours as parts that have nothing: a window without a
// document (it shows text, not a page image, and is no help file,
// dictionary, browser page or lent text), no highlighted run, no change of
// language.  Fakes derive from them and answer what their test is about.

#include "app/reading/text/readingtext.h"

namespace Reading::testing {

class NullReadingWindow : public ReadingWindow {
 public:
  bool HasDocument() override { return false; }
  bool IsDisplayingPicture() override { return false; }
  bool IsDisplayingText() override { return !IsDisplayingPicture(); }
  bool ImageControlVisible() override { return IsDisplayingPicture(); }
  bool FormFileIsHelpFile() override { return false; }
  bool IsDictionaryWindow() override { return false; }
  bool HoldsBrowserPage() override { return false; }
  bool HasAttachedApp() override { return false; }
};

class NullHighlighterRuns : public HighlighterRuns {
 public:
  int32_t NextHighlightPosInText(int32_t, int32_t& length, bool) override { return length = 0, -1; }
  int32_t PrevHighlightPosInText(int32_t, int32_t& length) override { return length = 0, -1; }
  int32_t NextHighlightPosInImage(int32_t, int32_t& count, bool) override { return count = 0, -1; }
  int32_t PrevHighlightPosInImage(int32_t, int32_t& count) override { return count = 0, -1; }
};

class NullLanguageTags : public LanguageTags {
 public:
  int32_t NextLangChangePosInText(int32_t) override { return kNoPosition; }
  int32_t NextLangChangePosInImage(int32_t) override { return kNoPosition; }
};

}  // namespace Reading::testing

#endif  // APP_READING_TEXT_TESTS_NULLTEXT_H
