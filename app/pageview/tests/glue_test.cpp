// Zandrel Tessaly - GPL-3.0-or-later
// The page view in the program: a picture document opened into a real
// document window, zoomed, its selection and page text through the
// window's page-view ports.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>

#include "app/documents/model/filemodule.h"
#include "app/documents/model/tests/docfixture.h"
#include "app/docwindow/docstatefacts.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/nullports.h"
#include "app/docwindow/tests/windowfacts.h"
#include "app/docwindow/windowstate.h"
#include "app/modes/commandstate.h"
#include "app/modes/statemodule.h"
#include "app/modes/tests/nullmodes.h"
#include "app/pageview/colorlayerdecoder.h"
#include "app/pageview/frameview.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pagenumbers.h"
#include "app/pageview/pageviewinstall.h"
#include "app/pageview/selection.h"
#include "app/pageview/tests/fakes.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "app/thumbnails/thumbnailsface.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/shortcutkeys.h"
#include "outside/commandbar/tavrix.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/bitmap.h"
#include "platform/testing/treepaths.h"

namespace pageview::testing {
namespace {

struct NoThumbnails : ThumbnailModule::ViewThumbnails {
  void ShowThumbnails(int16_t) override {}
  void ApplyThumbnailSize(int16_t, int16_t) override {}
};

// The page view as the program makes it: the view first (it reaches the
// windows' neighbours only once all are made), the windows' page-view
// ports over its site, then the neighbours with that ports among the given.
struct PageViewParts {
  PageViewParts(app::Documents& docs, const docwindow::DocWindowPortSet& seams)
      : view(docs, neighbours, thumbnails, frame, windowState, program),
        pageViewSeam(MakeWindowPageViewPorts(view.Site(), docs)),
        neighbours(docs, WithPageView(seams)) {}
  docwindow::DocWindowPortSet WithPageView(docwindow::DocWindowPortSet seams) {
    seams.pageView = pageViewSeam.get();
    seams.state = &windowState;
    return seams;
  }
  // The one window state the page view and the windows share.
  docwindow::WindowState windowState;
  NoThumbnails thumbnails;
  FakeFrame frame;
  NullPageViewProgramParts program;
  ProgramPageView view;
  std::unique_ptr<docwindow::WindowPageViewPorts> pageViewSeam;
  docwindow::TestDocWindowPorts neighbours;
};

// A page turned to comes at its own saved view in one zoom: the zoom in
// force was applied first and the saved view then, and the fit of a page
// turned to restored it again.
TEST(PageViewInProgram, APageTurnedToIsZoomedOnceToItsSavedView) {
  zt::forms::Runtime::Start();
  zt::testing::ScopedRoots roots;
  zt::SetReporter([](bool, std::string_view) {});
  const std::string user = roots.Base() + "/user", temp = roots.Base() + "/temp";
  std::filesystem::create_directories(user);
  std::filesystem::create_directories(temp);
  {
    // The frame fits a page turned to, as the program's documents ask it.
    struct TurnPorts : doctest::NullDocPorts {
      void FitOpenedPage(int16_t tag) override { frame->FitOpenedPage(tag); }
      FramePageView* frame = nullptr;
    } docPorts;
    app::ScopedDocuments docs(docPorts, user, temp);
    PageViewParts parts(*docs, {});
    FrameView frame(parts.view.Site());
    docPorts.frame = &frame;
    docwindow::DocumentWindows windows(parts.neighbours, nullptr);
    const std::string tif = user + "/book.tif";
    doctest::WriteTiff(tif, 2, 400, 600);
    ASSERT_GT(windows.OpenDocument(tif), 0);
    const int16_t tag = docs->ActiveDocTag();
    app::DocModel& doc = *docs->Doc(tag);
    ASSERT_EQ(fileModule::GetNumPages(*docs, tag), 2);
    // The file's pages went in one after the other: the last is shown.
    ASSERT_EQ(doc.CurrentPage()->PageNumber(), 2);
    doc.CurrentSection->Pages()->Item(1)->SetZoom(150);
    parts.frame.zoomTexts.clear();
    fileModule::GoToPage(*docs, tag, 1);
    EXPECT_EQ(parts.frame.zoomTexts, std::vector<std::string>{"150%"});
    EXPECT_EQ(docwindow::Window(*docs, tag)->DocZoomPercent, 150);
    zt::forms::Runtime::DoEvents();
  }
  zt::forms::Runtime::DoEvents();
  zt::SetReporter(nullptr);
}

TEST(PageViewInProgram, DocumentWindowsZoomSelectAndShowTheirPage) {
  zt::forms::Runtime::Start();
  zt::testing::ScopedRoots roots;
  // Without a command bar the window's command states are reported; they
  // are not this test's business.
  std::vector<std::string> reports;
  zt::SetReporter([&](bool, std::string_view text) { reports.emplace_back(text); });
  const std::string user = roots.Base() + "/user", temp = roots.Base() + "/temp";
  std::filesystem::create_directories(user);
  std::filesystem::create_directories(temp);
  {
    doctest::NullDocPorts docPorts;
    app::ScopedDocuments docs(docPorts, user, temp);
    docwindow::DocWindowPortSet seams;
    // What the window draws of its word selection.
    struct Drawn : docwindow::NullWindowReadingPorts {
      void HighlightImage(int16_t, int32_t start, int32_t length, int32_t, int16_t, int16_t scroll,
                          bool) override {
        last = {start, length, scroll};
      }
      std::array<int32_t, 3> last{};
    } drawn;
    seams.reading = &drawn;
    PageViewParts parts(*docs, seams);
    const docwindow::DocWindowPorts& neighbours = parts.neighbours;
    FakeFrame& frame = parts.frame;
    PageViewSite& site = parts.view.Site();
    docwindow::DocumentWindows windows(neighbours, nullptr);
    zt::testing::RecordedNotices notices;

    const std::string tif = user + "/scan.tif";
    doctest::WriteTiff(tif, 1, 400, 600);
    ASSERT_GT(windows.OpenDocument(tif), 0);
    const int16_t tag = docs->ActiveDocTag();
    frmChildDoc* window = docwindow::Window(*docs, tag);
    ASSERT_NE(window, nullptr);
    PageWindow* w = site.Ports().Window(tag);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(site.Ports().Window(tag), w);  // one adapter for the window's life

    Imaging::ImgControlZoomTo(site, 1.5, *w);
    EXPECT_EQ(window->DocZoomPercent, 150);
    int16_t zoom = 0;
    window->ImageControl().get_Zoom(zoom);
    const int dpi = window->ImageControl().Window()->LogicalDpiY();
    EXPECT_EQ(zoom, zt::vb::CInt(150.0 * 75 / dpi));
    EXPECT_EQ(frame.zoomText, "150%");

    docwindow::WindowPageViewPorts& seam = *parts.pageViewSeam;
    seam.SetImageSelection(tag, 3, 2);
    EXPECT_EQ(seam.SelectStartWord(tag), 3);
    EXPECT_EQ(seam.SelectLength(tag), 2);
    EXPECT_EQ(drawn.last, (std::array<int32_t, 3>{3, 2, 0})) << "the window draws what is set";
    Selection::SetImageSelectionAndScroll(site, *w, 5, 0);
    EXPECT_EQ(drawn.last, (std::array<int32_t, 3>{5, 0, 1})) << "a caret, brought into view";

    // A tag that is no open window: what each call does without a window.
    const int16_t none = tag + 1;
    const docwindow::WindowPageViewPorts::WordHit hit = seam.GetWordXY(none, 10, 10);
    EXPECT_EQ(hit.position, -1);
    EXPECT_EQ(hit.footnote, -1);
    EXPECT_EQ(site.Ports().State().selectionDocTag, none)
        << "the latest selection's window is the tag";
    EXPECT_FALSE(seam.RestorePageView(none));
    seam.UpdateZoomDisplay(none);
    EXPECT_EQ(frame.zoomText, "") << "the zoom boxes are emptied";
    seam.CopyImageRectCommand(none);
    EXPECT_EQ(notices.texts, std::vector<std::string>{"Copy was not successful."});

    seam.UpdatePageSelection(tag);
    EXPECT_EQ(frame.panels["page"], "Page 1");
    seam.SetStatusText("Ready");
    EXPECT_EQ(frame.panels["status"], "Ready");

    zt::forms::Runtime::DoEvents();
  }
  zt::forms::Runtime::DoEvents();
  zt::SetReporter(nullptr);
}

// The frame's Copy and Paste reach a text document's window.
TEST(PageViewInProgram, CopyAndPasteReachATextDocument) {
  zt::forms::Runtime::Start();
  zt::testing::ScopedRoots roots;
  std::vector<std::string> reports;
  zt::SetReporter([&](bool, std::string_view text) { reports.emplace_back(text); });
  const std::string user = roots.Base() + "/user", temp = roots.Base() + "/temp";
  std::filesystem::create_directories(user);
  std::filesystem::create_directories(temp);
  {
    doctest::NullDocPorts docPorts;
    app::ScopedDocuments docs(docPorts, user, temp);
    docwindow::DocWindowPortSet seams;
    PageViewParts parts(*docs, seams);
    const docwindow::DocWindowPorts& neighbours = parts.neighbours;
    PageViewSite& site = parts.view.Site();
    docwindow::DocumentWindows windows(neighbours, nullptr);
    zt::testing::RecordedNotices notices;
    const std::string txt = user + "/words.txt";
    zt::testing::WriteFile(txt, "one two\n");
    ASSERT_GT(windows.OpenDocument(txt), 0);
    frmChildDoc* window = docwindow::Window(*docs, docs->ActiveDocTag());
    ASSERT_NE(window, nullptr);
    window->Model()->DocEditingEnabled = true;
    window->Text().TextBox().SetSelStart(4);
    window->Text().TextBox().SetSelLength(3);
    viewerModule::CopyCommand(site);
    window->Text().TextBox().SetSelStart(0);
    window->Text().TextBox().SetSelLength(0);
    viewerModule::PasteCommand(site);
    EXPECT_EQ(window->Text().TextBox().Text().substr(0, 10), "twoone two");
    EXPECT_TRUE(notices.texts.empty());
    zt::forms::Runtime::DoEvents();
  }
  zt::forms::Runtime::DoEvents();
  zt::SetReporter(nullptr);
}

// The zoom commands reach the window's own zoom; the page turned to next
// is shown at that zoom, scaled to the screen as every page-view zoom is.
TEST(PageViewInProgram, ZoomCommandsHoldAtTheNextPage) {
  zt::forms::Runtime::Start();
  zt::testing::ScopedRoots roots;
  std::vector<std::string> reports;
  zt::SetReporter([&](bool, std::string_view text) { reports.emplace_back(text); });
  const std::string user = roots.Base() + "/user", temp = roots.Base() + "/temp";
  std::filesystem::create_directories(user);
  std::filesystem::create_directories(temp);
  {
    doctest::NullDocPorts docPorts;
    app::ScopedDocuments docs(docPorts, user, temp);
    docwindow::DocWindowPortSet seams;
    PageViewParts parts(*docs, seams);
    const docwindow::DocWindowPorts& neighbours = parts.neighbours;
    FakeFrame& frame = parts.frame;
    PageViewSite& site = parts.view.Site();
    docwindow::DocumentWindows windows(neighbours, nullptr);
    zt::testing::RecordedNotices notices;

    const std::string tif = user + "/pages.tif";
    doctest::WriteTiff(tif, 3, 400, 600);
    ASSERT_GT(windows.OpenDocument(tif), 0);
    const int16_t tag = docs->ActiveDocTag();
    frmChildDoc* window = docwindow::Window(*docs, tag);
    ASSERT_NE(window, nullptr);
    windows.GoToFirstPage(tag);
    const int dpi = window->ImageControl().Window()->LogicalDpiY();
    auto controlZoom = [&] {
      int16_t z = 0;
      window->ImageControl().get_Zoom(z);
      return z;
    };
    struct Step {
      const char* what;
      std::function<void()> run;
      int16_t percent;
    };
    const Step steps[] = {
        {"100 %", [&] { viewerModule::Zoom100(site); }, 100},
        {"in", [&] { viewerModule::ZoomIn(site); }, 110},
        {"out", [&] { viewerModule::ZoomOut(site); }, 100},
        {"out", [&] { viewerModule::ZoomOut(site); }, 90},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      s.run();
      EXPECT_EQ(window->DocZoomPercent, s.percent);
      EXPECT_EQ(site.Zoom().percent, s.percent);
      EXPECT_EQ(controlZoom(), zt::vb::CInt(s.percent * 75.0 / dpi));
      EXPECT_EQ(frame.zoomText, std::to_string(s.percent) + "%");
    }
    const int32_t page = docs->Doc(tag)->CurrentPage()->PageNumber();
    windows.GoToNextPage(tag);
    EXPECT_EQ(docs->Doc(tag)->CurrentPage()->PageNumber(), page + 1);
    EXPECT_EQ(window->DocZoomPercent, 90);
    EXPECT_EQ(controlZoom(), zt::vb::CInt(90 * 75.0 / dpi));

    zt::forms::Runtime::DoEvents();
  }
  zt::forms::Runtime::DoEvents();
  zt::SetReporter(nullptr);
}

// A page's selection, however it was made (the arrow keys, the mouse, a
// command), refreshes the edit commands: Copy and with it its Ctrl+C key
// are offered exactly while words are selected.
TEST(PageViewInProgram, ThePageSelectionOffersCopy) {
  zt::forms::Runtime::Start();
  zt::testing::ScopedRoots roots;
  std::vector<std::string> reports;
  zt::SetReporter([&](bool, std::string_view text) { reports.emplace_back(text); });
  const std::string user = roots.Base() + "/user", temp = roots.Base() + "/temp";
  std::filesystem::create_directories(user);
  std::filesystem::create_directories(temp);
  {
    zt::commandbar::Tavrix bar{zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"))};
    doctest::NullDocPorts docPorts;
    app::ScopedDocuments docs(docPorts, user, temp);
    // The modes' facts over a window state of their own: this test reads
    // none of the tools' state through them.
    const docwindow::WindowState factsWindows;
    docwindow_test::WindowFactsOnly facts{factsWindows, *docs};
    modes_test::NullStateActions actions;
    modes_test::NullModeProgramPorts host;
    modes_test::GivenCommandBar commandBar{&bar};
    app::Modes modes{{.facts = facts, .actions = actions, .host = host, .commandBar = &commandBar}};
    docwindow::DocWindowPortSet seams;
    seams.modes = &modes;
    PageViewParts parts(*docs, seams);
    const docwindow::DocWindowPorts& neighbours = parts.neighbours;
    PageViewSite& site = parts.view.Site();
    docwindow::DocumentWindows windows(neighbours, nullptr);
    zt::testing::RecordedNotices notices;
    const std::string tif = user + "/scan.tif";
    doctest::WriteTiff(tif, 1, 400, 600);
    ASSERT_GT(windows.OpenDocument(tif), 0);
    const int16_t tag = docs->ActiveDocTag();
    auto copy = bar.Tools().Find("mnuCopy");
    ASSERT_TRUE(copy);

    PageWindow& w = *site.Ports().Window(tag);
    Selection::SetImageSelection(site, w, 1, 0);
    EXPECT_FALSE(copy->Enabled()) << "a caret copies nothing";
    Selection::SetImageSelection(site, w, 2, 3);
    EXPECT_TRUE(copy->Enabled());
    EXPECT_NE(bar.ShortcutOwner(zt::commandbar::ShortcutFromText("Ctrl+C")), nullptr);
    Selection::SetImageSelection(site, w, 4, 0);
    EXPECT_FALSE(copy->Enabled());

    zt::forms::Runtime::DoEvents();
  }
  zt::forms::Runtime::DoEvents();
  zt::SetReporter(nullptr);
}

#ifdef ZT_HAVE_COLORLAYER
// The page's colour layer, compressed as processing leaves it: blue over
// its white text picture.
void GiveBlueColourLayer(PageViewSite& site, zt::docstore::Page& page) {
  ImageControl* bg = site.Ports().BackgroundImageControl();
  ASSERT_NE(bg, nullptr);
  ASSERT_TRUE(Imaging::BkgdImgControlLoadCPCPicture(site, page));
  zt::gdi::Bitmap blue(bg->PictureWidth(), bg->PictureHeight());
  blue.Fill(zt::gdi::Rgb(0x20, 0x40, 0xC0));
  std::string stream;
  ASSERT_TRUE(CompressColourLayer(bg->Picture()->Bitmap(), blue, false, 90, stream));
  page.ColorInfoStream()->Write(stream);
  page.SetContainsColorJPEG(true);
}

// A colour page filled in a real window: the rectangle reaches the page's
// stored text picture and its colour layer, so the page shown again shows
// the fill; outside it the page is as it was.
TEST(PageViewInProgram, AColourPageKeepsItsFill) {
  zt::forms::Runtime::Start();
  zt::testing::ScopedRoots roots;
  std::vector<std::string> reports;
  zt::SetReporter([&](bool, std::string_view text) { reports.emplace_back(text); });
  const std::string user = roots.Base() + "/user", temp = roots.Base() + "/temp";
  std::filesystem::create_directories(user);
  std::filesystem::create_directories(temp);
  {
    doctest::NullDocPorts docPorts;
    app::ScopedDocuments docs(docPorts, user, temp);
    docwindow::DocWindowPortSet seams;
    // The drawn rectangle is an annotation.
    seams.annotationKinds = Docuvant::MakeAnnotationKinds();
    PageViewParts parts(*docs, seams);
    const docwindow::DocWindowPorts& neighbours = parts.neighbours;
    PageViewSite& site = parts.view.Site();
    docwindow::DocumentWindows windows(neighbours, nullptr);
    zt::testing::RecordedNotices notices;
    notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerYes; };
    const std::string tif = user + "/scan.tif";
    doctest::WriteTiff(tif, 1, 400, 600);
    ASSERT_GT(windows.OpenDocument(tif), 0);
    const int16_t tag = docs->ActiveDocTag();
    frmChildDoc* window = docwindow::Window(*docs, tag);
    ASSERT_NE(window, nullptr);
    const std::shared_ptr<zt::docstore::Page> page = docs->Doc(tag)->CurrentPage();
    ImageControl* bg = site.Ports().BackgroundImageControl();
    ASSERT_NE(bg, nullptr);

    // The page in blue: a colour layer over its white text picture.
    GiveBlueColourLayer(site, *page);
    PageWindow* w = site.Ports().Window(tag);
    Imaging::ImgControlLoadCompressedColorPicture(site, w, *page, false);
    ASSERT_TRUE(w->DisplayingColor());
    const bool half = w->Displaying150DPIColor();

    site.Windows().rubberBandCorners = {10, 20, 60, 80};
    window->PageEvents().ImageControlRctImageSet(false, 0, 0);
    Imaging::SetRectColor(site, *w, zt::gdi::kBlack);

    // The stored text picture holds the fill at the text picture's pixels.
    ASSERT_TRUE(Imaging::BkgdImgControlLoadCPCPicture(site, *page));
    const Docuvant::PicturePtr text = bg->Picture();
    const int k = half ? 2 : 1;
    EXPECT_EQ(text->Bitmap().Pixel(30 * k, 50 * k), zt::gdi::kBlack);
    EXPECT_EQ(text->Bitmap().Pixel(120 * k, 200 * k), zt::gdi::kWhite);
    // ... and the colour layer decoded over it: dark inside, blue outside.
    const Docuvant::PicturePtr shown = MakeColorLayerDecoder()->Decode(text, *page);
    ASSERT_TRUE(shown);
    const double scale = static_cast<double>(shown->Bitmap().Width()) / text->Bitmap().Width();
    auto at = [&](int x, int y) {
      return shown->Bitmap().Pixel(static_cast<int>(x * k * scale), static_cast<int>(y * k * scale));
    };
    auto blueOf = [](zt::gdi::Colour c) { return static_cast<int>((c >> 16) & 0xFF); };
    EXPECT_LT(blueOf(at(30, 50)), 0x40);
    EXPECT_GT(blueOf(at(120, 200)), 0x90);
    EXPECT_TRUE(page->ContainsColorJPEG());
    EXPECT_FALSE(page->ContainsColorInfo());
    EXPECT_TRUE(window->IsDirty());

    zt::forms::Runtime::DoEvents();
  }
  zt::forms::Runtime::DoEvents();
  zt::SetReporter(nullptr);
}

// A page whose colour layer is compressed is a colour page too: shown at
// half resolution, its anchors are drawn and hit at half their edge, so
// they stand as large on the screen as on a black-and-white page.
TEST(PageViewInProgram, AnchorsOfACompressedColourPageAreHalved) {
  {
    struct OnePageWindow {
      bool started = (zt::forms::Runtime::Start(), true);
      zt::testing::ScopedRoots roots;
      std::string user = Made(roots.Base() + "/user"), temp = Made(roots.Base() + "/temp");
      doctest::NullDocPorts docPorts;
      app::ScopedDocuments docs{docPorts, user, temp};
      docwindow::DocWindowPortSet seams;
      PageViewParts parts{*docs, seams};
      docwindow::DocumentWindows windows{parts.neighbours, nullptr};
      zt::testing::RecordedNotices notices;
      static std::string Made(const std::string& folder) {
        std::filesystem::create_directories(folder);
        return folder;
      }
    } f;
    PageViewSite& site = f.parts.view.Site();
    doctest::WriteTiff(f.user + "/scan.tif", 1, 400, 600);
    ASSERT_GT(f.windows.OpenDocument(f.user + "/scan.tif"), 0);
    const int16_t tag = f.docs->ActiveDocTag();
    const std::shared_ptr<zt::docstore::Page> page = f.docs->Doc(tag)->CurrentPage();
    PageWindow* w = site.Ports().Window(tag);
    ASSERT_NE(w, nullptr);
    const int16_t whole = Imaging::GetFootnoteAnchorDimension(site, w);
    GiveBlueColourLayer(site, *page);
    Imaging::ImgControlLoadCompressedColorPicture(site, w, *page, false);
    ASSERT_TRUE(w->Displaying150DPIColor());
    EXPECT_EQ(Imaging::GetFootnoteAnchorDimension(site, w), whole / 2);
    zt::forms::Runtime::DoEvents();
  }
  zt::forms::Runtime::DoEvents();
}
#endif

// Page Down past the page's end turns to the next page, Page Up above its
// top back to the one before.
TEST(PageViewInProgram, PageKeysTurnThePageAtItsEnds) {
  zt::forms::Runtime::Start();
  zt::testing::ScopedRoots roots;
  std::vector<std::string> reports;
  zt::SetReporter([&](bool, std::string_view text) { reports.emplace_back(text); });
  const std::string user = roots.Base() + "/user", temp = roots.Base() + "/temp";
  std::filesystem::create_directories(user);
  std::filesystem::create_directories(temp);
  {
    doctest::NullDocPorts docPorts;
    app::ScopedDocuments docs(docPorts, user, temp);
    docwindow::DocWindowPortSet seams;
    PageViewParts parts(*docs, seams);
    const docwindow::DocWindowPorts& neighbours = parts.neighbours;
    PageViewSite& site = parts.view.Site();
    docwindow::DocumentWindows windows(neighbours, nullptr);
    zt::testing::RecordedNotices notices;
    const std::string tif = user + "/two.tif";
    doctest::WriteTiff(tif, 2, 400, 600);
    ASSERT_GT(windows.OpenDocument(tif), 0);
    const int16_t tag = docs->ActiveDocTag();
    auto page = [&] { return docs->Doc(tag)->CurrentPage()->PageNumber(); };
    windows.GoToPage(tag, 1);
    ASSERT_EQ(page(), 1);
    for (int i = 0; i < 50 && page() == 1; ++i) Imaging::ScrollPageDown(site, 0);
    EXPECT_EQ(page(), 2);
    for (int i = 0; i < 50 && page() == 2; ++i) Imaging::ScrollPageUp(site, 0);
    EXPECT_EQ(page(), 1);

    zt::forms::Runtime::DoEvents();
  }
  zt::forms::Runtime::DoEvents();
  zt::SetReporter(nullptr);
}

}  // namespace
}  // namespace pageview::testing
