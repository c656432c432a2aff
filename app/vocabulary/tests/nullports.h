// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_TESTS_NULLPORTS_H
#define APP_VOCABULARY_TESTS_NULLPORTS_H

// Do-nothing neighbours of the vocabulary lists for the tests, one per
// port: no document, no menus, a question answered No, every word spelled
// right, the editor and the wizard left at once.  Fakes derive from them.

#include <cstdint>
#include <string>
#include <vector>

#include "app/vocabulary/frmvocabularylists.h"
#include "app/vocabulary/vocabularyface.h"
#include "app/frameface/tests/nullbartools.h"
#include "app/frameface/tests/nullvoice.h"
#include "app/vocabulary/vocabularyports.h"

namespace Vocabulary::testing {

using NullListMenus = app::testing::NullBarTools;

// No list is being highlighted.
class NullHighlightInterrupt : public HighlightInterrupt {
 public:
  // False tells the caller that there was no run to interrupt.
  bool vocabularyHighlightInterrupt(bool) override { return false; }
};

// The frame, its voice, the spelling engine, the pointer, the prediction
// window and the status line.
class NullVocabularyFrame : public VocabularyFrame,
                            public app::testing::NullVoice,
                            public app::WordCheck,
                            public app::MousePointer,
                            public app::PredictionWindowSwitch,
                            public app::HeldStatusLine {
 public:
  // The low three bits of style choose the buttons. With 0 there is just OK, so the answer is 1
  // (OK); otherwise it is 7 (No). A style of 48 gives 48 & 7 = 0 and so 1, while 36 gives 4 and so
  // 7.
  int MessageBox(const std::string&, const std::string&, int style) override {
    return (style & 7) == 0 ? 1 : 7;
  }
  void LogError(const std::string&, const std::string&) override {}
  void LogUsage(int16_t, const std::string&) override {}
  void SetStatusText(const std::string&) override {}
  void ClearStatusText() override {}
  void LockStatusText(bool) override {}
  void SetMousePointer(int16_t) override {}
  void RestoreMousePointer() override {}
  bool IsMouseHourglass() override { return false; }
  void DoEvents() override {}
  // Returning the fallback leaves the caller's own default in force, as if no skill had been set.
  bool StudySkill(const std::string&, bool fallback) override { return fallback; }
  // The folders are left unset. A fake whose test reads or writes list files has to override this,
  // as SpellingFrame and RecordingFrame do.
  ListFolders Folders() override { return {}; }
  int ReadingLanguageFamily() override { return 0; }
  // An empty path stands for a dialog closed without choosing a file.
  std::string FileDialog(int, const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  void ShowHelpTopic(const std::string&) override {}
  // False says the prediction window was not showing, which fits ShowWindowWhileOn having nothing
  // to bring back.
  bool HideWindowWhileOn() override { return false; }
  void ShowWindowWhileOn() override {}
  bool ShiftWasDown() override { return false; }
  void SpellCheckInit() override {}
  bool IsWordCorrect(const std::string&) override { return true; }
  void AddWordToDictionaryOnly(const std::string&) override {}
};

// The windows and their pages' highlights.
class NullVocabularyDocuments : public VocabularyDocuments, public ImageHighlights {
 public:
  // The answers here agree with one another: tag 0, no text box and no pages. A fake that changes
  // one has to change those that go with it.
  int16_t ActiveDocTag() override { return 0; }
  std::string CaptionName(int16_t) override { return {}; }
  bool OnTextBox(int16_t) override { return false; }
  bool IsEditable(int16_t) override { return false; }
  // There is no box to hand out, so a fake that returns true from OnTextBox must override this as
  // well, or code that trusts that answer gets a null pointer.
  ATX45Lib::TextDocument* TextBox(int16_t) override { return nullptr; }
  void Highlight(int16_t, int16_t) override {}
  void MarkDirty(int16_t) override {}
  void SetContainsComplexText(int16_t) override {}
  // With no pages and no words, a loop over them ends before it asks for a word. Fakes with pages
  // number both pages and words from 1.
  int32_t PageCount(int16_t) override { return 0; }
  int32_t CurrentPage(int16_t) override { return 0; }
  void GoToPage(int16_t, int32_t) override {}
  int32_t WordCount(int16_t) override { return 0; }
  // The blank word is just a value to return; WordCount gives 0, so no index is valid here.
  PageWord Word(int16_t, int32_t) override { return {}; }
  int32_t SelectStart(int16_t) override { return 0; }
  int32_t SelectLength(int16_t) override { return 0; }
  void SetSelection(int16_t, int32_t, int32_t) override {}
  void SelectImageWords(int16_t, int32_t, int32_t) override {}
  int32_t YScroll(int16_t) override { return 0; }
  void SetYScroll(int16_t, int32_t) override {}
  std::vector<OpenDocument> OpenDocuments() override { return {}; }
  bool TextHighlighted(int16_t, int32_t, int32_t) override { return false; }
  std::vector<std::string> RecognisedPageTexts(int16_t) override { return {}; }
  std::string ImageHighlightText(int16_t) override { return {}; }
  // 0 means that nothing stands in the way of taking words from a document. The wizard's tests
  // return 1 and 3 to get its reasons for refusing.
  int DocumentWordsBlocked() override { return 0; }
};

// Both dialogs behave as if cancelled. The list information and the bool passed by reference are
// left as the caller set them, so a test can't expect results in them.
class NullListEditing : public ListEditing {
 public:
  bool EditList(const std::string&, const std::string&, VocabularyListInfo&, bool&) override { return false; }
  std::string RunWizard(const std::string&, const std::string&, VocabularyListInfo&) override { return {}; }
};

// This implements the interface that AddVocabularyCommands takes, so commands can be registered
// and run with no lists behind them.
class NullFrameVocabulary : public FrameVocabulary {
 public:
  void LoadListMenus() override {}
  void ShowVocabularyLists() override {}
  void HighlightMenuClick(const std::string&) override {}
  void SearchMenuClick(const std::string&) override {}
  bool HighlightRunning() override { return false; }
};

}  // namespace Vocabulary::testing

#endif  // APP_VOCABULARY_TESTS_NULLPORTS_H
