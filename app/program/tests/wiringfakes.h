// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_TESTS_WIRINGFAKES_H
#define APP_PROGRAM_TESTS_WIRINGFAKES_H

// What the wiring tests put in place of the frame, the thumbnails and the
// Options dialog, and their steps over real document windows.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/textedit/searchface.h"
#include "app/core/apppaths.h"
#include "app/core/usersettings.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/thumbnails/thumbnailsface.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "platform/core/eventloop.h"
#include "platform/forms/runtime.h"
#include "platform/testing/runloop.h"

namespace program::testing {

struct NoThumbnails : ThumbnailModule::ViewThumbnails {
  void ShowThumbnails(int16_t) override {}
  void ApplyThumbnailSize(int16_t, int16_t) override {}
};

// The windows' ports with the annotation kinds the program hands them.
inline docwindow::DocWindowPortSet WithAnnotationKinds(docwindow::DocWindowPortSet seams) {
  seams.annotationKinds = Docuvant::MakeAnnotationKinds();
  return seams;
}

// No find and replace dialog to close.
struct NullReplaceDialog : TextBoxModule::ReplaceDialogCloser {
  void CloseReplaceDialog() override {}
};

// No spoken-word magnifier to hide.
struct NullMagnifier : app::DialogMagnifier {
  void HideMagnifier() override {}
};

// The frame's status bar, kept to be read.
struct StatusFrame : app::FrameFace {
  void SetStatusText(const std::string& text) override { status = text; }
  std::string StatusText() override { return status; }
  zt::forms::MdiForm* MdiParent() override { return nullptr; }
  int32_t ClientWidth() override { return 12000; }
  int32_t ClientHeight() override { return 9000; }
  std::string status;
};

// The user data, settings and temp folders under a test root, made, with
// the default settings and the documents over those folders and ports.
inline std::unique_ptr<app::ScopedDocuments> UseWiringFolders(const app::DocNeighbours& neighbours,
                                                              const std::string& base) {
  app::InitDefaultPaths();
  app::Paths.UserDataFolder = base + "/user";
  app::Paths.SettingsFolder = base + "/user";
  app::Paths.TempFolder = base + "/temp";
  for (const std::string& f : {app::Paths.UserDataFolder, app::Paths.TempFolder})
    std::filesystem::create_directories(f);
  app::Settings = {};
  return std::make_unique<app::ScopedDocuments>(neighbours, app::Paths.UserDataFolder,
                                                app::Paths.TempFolder);
}
inline std::unique_ptr<app::ScopedDocuments> UseWiringFolders(doctest::NullDocPorts& ports,
                                                              const std::string& base) {
  return UseWiringFolders(app::DocNeighbours(ports), base);
}

// Opens a file into a new window, which becomes the active one.
inline frmChildDoc& OpenWindow(docwindow::DocumentWindows& windows, const std::string& path) {
  EXPECT_GT(windows.OpenDocument(path), 0);
  frmChildDoc* w = docwindow::Window(windows.Table(), windows.Table().ActiveDocTag());
  EXPECT_NE(w, nullptr);
  zt::forms::Runtime::DoEvents();
  return *w;
}

// The window's page is recognised and the queue is idle again.
inline bool WaitForRecognition(frmChildDoc& w) {
  return zt::testing::RunLoopUntil(
      zt::EventLoop::Ui(),
      [&] {
        return w.Data()->Fields.NumOcrPage > 0 && !w.Ports().Documents().Recognition().ImageQueueBusy();
      },
      60000);
}

}  // namespace program::testing

#endif  // APP_PROGRAM_TESTS_WIRINGFAKES_H
