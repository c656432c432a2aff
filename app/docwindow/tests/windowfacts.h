// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_TESTS_WINDOWFACTS_H
#define APP_DOCWINDOW_TESTS_WINDOWFACTS_H

// The document windows' facts for a test without the rest of the
// program: what the windows answer, and for the other parts' facts the
// answers of a program where none of them is at work.

#include <cstdint>

#include "app/docwindow/docstatefacts.h"

namespace docwindow_test {

class WindowFactsOnly final : public docwindow::DocumentStateFacts, public app::ScanningFacts {
 public:
  WindowFactsOnly(const docwindow::WindowState& windows, app::Documents& documents)
      : DocumentStateFacts(windows, documents) {}
  bool IsFootnoteWindow(int16_t) override { return false; }
  bool SelectedFootnoteIsBubbleNote(int16_t) override { return false; }
  int32_t SelectedFootnote() override { return 0; }
  int32_t SelectedVoiceNote() override { return -1; }
  bool EditOCRActive() override { return false; }
  app::ScanningFacts& Scanning() override { return *this; }
  bool ScannerInitialized() override { return false; }
  bool ScannerInitFailed() override { return false; }
  bool TwoPageScanPending() override { return false; }
  bool ColorScanningOn() override { return false; }
  bool ScannerOwnDialogInUse() override { return false; }
  bool BatchModeOn() override { return false; }
  bool BrowserAttached() override { return false; }
  bool SilentReadingOn() override { return false; }
  bool ChangeUserAllowed() override { return true; }
  int16_t ZoneEditorDocTag() override { return 0; }
  int16_t HFEditorDocTag() override { return 0; }
};

}  // namespace docwindow_test

#endif  // APP_DOCWINDOW_TESTS_WINDOWFACTS_H
