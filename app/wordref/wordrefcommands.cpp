// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/wordrefcommands.h"

#include <string>

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/wordref/wordrefface.h"
#include "platform/core/errors.h"

namespace LexicalModule {
namespace {

using Cmd = app::CommandId;

void Speak(const std::string& text) { vocalonModule::SpeakButtonName(text); }

// A look-up of the selected word: reading stops, the command is spoken.
void LookUp(FrameWordRef& wordRef, WordRefCommandPorts& ports, const char* speech,
            const char* command) {
  ports.StopReadingIfActive();
  Speak(speech);
  wordRef.LexicalCommand(command);
}

}  // namespace

void AddWordRefCommands(app::CommandRegistry& commands, FrameWordRef& wordRef,
                        WordRefCommandPorts& ports) {
  commands.Add(Cmd::mnuGetDefinition, [&wordRef, &ports](const app::CommandCall&) {
    if (ports.DictionaryEnabled()) LookUp(wordRef, ports, "Getting definition", "Definition");
  });
  // The right-button menu's look-up: no speech, reading goes on.
  commands.Add(Cmd::mnuGetDefinitionPopUp, [&wordRef, &ports](const app::CommandCall&) {
    if (ports.DictionaryEnabled()) wordRef.LexicalCommand("Definition");
  });
  commands.Add(Cmd::mnuGetWordPicture, [&wordRef, &ports](const app::CommandCall&) {
    if (ports.DictionaryEnabled()) LookUp(wordRef, ports, "Getting picture", "Picture");
  });
  commands.Add(Cmd::mnuGetSynonyms, [&wordRef, &ports](const app::CommandCall&) {
    if (ports.SynonymsEnabled()) LookUp(wordRef, ports, "Getting synonyms", "Synonyms");
  });
  commands.Add(Cmd::mnuGetSyllables, [&wordRef, &ports](const app::CommandCall&) {
    zt::Guard("mnuGetSyllables_Click", [&wordRef, &ports] {
      const int16_t doc = ports.ActiveDocTag();
      // A caret the look-up turned into a selection is a caret again after.
      bool noSelection = false;
      if (doc > 0) {
        try {
          noSelection = ports.TextSelLength(doc) == 0;
        } catch (...) {
          // A box that cannot say counts as one without a selection.
          noSelection = true;
        }
      }
      LookUp(wordRef, ports, "Getting syllables", "Syllables");
      if (doc < 1) return;
      if (ports.MozillaSocket(doc) <= 0) ports.FocusDocument(doc);
      if (noSelection) ports.SetTextSelLength(doc, 0);
    });
  });
  commands.Add(Cmd::mnuLookupInEncarta, [&wordRef](const app::CommandCall&) {
    Speak("Looking up in Encarta");
    wordRef.LookupInEncyclopedia();
  });
  commands.Add(Cmd::mnuSpecificLexical, [&wordRef](const app::CommandCall&) {
    Speak("Showing specific lexical tools dialog");
    wordRef.LookUpTypedWord();
  });
  commands.Add(Cmd::mnuPictDictSetup,
               [&wordRef](const app::CommandCall&) { wordRef.PictureDictionarySetup(); });
  commands.Add(app::RunTimeCommand::kDictChoice,
               [&wordRef](const app::CommandCall& call) { wordRef.DictionaryChoice(call.number); });
  commands.Add(app::RunTimeCommand::kPictDictChoice, [&wordRef](const app::CommandCall& call) {
    wordRef.TogglePictureDictionary(call.text);
  });
}

}  // namespace LexicalModule
