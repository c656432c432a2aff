// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/wordrefcommands.h"

#include <functional>
#include <string>

#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/modes/featurelocks.h"
#include "app/reading/engine/readingface.h"
#include "app/wordref/wordrefface.h"
#include "platform/core/errors.h"

namespace mainframe {
namespace {

using Body = std::function<void(const CommandCall&)>;

// Takes the body by value, so it can be moved on into the dispatcher without a second copy.
void FillOwn(CommandDispatcher& d, app::Procedure id, Body body) { d.Fill(id, std::move(body)); }

void Speak(const std::string& text) { vocalonModule::SpeakButtonName(text); }

// A look-up of the selected word: reading stops, the command is spoken.
void LookUp(FrameNeighbours& n, const char* speech, const char* command) {
  // Reading stops first so that the confirmation is not spoken over it. Both happen even without a
  // word reference.
  n.reading.StopReadingIfActive();
  Speak(speech);
  if (n.wordRef) n.wordRef->LexicalCommand(command);
}

}  // namespace

// The handlers outlive this function: n and locks are references, so the closures refer to the
// neighbours and the global lock flags themselves, not to locals. The locks are therefore read at
// each click, and a lock changed later counts at once.
void FillWordRefCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  const app::FeatureLockFlags& locks = app::FeatureLocks;
  FillOwn(d, Cmd::mnuGetDefinition, [&n, &locks](const CommandCall&) {
    if (locks.DictionaryEnabled) LookUp(n, "Getting definition", "Definition");
  });
  // The right-button menu's look-up: no speech, reading goes on.
  FillOwn(d, Cmd::mnuGetDefinitionPopUp, [&n, &locks](const CommandCall&) {
    if (locks.DictionaryEnabled && n.wordRef) n.wordRef->LexicalCommand("Definition");
  });
  FillOwn(d, Cmd::mnuGetWordPicture, [&n, &locks](const CommandCall&) {
    if (locks.DictionaryEnabled) LookUp(n, "Getting picture", "Picture");
  });
  FillOwn(d, Cmd::mnuGetSynonyms, [&n, &locks](const CommandCall&) {
    if (locks.SynonymsEnabled) LookUp(n, "Getting synonyms", "Synonyms");
  });
  FillOwn(d, Cmd::mnuGetSyllables, [&n](const CommandCall&) {
    zt::Guard("mnuGetSyllables_Click", [&n] {
      docwindow::FrameDocuments& docs = n.documents;
      // The tag is taken before the look-up, so that focus and caret go back to the document the
      // command began in, whichever is active afterwards.
      const int16_t doc = docs.ActiveDocTag();
      // A caret the look-up turned into a selection is a caret again after.
      bool noSelection = false;
      if (doc > 0) {
        try {
          // Must be asked before LookUp, which may select the word at the caret. With a length of
          // 0 here, the selection is set back to 0 at the end; with 5 characters selected, it is
          // left alone.
          noSelection = docs.TextSelLength(doc) == 0;
        } catch (...) {
          // A box that cannot say counts as one without a selection.
          noSelection = true;
        }
      }
      LookUp(n, "Getting syllables", "Syllables");
      if (doc < 1) return;
      // A document with a Mozilla socket above 0 is not given the focus here.
      if (docs.MozillaSocket(doc) <= 0) docs.FocusDocument(doc);
      if (noSelection) docs.SetTextSelLength(doc, 0);
    });
  });
  // This command and the ones below test no lock here, and reading is not stopped.
  FillOwn(d, Cmd::mnuLookupInEncarta, [&n](const CommandCall&) {
    Speak("Looking up in Encarta");
    if (n.wordRef) n.wordRef->LookupInEncyclopedia();
  });
  FillOwn(d, Cmd::mnuSpecificLexical, [&n](const CommandCall&) {
    Speak("Showing specific lexical tools dialog");
    if (n.wordRef) n.wordRef->LookUpTypedWord();
  });
  FillOwn(d, Cmd::mnuPictDictSetup, [&n](const CommandCall&) {
    if (n.wordRef) n.wordRef->PictureDictionarySetup();
  });
  // Dictionaries are chosen by the entry's number, picture dictionaries by its text.
  d.Fill(app::RunTimeCommand::kDictChoice, [&n](const CommandCall& call) {
    if (n.wordRef) n.wordRef->DictionaryChoice(call.number);
  });
  d.Fill(app::RunTimeCommand::kPictDictChoice, [&n](const CommandCall& call) {
    if (n.wordRef) n.wordRef->TogglePictureDictionary(call.text);
  });
}

}  // namespace mainframe
