// Zandrel Tessaly - GPL-3.0-or-later
// The document windows as the file formats use them, on the offscreen
// display: an opened file's window is shown, a window is placed to fill
// the frame or its text laid out for its width, and a tag with no window
// is left alone.

#include "app/docwindow/formatwindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/openwindows.h"
#include "app/docwindow/windowlookup.h"
#include "outside/richtext/textdocument.h"
#include "platform/forms/framewindow.h"

namespace docwindow {
namespace {

struct FormatTagWindows : WindowLookup {
  explicit FormatTagWindows(app::Documents& docs) : table(docs) {}
  app::Documents& table;
  frmChildDoc* WindowOfTag(int16_t doc) override { return ::docwindow::Window(table, doc); }
};

class FormatWindowsTest : public dwtest::OpenWindowsTest {
 protected:
  FormatTagWindows lookup{**docs};
};

TEST_F(FormatWindowsTest, AnOpenedFileIsShownInItsWindow) {
  FormatWindows formats(*windows, lookup);
  const std::string path = user + "/imported.rtf";
  zt::testing::WriteFile(path, "{\\rtf1\\ansi imported\\par}");
  EXPECT_GT(formats.OpenDocument(path, false, "", true), 0);
  frmChildDoc* w = Window(**docs, (*docs)->ActiveDocTag());
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Visible());
}

TEST_F(FormatWindowsTest, AWindowFillsTheFrameOrLaysItsTextOutForItsWidth) {
  FormatWindows formats(*windows, lookup);
  const int16_t tag = OpenText("Once upon a time");
  frmChildDoc& w = *Window(**docs, tag);
  zt::forms::SetWindowState(w, zt::forms::WindowState::Maximized);
  formats.PlaceWindow(tag, true, 6000, 4000);
  EXPECT_EQ(zt::forms::GetWindowState(w), zt::forms::WindowState::Normal);
  EXPECT_EQ(w.Left(), 0);
  EXPECT_EQ(w.Top(), 0);
  formats.PlaceWindow(tag, false, 6000, 4000);
  EXPECT_EQ((*docs)->Doc(tag)->View().TextBox().DocWidth(),
            std::max<int32_t>(1440, w.Width() - 300));
  formats.PlaceWindow(40, true, 6000, 4000);
  formats.HalveNotePlaces(40);
}

}  // namespace
}  // namespace docwindow
