// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_KEYLAYER_H
#define APP_FRAME_KEYLAYER_H

// The program's keyboard layer, on top of the windows' own keys: the key
// capture control's three handlers.  KeyDown applies a fixed, ordered
// table of rules before the focused window sees the key (a rule that
// handles a key usually swallows it); KeyUp a shorter one; HotKey runs
// the action of one of the three system-wide hot keys, which work while
// another program is in front:
//
//   Ctrl+Shift+S   a new scan
//   Ctrl+Alt+R     read the text selected in the program in front
//   Ctrl+Shift+R   the same, after reading the extraction setting
//
// (The control's three registration flags stand for Ctrl, Shift and Alt.)
// The hot keys are registered at the frame's load and let go at its
// unload; nothing runs for them while a scan runs.  Every handler reports
// a failing step under its own name and goes on with the next.  UI thread
// only.

#include <array>
#include <cstdint>
#include <string>

#include "outside/keycapture/keycapture.h"

namespace mainframe {

class frmMDI;

// What the key rules ask of the parts of the program that the frame's
// other faces do not reach.  Each member does the least (no dialog shows,
// nothing runs, no key is taken) unless the program fills it.
class FrameKeys {
 public:
  virtual ~FrameKeys() = default;

  // Dialogs that turn their panes with Ctrl+Tab (back: with Shift).
  virtual bool OptionsDialogShowing() { return false; }
  virtual void TurnOptionsTab(bool back) { (void)back; }
  virtual bool LockFeaturesDialogShowing() { return false; }
  virtual void TurnLockFeaturesTab(bool back) { (void)back; }
  // The find bar's buttons by caption ("Find &Next", "&Hide",
  // "&Advanced...").
  virtual void PressFindBarButton(const std::string& caption) { (void)caption; }
  // The zone and header/footer editors' own keys; true when taken.
  virtual bool ZoneKeyCapHandler(int16_t key, int16_t flags) { return (void)key, (void)flags, false; }
  virtual bool HFKeyCapHandler(int16_t key, int16_t flags) { return (void)key, (void)flags, false; }
  virtual void ActivateNextDocument() {}

  // A format key on a text document's text box: Ctrl+B, I, U, Ctrl+=
  // (with Shift: superscript), Ctrl+[, Ctrl+].  False when nothing
  // changed.
  enum class TextChange { kBold, kItalic, kUnderline, kSuperscript, kSubscript, kLarger, kSmaller };
  virtual bool FormatText(int16_t doc, TextChange change) { return (void)doc, (void)change, false; }
  virtual void UpdateWritingControls() {}

  // Esc asks the running operations to stop, in this order; each answers
  // whether it was running.
  virtual bool InterruptVocabularyHighlight() { return false; }
  virtual bool InterruptSpellCheck() { return false; }
  virtual bool InterruptSearch() { return false; }
  virtual bool InterruptPictureLookup() { return false; }
  virtual bool InterruptHighlightExtraction() { return false; }
  // Word prediction is on and its window has the focus.
  virtual bool WordPredictionHasFocus() { return false; }
  // Esc in a document window (a footnote closes, editing the underlying
  // text ends).
  virtual void EscapeKeyCommand() {}

  // The page image's keys (selection by the keyboard).
  virtual bool ShowsThumbnails(int16_t doc) { return (void)doc, false; }
  virtual bool IsEditable(int16_t doc) { return (void)doc, true; }
  // True when the key was taken (it goes no further).
  virtual bool ImageKeyDown(int16_t doc, int16_t key, int16_t flags) {
    return (void)doc, (void)key, (void)flags, false;
  }

  // Key up: the underlying-text editor's keys (true when taken) and the
  // edit-conflict dialog's (the key's new code).
  virtual bool EditOCRKeyPressed(int16_t key, int16_t flags) { return (void)key, (void)flags, false; }
  virtual bool RestoreOCREditShowing() { return false; }
  virtual int16_t RestoreOCREditHandleKey(int16_t key) { return key; }
  // The highlighter: on, and what the user selected with Shift and the
  // arrow keys highlighted.
  virtual bool HighlighterOn() { return false; }
  virtual void DoHighlight(int16_t doc) { (void)doc; }
  virtual void CancelHighlighter(int16_t doc) { (void)doc; }
  // The context-menu key: the right-button menu, or the pop-up of the
  // selected note.
  virtual void RightButtonPopup(int16_t doc) { (void)doc; }
  virtual void SelectedNotePopup(int16_t doc) { (void)doc; }

  // The hot keys' actions.
  virtual void ScanCommand(bool newScan, bool fromHotKey) { (void)newScan, (void)fromHotKey; }
  virtual void ExtractAndReadCommand(bool useSetting) { (void)useSetting; }
};

class KeyLayer final : public zt::keycapture::KeyCaptureEvents {
 public:
  // The three hot keys: registration (flag1, flag2, flag3, key).
  struct HotKeyRow {
    bool flag1, flag2, flag3;
    int32_t key;
  };
  static constexpr std::array<HotKeyRow, 3> kHotKeys{{
      {true, true, false, 'S'},
      {true, false, true, 'R'},
      {true, true, false, 'R'},
  }};

  // All three outlive the layer; keys null: the defaults.  Advises the
  // control; the destructor lets it go.
  KeyLayer(frmMDI& frame, zt::keycapture::KeyCaptureControl& control, FrameKeys* keys);
  ~KeyLayer() override;
  KeyLayer(const KeyLayer&) = delete;
  KeyLayer& operator=(const KeyLayer&) = delete;

  void RegisterHotKeys();
  void UnregisterHotKeys();
  // The ids the control gave the three hot keys (0: none).
  const std::array<int32_t, 3>& HotKeyIds() const { return hotKeyIds_; }

  // ---- the control's events (KeyCap_KeyDown, KeyCap_KeyUp, KeyCap_HotKey)
  void KeyDown(int16_t& key, int16_t& flags) override;
  void KeyUp(int16_t& key, int16_t& flags) override;
  void HotKey(int32_t id) override;

 private:
  void KeyDownRules(int16_t& key, int16_t flags);
  bool TextFormatKey(int16_t doc, int16_t key, int16_t flags);
  bool EscapeInterrupts(int16_t& key);
  void LeaveDocumentRefused(int16_t doc);

  frmMDI& frame_;
  zt::keycapture::KeyCaptureControl& control_;
  FrameKeys defaults_;
  FrameKeys& keys_;
  std::array<int32_t, 3> hotKeyIds_{};
};

}  // namespace mainframe

#endif  // APP_FRAME_KEYLAYER_H
