// Zandrel Tessaly - GPL-3.0-or-later
// A window to look at: a Letter page in a page image control, zoomed by
// the page view's commands, with the zoom box and the status panels shown
// in the caption.  lookpageview <fitwidth|fitheight|zoom150|rotate|turn>
// shows the page after that command and stays until it is closed.
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "app/pageview/imaging.h"
#include "app/pageview/pagenumbers.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/pageview/viewermodule.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/image/imagecreate.h"
#include "platform/core/eventloop.h"
#include "platform/forms/form.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace {

// Shows a drawn sample page in a real page image control and runs one zoom, fit, rotate or page
// turn command on it. The classes here stand in for the window, the ports and the frame: LookPorts
// answers tag 1 with the LookWindow, which wraps the control and keeps its view state in memory,
// and CaptionFrame turns the frame's panel and zoom texts into a caption. The main function first
// gives the control a window and a picture, then joins the three in a PageViewSite, runs the
// command and enters the event loop.
ZNDImage::ImageRef LetterPage(int seed) {
  void* pixels = nullptr;
  // At the 300 dots per inch set below, 2550 by 3300 pixels are 8.5 by 11 inches.
  ZNDImage::ImageRef page(ZNDImage::CreateImage(1, 2550, 3300, &pixels));
  page->FillRect(0, 0, 2549, 3299, 1);
  // The generator's sequence is fixed by the standard, so a seed draws the same page on each run,
  // and seeds 1 and 2 give two pages that can be told apart.
  std::mt19937 random(seed);
  page->FillRect(300, 200, 1400, 280, 0);  // a heading
  for (int y = 400; y + 40 < 3000; y += 75) {
    // Words are 60 to 259 pixels wide with gaps of 30. One starting at 2149 at the latest ends by
    // 2408, inside the page.
    for (int x = 300; x < 2150;) {
      const int w = 60 + static_cast<int>(random() % 200);
      page->FillRect(x, y, x + w, y + 40, 0);
      x += w + 30;
    }
  }
  page->SetResolution(300);
  return page;
}

class LookWindow : public pageview::testing::NullPageWindow {
 public:
  explicit LookWindow(Docuvant::CDocuvantCtrl& c) : image_(pageview::MakeDocuvantImageControl(c)) {}
  int16_t Tag() override { return 1; }
  pageview::WindowViewState View() override { return view_; }
  void SetView(const pageview::WindowViewState& v) override { view_ = v; }
  pageview::ImageControl& Image() override { return *image_; }
  // Answering false sends the shared code down its image paths.
  bool IsDisplayingText() override { return false; }
  bool DisplayingColor() override { return false; }
  void SetDisplayingColor(bool) override {}
  bool Displaying150DPIColor() override { return false; }
  void SetDisplaying150DPIColor(bool) override {}
  bool FileIsZNDLFile() override { return true; }
  int32_t CurrentPageNumber() override { return page; }
  int32_t SectionPageCount() override { return 500; }
  // Public because the turn command sets it from main.
  int32_t page = 1;

 private:
  std::unique_ptr<pageview::ImageControl> image_;
  pageview::WindowViewState view_;
};

class LookPorts : public pageview::testing::NullPageViewPorts {
 public:
  // Tag 1 is the one window; others give null, in line with UpperBound and ActiveDocTag.
  pageview::PageWindow* Window(int16_t tag) override { return tag == 1 ? window : nullptr; }
  int16_t ActiveDocTag() override { return 1; }
  int16_t UpperBound() override { return 1; }
  pageview::ScreenMetrics Metrics() override {
    pageview::ScreenMetrics m;
    m.dpiY = dpi;
    return m;
  }
  // Not owned; main sets it before the site is put to use.
  pageview::PageWindow* window = nullptr;
  int32_t dpi = 96;
};

// The caption stands for the frame's zoom box and status panels.
class CaptionFrame : public pageview::testing::NullFrameControls {
 public:
  explicit CaptionFrame(zt::forms::Form& f) : form_(f) {}
  // Any panel other than "page" ends up in the status part.
  void SetStatusPanel(const std::string& panel, const std::string& text) override {
    (panel == "page" ? page_ : status_) = text;
    Show();
  }
  void EnablePageControls(bool) override {}
  void SetPageCaptions(const std::string&, const std::string&) override {}
  void SetPageBoxText(const std::string&) override {}
  void EnableZoomControls(bool) override {}
  void SetZoomText(const std::string& t) override {
    zoom_ = t;
    Show();
  }
  std::string ZoomText() override { return zoom_; }
  void SetZoomList(const std::vector<std::string>&) override {}
  void ShowNavigator(bool) override {}
  pageview::Rect ShrinkPicture() override { return {}; }
  void MoveViewRect(int32_t, int32_t, int32_t, int32_t) override {}
  int32_t ClientHeight() override { return 0; }
  int32_t ClientWidth() override { return 0; }

 private:
  // Each change is also printed, and flushed at once so that a reader on a pipe sees it while the
  // window stays open.
  void Show() {
    const std::string caption = "zoom " + zoom_ + " | " + page_ + " | " + status_;
    form_.SetCaption(caption);
    std::printf("%s\n", caption.c_str());
    std::fflush(stdout);
  }
  // A reference, so the form has to outlive this object; main declares it earlier.
  zt::forms::Form& form_;
  std::string zoom_, page_, status_;
};

}  // namespace

int main(int argc, char** argv) {
  // An unknown command changes no zoom: the page is shown as loaded, with the word in the status
  // part.
  const std::string command = argc > 1 ? argv[1] : "fitwidth";
  zt::EventLoop ui;
  zt::EventLoop::InstallUi(&ui);
  zt::testing::ScopedRoots roots;
  zt::forms::Runtime::Start(argc, argv);
  zt::forms::Form form("frmLook");
  Docuvant::CDocuvantCtrl ctl(nullptr);
  ctl.SetUserMode(true);
  ctl.CreateControlWindow(form, "ImageControl");
  form.Resize(zt::forms::PixelsToTwipsX(900), zt::forms::PixelsToTwipsY(1000));
  ctl.Window()->Move(0, 0, zt::forms::PixelsToTwipsX(880), zt::forms::PixelsToTwipsY(960));
  ctl.SetPictureFromZNDImage(LetterPage(1).get());
  LookWindow window(ctl);
  LookPorts host;
  host.window = &window;
  // Replaces the default of 96 with the resolution of the control's own window.
  host.dpi = ctl.Window()->LogicalDpiY();
  CaptionFrame frame(form);
  docwindow::WindowState windows;
  pageview::PageViewSite site(host, frame, windows);
  form.Show();

  if (command == "fitheight") Imaging::ImgControlFitToCommand(site, true, window);
  if (command == "fitwidth") Imaging::ImgControlFitToCommand(site, false, window);
  if (command == "zoom150") Imaging::ImgControlZoomTo(site, 1.5, window);
  if (command == "rotate") {
    Imaging::ImgControlFitToCommand(site, false, window);
    Imaging::RotatePageImage(site, window, 90);
  }
  if (command == "turn") {
    Imaging::ImgControlFitToCommand(site, false, window);
    // The page number and the picture change together before the zoom decision is applied, so that
    // the decision meets the new page with the fit made on the old one.
    window.page = 2;
    ctl.SetPictureFromZNDImage(LetterPage(2).get());
    Imaging::ApplyZoomDecision(site, window, true);
  }
  vocalonModule::UpdatePageSelection(site, window);
  captureModule::SetStatusText(site, command);
  const int code = zt::forms::Runtime::Run();
  // The installed pointer refers to the local `ui`, so it is withdrawn before that object goes
  // away.
  zt::EventLoop::InstallUi(nullptr);
  return code;
}
