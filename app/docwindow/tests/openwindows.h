// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_TESTS_OPENWINDOWS_H
#define APP_DOCWINDOW_TESTS_OPENWINDOWS_H

// Document windows opened on the offscreen display over the fake ports,
// for the tests of the parts that answer their neighbours from the
// windows: pictures and rich texts by name, each the active window once
// open.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/model/tests/docfixture.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/fakeports.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"

namespace dwtest {

class OpenWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    neighbours = std::make_unique<docwindow::DocWindowPorts>(fakes.Install());
    std::filesystem::create_directories(user);
    std::filesystem::create_directories(roots.Base() + "/temp");
    windows = std::make_unique<docwindow::DocumentWindows>(*neighbours, nullptr);
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
  }
  void TearDown() override {
    windows.reset();
    docs.reset();
    zt::forms::Runtime::DoEvents();  // the windows go on a later turn
    zt::SetReporter(nullptr);
  }
  // The tag of the window opened.
  int16_t Open(const std::string& path) {
    EXPECT_GT(windows->OpenDocument(path), 0) << path;
    return (*docs)->ActiveDocTag();
  }
  int16_t OpenPicture(int pages, const std::string& name = "page.tif") {
    const std::string path = user + "/" + name;
    doctest::WriteTiff(path, pages, 400, 600);
    return Open(path);
  }
  int16_t OpenText(const std::string& text, const std::string& name = "essay.rtf") {
    const std::string path = user + "/" + name;
    zt::testing::WriteFile(path, "{\\rtf1\\ansi " + text + "\\par}");
    return Open(path);
  }

  zt::testing::ScopedRoots roots;
  std::string user = roots.Base() + "/user";
  doctest::NullDocPorts docPorts;
  std::unique_ptr<app::ScopedDocuments> docs =
      std::make_unique<app::ScopedDocuments>(docPorts, user, roots.Base() + "/temp");
  Fakes fakes{**docs};
  std::unique_ptr<docwindow::DocWindowPorts> neighbours;
  std::unique_ptr<docwindow::DocumentWindows> windows;
  zt::testing::RecordedNotices notices;
  std::vector<std::string> reports;
};

}  // namespace dwtest

#endif  // APP_DOCWINDOW_TESTS_OPENWINDOWS_H
