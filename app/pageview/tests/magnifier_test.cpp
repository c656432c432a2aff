// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/pageview/frmhighlightdisplay.h"
#include "app/pageview/tests/fakes.h"
#include "app/pageview/windowmagnifiersource.h"
#include "app/pageview/wordmagnifier.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/bitmap.h"
#include "platform/testing/testroots.h"

namespace pageview::testing {
namespace {

// Dark pixels of a picture (below mid-grey).
int DarkPixels(const zt::gdi::Bitmap& b) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += (b.Pixel(x, y) & 0xFF) < 0x80;
  return n;
}

TEST(WordMagnifierTest, KeepsTheRecentWordsUpToItsHistoryLength) {
  WordMagnifier m;
  m.SetHistoryLength(0);
  EXPECT_EQ(m.HistoryLength(), 1) << "at least one";
  m.SetHistoryLength(3);
  for (const char* w : {"one", "two", "three", "four"}) m.AddText(w);
  ASSERT_EQ(m.Words().size(), 3u);
  EXPECT_EQ(m.Words().front().text, "two");
  m.SetHistoryLength(1);
  ASSERT_EQ(m.Words().size(), 1u);
  EXPECT_EQ(m.Words().front().text, "four");
  m.AddImageWord(10, 10, 10, 40);  // no height: nothing to show
  EXPECT_EQ(m.Words().front().text, "four");
  m.AddText("");
  EXPECT_TRUE(m.Words().empty()) << "the empty word clears";
}

TEST(WordMagnifierTest, DrawsTextAndPagePiecesInTheUsersColours) {
  zt::forms::Runtime::Start();  // text needs the window system's fonts
  WordMagnifier m;
  m.SetSize(300, 80);
  m.SetColours(0xFFFFFF, 0x000000);  // white on black
  EXPECT_EQ(DarkPixels(m.TextPicture()), 300 * 80) << "only the background without words";
  m.AddText("Magnify");
  const zt::gdi::Bitmap text = m.TextPicture();
  ASSERT_EQ(text.Width(), 300);
  EXPECT_LT(DarkPixels(text), 300 * 80) << "the word is drawn";

  // A page: white with a black bar where the word is.
  zt::gdi::Bitmap page(200, 100);
  page.Fill(zt::gdi::kWhite);
  for (int y = 20; y < 40; ++y)
    for (int x = 50; x < 90; ++x) page.SetPixel(x, y, zt::gdi::kBlack);
  m.SetColours(0x0000FF, 0xFFFFFF);  // red on white
  m.Clear();
  m.AddImageWord(20, 50, 40, 90);
  const zt::gdi::Bitmap piece = m.ImagePicture(page);
  EXPECT_EQ(piece.Pixel(150, 40), 0x0000FFu) << "the word's ink takes the text colour, enlarged";
  EXPECT_EQ(piece.Pixel(1, 1), 0xFFFFFFu);
  WordMagnifier none;
  EXPECT_TRUE(none.ImagePicture(page).IsEmpty()) << "no drawing area";
}

TEST(WordMagnifierTest, HyphenatedWordsJoin) {
  EXPECT_EQ(JoinHyphenated("infor-", "mation"), "information");
  EXPECT_EQ(JoinHyphenated("ABC-", "DEF"), "ABC-DEF");
  EXPECT_EQ(JoinHyphenated("X-", "ray"), "X-ray") << "too short to undo";
  EXPECT_EQ(JoinHyphenated("infor\xC2\xAC", "mation"), "information") << "the not sign";
}

class FakeSource : public MagnifierSource {
 public:
  int16_t ActiveDocTag() override { return doc; }
  bool ShowsPageImage(int16_t) override { return image; }
  const zt::gdi::Bitmap* PagePicture(int16_t) override { return &page; }
  bool PageWord(int16_t, int32_t n, Word& w) override {
    auto it = words.find(n);
    if (it == words.end()) return false;
    w = it->second;
    return true;
  }
  void CheckCommand(bool on) override { checked = on; }
  bool FrameAreas(Area& f, Area& d) override {
    if (!framed) return false;
    f = frame;
    d = documents;
    return true;
  }
  bool WordOnScreen(int16_t, int32_t n, Area& place) override {
    auto it = onScreen.find(n);
    if (it == onScreen.end()) return false;
    place = it->second;
    return true;
  }
  PrefFileModule::PrefFiles& Prefs() override { return prefs; }
  zt::forms::Form* MainWindow() override { return nullptr; }
  PrefFileModule::PrefFiles prefs;
  bool framed = false;
  // A main window filling a screen of 1366 by 768 pixels: menu bar and
  // toolbars above the document area, the status bar below.
  Area frame{0, 0, 20490, 11520}, documents{0, 1800, 20490, 11100};
  std::map<int32_t, Area> onScreen;
  int16_t doc = 1;
  bool image = true, checked = false;
  zt::gdi::Bitmap page{200, 100};
  std::map<int32_t, Word> words;
};

class MagnifierWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    app::InitDefaultPaths();
    app::Paths.SettingsFolder = roots.Base() + "/data/ANN";
    std::filesystem::create_directories(app::Paths.SettingsFolder);
    app::CurrentUserName = "ANN";
    app::Settings = app::UserSettings{};
    source.words[1] = {4, "infor-", 10, 10, 30, 60};
    source.words[2] = {5, "mation", 10, 70, 30, 120};
    source.words[3] = {-2, "note", 40, 10, 60, 60};
  }
  void TearDown() override {
    app::Settings = app::UserSettings{};
    app::CurrentUserName.clear();
  }
  zt::testing::ScopedRoots roots;
  FakeSource source;
};

TEST_F(MagnifierWindowTest, OpensWhereItWasLeftAndKeepsItsHistoryLength) {
  MagnifierWindow holder(source);
  holder.Toggle();
  ASSERT_TRUE(holder.Loaded());
  frmHighlightDisplay& f = *holder.Window();
  EXPECT_TRUE(source.checked);
  EXPECT_EQ(f.Caption(), "Magnify Spoken Word");
  EXPECT_EQ(f.Left(), 150);
  EXPECT_EQ(f.Top(), 300);
  // Sizes go through whole pixels.
  EXPECT_NEAR(zt::forms::OuterWidth(f), 7700, 15);
  EXPECT_NEAR(zt::forms::OuterHeight(f), 2325, 15);
  EXPECT_TRUE(f.MagnifierTopmost());
  EXPECT_EQ(f.Magnifier().HistoryLength(), 1);
  EXPECT_EQ(f.Magnifier().FontName(), "Arial");
  EXPECT_GT(f.Magnifier().Width(), 0);

  f.Move(900, 600);
  zt::forms::SetOuterSize(f, 6000, 3000);
  f.Magnifier().SetHistoryLength(4);
  holder.Toggle();
  EXPECT_FALSE(holder.Loaded());
  EXPECT_FALSE(source.checked);
  const std::string key = varModule::SettingsKey("User");
  EXPECT_EQ(source.prefs.GetIntFromPrefFile(key, "MagnifyWindowLeft", 0), 900);
  EXPECT_NEAR(source.prefs.GetIntFromPrefFile(key, "MagnifyWindowWidth", 0), 6000, 15);
  EXPECT_EQ(source.prefs.GetIntFromPrefFile(key, "MagnifyWindowHistoryLength", 0), 4);

  holder.Toggle();
  ASSERT_TRUE(holder.Loaded());
  EXPECT_EQ(holder.Window()->Left(), 900);
  EXPECT_EQ(holder.Window()->Top(), 600);
  EXPECT_NEAR(zt::forms::OuterHeight(*holder.Window()), 3000, 15);
  EXPECT_EQ(holder.Window()->Magnifier().HistoryLength(), 4);

  holder.Window()->HideMagnifier(false);
  EXPECT_FALSE(holder.Window()->MagnifierTopmost()) << "a dialog needs the screen";
  holder.Window()->ShowMagnifier();
  EXPECT_TRUE(holder.Window()->MagnifierTopmost());
}

// Over the main window's bars (the first place, at the screen's top
// left) the window opens at the foot of the document area, or at its head
// when the spoken word is at the foot; a word it comes to cover sends it
// to the other end.  A place beside the main window, or one in the
// document area clear of the word, is kept.
TEST_F(MagnifierWindowTest, OpensClearOfTheBarsAndMovesOffTheSpokenWord) {
  source.framed = true;
  app::Settings.MagnifyImageOn = false;
  MagnifierWindow holder(source);
  holder.Toggle();
  frmHighlightDisplay& f = *holder.Window();
  const int32_t w = zt::forms::OuterWidth(f), h = zt::forms::OuterHeight(f);
  const int32_t tx = zt::forms::Runtime::TwipsPerPixelX(),
                ty = zt::forms::Runtime::TwipsPerPixelY();
  EXPECT_EQ(f.Left(), 20490 - w - 4 * tx);
  EXPECT_EQ(f.Top(), 11100 - h - 4 * ty);
  const int32_t foot = f.Top(), head = 1800 + 4 * ty;

  source.onScreen[1] = {15000, 10000, 16000, 10300};  // under the window
  source.onScreen[2] = {1000, 5000, 2000, 5300};      // clear of it
  f.DisplayImageWord(2);
  EXPECT_EQ(f.Top(), foot);
  f.DisplayImageWord(1);
  EXPECT_EQ(f.Top(), head);
  EXPECT_EQ(f.Magnifier().Words().back().text, "information");
  source.onScreen[3] = {15000, 2000, 16000, 2300};
  f.DisplayImageWord(3);
  EXPECT_EQ(f.Top(), foot);

  f.Move(3000, 4005);  // whole pixels
  f.DisplayImageWord(2);
  EXPECT_EQ(f.Left(), 3000) << "clear of the word";
  EXPECT_EQ(f.Top(), 4005);
  holder.Toggle();

  // Opened over the bars again, then the word at the foot: at the head.
  app::Settings.MagnifyWindowLeft = 150;
  app::Settings.MagnifyWindowTop = 300;
  holder.Toggle();
  holder.Window()->DisplayImageWord(1);
  EXPECT_EQ(holder.Window()->Top(), head);
  holder.Toggle();

  // Beside a main window that does not fill the screen.
  source.frame = {0, 0, 10000, 8000};
  source.documents = {0, 1800, 10000, 7600};
  app::Settings.MagnifyWindowLeft = 11010;
  app::Settings.MagnifyWindowTop = 300;
  holder.Toggle();
  EXPECT_EQ(holder.Window()->Left(), 11010);
  EXPECT_EQ(holder.Window()->Top(), 300);
}

// A drag of the word box moves the window by the whole way the pointer
// went, in one step far beyond the window as well; the window stays when
// the button goes up, and a move without a press moves nothing.
TEST_F(MagnifierWindowTest, ADragOfTheWordBoxMovesTheWindowAtAnySpeed) {
  MagnifierWindow holder(source);
  holder.Toggle();
  frmHighlightDisplay& f = *holder.Window();
  f.Move(3000, 3000);
  auto* box = dynamic_cast<zt::forms::HostedControl*>(f.FindControl("pbWord"));
  ASSERT_NE(box, nullptr);
  const int32_t tx = zt::forms::Runtime::TwipsPerPixelX(),
                ty = zt::forms::Runtime::TwipsPerPixelY();
  using zt::forms::MouseAction;
  box->SimulateMouse(MouseAction::LeftDown, 10, 10);
  box->SimulateMouse(MouseAction::Move, 610, 310);
  EXPECT_EQ(f.Left(), 3000 + 600 * tx);
  EXPECT_EQ(f.Top(), 3000 + 300 * ty);
  // The window went with the pointer: the pointer is at (10, 10) again.
  box->SimulateMouse(MouseAction::Move, -90, 10);
  EXPECT_EQ(f.Left(), 3000 + 500 * tx);
  box->SimulateMouse(MouseAction::LeftUp, 10, 10);
  box->SimulateMouse(MouseAction::Move, 200, 200);
  EXPECT_EQ(f.Left(), 3000 + 500 * tx);
  EXPECT_EQ(f.Top(), 3000 + 300 * ty);
}

TEST_F(MagnifierWindowTest, ShowsTheSpokenWordAsTextOrAsItsPieceOfThePage) {
  MagnifierWindow holder(source);
  holder.Toggle();
  frmHighlightDisplay& f = *holder.Window();
  auto words = [&] {
    std::string all;
    for (const auto& w : f.Magnifier().Words()) all += (w.IsText() ? w.text : "[piece]") + "|";
    return all;
  };

  app::Settings.MagnifyImageOn = false;
  f.DisplayImageWord(1);
  EXPECT_EQ(words(), "information|") << "the line-end hyphen undone";
  EXPECT_FALSE(f.Shown().IsEmpty());

  app::Settings.MagnifyImageOn = true;
  f.DisplayImageWord(0);
  EXPECT_EQ(words(), "information|") << "word 0 shows nothing";
  f.DisplayImageWord(3);
  EXPECT_EQ(words(), "note|") << "a note's word is shown as text";
  f.DisplayImageWord(2);
  EXPECT_EQ(words(), "[piece]|");
  EXPECT_EQ(f.Magnifier().Words().back().left, 70);

  const std::u32string reading = U"The quick brown fox";
  f.DisplayTextWord(5, 10, reading);
  EXPECT_EQ(words(), "quick|");
  f.DisplayTextWord(10, 5, reading);
  EXPECT_EQ(words(), "quick|") << "an empty range shows nothing";
  f.DisplayTextWord(1, 13, U"ele-\nphant x");
  EXPECT_EQ(words(), "elephant x|");
  // The next line's indent goes with the line end; only the first such
  // hyphen is joined.
  f.DisplayTextWord(1, 23, U"infor-\r\n   mation a-\nb");
  EXPECT_EQ(words(), "information a-\nb|");
  f.DisplayTextWord(40, 45, reading);
  EXPECT_EQ(words(), "information a-\nb|") << "past the text";

  source.doc = 0;
  f.DisplayImageWord(1);
  EXPECT_EQ(words(), "information a-\nb|") << "no active window";
}

// Reading aloud and the dialogs reach the window only while it is loaded:
// before, nothing loads it.
TEST_F(MagnifierWindowTest, ReachesTheWindowOnlyWhileItIsLoaded) {
  MagnifierWindow holder(source);
  holder.MagnifyWordString("early");
  holder.RaiseMagnifier();
  holder.HideMagnifier(true);
  holder.ApplyChangedSettings();
  EXPECT_FALSE(holder.Loaded());
  holder.Toggle();
  app::Settings.MagnifyImageOn = false;
  holder.MagnifyImageWord(2);
  ASSERT_EQ(holder.Window()->Magnifier().Words().size(), 1u);
  EXPECT_EQ(holder.Window()->Magnifier().Words().back().text, "mation");
  holder.MagnifyTextWord(5, 10, U"The quick brown fox");
  EXPECT_EQ(holder.Window()->Magnifier().Words().back().text, "quick");
  holder.HideMagnifier(false);
  EXPECT_FALSE(holder.Window()->MagnifierTopmost());
  holder.RaiseMagnifier();
  EXPECT_TRUE(holder.Window()->MagnifierTopmost());
}

// The Options dialog's new colours and font reach a loaded window at
// once: its recent words go and it repaints in the new look.
TEST_F(MagnifierWindowTest, TakesChangedSettingsWhileShown) {
  MagnifierWindow holder(source);
  holder.Toggle();
  frmHighlightDisplay& f = *holder.Window();
  app::Settings.MagnifyImageOn = false;
  f.DisplayWordString("Magnify");
  ASSERT_FALSE(f.Shown().IsEmpty());
  EXPECT_EQ(f.Shown().Pixel(1, 1), zt::gdi::kWhite) << "black on white at first";

  app::Settings.MagnifierBackgroundColorNumber = 0;  // black
  app::Settings.MagnifierTextColorNumber = 15;       // white
  app::Settings.MagnifierFont = "DejaVu Serif";
  f.ApplyChangedSettings();
  EXPECT_EQ(f.Magnifier().FontName(), "DejaVu Serif");
  EXPECT_TRUE(f.Magnifier().Words().empty()) << "the recent words go";
  f.DisplayWordString("Magnify");
  EXPECT_EQ(f.Shown().Pixel(1, 1), zt::gdi::kBlack);
}

// In the program the magnifier reads the active window through the page
// view: its words in shown-picture pixels, halved on a 150-dpi colour
// picture, and nothing of a text window.
using WindowMagnifierSourceTest = PageViewTest;

TEST_F(WindowMagnifierSourceTest, ReadsTheActiveWindowsWordsInShownPixels) {
  FakeWindow& w = host.Add(1);
  w.ocr = MakePage({MakeRegion(100, 200, 1, 2)});
  host.Layer().VirBuild(w.ocr, 1, false, nullptr);
  testing::NullMagnifierMainWindow noFrame;
  WindowMagnifierSource source(site, noFrame);
  EXPECT_EQ(source.ActiveDocTag(), 1);
  EXPECT_TRUE(source.ShowsPageImage(1));
  MagnifierSource::Word word;
  ASSERT_TRUE(source.PageWord(1, 2, word));
  EXPECT_EQ(word.text, "w");
  EXPECT_GT(word.id, 0);
  EXPECT_EQ((std::array<int32_t, 4>{word.left, word.top, word.right, word.bottom}),
            (std::array<int32_t, 4>{220, 200, 320, 240}));
  w.color150 = true;
  ASSERT_TRUE(source.PageWord(1, 2, word));
  EXPECT_EQ((std::array<int32_t, 4>{word.left, word.top, word.right, word.bottom}),
            (std::array<int32_t, 4>{110, 100, 160, 120}));
  for (int32_t n : {0, 3}) EXPECT_FALSE(source.PageWord(1, n, word)) << n;
  EXPECT_FALSE(source.PageWord(2, 1, word)) << "no window";

  w.text = true;
  EXPECT_FALSE(source.ShowsPageImage(1));
  EXPECT_EQ(source.PagePicture(1), nullptr);
  source.CheckCommand(true);
  EXPECT_TRUE(host.tools[app::CommandId::mnuViewMagnifySpokenWord]);
}

}  // namespace
}  // namespace pageview::testing
