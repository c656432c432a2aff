// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_LISTEDITORS_TESTS_NULLLISTEDITORS_H
#define APP_READING_LISTEDITORS_TESTS_NULLLISTEDITORS_H

// The list editors' frame and message box as a frame that shows, speaks
// and counts nothing; every message box is answered with its first
// button.  Fakes derive from it and keep what their test is about.

#include <string>

#include "app/frameface/messagebox.h"
#include "app/reading/listeditors/listeditorports.h"

namespace listeditors::testing {

struct NullEditorFrame : EditorFrame, EditorWindow, app::MessageBoxes {
  int MessageBox(const app::BoxMessage&) override { return 1; }
  void ShowHelpTopic(const std::string&) override {}
  void SetMousePointer(int) override {}
  void RestoreMousePointer() override {}
  void Beep() override {}
};

}  // namespace listeditors::testing

#endif  // APP_READING_LISTEDITORS_TESTS_NULLLISTEDITORS_H
