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

namespace app {
class Dialogs;
class FrameFace;
}

namespace docwindow {

class DocWindowPorts;

// What both ask of the windows' neighbours above them.
class UnderlyingWindowPorts : public WindowLookup, public ProofEditVoice {
 public:
  // The reading engine's paragraph ends of the window's text.
  virtual std::vector<int32_t> ParagraphEnds(int16_t doc) = 0;
  // The page view's first selected word (from 1; 1 without a page view).
  virtual int32_t SelectStartWord(int16_t doc) = 0;
  // The page view's words selected and scrolled into sight; nothing
  // without a page view.
  virtual void SelectAndScrollImageWords(int16_t doc, int32_t start, int32_t length) = 0;
  // The screen rectangle, twips, of the first selected word.
  virtual EditOCR::TwipsRect ImageSelectionRect(int16_t doc) = 0;
  // ProofEditVoice: a text of the replacement dialog, in the reading
  // language's voice.
};

class UnderlyingEditWindows final : public EditOCR::EditOCRPorts {
 public:
  // Both outlive this object.
  UnderlyingEditWindows(const DocWindowPorts& windows, UnderlyingWindowPorts& ports)
      : windows_(windows), ports_(ports) {}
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
  UnderlyingWindowPorts& ports_;
  EditOCR::TextBoxField field_;
  int16_t doc_ = 0;
};

class UnderlyingCacheWindows final : public CacheOCREditsModule::CachePorts {
 public:
  // All outlive this object; frame: the status bar; dialogs: the message
  // box the conflict dialog's questions show in.
  UnderlyingCacheWindows(app::FrameFace& frame, app::Dialogs& dialogs, UnderlyingWindowPorts& ports)
      : frame_(frame), dialogs_(dialogs), ports_(ports) {}
  UnderlyingCacheWindows(const UnderlyingCacheWindows&) = delete;
  UnderlyingCacheWindows& operator=(const UnderlyingCacheWindows&) = delete;

  // The conflict dialog while it is up; null otherwise.
  frmRestoreOCREdit* Shown() const { return shown_; }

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
  app::FrameFace& frame_;
  app::Dialogs& dialogs_;
  UnderlyingWindowPorts& ports_;
  frmRestoreOCREdit* shown_ = nullptr;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_UNDERLYINGWINDOWS_H
