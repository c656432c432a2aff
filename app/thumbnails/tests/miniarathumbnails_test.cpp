// Zandrel Tessaly - GPL-3.0-or-later
// The document window with its thumbnail view: the view placed by the
// installed factory, filled through the window's real controls, and its
// events reaching the window (a deletion asks as the Delete Page command).

#include "app/thumbnails/miniarathumbnails.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/documents/model/tests/docfixture.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/nullports.h"
#include "app/thumbnails/thumbnailmodule.h"
#include "app/thumbnails/thumbnailsite.h"
#include "outside/docstore/page.h"
#include "outside/thumbnails/miniara.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"

namespace ThumbnailModule {
namespace {

class WindowThumbnailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    user = roots.Base() + "/user";
    temp = roots.Base() + "/temp";
    std::filesystem::create_directories(user);
    std::filesystem::create_directories(temp);
    docs = std::make_unique<app::ScopedDocuments>(docPorts, user, temp);
    docwindow::DocWindowPortSet seams;
    seams.thumbnails = ThumbnailControls(**docs);
    neighbours = std::make_unique<docwindow::TestDocWindowPorts>(**docs, seams);
    windows = std::make_unique<docwindow::DocumentWindows>(*neighbours, nullptr);
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
  }
  void TearDown() override {
    windows.reset();
    docs.reset();
    zt::forms::Runtime::DoEvents();  // the windows go on a later turn
    zt::SetReporter(nullptr);
  }

  zt::testing::ScopedRoots roots;
  std::unique_ptr<docwindow::TestDocWindowPorts> neighbours;
  std::string user, temp;
  doctest::NullDocPorts docPorts;
  std::unique_ptr<app::ScopedDocuments> docs;
  std::unique_ptr<docwindow::DocumentWindows> windows;
  zt::testing::RecordedNotices notices;
  std::vector<std::string> reports;
};

TEST_F(WindowThumbnailsTest, TheWindowsViewShowsItsPagesAndItsDeletionAsks) {
  const std::string path = user + "/two.tif";
  doctest::WriteTiff(path, 2, 400, 600);
  ASSERT_GT(windows->OpenDocument(path), 0);
  const int16_t tag = (*docs)->ActiveDocTag();
  frmChildDoc* w = docwindow::Window(**docs, tag);
  ASSERT_NE(w, nullptr);
  zt::thumbnails::Miniara* view = ViewOf(w->Miniara());
  ASSERT_NE(view, nullptr) << "the window placed the thumbnail view";
  EXPECT_EQ(view->List().Caption(), "Page");

  reports.clear();  // the opening's own, from tools the test has no bar for
  ShowThumbnails(**docs, tag);
  ASSERT_EQ(view->List().Count(), 2);
  for (int p = 1; p <= 2; ++p)
    EXPECT_FALSE(view->List().Entry(p).png.empty()) << "made from the window's print control";
  for (const std::string& r : reports) EXPECT_EQ(r.find("humbnail"), std::string::npos) << r;

  auto count = [&] { return w->Model()->CurrentSection->Pages()->Count(); };
  notices.texts.clear();
  notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerNo; };
  ASSERT_TRUE(view->PageDeletionAsked);
  view->PageDeletionAsked(2);
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_EQ(notices.texts[0],
            "This will delete the current page!  Are you sure this is what you want to do?");
  EXPECT_EQ(count(), 2);
  notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerYes; };
  view->PageDeletionAsked(2);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(view->List().Count(), 1) << "the view is filled again";

  // Choosing a page goes to it and leaves the thumbnail view.
  w->bThumbView = true;
  view->PageChosen(1);
  EXPECT_FALSE(w->bThumbView);
}

// A page whose colour layer is kept compressed is a colour page too: its
// thumbnail is taken from the colour picture shown, not the black-and-white.
TEST_F(WindowThumbnailsTest, ACompressedColourLayerCountsAsColour) {
  const std::string path = user + "/one.tif";
  doctest::WriteTiff(path, 1, 400, 600);
  ASSERT_GT(windows->OpenDocument(path), 0);
  const int16_t tag = (*docs)->ActiveDocTag();
  zt::docstore::Page& page = *(*docs)->Doc(tag)->CurrentPage();
  WindowSite site(**docs);
  EXPECT_FALSE(site.PageContainsColorInfo(tag, page));
  page.SetContainsColorJPEG(true);
  EXPECT_TRUE(site.PageContainsColorInfo(tag, page));
}

}  // namespace
}  // namespace ThumbnailModule
