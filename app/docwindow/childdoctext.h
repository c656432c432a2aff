// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_CHILDDOCTEXT_H
#define APP_DOCWINDOW_CHILDDOCTEXT_H

// The text box of a document window: the main rich-text box and the lower
// pane of footnotes, which of them is in use, the print box, their write
// protection and drops, the caret, the ruler's markers, spell-as-you-type,
// and the links of a reference article shown in them.  It is what the text
// boxes' event handlers ask (TextBoxPorts); what they ask of the window as
// a whole (its tag, its dirty marking, its text type, its menu, its unload,
// the focus) it hands on to the window.  The window makes one and owns it.
// UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/docwindow/onlinereflinks.h"
#include "app/docwindow/textboxevents.h"

class frmChildDoc;
namespace ATX45Lib {
class ATX45;
}

namespace docwindow {

class DocWindowPorts;

class ChildDocText final : public TextBoxPorts {
 public:
  ChildDocText(frmChildDoc& window, const DocWindowPorts& ports) : w_(window), n_(ports) {}
  ChildDocText(const ChildDocText&) = delete;
  ChildDocText& operator=(const ChildDocText&) = delete;

  // The two panes, each made on first use.
  ATX45Lib::ATX45& TextBox1();
  ATX45Lib::ATX45& TextBox2();
  // The panes made so far (asking makes nothing).
  std::vector<ATX45Lib::ATX45*> MadeBoxes() const;
  // Whether the pane is made and shown (asking makes nothing).
  bool TextBox1Visible() const;
  bool TextBox2Visible() const;
  ATX45Lib::ATX45& TextBoxPrint();
  // The box in use (TextBox1, or TextBox2 in the lower pane; the
  // underlying-text edit box while that mode edits this window).
  ATX45Lib::ATX45& TextBox();
  // That box hidden; one not made yet stays unmade.
  void HideTextBox();
  // Both panes' write protection; a pane not made yet takes it when it is.
  void SetBoxesWriteProtect(int16_t value);
  // Both panes' pointer, as SetBoxesWriteProtect; with the window's own
  // (the hourglass or the default).
  void SetBoxesPointer(int16_t code);
  void SetPointerOnAll(bool hourglass, int16_t code);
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
  bool LastPageButtonShowsNumber() const override { return false; }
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
