// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_INSERTMARKSCTRL_H
#define CONTROLS_SPEECH_INSERTMARKSCTRL_H

// The bookmark insertion control: prepares text for the speech control and
// for the rich-text editor.  Nothing is computed when a member is written;
// each read of MarkedText, InsertSpaces or RemoveSpaces works on Text.
//
// MarkedText puts " \mrk=N\ " between every two words of a plain text,
// none before the first; N = FirstMark + the 0-based character offset of
// the white space after the earlier word + 1, which is the later word's
// offset when one blank separates them.  Scripts written without blanks
// (Chinese and Japanese ideographs and kana) get a tag before each such
// character, numbered FirstMark + its offset, so they are marked and
// spoken like any other text.  Example: "Hello world", FirstMark 0 ->
// "Hello \mrk=6\ world".
//
// InsertSpaces and RemoveSpaces read Text as RTF, double or halve the
// blanks between words and map SelStart and SelEnd (plain-text character
// positions) onto the result.

#include <cstdint>
#include <string>

namespace vocalon {

class CInsertMarksCtrl {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  int32_t FirstMark() const { return firstMark_; }
  void SetFirstMark(int32_t v) { firstMark_ = v; }
  bool DoubleBackslashes() const { return doubleBackslashes_; }
  void SetDoubleBackslashes(bool v) { doubleBackslashes_ = v; }
  bool RemoveTildes() const { return removeTildes_; }
  void SetRemoveTildes(bool v) { removeTildes_ = v; }
  int32_t RepeatLimit() const { return repeatLimit_; }
  void SetRepeatLimit(int32_t v) { repeatLimit_ = v; }
  bool FinalBookmark() const { return finalBookmark_; }
  void SetFinalBookmark(bool v) { finalBookmark_ = v; }
  bool KeepNewLines() const { return keepNewLines_; }
  void SetKeepNewLines(bool v) { keepNewLines_ = v; }
  int32_t SelStart() const { return selStart_; }
  void SetSelStart(int32_t v) { selStart_ = v; }
  int32_t SelEnd() const { return selEnd_; }
  void SetSelEnd(int32_t v) { selEnd_ = v; }

  // Never fails on content; leaves every member unchanged.
  std::string MarkedText() const;
  // Replace SelStart and SelEnd by their mapped values.  A malformed RTF
  // token ends the work early; what was written so far is returned.
  std::string InsertSpaces();
  std::string RemoveSpaces();

 private:
  std::string Massage(bool insert);

  std::string text_;
  int32_t firstMark_ = 0;
  bool doubleBackslashes_ = false;
  bool removeTildes_ = false;
  int32_t repeatLimit_ = 0;
  bool finalBookmark_ = true;
  int32_t selStart_ = 0;
  int32_t selEnd_ = 0;
  bool keepNewLines_ = false;
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_INSERTMARKSCTRL_H
