// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_UNDERLYING_TESTS_NULLPORTS_H
#define APP_UNDERLYING_TESTS_NULLPORTS_H

// Do-nothing answers to what the underlying-text mode and the edit cache
// ask of the program, for the tests' fakes to start from.

#include <string>
#include <vector>

#include "app/underlying/editcache.h"
#include "app/underlying/editocr.h"
#include "app/underlying/frameunderlying.h"
#include "app/underlying/underlyingface.h"

namespace EditOCR::testing {

// No window, no words; questions are answered OK or Yes.
class NullEditOCRPorts : public EditOCRPorts {
 public:
  // 0 stands for no window; a fake that turns the mode on returns a tag of its own, as the
  // editor's tests do with 1.
  int16_t ActiveDocTag() override { return 0; }
  bool ShowsRecognisedPage(int16_t) override { return false; }
  // True, so that entering the mode does not stop at the question asked for a document never zone
  // edited.
  bool ZoneEdited(int16_t) override { return true; }
  bool ZoneEditorWarningDisabled() override { return false; }
  int16_t Ask(int16_t, const std::string&, const std::string&, int buttons, int) override {
    return buttons == kButtonsOK ? kOK : kYes;
  }
  void HideMagnifier() override {}
  void SetHourglass(bool) override {}
  void CheckCommands(bool) override {}
  void SetModeState(bool) override {}
  std::string WritingFontName() override { return "Arial"; }
  int32_t WritingFontSize() override { return 18; }
  // There is no box or field to hand out; the editor's tests override both with objects of their
  // own.
  ATX45Lib::TextDocument* EditBox(int16_t) override { return nullptr; }
  EditField* Field(int16_t) override { return nullptr; }
  void FocusEditBox(int16_t) override {}
  bool ShowEditArea(int16_t, bool) override { return true; }
  bool DragEditArea(int16_t, int32_t, int32_t) override { return false; }
  void EnterWindow(int16_t) override {}
  void LeaveWindow(int16_t) override {}
  // Word 1 with NumWords at 0 lies past the last word, so a test that needs a word selected has to
  // supply words as well.
  int32_t SelectStartWord(int16_t) override { return 1; }
  void SelectImageWord(int16_t, int32_t) override {}
  int32_t NumWords(int16_t) override { return 0; }
  LayerWord Word(int16_t, int32_t) override { return LayerWord{}; }
  void EditWordText(int16_t, int32_t, const std::string&) override {}
  std::vector<int32_t> ParagraphEnds(int16_t) override { return std::vector<int32_t>{}; }
  void FlushChanges(int16_t) override {}
  void ReadingTextStale(int16_t) override {}
  // False means the question was cancelled; replacement is left as the caller set it.
  bool AskReplacement(const std::string&, std::string&) override { return false; }
  void WordReplaced(int16_t) override {}
};

}  // namespace EditOCR::testing

namespace CacheOCREditsModule::testing {

// A window without a recognised page; every conflict is settled.
class NullCachePorts : public CachePorts {
 public:
  // Nothing edited and no recognised page: a test of keeping edits has to override these two along
  // with the words.
  bool PageContainsModifiedOCRInfo(int16_t) override { return false; }
  bool HasOcrPage(int16_t) override { return false; }
  int32_t NumWords(int16_t) override { return 0; }
  CachedOCRWord Word(int16_t, int32_t) override { return CachedOCRWord{}; }
  void EditWordText(int16_t, int32_t, const std::string&) override {}
  void SelectImageWord(int16_t, int32_t) override {}
  // kSettled counts each conflict as dealt with, so no test waits for a dialog's answer.
  int16_t ShowConflict(int16_t, const OCRWordConflict&) override { return kSettled; }
  void ReportUnplaced(int16_t, const std::vector<CachedOCRWord>&) override {}
  void StoreSettledWords(int16_t) override {}
};

}  // namespace CacheOCREditsModule::testing

namespace underlying::testing {

// Accepts the two commands and does nothing, for tests that need the interface filled but not its
// effect.
class NullFrameUnderlyingText : public FrameUnderlyingText {
 public:
  void EditUnderlyingTextCommand() override {}
  void ChangeUnderlyingWordCommand() override {}
};

// No key taken.
class NullUnderlyingKeys : public UnderlyingKeys {
 public:
  bool EditOCRKeyPressed(int16_t, int16_t) override { return false; }
};

// No conflict dialog shows.
class NullConflictDialogKeys : public ConflictDialogKeys {
 public:
  bool ConflictDialogShowing() const override { return false; }
  // The key comes back unchanged, so a key passed through here can still go on to whatever handles
  // it next.
  int16_t ConflictDialogKey(int16_t key) override { return key; }
};

}  // namespace underlying::testing

#endif  // APP_UNDERLYING_TESTS_NULLPORTS_H
