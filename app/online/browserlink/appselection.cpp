// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/appselection.h"

#include "app/online/browserlink/mozwire.h"
#include "platform/core/errors.h"

// Shows a window's selection in the program that lends the text, by message when there is a socket
// and through the attached application object otherwise. SetAppSelection removes the old
// highlight, records the new span and selects it in the window, then starts the caret timer if
// needed. The timer switches between the highlight and unhighlight calls, which go by the stored
// span and the flag bContainsAppSelection.
AppSelection::AppSelection(browserlink::BrowserLinkPorts ports, browserlink::MozLink& link,
                           int16_t tag, zt::EventLoop* loop)
    : p_(ports), link_(link), tag_(tag), loop_(loop ? *loop : zt::EventLoop::Ui()) {}

// The timer's callback holds this object, so the timer must not outlive it.
AppSelection::~AppSelection() { SetCursorTimer(false); }

int16_t AppSelection::Socket() { return p_.windows->MozillaSocket(tag_); }

bool AppSelection::BrowserDoc() {
  return Socket() > 0 || p_.windows->AttachedAppObject(tag_) != nullptr;
}

void AppSelection::BrowserHighlight(int32_t nStart, int32_t nLength, int16_t colour, bool scroll) {
  zt::Guard("BrowserHighlight", [&] {
    if (nLength < 0) zt::Report(false, "BrowserHighlight: length < 0");
    const uint32_t rgb = p_.frame->ColorNumberToRGB(colour);
    const int16_t socket = Socket();
    if (socket > 0) {
      link_.mozSendData(socket, browserlink::HighlightCommand(scroll, nStart, nLength, rgb));
    } else if (auto app = p_.windows->AttachedAppObject(tag_)) {
      app->HighlightText(nStart, nLength, rgb);
    }
  });
}

void AppSelection::BrowserUnHighlight(int32_t nStart, int32_t nLength, bool scroll) {
  zt::Guard("BrowserUnHighlight", [&] {
    const int16_t socket = Socket();
    if (socket > 0) {
      // The message carries no positions, and for an empty span none is sent.
      if (nLength > 0) link_.mozSendData(socket, scroll ? "uB" : "uA");
    } else if (auto app = p_.windows->AttachedAppObject(tag_)) {
      app->UnhighlightText(nStart, nLength);
    }
  });
}

void AppSelection::SetAppSelection(int32_t nStart, int32_t nLength, bool scroll) {
  auto step = [](auto&& body) { zt::Guard("SetAppSelection", body); };
  step([&] { p_.reading->StopReading(); });
  // Must come before the fields below change, since it takes the highlight away by the old start
  // and length.
  UnhighlightAppSelection();
  int16_t socket = 0;
  step([&] { socket = Socket(); });
  if (socket <= 0) {
    BrowserHighlight(nStart, nLength, p_.frame->SelectionColorNumber(), false);
  } else if (nLength <= 0) {
    BrowserHighlight(nStart, 0, 0, scroll);  // the caret's place in the page
  }
  nAppSelectionStart = nStart;
  nAppSelectionLength = nLength;
  bContainsAppSelection = true;
  step([&] { p_.windows->SelectText(tag_, nStart - 1, nLength); });
  // Only an empty span in an attached application blinks; any other selection stops a timer left
  // from an earlier caret.
  SetCursorTimer(nLength == 0 && socket <= 0 && p_.windows->AttachedAppObject(tag_) != nullptr);
}

void AppSelection::ReplaceAppSelection(int32_t nStart, int32_t nLength) {
  zt::Guard("ReplaceAppSelection", [&] {
    if (auto app = p_.windows->AttachedAppObject(tag_))
      app->ScrollWindow(nStart, nLength, p_.frame->ScrollModeCode());
  });
  SetAppSelection(nStart, nLength, true);
}

void AppSelection::ResetAppSelection() {
  // A timer left running would switch the highlight on again at its next tick.
  SetCursorTimer(false);
  UnhighlightAppSelection();
}

void AppSelection::HighlightAppSelection() {
  if (bContainsAppSelection) return;
  BrowserHighlight(nAppSelectionStart, nAppSelectionLength, p_.frame->SelectionColorNumber(), false);
  bContainsAppSelection = true;
}

void AppSelection::UnhighlightAppSelection() {
  if (!bContainsAppSelection) return;
  BrowserUnHighlight(nAppSelectionStart, nAppSelectionLength, false);
  // The span itself is kept, so HighlightAppSelection can show it again.
  bContainsAppSelection = false;
}

void AppSelection::ToggleAppSelection() {
  if (bContainsAppSelection) UnhighlightAppSelection();
  else HighlightAppSelection();
}

void AppSelection::AppCursorTimer_Timer() { ToggleAppSelection(); }

void AppSelection::SetCursorTimer(bool on) {
  // A second start would overwrite the running timer's id, which could then no longer be stopped.
  if (on == (timer_ != 0)) return;
  if (on) {
    timer_ = loop_.StartTimer(kCaretBlinkMs, true, [this] { AppCursorTimer_Timer(); },
                              "AppCursorTimer_Timer");
  } else {
    loop_.StopTimer(timer_);
    timer_ = 0;
  }
}
