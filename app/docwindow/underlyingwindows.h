// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_UNDERLYINGWINDOWS_H
#define APP_DOCWINDOW_UNDERLYINGWINDOWS_H

// The document windows as underlying-text editing sees them: the window
// in the mode, its edit box and field, the recognised words of its shown
// page (a note's word with its kind), the word selection, the proof edit
// dialog; and, for the words edited before a page is recognised again,
// the page's words and the conflict dialog.  A tag with no window gives
// the empty answer and is left alone.  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/docwindow/windowlookup.h"
#include "app/underlying/dialogs.h"
#include "app/underlying/editcache.h"
#include "app/underlying/editocr.h"
#include "app/underlying/textboxfield.h"
#include "app/underlying/underlyingface.h"

namespace app {
class Dialogs;
class FrameFace;
}

namespace docwindow {

class DocWindowPorts;

class UnderlyingEditWindows final : public EditOCR::EditOCRPorts {
 public:
  // All outlive this object; lookup: the windows by tag; voice: what the
  // Read button of the change-word dialog speaks with.
  UnderlyingEditWindows(const DocWindowPorts& windows, WindowLookup& lookup, ProofEditVoice& voice)
      : windows_(windows), lookup_(lookup), voice_(voice) {}
  UnderlyingEditWindows(const UnderlyingEditWindows&) = delete;
  UnderlyingEditWindows& operator=(const UnderlyingEditWindows&) = delete;

  std::vector<int32_t> ParagraphEnds(int16_t doc) override;
  int16_t ActiveDocTag() override;
  bool ShowsRecognisedPage(int16_t doc) override;
  bool ZoneEdited(int16_t doc) override;
  bool ZoneEditorWarningDisabled() override;
  int16_t Ask(int16_t doc, const std::string& text, const std::string& prompt, int buttons,
              int icon) override;
  void HideMagnifier() override;
  // On the window the mode last entered or bound.
  void SetHourglass(bool on) override;
  void CheckCommands(bool on) override;
  void SetModeState(bool on) override;
  std::string WritingFontName() override;
  int32_t WritingFontSize() override;
  ATX45Lib::TextDocument* EditBox(int16_t doc) override;
  EditOCR::EditField* Field(int16_t doc) override;
  void FocusEditBox(int16_t doc) override;
  bool ShowEditArea(int16_t doc, bool show) override;
  bool DragEditArea(int16_t doc, int32_t x, int32_t y) override;
  void EnterWindow(int16_t doc) override;
  void LeaveWindow(int16_t doc) override;
  int32_t SelectStartWord(int16_t doc) override;
  void SelectImageWord(int16_t doc, int32_t n) override;
  int32_t NumWords(int16_t doc) override;
  EditOCR::LayerWord Word(int16_t doc, int32_t n) override;
  void EditWordText(int16_t doc, int32_t n, const std::string& text) override;
  void FlushChanges(int16_t doc) override;
  void ReadingTextStale(int16_t doc) override;
  bool AskReplacement(const std::string& word, std::string& replacement) override;
  void WordReplaced(int16_t doc) override;

 private:
  const DocWindowPorts& windows_;
  WindowLookup& lookup_;
  ProofEditVoice& voice_;
  EditOCR::TextBoxField field_;
  int16_t doc_ = 0;
};

class UnderlyingCacheWindows final : public CacheOCREditsModule::CachePorts,
                                     public underlying::ConflictDialogKeys {
 public:
  // All outlive this object; lookup: the windows by tag; frame: the
  // status bar; dialogs: the message box the conflict dialog's questions
  // show in.
  UnderlyingCacheWindows(const DocWindowPorts& windows, WindowLookup& lookup, app::FrameFace& frame,
                         app::Dialogs& dialogs)
      : windows_(windows), lookup_(lookup), frame_(frame), dialogs_(dialogs) {}
  UnderlyingCacheWindows(const UnderlyingCacheWindows&) = delete;
  UnderlyingCacheWindows& operator=(const UnderlyingCacheWindows&) = delete;

  // Whether the conflict dialog is up, and a key released over the
  // program while it is: F1 to F5 press its buttons, and the key's code
  // becomes 0.
  bool ConflictDialogShowing() const override { return shown_ != nullptr; }
  int16_t ConflictDialogKey(int16_t key) override;

  bool PageContainsModifiedOCRInfo(int16_t doc) override;
  bool HasOcrPage(int16_t doc) override;
  int32_t NumWords(int16_t doc) override;
  CacheOCREditsModule::CachedOCRWord Word(int16_t doc, int32_t n) override;
  void EditWordText(int16_t doc, int32_t n, const std::string& text) override;
  void SelectImageWord(int16_t doc, int32_t n) override;
  int16_t ShowConflict(int16_t doc, const CacheOCREditsModule::OCRWordConflict& c) override;
  void ReportUnplaced(int16_t doc,
                      const std::vector<CacheOCREditsModule::CachedOCRWord>& words) override;
  void StoreSettledWords(int16_t doc) override;

 private:
  const DocWindowPorts& windows_;
  WindowLookup& lookup_;
  app::FrameFace& frame_;
  app::Dialogs& dialogs_;
  frmRestoreOCREdit* shown_ = nullptr;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_UNDERLYINGWINDOWS_H
