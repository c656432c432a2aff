// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_TEXTBOXEVENTS_H
#define APP_DOCWINDOW_TEXTBOXEVENTS_H

// What the document window does with the events of its two rich-text
// boxes (1 the main text, 2 the lower pane): which box is in use, change
// notices, clicks on marker and link tags, double clicks, focus, keys and
// the mouse.  A click stops reading (through the reading engine's press),
// keys typed while reading never reach the text, and every edit rebuilds
// the reading text.  A key or character set to 0 is dropped by the box.
// The handlers take the events' own arguments; what they need of the
// window is TextBoxPorts.  UI thread.

#include <cstdint>
#include <string>

namespace ATX45Lib {
class TextDocument;
}

namespace docwindow {

class OnlineRefLinks;

class DocWindowPorts;

class TextBoxPorts {
 public:
  virtual ~TextBoxPorts() = default;
  virtual int16_t DocTag() const = 0;
  // Box 1 or 2; the box in use and its switch.
  virtual ATX45Lib::TextDocument& Box(int box) = 0;
  virtual int BoxInUse() const = 0;
  virtual void SetBoxInUse(int box) = 0;
  virtual bool FileReadOnly() const = 0;
  // The window shows the Tip of the Day: a note to read, which Esc closes.
  virtual bool ShowsTip() const = 0;
  virtual bool AutoSpellEnabled() const = 0;
  // Whether a spell-as-you-type marking run waits for the box's focus;
  // taking it clears it.
  virtual bool TakeAutoSpellQueued() = 0;
  virtual void TakeFocus() = 0;
  virtual void FocusDocumentText() = 0;
  virtual void SetTextCaretWidth() = 0;
  virtual void MarkDirty() = 0;
  virtual void MarkExtraDirty() = 0;
  virtual void Beep() = 0;
  // The text pages and the main frame's last-page buttons.
  virtual void SetTextPages(int32_t pages) = 0;
  virtual bool LastPageButtonShowsNumber() const = 0;
  virtual void UpdateTextPageCount() = 0;
  virtual void UpdateWritingControls() = 0;  // when a combo bar is shown
  virtual void UpdateRulerMarkers() = 0;
  virtual void RemoveImageSelection() = 0;
  virtual void TurnOffBlinkingCursor() = 0;
  virtual void SetTextType() = 0;
  virtual void SpeakTyping(int character) = 0;
  // A marker whose note is gone was removed from the text.
  virtual void ForgetFootnote() = 0;
  virtual void ForgetSound() = 0;
  virtual void OpenURL(const std::string& target) = 0;
  // The reference article links of the window; null or empty: none.
  virtual OnlineRefLinks* OnlineReference() = 0;
  virtual void UnloadSelf() = 0;
  // The right-button pop-up menu, on the right button's release.
  virtual void RightButtonPopup() = 0;
};

class TextBoxEvents {
 public:
  TextBoxEvents(TextBoxPorts& host, const DocWindowPorts& neighbours) : host_(host), n_(neighbours) {}

  void ATXChange(int box, int16_t code, int32_t first, int32_t second);
  void Click(int box);
  void DblClick(int box);
  void GotFocus(int box);
  void LostFocus(int box);
  void KeyDown(int box, int& keyCode, int shift);
  void KeyPress(int box, int& character);
  void KeyUp(int box, int& keyCode, int shift);
  void MouseDown(int box, int button, int shift, int32_t x, int32_t y);
  void MouseMove(int box, int button, int shift, int32_t x, int32_t y);
  void MouseUp(int box, int button, int shift, int32_t x, int32_t y);

  bool SkipNextTextClick() const { return skipNextClick_; }
  // Follows the reference link under the selection; false when none is.
  bool FollowReferenceLink(OnlineRefLinks& links, ATX45Lib::TextDocument& box);
  // Cleared at every activation.
  void ClearKeyFlag() { ctrlDown_ = false; }

 private:
  void UseBox(int box);
  ATX45Lib::TextDocument& In(int box) { return host_.Box(box); }

  TextBoxPorts& host_;
  const DocWindowPorts& n_;
  bool skipNextClick_ = false;
  bool ctrlDown_ = false;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_TEXTBOXEVENTS_H
