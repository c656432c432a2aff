// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_FRMVOCABULARYSEARCH_H
#define APP_VOCABULARY_FRMVOCABULARYSEARCH_H

// The dialog "Vocabulary".  In search mode (a list's entry on the Find
// menu) it walks the active document from word to word and stops at each
// word of the list, showing it with its related words and the chosen
// one's definition; it finds further occurrences of a shown word and
// replaces the document's selection by one.  In word-choice mode it is
// the prediction window's pop-up for a word of a list, handing back the
// word chosen.  Whether a word belongs to a list is the engine's answer.
// Shown modally.

#include <cstdint>
#include <string>
#include <vector>

#include "app/vocabulary/dialoglayout.h"
#include "platform/forms/form.h"

namespace ATX45Lib {
class ATX45;
class TextDocument;
}  // namespace ATX45Lib
namespace zt::forms {
class CommandButton;
class StatusBar;
}  // namespace zt::forms

namespace Vocabulary {

class VocabularyLists;

// The word scan of a text: letters and digits, a joiner (apostrophe,
// hyphen-minus, not sign) inside a word only when a letter follows it.
// pos is left on the character that ended the word.
std::string ScanWord(const std::u32string& text, int32_t& pos, int32_t end);
// Moves pos on to the next letter (the character at pos is never
// examined); end when there is none.
void SkipToLetter(const std::u32string& text, int32_t& pos, int32_t end);

// The box's word from its caret, and the caret moved to the next letter.
std::string VLtextGetNextWord(ATX45Lib::TextDocument& box, int32_t end);
void VLtextSkipWhite(ATX45Lib::TextDocument& box, int32_t end);

struct EntryListItem {
  std::string word;
  std::string definition;
};

class frmVocabularySearch : public zt::forms::Form {
 public:
  explicit frmVocabularySearch(VocabularyLists& lists);
  ~frmVocabularySearch() override;

  // The Find menu's entry "VLSearch_" + a list name; returns when closed.
  void searchMenuClick(const std::string& menuID);
  // The pop-up below (or above) a word box at top/left (screen twips); the
  // word chosen, "" when none.
  std::string wordChoiceDlg(const std::string& wd, const std::string& listName, int32_t top, int32_t lineHeight,
                            int32_t left);

  // Prepares search mode without showing the window (for the caller that
  // shows it and for tests).
  bool PrepareSearch(const std::string& menuID);
  bool PrepareWordChoice(const std::string& wd, const std::string& listName);

  void cmdFindNextFromListClick();
  void cmdFindNextWordClick();
  void cmdInsertClick();
  void cmdCancelClick();
  void entryListClick(int index);
  // Whole-word search forward from the selection through the pages.
  bool VLfindNext(const std::string& wd, bool inImage);
  void fillItems(const std::string& word, const std::string& list);
  void stopSpeaking();
  // The speech control's marks and end while the dialog speaks: the
  // spelled letter, then the definition's word being spoken, is coloured.
  void vocabularyBookmark(int32_t markNum);
  void vocabularySpeechStopped();
  // The range coloured as being spoken (end exclusive), in the entry list
  // during the word part, else in the definition box.
  int32_t SpokenStart() const { return spokenStart_; }
  int32_t SpokenEnd() const { return spokenEnd_; }
  bool SpeakingWordPart() const { return speakingWordPart_; }
  // From a text handed on until the dialog stops speaking: the marks and
  // the end of its texts are heard only meanwhile.
  bool FollowsSpeech() const { return followsSpeech_; }

  const std::vector<EntryListItem>& Items() const { return items_; }
  int SelectedItem() const { return selected_; }
  const std::string& chosenWord() const { return chosen_; }
  std::string StatusText() const { return statusText_; }

  zt::forms::CommandButton& FindNextFromListButton() { return *fromList_; }
  zt::forms::CommandButton& FindNextWordButton() { return *nextWord_; }
  zt::forms::CommandButton& InsertButton() { return *insert_; }
  ATX45Lib::ATX45& entryList() { return *entries_; }
  ATX45Lib::ATX45& wordHelp() { return *help_; }

 private:
  void OnUnload() override;
  void setStatus(const std::string& text);
  void selectItem(int index);
  bool selectItemLine(int index);
  void speakItem(int index);
  // The box's whole text in the dialog's font and colours, locked.
  void SetBoxText(ATX45Lib::ATX45& box, const std::string& text);
  void SetBoxFontSize(int32_t size);
  int ParagraphAtCaret() const;
  int32_t ParagraphStart(int index) const;
  int32_t SpokenColour(bool word) const;
  static void ColourSelection(ATX45Lib::ATX45& box, int32_t colour);
  void colorRange(ATX45Lib::ATX45& box, int32_t start, int32_t length, bool reading);
  void colorSpokenRange(ATX45Lib::ATX45& box, int32_t colour);
  void RestoreColours();
  int32_t nextMarkNumber();
  void FindFromListText(int16_t doc);
  void FindFromListImage(int16_t doc);

  VocabularyLists& lists_;
  std::string listName_;
  bool wordChoiceMode_ = false;
  std::vector<EntryListItem> items_;
  int selected_ = 0;
  int32_t lastMatchWords_ = 0;
  std::string chosen_;
  std::string statusText_;

  int32_t boxFontSize_ = 14;
  // The spoken help: the word part (word, spelling, mark 222), then the
  // definition.
  bool speakingWordPart_ = false;
  bool followsSpeech_ = false;
  int32_t spokenStart_ = 0, spokenEnd_ = 0, letterCounter_ = 1, spokenLength_ = 0;
  std::string markedText_;
  int32_t markSearchPos_ = 0;

  ATX45Lib::ATX45* entries_ = nullptr;
  ATX45Lib::ATX45* help_ = nullptr;
  zt::forms::CommandButton *fromList_ = nullptr, *nextWord_ = nullptr, *insert_ = nullptr, *helpButton_ = nullptr,
                           *cancel_ = nullptr;
  zt::forms::StatusBar* status_ = nullptr;
  DialogLayout layout_;
};

}  // namespace Vocabulary

#endif  // APP_VOCABULARY_FRMVOCABULARYSEARCH_H
