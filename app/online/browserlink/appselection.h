// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_BROWSERLINK_APPSELECTION_H
#define APP_ONLINE_BROWSERLINK_APPSELECTION_H

// A document window's mirror of its selection in the program that lends
// it its text: an attached application, which highlights the span itself
// (an empty span blinks as a caret, the highlight switched every 500 ms),
// or the browser add-on, which gets "hA"/"hB" and "uA"/"uB" texts.  The
// read-aloud engine highlights the spoken word and unit through
// BrowserHighlight and BrowserUnHighlight as well.
//
// One per document window, owned by the window, on its loop.  Positions
// are 1-based (see browserlinkports.h).

#include <cstdint>

#include "app/online/browserlink/browserlinkports.h"
#include "platform/core/eventloop.h"

class AppSelection {
 public:
  static constexpr int64_t kCaretBlinkMs = 500;

  // loop: null for the UI loop.
  AppSelection(browserlink::BrowserLinkPorts ports, browserlink::MozLink& link, int16_t tag,
               zt::EventLoop* loop = nullptr);
  ~AppSelection();
  AppSelection(const AppSelection&) = delete;
  AppSelection& operator=(const AppSelection&) = delete;

  // The window's text is lent by the add-on or an attached application.
  bool BrowserDoc();
  void SetAppSelection(int32_t nStart, int32_t nLength, bool scroll);
  void ReplaceAppSelection(int32_t nStart, int32_t nLength);
  void ResetAppSelection();
  void HighlightAppSelection();
  void UnhighlightAppSelection();
  void ToggleAppSelection();
  // colour: a colour number.
  void BrowserHighlight(int32_t nStart, int32_t nLength, int16_t colour, bool scroll);
  void BrowserUnHighlight(int32_t nStart, int32_t nLength, bool scroll);
  void AppCursorTimer_Timer();
  bool CaretBlinking() const { return timer_ != 0; }

  int32_t nAppSelectionStart = 0;
  int32_t nAppSelectionLength = 0;
  bool bContainsAppSelection = false;
  bool bReplacingText = false;

 private:
  void SetCursorTimer(bool on);
  int16_t Socket();

  browserlink::BrowserLinkPorts p_;
  browserlink::MozLink& link_;
  int16_t tag_;
  zt::EventLoop& loop_;
  zt::TimerId timer_ = 0;
};

#endif  // APP_ONLINE_BROWSERLINK_APPSELECTION_H
