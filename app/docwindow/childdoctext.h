// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_CHILDDOCTEXT_H
#define APP_DOCWINDOW_CHILDDOCTEXT_H

// The text box of a document window: the main rich-text box and the lower
// pane of footnotes, which of them is in use, the print box, their write
// protection and drops, the caret, the ruler's markers, spell-as-you-type,
// and the links of a reference article shown in them.  It is what the text
// boxes' event handlers ask (TextBoxPorts); what they ask of the window as
// a whole (its tag, its dirty marking, its text type, its menu, its unload,
// the focus) it hands on to the window.  It is also the window as the text
// box operations reach it (TextBoxModule::TextWindow) and as its timed
// backup sees it (TextBoxModule::BackupWindow), and the window's text as
// printing and extraction read it.  The window makes one and owns it.  UI
// thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/docprops/printwindow.h"
#include "app/extraction/extractionwindow.h"
#include "app/docwindow/onlinereflinks.h"
#include "app/voicenotes/voicenotewindow.h"
#include "app/docwindow/textboxevents.h"
#include "app/textedit/autobackup.h"
#include "app/textedit/textwindow.h"
#include "outside/richtext/atx45.h"

class frmChildDoc;

namespace docwindow {

class DocWindowPorts;

class ChildDocText final : public TextBoxPorts,
                          public TextBoxModule::TextWindow,
                          public TextBoxModule::BackupWindow,
                          public SoundModule::VoiceNoteText,
                          public Printing::TextToPrint,
                          public Extraction::ExtractionText {
 public:
  ChildDocText(frmChildDoc& window, const DocWindowPorts& ports) : w_(window), n_(ports) {}
  ChildDocText(const ChildDocText&) = delete;
  ChildDocText& operator=(const ChildDocText&) = delete;

  // The two panes, each made on first use.
  ATX45Lib::ATX45& TextBox1() override;
  ATX45Lib::ATX45& TextBox2() override;
  // The panes made so far (asking makes nothing).
  std::vector<ATX45Lib::ATX45*> MadeTextBoxes() override;
  // Whether the pane is made and shown (asking makes nothing).
  bool TextBox1Visible() const;
  bool TextBox2Visible() const override;
  ATX45Lib::ATX45& TextBoxPrint() override;
  // The box in use (TextBox1, or TextBox2 in the lower pane; the
  // underlying-text edit box while that mode edits this window).
  ATX45Lib::ATX45& TextBox() override;
  // That box hidden; one not made yet stays unmade.
  void HideTextBox();
  // Both panes' write protection; a pane not made yet takes it when it is.
  void SetWriteProtect(int16_t value) override;
  // Both panes' pointer, as SetWriteProtect; the main pane's pointer.
  void SetBoxesPointer(int16_t code) override;
  int16_t MousePointerCode() override;
  // Text dropped onto the text boxes, by the EnableDragDrop setting.
  void CheckAllTextDragDropEnabled();

  // ---- TextBoxPorts
  int16_t DocTag() const override;
  ATX45Lib::TextDocument& Box(int box) override;
  int BoxInUse() const override { return lowerInUse_ ? 2 : 1; }
  void SetBoxInUse(int box) override { lowerInUse_ = box == 2; }
  bool FileReadOnly() const override;
  bool ShowsTip() const override;
  bool AutoSpellEnabled() const override { return autoSpellEnabled; }
  bool TakeAutoSpellQueued() override {
    const bool queued = autoSpellSpellCheckQueued;
    autoSpellSpellCheckQueued = false;
    return queued;
  }
  void TakeFocus() override;
  void FocusDocumentText() override;
  void SetTextCaretWidth() override;
  void MarkDirty() override;
  void MarkExtraDirty() override;
  void Beep() override {}
  void SetTextPages(int32_t pages) override;
  bool LastPageButtonShowsNumber() const override;
  void UpdateTextPageCount() override;
  void UpdateWritingControls() override;
  // The ruler's margin lines and tab marks from the paragraph at the caret.
  void UpdateRulerMarkers() override;
  void RemoveImageSelection() override;
  void TurnOffBlinkingCursor() override;
  void SetTextType() override;
  void SpeakTyping(int character) override;
  void ForgetFootnote() override;
  void ForgetSound() override;
  void OpenURL(const std::string& target) override;
  // The links and history of the reference article shown here.
  OnlineRefLinks* OnlineReference() override { return &onlineRefLinks_; }
  void UnloadSelf() override;
  void RightButtonPopup() override;

  // ---- TextBoxModule::TextWindow (SetTextPages above)
  bool IsUntitled() const override;
  void SetIsRTFText() override;
  void SetIsASCIIText() override;
  int32_t TextPages() const override;
  int32_t PageOffset() const override;
  // The text box's own left edge in the window.
  int32_t LeftMargin() override;
  int32_t Left() const override;
  int32_t Top() const override;
  bool IsMinimized() const override;
  bool IsMaximized() const override;
  // The box is laid out below the ruler: its place in the window less the
  // ruler is the place the ruler's height is added to.
  int32_t TextBoxTop() override;
  bool RulerVisible() const override;
  int32_t RulerHeight() const override;
  void SizeDocControls() override;
  void SetPointerOnAll(int16_t code) override;
  void ResetCloseImage() override;

  // ---- TextBoxModule::BackupWindow
  bool CopyAllowed() override;
  bool ShowsText() override;
  bool IsEditable() override;
  std::string BackupFileName() override;
  std::string DocumentFile() override;
  void SetBackupTimer(bool on) override;
  bool SaveMainText(const std::string& path) override;

  // Spell-as-you-type marks this window's text; a marking run waits for
  // the box's focus.
  bool autoSpellEnabled = false, autoSpellSpellCheckQueued = false;

 private:
  bool EditsUnderlyingText() const;

  frmChildDoc& w_;
  const DocWindowPorts& n_;
  OnlineRefLinks onlineRefLinks_;
  bool lowerInUse_ = false;
  // The caret width is being measured (the caret steps over a character).
  bool measuringCaret_ = false;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_CHILDDOCTEXT_H
