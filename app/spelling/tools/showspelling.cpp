// Zandrel Tessaly - GPL-3.0-or-later
// Shows one of the spelling windows over a small sample document, to look
// at it as a user would; it closes after --seconds N (default 8).  The
// files it would write are those of a scratch root.
//
//   zt_spelling_show correction|ranked|spelling|autospell [--seconds N]

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/spelling/autospell.h"
#include "app/spelling/frmcorrectspell.h"
#include "app/spelling/frmrankspell.h"
#include "app/spelling/frmspelling.h"
#include "app/spelling/tests/fakes.h"
#include "outside/richtext/atx45.h"
#include "outside/spelling/iprcontrol.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"
#include "platform/forms/timer.h"
#include "platform/testing/testroots.h"

namespace {

using namespace Spelling;

// Four misspellings are planted here: "Teh", "beautifull", "recieve" and "hapy".
constexpr const char* kSample =
    "Teh students wrote a letter to the school. Their teacher said the letter was "
    "beautifull, and they recieve a prize for it. Everybody was hapy.";

// The sample document shown in a window's rich-text box.
class BoxWindow : public testing::FakeWindow {
 public:
  // Keeps only a reference, so the form that owns the box must outlive this window.
  explicit BoxWindow(ATX45Lib::ATX45& onForm) : shown(onForm) {}
  ATX45Lib::TextDocument* TextBox(int16_t) override { return &shown; }
  // Takes the box's text afresh at each call, whichever document is asked for, so edits show up
  // only after the next call.
  void SetupReadingString(int16_t) override {
    text = zt::text::Decode(shown.Text());
    valid = true;
  }
  ATX45Lib::ATX45& shown;
};

}  // namespace

int main(int argc, char** argv) {
  std::string which = argc > 1 ? argv[1] : "correction";
  int seconds = 8;
  // Options start after the window's name. A "--seconds" with no value after it is ignored, and
  // atoi turns a value that is no number into 0.
  for (int i = 2; i < argc; ++i)
    if (std::string(argv[i]) == "--seconds" && i + 1 < argc) seconds = std::atoi(argv[++i]);
  // Comes before the runtime and the rig are made, so that whatever they write already goes to the
  // scratch root.
  const std::string scratch = zt::testing::MoveRootsToFreshFolder("zt-spelling-");
  if (scratch.empty()) return 1;
  zt::forms::Runtime::Start(argc, argv);
  try {
    testing::Rig rig;
    rig.frame.area = {0, 0, zt::forms::Runtime::ScreenHeightTwips(), zt::forms::Runtime::ScreenWidthTwips()};
    rig.check->SpellCheckInit();
    // The order of these four matters, as they are destroyed from the last to the first: autoSpell
    // before the boxCheck it refers to, then boxWindow, then the form holding the box, and the rig
    // after them all.
    std::unique_ptr<zt::forms::Form> shown;
    std::unique_ptr<BoxWindow> boxWindow;
    std::unique_ptr<SpellCheck> boxCheck;
    std::unique_ptr<AutoSpell> autoSpell;
    if (which == "correction") {
      auto dialog = std::make_unique<frmCorrectSpell>(*rig.check);
      // The check gets a bare pointer while shown takes over the ownership below; moving a
      // unique_ptr leaves the dialog at its address, so the pointer stays good.
      rig.check->SetCorrectionView(dialog.get());
      dialog->Prepare("recieve");
      // The answer is dropped: the call is made for its effect on the check, since
      // LimitedSuggestions is not told the word.
      rig.check->IsWordCorrect("recieve");
      for (const std::string& s : rig.check->LimitedSuggestions(nullptr)) dialog->AddSuggestion(s);
      dialog->SetReplacement("receive");
      dialog->Move(600, 600);
      dialog->Show();
      shown = std::move(dialog);
    } else if (which == "ranked") {
      // Over the three pages "Teh" occurs three times and "recieve", "beautifull" and "hapy" twice
      // each, which gives a ranking something to order.
      rig.window.SetTextPages({kSample, "Teh prize was a book about hapy animals. Teh end.",
                               "They recieve letters every week and beautifull pictures."});
      auto dialog = std::make_unique<frmRankSpell>(*rig.check);
      dialog->Move(600, 600);
      dialog->Show();
      shown = std::move(dialog);
    } else if (which == "spelling") {
      auto dialog = std::make_unique<frmSpelling>(*rig.check);
      dialog->Move(600, 600);
      dialog->Show();
      dialog->SpellWord("beautiful");
      for (int i = 0; i < 5; ++i) dialog->SpellingBookmark(0);
      shown = std::move(dialog);
    } else if (which == "autospell") {
      auto form = std::make_unique<zt::forms::Form>("frmChildDoc");
      form->SetCaption("Essay - Zandrel Tessaly");
      form->Resize(9000, 3600);
      auto& box = form->Add<ATX45Lib::ATX45>("TextBox1");
      box.Move(0, 0, 9000, 3600);
      box.SetText(kSample);
      // The whole text is selected while the font is set, and the selection is dropped afterwards.
      box.SetSelStart(0);
      box.SetSelLength(box.TextLength());
      box.SetFontName("Arial");
      box.SetFontSize(18);
      box.SetSelect(false);
      boxWindow = std::make_unique<BoxWindow>(box);
      SpellingPorts ports;
      ports.frame = &rig.frame;
      ports.boxes = &rig.frame;
      ports.documents = boxWindow.get();
      ports.reading = boxWindow.get();
      // A second check beside the rig's, because this one has to read the live box through
      // boxWindow; it therefore needs its own lexicon folder too.
      boxCheck = std::make_unique<SpellCheck>(rig.nulls.Fill(ports), rig.prefs);
      boxCheck->SetLexiconFolders({testing::kDictionaries});
      autoSpell = std::make_unique<AutoSpell>(*boxCheck);
      autoSpell->SetOn(true);
      autoSpell->autoSpellStartDocument(testing::FakeWindow::kDoc);
      form->Move(600, 600);
      form->Show();
      box.SetSelStart(box.TextLength());
      shown = std::move(form);
    } else {
      std::fprintf(stderr, "which window? correction, ranked, spelling or autospell\n");
      // Leaving here for an unknown name means that shown holds a form in every case that reaches
      // the timer.
      return 2;
    }
    // The form owns the timer, so it lasts as long as the window. Its interval is in milliseconds:
    // the default 8 seconds become 8000, and its tick ends Run below.
    auto& quit = shown->Add<zt::forms::Timer>("tmrQuit");
    quit.Tick = [] { zt::forms::Runtime::Quit(0); };
    quit.SetInterval(seconds * 1000);
    quit.SetEnabled(true);
    zt::forms::Runtime::Run();
  } catch (const zt::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
