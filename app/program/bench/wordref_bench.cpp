// Zandrel Tessaly - GPL-3.0-or-later
// A definition look-up in the program's own windows: from the caret in a
// text document to the page shown in a new dictionary window tiled beside
// it (target: under 50 ms warm), on the installed word data.  The closing
// of the window is not counted.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/core/apppaths.h"
#include "app/core/programstate.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/wordrefwindows.h"
#include "app/docwindow/tests/nullports.h"
#include "app/frame/commandbarports.h"
#include "app/frame/frameside.h"
#include "app/frame/tests/dispatchfakes.h"
#include "app/frameface/frameface.h"
#include "app/modes/commandstate.h"
#include "app/modes/statemodule.h"
#include "app/modes/tests/nullmodes.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/pageview/windowmagnifiersource.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/wordref/tests/nullwordrefports.h"
#include "app/wordref/corestore.h"
#include "app/wordref/programwordref.h"
#include "app/wordref/wordreference.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace {

// Times a definition look-up through the real document windows, dictionary store and word
// reference, with frame, reading, spelling, voices and user ports replaced by test fakes. The
// benchmark function first lays out folders, settings and a one-line document, then builds objects
// that hold references to those made before them, so their order of declaration is a dependency
// order. One look-up runs before the clock starts; each timed pass then repeats it through the
// same lambda. The frame fake has no parent form and a fixed client area of 12000 by 9000.
struct NoFrame : app::FrameFace {
  void SetStatusText(const std::string&) override {}
  std::string StatusText() override { return {}; }
  zt::forms::MdiForm* MdiParent() override { return nullptr; }
  int32_t ClientWidth() override { return 12000; }
  int32_t ClientHeight() override { return 9000; }
};

void BM_DefinitionInADictionaryWindow(benchmark::State& state) {
  const std::string root = zt::testing::TestRootDir();
  zt::testing::MoveRootsTo(root);
  zt::forms::Runtime::Start();
  // Reports are swallowed while the benchmark runs. The lambda captures nothing, and the reporter
  // goes back to null at the end of the function, so this setting does not outlast it.
  zt::SetReporter([](bool, std::string_view) {});
  // The library may call this function several times while it settles the iteration count.
  // create_directories accepts a folder that already exists, so a repeated set-up gets past these
  // lines.
  std::filesystem::create_directories(root + "/user");
  std::filesystem::create_directories(root + "/temp");
  std::filesystem::create_directories(root + "/shared/WordNet");
  doctest::NullDocPorts docPorts;
  app::ScopedDocuments docs(docPorts, root + "/user", root + "/temp");
  app::Paths.CommonFilesFolder = root + "/shared/";
  app::Paths.TempFolder = root + "/temp";
  // The three lists run side by side: index 0 of each describes the one dictionary. An entry added
  // to one needs its match in the other two.
  app::State.AvailableDictionaries.names = {"WordNet English Dictionary"};
  app::State.AvailableDictionaries.folders = {root + "/shared/WordNet"};
  app::State.AvailableDictionaries.numbers = {0};
  zt::testing::WriteFile(root + "/user/doc.txt", "The ponies ran across the meadow.");
  // The shipped command bar, as the program has it: the windows' command
  // states find their tools (without it each look-up failed thousands of
  // times over, which the program never does).
  zt::commandbar::Tavrix bar{zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"))};
  // With the dictionaries' menu the program builds at start.
  mainframe::TavrixCommandBarPorts menus(bar);
  varModule::BuildDictMenus(menus);
  modes_test::NullStateFacts modeFacts;
  modes_test::NullStateActions modeActions;
  modes_test::NullModeProgramPorts modeHost;
  // Holds the bar's address, and the modes below take the address of this object in turn, so bar
  // and commandBar must both be declared before modes and outlive it.
  modes_test::GivenCommandBar commandBar{&bar};
  app::Modes modes{
      {.facts = modeFacts, .actions = modeActions, .host = modeHost, .commandBar = &commandBar}};
  docwindow::TestDocWindowPorts neighbours{*docs, {}, modes};
  docwindow::DocumentWindows windows(neighbours, nullptr);
  mainframe::testing::Log log;
  mainframe::testing::FakeReading reading{log};
  wordreftest::NullLookupVoiceCommands voiceCommands;
  NoFrame frame;
  mainframe::testing::FakeSpelling spelling{log};
  pageview::testing::NoPageView noPageView;
  mainframe::FrameSide noFrame;  // no frame attached
  pageview::WindowMagnifierSource magnifierSource{noPageView.site, noFrame};
  pageview::MagnifierWindow magnifier{magnifierSource};
  Reading::testing::NullReadingVoices noVoices;
  app::testing::NullUserPorts noServer;
  wordreftest::NullLookupSpeech lookupSpeech;
  LexicalModule::CoreStore store{noServer, docs->Prefs()};
  docwindow::WordRefWindows dictionaryWindows{windows, neighbours, store};
  // One object fills several places here: dictionaryWindows answers two ports in a row and modes
  // three. The argument order therefore matters even where the same name repeats.
  LexicalModule::ProgramWordRef wordRef({dictionaryWindows, dictionaryWindows, windows,
                                         docs->Dialogs(), frame, reading, noVoices.voices,
                                         voiceCommands, lookupSpeech, magnifier, modes, modes,
                                         modes, spelling, store});
  windows.OpenDocument(root + "/user/doc.txt");
  // Read straight after the opening, while the active document is the one just opened. The look-up
  // puts this tag back as the active one before it sends the command.
  const int16_t source = docs->ActiveDocTag();
  auto lookUp = [&] {
    docs->SetActiveDocTag(source);
    frmChildDoc* w = docwindow::Window(*docs, source);
    // The selection is emptied before the caret is placed, so the command starts from a bare caret
    // and not from a selected range.
    w->Text().TextBox1().SetSelLength(0);
    // Six characters lie before the caret: "The " takes four and "po" two, so it stands inside
    // "ponies", between the o and the n.
    w->Text().TextBox1().SetSelStart(6);
    wordRef.Face().LexicalCommand("Definition");
  };
  lookUp();  // warm: the data is open
  windows.CloseAllDocuments(true);
  for (auto _ : state) {
    lookUp();
    // The clock stands still from here to ResumeTiming, so neither the closing nor the events
    // handled after it enter the measured time.
    state.PauseTiming();
    windows.CloseAllDocuments(true);
    zt::forms::Runtime::DoEvents();
    state.ResumeTiming();
  }
  windows.CloseAllDocuments(true);
  zt::SetReporter(nullptr);
}
BENCHMARK(BM_DefinitionInADictionaryWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has taken out the flags it knows, so whatever is left is a mistyped or foreign
  // argument. The run ends with 1 before the benchmark has made its folders.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zt::testing::RemoveTestRoot();  // what the run made goes with it
  return 0;
}
