// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/frmlexoptions.h"

#include "app/core/application.h"
#include "app/wordref/frmsyllables.h"
#include "app/wordref/lexicallookup.h"
#include "platform/core/errors.h"

using namespace zt::forms;

namespace {
// Collects one word and a choice of look-up and hands both to the shared Lookup object. GetWord
// loads the form, then shows it modally or unloads it again; OnLoad fills the word list and sets
// which buttons can be used. The look-up buttons end in LookUp or cmdSyllables_Click, which both
// stop reading aloud, insist on a word and record it as recent. LookUp passes the word as an
// argument, while the syllables path leaves it in the shared wordPromptText.
constexpr int kInformation = 64;
}

frmLexOptions::frmLexOptions(LexicalModule::Lookup& lookup)
    : Form("frmLexOptions"),
      lblWord(Add<Label>("lblWord")),
      comboWord(Add<ComboBox>("comboWord")),
      cmdDefinition(Add<CommandButton>("cmdDefinition")),
      cmdSynonyms(Add<CommandButton>("cmdSynonyms")),
      cmdSyllables(Add<CommandButton>("cmdSyllables")),
      cmdPicture(Add<CommandButton>("cmdPicture")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      lookup_(lookup) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Dictionary Lookup");
  Resize(6405, 2520);
  lblWord.Move(120, 420, 975, 255);
  lblWord.SetCaption("&Word:");
  lblWord.SetAlignment(Alignment::Right);
  comboWord.Move(1200, 360, 5055, 360);
  // Holds a reference to the control, so the loop below sets up the form's own buttons and not
  // copies.
  struct Button {
    CommandButton& b;
    const char* caption;
    const char* tip;
    int32_t left, top, width, height;
  };
  for (const Button& b : {Button{cmdDefinition, "&Definition", "Definition of word", 195, 1080, 1335, 615},
                          Button{cmdSynonyms, "&Synonyms", "Synonyms of word", 1755, 1080, 1335, 615},
                          Button{cmdSyllables, "Sy&llables", "Syllables of word", 3315, 1080, 1335, 615},
                          Button{cmdPicture, "&Picture", "Picture of word", 4875, 1080, 1335, 615},
                          Button{cmdCancel, "&Cancel", "Exit dialog", 1815, 1920, 1335, 495},
                          Button{cmdHelp, "&Help", "Help", 3255, 1920, 1335, 495}}) {
    b.b.Move(b.left, b.top, b.width, b.height);
    b.b.SetCaption(b.caption);
    b.b.SetToolTipText(b.tip);
  }
  cmdDefinition.SetDefault(true);
  cmdCancel.SetCancel(true);
  cmdDefinition.Click = [this] { LookUp("Definition"); };
  cmdSynonyms.Click = [this] { LookUp("Synonyms"); };
  cmdPicture.Click = [this] { LookUp("Picture"); };
  cmdSyllables.Click = [this] { cmdSyllables_Click(); };
  cmdCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [this] { lookup_.Frame().ShowHelpTopic("dboxes/reference_menu/db_lookup_word"); };
}

// Loading comes before the check for room, so the refusal path has to unload the form itself.
void frmLexOptions::GetWord() {
  Load();
  if (lookup_.Windows().AllowAnotherDoc()) {
    zt::Guard("frmLexOptions::GetWord", [&] {
      // The guard lives just as long as the modal Show, and its scope ends even if Show throws.
      app::ModalDialogGuard modal;
      Show(true);
    });
    return;
  }
  lookup_.Frame().MessageBox(
      "Maximum number of documents already open.  Close one or more documents and try again.", "",
      kInformation, this);
  Unload();
}

void frmLexOptions::OnLoad() {
  comboWord.Clear();
  for (const std::string& w : lookup_.Store().RecentWords())
    if (!w.empty()) comboWord.AddItem(w);
  cmdDefinition.SetEnabled(lookup_.Locks().DictionaryEnabled());
  cmdSynonyms.SetEnabled(lookup_.Locks().SynonymsEnabled());
  cmdSyllables.SetEnabled(lookup_.DictionaryIndexOf(0) >= 0);
  SetCaption("Dictionary Lookup");
}

void frmLexOptions::OnUnload() {
  try {
    lookup_.CommandState().SetStateForDocument(lookup_.Windows().CurrentDocTag(), false);
  } catch (...) {
    // The command state is applied again by the next window change.
  }
}

// True means the caller must stop: the box was empty and the user has been told.
bool frmLexOptions::NeedsWord() {
  if (!comboWord.Text().empty()) return false;
  lookup_.Frame().MessageBox("You must enter a word first.", "", kInformation, this);
  try {
    comboWord.SetFocus();
  } catch (...) {
    // The focus stays where it is.
  }
  return true;
}

void frmLexOptions::LookUp(const char* command) {
  lookup_.DocumentsReading().StopReadingIfActive();
  if (NeedsWord()) return;
  const std::string word = comboWord.Text();
  lookup_.Store().AddRecentWord(word);
  // Hidden and not yet unloaded, because LookupWord is still given this form as an argument.
  Hide();
  lookup_.LookupWord(word, command, -1, -1, this);
  Unload();
}

void frmLexOptions::cmdSyllables_Click() {
  // Each step gets a Guard call of its own. In one shared body, a throw would skip every step
  // after it, including the one that brings the voice commands back.
  auto step = [](auto&& body) { zt::Guard("cmdSyllables_Click", body); };
  step([&] { lookup_.DocumentsReading().StopReadingIfActive(); });
  if (NeedsWord()) return;
  // Read once, before anything is switched off, so that the last step restores the command set
  // only if the second one took it down.
  const bool voiceCommands = lookup_.VoiceCommands().VoiceCommandsOn();
  step([&] {
    if (voiceCommands) lookup_.VoiceCommands().DeactivateCommandSet();
  });
  step([&] { lookup_.Magnifier().HideMagnifier(); });
  step([&] {
    // Must be set before frmSyllables is built, since that dialog is given nothing but lookup_.
    lookup_.State().wordPromptText = comboWord.Text();
    lookup_.Store().AddRecentWord(comboWord.Text());
  });
  step([&] { Hide(); });
  step([&] {
    app::ModalDialogGuard modal;
    frmSyllables dialog(lookup_);
    dialog.Show(true);
  });
  // The prompt text is shared with other word prompts, so it is emptied once the dialog has
  // closed.
  lookup_.State().wordPromptText.clear();
  step([&] {
    if (voiceCommands) lookup_.VoiceCommands().RefreshASRCommandSet();
  });
  Unload();
}
