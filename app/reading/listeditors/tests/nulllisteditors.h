// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_LISTEDITORS_TESTS_NULLLISTEDITORS_H
#define APP_READING_LISTEDITORS_TESTS_NULLLISTEDITORS_H

// The list editors' frame as a frame that shows, speaks and counts
// nothing; every message box is answered with its first button and every
// file dialog is cancelled.  Fakes
// derive from it and keep what their test is about.

#include <string>

#include "app/reading/listeditors/listeditorports.h"

namespace listeditors::testing {

struct NullEditorFrame : EditorFrame, EditorWindow {
  int MessageBox(const EditorMessage&) override { return 1; }
  void ShowHelpTopic(const std::string&) override {}
  void SetMousePointer(int) override {}
  void RestoreMousePointer() override {}
  void Beep() override {}
  std::string ListFileName(bool) override { return {}; }
};

}  // namespace listeditors::testing

#endif  // APP_READING_LISTEDITORS_TESTS_NULLLISTEDITORS_H
