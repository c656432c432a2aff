// Zandrel Tessaly - GPL-3.0-or-later
// The document windows as the file formats use them, on the offscreen
// display: an opened file's window is shown, a window is placed to fill
// the frame or its text laid out for its width, a tag with no window is
// left alone, and a scanner that cannot scan is said once a run.

#include "app/docwindow/formatwindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/openwindows.h"
#include "app/docwindow/tests/nullports.h"
#include "app/frameface/framestate.h"
#include "app/modes/statefacts.h"
#include "outside/richtext/textdocument.h"
#include "platform/forms/framewindow.h"

namespace docwindow {
namespace {

// A frame whose client area is 6000 by 4000.
struct SizedFrame : StatusFrame {
  int32_t ClientWidth() override { return 6000; }
  int32_t ClientHeight() override { return 4000; }
};

class FormatWindowsTest : public dwtest::OpenWindowsTest {
 protected:
  SizedFrame frame;
};

// The scanner's start-up has run and found no scanner.
struct NoScanner : app::ScanningFacts {
  bool ScannerInitialized() override { return true; }
  bool ScannerInitFailed() override { return true; }
  bool TwoPageScanPending() override { return false; }
  bool ColorScanningOn() override { return false; }
  bool ScannerOwnDialogInUse() override { return false; }
  bool BatchModeOn() override { return false; }
};

TEST_F(FormatWindowsTest, AnOpenedFileIsShownInItsWindow) {
  FormatWindows formats(*windows, *neighbours, frame);
  const std::string path = user + "/imported.rtf";
  zt::testing::WriteFile(path, "{\\rtf1\\ansi imported\\par}");
  EXPECT_GT(formats.OpenDocument(path, false, "", true), 0);
  frmChildDoc* w = Window(**docs, (*docs)->ActiveDocTag());
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Visible());
}

TEST_F(FormatWindowsTest, AWindowFillsTheFrameOrLaysItsTextOutForItsWidth) {
  FormatWindows formats(*windows, *neighbours, frame);
  const int16_t tag = OpenText("Once upon a time");
  frmChildDoc& w = *Window(**docs, tag);
  zt::forms::SetWindowState(w, zt::forms::WindowState::Maximized);
  formats.PlaceWindow(tag, true);
  EXPECT_EQ(zt::forms::GetWindowState(w), zt::forms::WindowState::Normal);
  EXPECT_EQ(w.Left(), 0);
  EXPECT_EQ(w.Top(), 0);
  formats.PlaceWindow(tag, false);
  EXPECT_EQ((*docs)->Doc(tag)->View().TextBox().DocWidth(),
            std::max<int32_t>(1440, w.Width() - 300));
  formats.PlaceWindow(40, true);
  formats.HalveNotePlaces(40);
}

TEST_F(FormatWindowsTest, AScannerThatCannotScanIsSaidOnceARun) {
  FormatWindows formats(*windows, *neighbours, frame);
  mainframe::ScannerWarningShown = false;
  formats.WarnScannerMissingOnce();  // before the scanner's start-up: it may scan
  EXPECT_EQ(frame.status, "");
  NoScanner none;
  fakes.nulls.modes.modes.owners.scanning = &none;
  formats.WarnScannerMissingOnce();
  EXPECT_EQ(frame.status, "*** The scanner is not turned on or not connected properly! ***");
  frame.status.clear();
  formats.WarnScannerMissingOnce();
  EXPECT_EQ(frame.status, "");
  fakes.nulls.modes.modes.owners.scanning = nullptr;
  mainframe::ScannerWarningShown = false;
}

}  // namespace
}  // namespace docwindow
