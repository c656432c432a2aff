// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/wordrefcommands.h"

#include <string>

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/wordreflocks.h"
#include "app/wordref/wordrefface.h"
#include "app/wordref/wordrefports.h"
#include "platform/core/errors.h"

namespace LexicalModule {
namespace {

using Cmd = app::CommandId;

// The lambdas and LookUp say their confirmations through this one call.
void Speak(app::SpeechPorts& feedback, const std::string& text) { feedback.SpeakButtonName(text); }

// A look-up of the selected word: reading stops, the command is spoken.
void LookUp(app::SpeechPorts& feedback, FrameWordRef& wordRef, LookupReading& reading,
            const char* speech, const char* command) {
  // Reading is stopped first, so the confirmation does not compete with a document still being
  // read aloud.
  reading.StopReadingIfActive();
  Speak(feedback, speech);
  wordRef.LexicalCommand(command);
}

}  // namespace

// Nothing is looked up here: the handlers keep references and run when the registry calls them.
// The locks are asked inside the handlers, so a changed lock counts at the next command without
// adding the commands again.
void AddWordRefCommands(app::CommandRegistry& commands, FrameWordRef& wordRef,
                        app::WordRefLocks& locks, WordRefCommandDocuments& documents,
                        LookupReading& reading) {
  // The lambdas capture the object behind this local reference, so they stay valid after the
  // function returns.
  app::SpeechPorts& feedback = commands.Speech();
  commands.Add(Cmd::mnuGetDefinition,
               [&wordRef, &locks, &reading, &feedback](const app::CommandCall&) {
                 // Tested before LookUp, so a locked dictionary neither stops the reading nor
                 // speaks.
                 if (locks.DictionaryEnabled())
                   LookUp(feedback, wordRef, reading, "Getting definition", "Definition");
               });
  // The right-button menu's look-up: no speech, reading goes on.
  commands.Add(Cmd::mnuGetDefinitionPopUp, [&wordRef, &locks](const app::CommandCall&) {
    if (locks.DictionaryEnabled()) wordRef.LexicalCommand("Definition");
  });
  commands.Add(Cmd::mnuGetWordPicture,
               [&wordRef, &locks, &reading, &feedback](const app::CommandCall&) {
                 // Pictures come under the dictionary's lock.
                 if (locks.DictionaryEnabled())
                   LookUp(feedback, wordRef, reading, "Getting picture", "Picture");
               });
  commands.Add(Cmd::mnuGetSynonyms,
               [&wordRef, &locks, &reading, &feedback](const app::CommandCall&) {
                 // Synonyms have a lock of their own; the dictionary's is not asked.
                 if (locks.SynonymsEnabled())
                   LookUp(feedback, wordRef, reading, "Getting synonyms", "Synonyms");
               });
  commands.Add(Cmd::mnuGetSyllables, [&wordRef, &documents, &reading, &feedback](const app::CommandCall&) {
    zt::Guard("mnuGetSyllables_Click", [&wordRef, &documents, &reading, &feedback] {
      // Taken once, so the focus and caret steps below stay with this window even if another
      // becomes active during the look-up.
      const int16_t doc = documents.ActiveDocTag();
      // A caret the look-up turned into a selection is a caret again after.
      bool noSelection = false;
      if (doc > 0) {
        try {
          // Must be read before the look-up, which can itself select the word. Length 0 gives true
          // and the caret is restored below; length 5 gives false and the user's selection is left
          // alone.
          noSelection = documents.TextSelLength(doc) == 0;
        } catch (...) {
          // A box that cannot say counts as one without a selection.
          noSelection = true;
        }
      }
      // Runs without an open document too; just the steps after it need a window.
      LookUp(feedback, wordRef, reading, "Getting syllables", "Syllables");
      if (doc < 1) return;
      // A window joined to a browser page is not given the focus: socket 7 skips this, 0 or -1
      // does not.
      if (documents.MozillaSocket(doc) <= 0) documents.FocusDocument(doc);
      if (noSelection) documents.SetTextSelLength(doc, 0);
    });
  });
  commands.Add(Cmd::mnuLookupInEncarta, [&wordRef, &feedback](const app::CommandCall&) {
    // Speak is used rather than LookUp, so this handler does not itself stop the reading.
    Speak(feedback, "Looking up in Encarta");
    wordRef.LookupInEncyclopedia();
  });
  commands.Add(Cmd::mnuSpecificLexical, [&wordRef, &feedback](const app::CommandCall&) {
    Speak(feedback, "Showing specific lexical tools dialog");
    wordRef.LookUpTypedWord();
  });
  commands.Add(Cmd::mnuSpellWords, [&wordRef](const app::CommandCall&) { wordRef.SpellWord(); });
  commands.Add(Cmd::mnuPictDictSetup,
               [&wordRef](const app::CommandCall&) { wordRef.PictureDictionarySetup(); });
  // One handler serves the whole menu; the call's number tells which entry was chosen.
  commands.Add(app::RunTimeCommand::kDictChoice,
               [&wordRef](const app::CommandCall& call) { wordRef.DictionaryChoice(call.number); });
  // Here the entry comes as text, the full id such as "mnuPictDictChoice_3", passed on unchanged.
  commands.Add(app::RunTimeCommand::kPictDictChoice, [&wordRef](const app::CommandCall& call) {
    wordRef.TogglePictureDictionary(call.text);
  });
}

}  // namespace LexicalModule
