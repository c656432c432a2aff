// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/frmmdi.h"
#include "app/core/tests/nullcore.h"
#include "app/core/usagelog.h"
#include "app/frameface/framestate.h"
#include "app/modes/commandstate.h"
#include "platform/forms/runtime.h"

#include <fstream>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/startup.h"
#include "app/docwindow/tests/nullports.h"
#include "app/frame/framecommandbar.h"
#include "app/frame/frameside.h"
#include "app/frame/handoverpoll.h"
#include "app/frame/speechroute.h"
#include "app/frame/startupwindows.h"
#include "app/frame/tests/framefixture.h"
#include "app/pageview/pageviewports.h"
#include "app/textedit/textboxmodule.h"
#include "app/textedit/textwindow.h"
#include "app/frameface/tests/recordeddialogs.h"
#include "app/reading/voices/speechcontrol.h"
#include "outside/commandbar/bar.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/core/clock.h"
#include "platform/core/eventloop.h"
#include "platform/forms/containers.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/statusbar.h"
#include "platform/forms/timer.h"
#include "platform/ipc/handover.h"
#include "platform/shell/child.h"
#include "platform/testing/uiloop.h"
#include "platform/testing/treepaths.h"

namespace mainframe {
namespace {

using testing::FrameFixture;
using zt::forms::WindowState;

class MainFrameTest : public FrameFixture {
 protected:
  std::string View(const char* name) {
    return fakes.prefs.GetFromPrefFile(varModule::SettingsKey("View"), name, "");
  }
};

TEST_F(MainFrameTest, LoadBringsTheFrameUpInItsOrder) {
  frmMDI& f = ShowFrame();
  ASSERT_TRUE(f.HasCommandBar());
  EXPECT_EQ(f.CommandBar()->Bar().MenuBar().Name(), "Main Menu");
  EXPECT_TRUE(Bars.mainMenuVisible);
  EXPECT_EQ(f.Caption(), "Zandrel Tessaly (ANN)");
  // The program's own icon for every window, not the toolkit's.
  EXPECT_TRUE(zt::forms::Runtime::HasApplicationIcon());
  EXPECT_EQ(f.sbrStatusBar.PanelCount(), 3);
  // Without voice commands their panel takes no room at the bar's end.
  EXPECT_FALSE(f.sbrStatusBar.PanelVisible("asr"));
  EXPECT_TRUE(f.sbrStatusBar.PanelVisible("page"));
  EXPECT_FALSE(f.pctFind.Visible());
  EXPECT_FALSE(app::StartupInProgress);
  EXPECT_TRUE(app::MainFrameActivated);
  EXPECT_TRUE(f.fileTimer.Enabled());
  EXPECT_EQ(f.fileTimer.Interval(), kFirstPollMs);
  EXPECT_NE(f.StartUpControls(), nullptr);
  EXPECT_NE(f.InvisibleControls(), nullptr);
  // The load's steps, then the first activation's.
  const std::vector<std::string> expected = {
      "Reading.InitDocWindows",         "vocalonModule.ResetVoiceIndexes",
      "captureModule.SetShowThumbnail false",
      "Language.BuildAvailableVocalonLangList", "vocalonModule.ActivateVoiceForLanguage",
      "vocalonModule.SetVoiceSpeed true", "vocalonModule.SetVolume",
      "viewerModule.UpdateReadMenus",   "viewerModule.DisableZoomControls",
      "Reading.InitDocWindows",         "viewerModule.RefreshSpeedOnToolbar",
      "asrModule.RefreshASRCommandSet", "fileModule.RestoreCrashBackups",
      "fileModule.DeleteTempImageFiles", "vocalonModule.SetVoiceSpeed",
      "LexicalModule.SelectDictionary"};
  EXPECT_EQ(ran, expected);
  EXPECT_TRUE(reports.empty());

  // A later activation opens nothing again.
  ran.clear();
  f.OnActivate();
  EXPECT_EQ(ran, (std::vector<std::string>{"asrModule.RefreshASRCommandSet"}));
}

// "Open With" offers only the editors the system has: without the word
// processor its entry is greyed from the start, the text editor's not.
// The text box operations read the main window's place, strips and
// pointer as the page view does.
TEST_F(MainFrameTest, TheTextOperationsSeeTheMainWindowThePageViewSees) {
  FrameSide side;
  frmMDI& f = ShowFrame();
  side.Attach(&f);
  TextBoxModule::TextFrame& text = side.TextControls();
  const pageview::MainWindowPlace place = side.PageViewControls().MainPlace();
  EXPECT_EQ(text.MainLeft(), place.left);
  EXPECT_EQ(text.MainTop(), place.top);
  EXPECT_EQ(text.ToolbarAreaHeight(), place.toolbarArea);
  EXPECT_EQ(text.CaptionAndFrameHeight(), place.captionAndFrame);
  EXPECT_EQ(text.BorderAndFrameWidth(), place.borderAndFrame);

  text.SetMousePointer(TextBoxModule::kPointerHourglass);
  EXPECT_EQ(text.MousePointer(), TextBoxModule::kPointerHourglass);
  text.SetMousePointer(TextBoxModule::kPointerDefault);
  side.Attach(nullptr);
  EXPECT_EQ(text.MainTop(), 0);
}

// Word prediction finds its lists in the program's folders through the
// frame's side, with or without a frame: the common files folder ends in
// one separator, however the folders were given.
TEST(FrameSideTest, WordPredictionsFoldersEndTheCommonFilesFolderInOneSeparator) {
  const app::AppPaths saved = app::Paths;
  FrameSide side;
  WPModule::PredictionFrame& frame = side;
  app::Paths.UserDataFolder = "/home/ann/data";
  app::Paths.TempFolder = "/tmp/zt-ann";
  for (const std::string common : {"/usr/share/zt/Common Files", "/usr/share/zt/Common Files/"}) {
    app::Paths.CommonFilesFolder = common;
    const WPModule::PredictionFolders f = frame.Folders();
    EXPECT_EQ(f.commonFilesFolder, "/usr/share/zt/Common Files/") << common;
    EXPECT_EQ(f.userFolder, "/home/ann/data");
    EXPECT_EQ(f.tempFolder, "/tmp/zt-ann");
    EXPECT_EQ(f.uiLanguage, app::InterfaceLanguageId);
  }
  app::Paths = saved;
}

// Extraction's shortcut report and dialogs reach the frame's own command
// bar and window, and nothing once the frame is gone.
TEST_F(MainFrameTest, ExtractionReachesTheFramesCommandBarAndWindow) {
  FrameSide side;
  Extraction::ExtractionFrame& frame = side;
  EXPECT_EQ(frame.CommandBar(), nullptr);
  frmMDI& f = ShowFrame();
  side.Attach(&f);
  ASSERT_TRUE(f.HasCommandBar());
  EXPECT_EQ(frame.CommandBar(), &f.CommandBar()->Bar());
  EXPECT_EQ(frame.MainWindow(), static_cast<zt::forms::Form*>(&f));
  side.Attach(nullptr);
  EXPECT_EQ(frame.CommandBar(), nullptr);
  EXPECT_EQ(frame.MainWindow(), nullptr);
}

TEST_F(MainFrameTest, OpenWithOffersOnlyTheEditorsThisSystemHas) {
  fakes.neighbours.formats = &fakes.formats;
  fakes.formats.word = false;
  frmMDI& f = ShowFrame();
  ASSERT_TRUE(f.HasCommandBar());
  const auto enabled = [&f](const char* id) {
    auto tool = f.CommandBar()->Bar().Tools().Find(id);
    return tool && tool->Enabled();
  };
  EXPECT_FALSE(enabled("mnuOpenWithWord"));
  EXPECT_TRUE(enabled("mnuOpenWithWordPad"));
}

TEST_F(MainFrameTest, APrintoutKeptWhileTheProgramCouldNotOpenItIsNamedAtTheNextStart) {
  const std::string dir = zt::testing::MakeTempDir("kept");
  const std::string kept = dir + "/Printout 2026-12-17 10-00-00.tif";
  zt::testing::WriteFile(kept, "II*");
  zt::ipc::RecordKeptPrintout(kept);
  zt::ipc::RecordKeptPrintout(dir + "/Printout gone since.tif");
  ShowFrame();
  ASSERT_EQ(script.Messages().size(), 1u);
  // The box wraps long lines at their blanks.
  std::string text = script.Messages()[0].text;
  std::replace(text.begin(), text.end(), '\r', ' ');
  EXPECT_NE(text.find("A printout could not be opened when it arrived"), std::string::npos) << text;
  EXPECT_NE(text.find("\"" + kept + "\""), std::string::npos) << text;
  EXPECT_TRUE(zt::ipc::TakeKeptPrintouts().empty());
}

TEST_F(MainFrameTest, AFailingStepIsLoggedOnceAndTheLoadGoesOn) {
  struct FailingVoices : testing::FakeVoices {
    using FakeVoices::FakeVoices;
    bool ActivateReadingVoice() override { throw zt::Error(5, "No voice"); }
  } voices{ran};
  FramePorts n{docs,           fakes.view,     fakes.reading, voices,
               fakes.modes,    fakes.settings, fakes.usageLog, fakes.users,
               fakes.speech,   fakes.languages, fakes.dialogs, fakes.reset,
               fakes.prefs};
  frame = std::make_unique<frmMDI>(n, fakes.run, zt::testing::SourcePath("data/commandbars/catalogue.tsv"), zt::testing::SourcePath("data/icons"));
  fakes.commandBar.side.Attach(frame.get());
  FillFrameCommands(*frame);
  frame->Show();
  zt::forms::Runtime::DoEvents();
  EXPECT_EQ(Count("MDIForm.Load step: 200"), 1);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_NE(std::find(ran.begin(), ran.end(), "viewerModule.DisableZoomControls"), ran.end());
  EXPECT_TRUE(notices.texts.empty());
  fakes.commandBar.side.Attach(nullptr);
  frame.reset();
}

TEST_F(MainFrameTest, ClosingLetsSpellingAndPredictionGo) {
  fakes.neighbours.spelling = &fakes.spelling;
  fakes.neighbours.prediction = &fakes.prediction;
  frmMDI& shown = ShowFrame();
  ran.clear();
  ASSERT_TRUE(shown.Close());
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "SpellCheck.SpellCheckTerminate"), 1);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "Toolbars.UnloadWordPrediction"), 1);
}

TEST_F(MainFrameTest, ClosingSavesThePlacementTheNextStartRestores) {
  frmMDI& first = ShowFrame();
  first.Move(1500, 1200);
  zt::forms::SetOuterSize(first, 9000, 7000);
  zt::forms::Runtime::DoEvents();
  ASSERT_TRUE(first.Close());
  EXPECT_EQ(ended, (std::vector<int>{0}));
  EXPECT_EQ(View("MainWindowLeft"), "1500");
  EXPECT_EQ(View("MainWindowTop"), "1200");
  EXPECT_NEAR(std::stoi(View("MainWindowWidth")), 9000, 30);
  EXPECT_NEAR(std::stoi(View("MainWindowHeight")), 7000, 30);
  EXPECT_EQ(View("MainWindowMaximized"), "False");
  EXPECT_EQ(View("MainWindowMinimized"), "False");

  frmMDI& second = ShowFrame();
  EXPECT_EQ(second.Left(), 1500);
  EXPECT_EQ(second.Top(), 1200);
  EXPECT_NEAR(zt::forms::OuterWidth(second), 9000, 30);

  // Maximized and minimized keep the rectangle; only the first comes back
  // maximized.
  struct Case {
    WindowState state;
    const char* maximized;
  } cases[] = {{WindowState::Maximized, "True"}, {WindowState::Minimized, "False"}};
  for (const Case& c : cases) {
    frmMDI& f = ShowFrame();
    zt::forms::SetWindowState(f, c.state);
    zt::forms::Runtime::DoEvents();
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(View("MainWindowMaximized"), c.maximized);
    EXPECT_EQ(View("MainWindowMinimized"), "False");
    EXPECT_EQ(View("MainWindowLeft"), "1500");
    frmMDI& next = ShowFrame();
    EXPECT_EQ(zt::forms::GetWindowState(next),
              c.state == WindowState::Maximized ? WindowState::Maximized : WindowState::Normal);
  }
}

// Minimising the program stops reading when the student asked for silence
// when minimised, and only then; the voice commands rest while it is
// minimised and listen again when it comes back.
TEST_F(MainFrameTest, MinimisingStopsReadingOnlyWhenSilentWhenMinimized) {
  frmMDI& f = ShowFrame();
  app::Settings.VoiceCommandsOn = true;
  const auto minimiseAndRestore = [&] {
    ran.clear();
    zt::forms::SetWindowState(f, WindowState::Minimized);
    zt::forms::Runtime::DoEvents();
    std::vector<std::string> minimised = ran;
    ran.clear();
    zt::forms::SetWindowState(f, WindowState::Normal);
    zt::forms::Runtime::DoEvents();
    return std::make_pair(minimised, ran);
  };
  app::Settings.SilentWhenMinimized = true;
  auto [down, up] = minimiseAndRestore();
  EXPECT_EQ(std::count(down.begin(), down.end(), "Reading.ResetReading"), 1)
      << ::testing::PrintToString(down);
  EXPECT_EQ(std::count(down.begin(), down.end(), "asrModule.DeactivateCommandSet"), 1);
  EXPECT_EQ(std::count(up.begin(), up.end(), "asrModule.RefreshASRCommandSet"), 1);
  EXPECT_EQ(std::count(up.begin(), up.end(), "Reading.ResetReading"), 0);
  app::Settings.SilentWhenMinimized = false;
  std::tie(down, up) = minimiseAndRestore();
  EXPECT_EQ(std::count(down.begin(), down.end(), "Reading.ResetReading"), 0)
      << ::testing::PrintToString(down);
  app::Settings.VoiceCommandsOn = false;
}

// The toolbar area is the frame's caption, menu and frame alone while
// every strip is hidden; each strip that shows adds its height.
TEST_F(MainFrameTest, TheToolbarAreaIsTheFrameTopAndTheShownStrips) {
  frmMDI& f = ShowFrame();
  zt::forms::Frame* const strips[] = {&f.pctTB0Small, &f.pctTB0Large, &f.pctTB2,
                                      &f.pctTB1Small, &f.pctTB1Large, &f.pctTB3};
  for (zt::forms::Frame* strip : strips) strip->SetVisible(false);
  const zt::forms::FrameMetrics m = zt::forms::MeasureFrame(f);
  EXPECT_GT(m.menu, 0) << "the main menu shows";
  const int32_t top = (m.caption + m.menu + m.borderY) * zt::forms::Runtime::TwipsPerPixelY();
  EXPECT_EQ(f.GetToolbarAreaHeight(), top);
  const int32_t heights[] = {330, 780, 1215, 345, 795, 1230};
  int32_t expected = top;
  for (int i = 0; i < 6; ++i) {
    zt::forms::Frame& strip = *strips[i];
    strip.Move(strip.Left(), strip.Top(), strip.Width(), heights[i]);
    strip.SetVisible(true);
    expected += heights[i];
    EXPECT_EQ(f.GetToolbarAreaHeight(), expected) << strip.Name();
  }
  f.pctTB2.SetVisible(false);
  EXPECT_EQ(f.GetToolbarAreaHeight(), expected - 1215);
}

// Places inside the document windows start where the document area starts,
// below the separators between the strips too, for the text and the page
// views alike, with the bars at the top or at the bottom.
TEST_F(MainFrameTest, PlacesInTheDocumentsStartBelowTheWholeBarArea) {
  frmMDI& f = ShowFrame();
  for (const int16_t alignment : {1, 2}) {
    mainframe::Bars.toolbarAlignment = alignment;
    f.ApplyToolbarLayout();
    zt::forms::Runtime::DoEvents();
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(zt::forms::DocumentAreaOnScreen(f, left, top, right, bottom));
    FrameSide& side = fakes.commandBar.side;
    TextBoxModule::TextFrame& text = side.TextControls();
    EXPECT_EQ(text.MainTop() + text.ToolbarAreaHeight(), top) << alignment;
    const pageview::MainWindowPlace place = side.PageViewControls().MainPlace();
    EXPECT_EQ(place.top + place.toolbarArea, top) << alignment;
  }
  mainframe::Bars.toolbarAlignment = 1;
}

// Inside a document window in its normal state they start below the frame
// the document area draws around it, not the main window's.
TEST_F(MainFrameTest, PlacesInADocumentWindowStartInsideItsFrame) {
  frmMDI& f = ShowFrame();
  zt::forms::Form child("frmChild");
  zt::forms::Frame& corner = child.Add<zt::forms::Frame>("pctCorner");
  corner.Move(0, 0, 300, 300);
  child.ShowAsMdiChild(f);
  child.Move(600, 300);
  zt::forms::SetOuterSize(child, 4000, 3000);
  zt::forms::Runtime::DoEvents();
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_TRUE(zt::forms::DocumentAreaOnScreen(f, left, top, right, bottom));
  int32_t x = 0, y = 0;
  corner.ToScreen(x, y);
  TextBoxModule::TextFrame& text = fakes.commandBar.side.TextControls();
  EXPECT_EQ(left + child.Left() + text.BorderAndFrameWidth(), x);
  EXPECT_EQ(top + child.Top() + text.CaptionAndFrameHeight(), y);
  const pageview::MainWindowPlace place = fakes.commandBar.side.PageViewControls().MainPlace();
  EXPECT_EQ(place.borderAndFrame, text.BorderAndFrameWidth());
  EXPECT_EQ(place.captionAndFrame, text.CaptionAndFrameHeight());
}

TEST_F(MainFrameTest, APlacementOffEveryScreenComesBack) {
  const int32_t sw = zt::forms::Runtime::ScreenWidthTwips();
  WindowPlacement gone{200, sw + 5000, 6000, 8000, false, false};
  SavePlacement(fakes.prefs, gone, true);
  frmMDI& f = ShowFrame();
  EXPECT_EQ(f.Left() + zt::forms::OuterWidth(f) <= sw + 15, true);
  EXPECT_GE(f.Left(), 0);
}

TEST_F(MainFrameTest, ADocumentsCancelKeepsTheProgramRunning) {
  docs.windows = {{2, "Essay", false}};
  docs.keepOnClose = {2};  // the user answers Cancel
  frmMDI& f = ShowFrame();
  ran.clear();
  EXPECT_FALSE(f.Close());
  EXPECT_EQ(ran, (std::vector<std::string>{"vocalonModule.ShutUpAll", "asrModule.DeactivateCommandSet",
                                             "frmChildDoc.QueryUnload 2"}));
  EXPECT_FALSE(app::ProgramClosing);
  EXPECT_TRUE(ended.empty());
  EXPECT_TRUE(f.Visible());
}

// The close of a frame whose user is logged: the log-out event reaches the
// usage log and the classroom server, the servers' events recorded.
class MainFrameCloseTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    fakes.neighbours.web = &web;
    fakes.neighbours.network = &network;
    fakes.neighbours.mail = &network;
  }
  // The frame shown, its user's usage log on (the load reads the settings).
  frmMDI& Shown() {
    frmMDI& f = ShowFrame();
    app::Paths.UserDataFolder = app::Paths.SettingsFolder;
    app::LogEvents = true;
    return f;
  }
  void TearDown() override {
    app::LogEvents = false;
    app::SpeakMessagesOn = false;
    app::ReadTheWebSessionEnded = false;
    MainFrameTest::TearDown();
  }
  int LoggedOut() const {
    std::ifstream in(UserLog::LogPath(), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int n = 0;
    for (size_t at = log.find(",319,\"ANN\",\"\""); at != std::string::npos;
         at = log.find(",319,", at + 1))
      ++n;
    return n;
  }
  static std::string Unwrapped(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
  }
  // The server's side of the usage events.
  testing::FakeUsers& server = fakes.users;
  // What the message box says.
  app::testing::RecordedDialogs dialogPorts;
  app::Dialogs::Over dialogs{fakes.dialogs, dialogPorts};
  testing::FakeWeb web{ran};
  testing::FakeNetwork network{ran};
};

// A window lent to Read the Web: the close asks first, in the words of
// how the session ended, and only Yes goes on.
TEST_F(MainFrameCloseTest, ReadTheWebAsksBeforeTheProgramExits) {
  constexpr int kYes = 6, kNo = 7, kYesNoExclamation = 4 | 48;
  const char* endedQuestion =
      "Your Read the Web session has ended. Do you also want to exit Zandrel Tessaly?";
  const char* exiting =
      "Exiting Zandrel Tessaly will end your Read the Web session. Are you sure you want to exit?";
  struct Case {
    bool sessionEnded;
    int answer;
    const char* question;
    const char* prompt;
  } cases[] = {
      {true, kNo, endedQuestion, "Press Enter to exit Zandrel Tessaly"},
      {false, kNo, exiting, "Press Enter to exit"},
      {true, kYes, endedQuestion, "Press Enter to exit Zandrel Tessaly"},
      {false, kYes, exiting, "Press Enter to exit"},
  };
  web.appWindow = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question + std::string(c.answer == kYes ? " Yes" : " No"));
    app::testing::SpeechRecorder& speech = dialogPorts.speech;
    speech.said.clear();
    frmMDI& f = Shown();
    app::SpeakMessagesOn = true;
    ended.clear();
    server.events.clear();
    const size_t before = script.Messages().size();
    app::ReadTheWebSessionEnded = c.sessionEnded;
    script.AnswerMessage(c.answer);
    EXPECT_EQ(f.Close(), c.answer == kYes);
    ASSERT_EQ(script.Messages().size(), before + 1);
    EXPECT_EQ(Unwrapped(script.Messages().back().text), c.question);
    EXPECT_EQ(script.Messages().back().style, kYesNoExclamation);
    const std::string prompt = c.prompt;
    EXPECT_TRUE(std::any_of(speech.said.begin(), speech.said.end(), [&](const std::string& said) {
      return said.size() > prompt.size() &&
             said.compare(said.size() - prompt.size(), prompt.size(), prompt) == 0;
    })) << ::testing::PrintToString(speech.said);
    EXPECT_FALSE(app::ReadTheWebSessionEnded);
    if (c.answer == kNo) {
      EXPECT_FALSE(app::ProgramClosing);
      EXPECT_TRUE(f.Visible());
      EXPECT_TRUE(server.events.empty());
    } else {
      EXPECT_EQ(ended, std::vector<int>{0});
    }
  }
  EXPECT_EQ(LoggedOut(), 2);  // the two closes that went on
}

TEST_F(MainFrameCloseTest, TheLogOutIsWrittenAndSentOnceAsTheCloseIsAccepted) {
  frmMDI& f = Shown();
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(LoggedOut(), 1);
  EXPECT_EQ(std::count(server.events.begin(), server.events.end(), "319 ANN"), 1);
  EXPECT_TRUE(script.Messages().empty());  // nothing lent to Read the Web, nothing asked
}

// The temporary sound and scan files go at exit, except in a developer's
// debug run, which keeps them to look at.
TEST_F(MainFrameCloseTest, ADebugRunKeepsTheTemporarySoundAndScanFiles) {
  for (const bool debug : {false, true}) {
    app::DebugMessagesOn = debug;
    frmMDI& f = Shown();
    ran.clear();
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "Reading.DeleteTempSoundAndScanFiles"),
              debug ? 0 : 1)
        << debug;
    app::ProgramClosing = false;
  }
  app::DebugMessagesOn = false;
}

// A Cancel at a document's save question keeps the program running; with
// the classroom server lost the program stays on its way out.
TEST_F(MainFrameCloseTest, ACancelLeavesTheProgramClosingOnlyWhenTheServerWasLost) {
  docs.windows = {{2, "Essay", false}};
  docs.keepOnClose = {2};
  for (const bool lost : {false, true}) {
    network.lost = lost;
    frmMDI& f = Shown();
    EXPECT_FALSE(f.Close());
    EXPECT_EQ(app::ProgramClosing, lost) << lost;
    EXPECT_TRUE(ended.empty());
    app::ProgramClosing = false;
  }
}

// The app bar's Exit ends the session and starts the close, which asks
// about the program; not while the add-on drives the program.
TEST_F(MainFrameCloseTest, TheAppBarsExitStartsTheCloseThatAsksAboutTheSession) {
  FrameSide side;
  frmMDI& f = Shown();
  side.Attach(&f);
  BrowserAddOnMode = true;
  side.ReadTheWebSessionEnded();
  BrowserAddOnMode = false;
  EXPECT_FALSE(app::ReadTheWebSessionEnded);
  EXPECT_FALSE(f.tmrShutdown.Enabled());
  side.ReadTheWebSessionEnded();
  EXPECT_TRUE(app::ReadTheWebSessionEnded);
  EXPECT_TRUE(f.tmrShutdown.Enabled());
  f.tmrShutdown.SetEnabled(false);
  side.Attach(nullptr);
}

TEST_F(MainFrameTest, TheCommandLineOperationSavesOnceAndExits) {
  docs.saveFails = true;
  docs.activeDoc = 3;
  frmMDI& f = ShowFrame();
  ran.clear();
  app::CommandLine.OutFile = "/out/essay.rtf";
  app::CommandLine.ExitAfterCommands = true;
  f.DoNextCommandLineOperation();
  EXPECT_EQ(ran, (std::vector<std::string>{"fileModule.SaveFileAs /out/essay.rtf 3", "stop reading"}));
  EXPECT_EQ(Count("DoNextCommandLineOperation"), 1);
  EXPECT_TRUE(f.tmrShutdown.Enabled());
  EXPECT_EQ(f.tmrShutdown.Interval(), 500);
  f.tmrShutdown.SetEnabled(false);
  ran.clear();
  f.DoNextCommandLineOperation();
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(f.tmrShutdown.Enabled());
}

TEST_F(MainFrameTest, AFileThatDidNotOpenStillLetsMinusXExit) {
  app::CommandLine.InFile = "/docs/missing.tif";
  app::CommandLine.OutFile = "/out/missing.rtf";
  app::CommandLine.ExitAfterCommands = true;
  docs.openResult = 0;
  frmMDI& f = ShowFrame();
  // "-out" is given: no crash backups; the failed open saves nothing.
  EXPECT_NE(std::find(ran.begin(), ran.end(), "fileModule.OpenFile /docs/missing.tif"), ran.end());
  EXPECT_EQ(std::find(ran.begin(), ran.end(), "fileModule.RestoreCrashBackups"), ran.end());
  EXPECT_TRUE(std::none_of(ran.begin(), ran.end(),
                           [](const std::string& l) { return l.rfind("fileModule.SaveFileAs", 0) == 0; }));
  EXPECT_TRUE(f.tmrShutdown.Enabled());
}

// The command line's file is opened once the window is up; what its open
// reads first is read ahead while the window loads, never for a later one.
TEST_F(MainFrameTest, TheCommandLinesFileIsReadAheadDuringTheLoadThenOpened) {
  app::CommandLine.InFile = "/docs/book.pdf";
  ShowFrame();
  const auto at = [&](const std::string& line) {
    return std::find(ran.begin(), ran.end(), line) - ran.begin();
  };
  const auto prepared = at("PrepareToOpen /docs/book.pdf");
  EXPECT_LT(prepared, at("viewerModule.DisableZoomControls"));
  EXPECT_LT(at("viewerModule.DisableZoomControls"), at("fileModule.OpenFile /docs/book.pdf"));
  EXPECT_LT(at("fileModule.OpenFile /docs/book.pdf"), static_cast<std::ptrdiff_t>(ran.size()));
  EXPECT_EQ(std::count_if(ran.begin(), ran.end(),
                          [](const std::string& l) { return l.rfind("PrepareToOpen", 0) == 0; }),
            1);
}

class HandOverPollTest : public FrameFixture {
 protected:
  void TearDown() override { FrameFixture::TearDown(); }
  zt::ManualClock clock;
  zt::EventLoop loop{&clock};
  zt::testing::ScopedUiLoop ui{&loop};
};

TEST_F(HandOverPollTest, ASecondStartsFileOpensOnTheNextTick) {
  ShowFrame();
  ran.clear();
  zt::forms::SetWindowState(*frame, WindowState::Minimized);
  // What a second start leaves behind.
  app::CommandLine.InFile = "/docs/essay.rtf";
  app::CommandLine.BrowserStart = true;
  varModule::HandOverKeys();
  app::CommandLine = {};
  loop.AdvanceTime(kFirstPollMs - 1);
  EXPECT_TRUE(ran.empty());
  loop.AdvanceTime(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"fileModule.OpenFile /docs/essay.rtf"}));
  EXPECT_EQ(zt::forms::GetWindowState(*frame), WindowState::Normal);
  EXPECT_EQ(frame->fileTimer.Interval(), kLaterPollMs);
  // Served within a second from now on.
  app::CommandLine.InFile = "/docs/second.rtf";
  varModule::HandOverKeys();
  app::CommandLine = {};
  loop.AdvanceTime(kLaterPollMs);
  EXPECT_EQ(ran.back(), "fileModule.OpenFile /docs/second.rtf");
  EXPECT_EQ(ran.size(), 2u);
  loop.AdvanceTime(kLaterPollMs * 3);
  EXPECT_EQ(ran.size(), 2u);
  // A maximised window stays maximised (every printout comes this way).
  zt::forms::SetWindowState(*frame, WindowState::Maximized);
  app::CommandLine.InFile = "/docs/printout.tif";
  varModule::HandOverKeys();
  app::CommandLine = {};
  loop.AdvanceTime(kLaterPollMs);
  EXPECT_EQ(ran.back(), "fileModule.OpenFile /docs/printout.tif");
  EXPECT_EQ(zt::forms::GetWindowState(*frame), WindowState::Maximized);
}

// A loaded machine lets the -x run's shutdown timer fire before the main
// loop runs: the run still ends clean, and no loop waits for a lost quit.
TEST_F(HandOverPollTest, AMinusXRunEndedBeforeTheMainLoopExitsClean) {
  app::Paths.ProgramDataFolder = zt::testing::SourcePath("data");
  app::CommandLine.ExitAfterCommands = true;
  SpeechRoutePorts receivers{fakes.reading, fakes.documents};
  vocalonModule::SpeechControl speech;
  bool unloaded = false;
  FrameSide& side = fakes.commandBar.side;
  ProgramWindows windows(fakes.neighbours, side, receivers, speech, [&](frmMDI& f) {
    ASSERT_TRUE(f.tmrShutdown.Enabled());
    loop.AdvanceTime(500);
    unloaded = !f.Visible();
  });
  windows.ShowMainFrame();
  EXPECT_TRUE(unloaded);
  EXPECT_EQ(windows.RunMainLoop(), 0);
  EXPECT_EQ(windows.Frame(), nullptr);
}

// A printout the router hands over is refused while the underlying text
// is edited, and opens once it is not; a file of a later start opens all
// the same.
TEST_F(HandOverPollTest, APrintoutWaitsForTheEndOfEditUnderlyingText) {
  ShowFrame();
  ran.clear();
  docs.editingText = true;
  zt::ipc::WriteHandOverRequest({"/tmp/Printout one.tif", zt::ipc::kPrintoutCommand});
  loop.AdvanceTime(kFirstPollMs);
  EXPECT_TRUE(ran.empty());
  ASSERT_EQ(script.Messages().size(), 1u);
  std::string told = script.Messages()[0].text;
  std::replace(told.begin(), told.end(), '\r', ' ');  // the box wraps its lines
  EXPECT_EQ(told, "You must exit Edit Underlying Text before you can use the ZNDL Virtual Printer.");
  EXPECT_EQ(script.Messages()[0].style & 0x70, 64);  // information
  zt::ipc::WriteHandOverRequest({"/docs/essay.rtf", ""});
  loop.AdvanceTime(kFirstPollMs);
  EXPECT_EQ(ran, (std::vector<std::string>{"fileModule.OpenFile /docs/essay.rtf"}));
  docs.editingText = false;
  zt::ipc::WriteHandOverRequest({"/tmp/Printout two.tif", zt::ipc::kPrintoutCommand});
  loop.AdvanceTime(kLaterPollMs);
  EXPECT_EQ(ran.back(), "fileModule.OpenFile /tmp/Printout two.tif");
  EXPECT_EQ(script.Messages().size(), 1u);
}

// A second start of the real program hands its file to this instance.
TEST_F(HandOverPollTest, ASecondProcessHandsItsFileOver) {
  ShowFrame();
  ran.clear();
  ASSERT_TRUE(app::AcquireInstanceLock());
  zt::shell::Child second;
  ASSERT_TRUE(second.Start({.args = {zt::testing::BuildPath("app/zandrel-tessaly"), "/docs/from-second.rtf"},
                            .environment = {"QT_QPA_PLATFORM=offscreen", "ZT_AUDIO=silent",
                                            std::string("ZT_PROGRAM_DATA_DIR=") + zt::testing::SourcePath("data")}}))
      << second.Error();
  if (!second.Wait(30000)) second.Terminate();
  app::ReleaseInstanceLock();
  ASSERT_EQ(second.ExitCode(), 0);
  EXPECT_TRUE(ran.empty());
  loop.AdvanceTime(kFirstPollMs);
  EXPECT_EQ(ran, (std::vector<std::string>{"fileModule.OpenFile /docs/from-second.rtf"}));
}

}  // namespace
}  // namespace mainframe

namespace mainframe {
namespace {

// A second start of the real program with nothing to hand over brings the
// minimised instance back; it ended and left this one minimised.
TEST_F(HandOverPollTest, ASecondStartWithNothingToHandOverBringsTheProgramBack) {
  ShowFrame();
  zt::forms::SetWindowState(*frame, WindowState::Minimized);
  ran.clear();
  ASSERT_TRUE(app::AcquireInstanceLock());
  zt::shell::Child second;
  ASSERT_TRUE(second.Start({.args = {zt::testing::BuildPath("app/zandrel-tessaly")},
                            .environment = {"QT_QPA_PLATFORM=offscreen", "ZT_AUDIO=silent",
                                            std::string("ZT_PROGRAM_DATA_DIR=") + zt::testing::SourcePath("data")}}))
      << second.Error();
  if (!second.Wait(30000)) second.Terminate();
  app::ReleaseInstanceLock();
  ASSERT_EQ(second.ExitCode(), 0);
  loop.AdvanceTime(kFirstPollMs);
  EXPECT_EQ(zt::forms::GetWindowState(*frame), WindowState::Normal);
  EXPECT_TRUE(ran.empty()) << ::testing::PrintToString(ran);
}

}  // namespace
}  // namespace mainframe
