// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_TESTS_WINDOWFACTS_H
#define APP_DOCWINDOW_TESTS_WINDOWFACTS_H

// The document windows' facts for a test without the rest of the
// program: what the windows answer, and for the program-wide switches
// the answers of a program with no add-on and reading aloud heard.

#include <cstdint>

#include "app/docwindow/docstatefacts.h"

namespace docwindow_test {

class WindowFactsOnly final : public docwindow::DocumentStateFacts {
 public:
  WindowFactsOnly(const docwindow::WindowState& windows, app::Documents& documents)
      : DocumentStateFacts(windows, documents) {}
  bool BrowserAttached() override { return false; }
  bool SilentReadingOn() override { return false; }
  bool ChangeUserAllowed() override { return true; }
};

}  // namespace docwindow_test

#endif  // APP_DOCWINDOW_TESTS_WINDOWFACTS_H
