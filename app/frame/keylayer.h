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

#include "app/textedit/textformat.h"
#include "outside/keycapture/keycapture.h"

namespace app {
class StateFacts;
}
namespace browserlink {
class SelectionReading;
}
namespace captureModule {
class FrameScanning;
}
namespace docwindow {
class WindowKeys;
}
namespace Extraction {
class FrameExtraction;
}
namespace Highlight {
class WindowHighlights;
}
namespace pageview {
class PageViewKeys;
}
namespace Spelling {
class RunningCheck;
}
namespace underlying {
class ConflictDialogKeys;
class UnderlyingKeys;
}
namespace Vocabulary {
class HighlightInterrupt;
}
namespace zones {
class EditorKeys;
}

namespace mainframe {

class frmMDI;

// What the key rules ask beyond the frame's faces, each of the part that
// does the work.  The frame answers the rest itself: its find bar, and
// through its faces the writing row, the word reference, word prediction
// and the two windows whose panes Ctrl+Tab turns (Options, Lock
// Features).
struct KeyNeighbours {
  // The windows' facts: the thumbnail view, editing allowed.
  app::StateFacts& facts;
  // The highlighter pen: on, let go as Esc lets it go, and what the user
  // selected with Shift and the arrow keys highlighted with it; the Find
  // Object window, which keeps the keyboard while it stands beside the
  // documents.
  Highlight::WindowHighlights& highlights;
  // The zone and header/footer editors' own keys.
  zones::EditorKeys& editors;
  // The underlying-text editor's keys.
  underlying::UnderlyingKeys& underlying;
  // The highlight extraction, which Esc ends after the highlight in hand.
  Extraction::FrameExtraction& extraction;
  // The page view: the next document, a search Esc stops, Esc in a
  // window, the page image's keys.
  pageview::PageViewKeys& view;
  // The document windows: the format keys, the context-menu key's menus.
  docwindow::WindowKeys& windows;
  // A list's highlight and the spelling check, which Esc stops first.
  Vocabulary::HighlightInterrupt& vocabulary;
  Spelling::RunningCheck& spelling;
  // The conflict dialog of words edited before a page was recognised
  // again, which takes the keys released while it shows.
  underlying::ConflictDialogKeys& conflicts;
  // The hot keys' new scan and extract-and-read.
  captureModule::FrameScanning& scanning;
  browserlink::SelectionReading& selection;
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

  // All three outlive the layer.  Advises the control; the destructor
  // lets it go.
  KeyLayer(frmMDI& frame, zt::keycapture::KeyCaptureControl& control, const KeyNeighbours& keys);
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
  KeyNeighbours n_;
  std::array<int32_t, 3> hotKeyIds_{};
};

}  // namespace mainframe

#endif  // APP_FRAME_KEYLAYER_H
