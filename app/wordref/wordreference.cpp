// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/wordreference.h"

#include "app/wordref/frmsyllables.h"
#include "app/wordref/lexicaldata.h"
#include "app/wordref/lexicallookup.h"
#include "app/wordref/picturedictionary.h"

namespace LexicalModule {

// The references fill ports_ by position, so their order must match the fields of WordRefPorts.
// The two control pointers at its end stay null here, and neither the data nor the look-up is made
// until Lookup() is called.
WordReference::WordReference(LookupWindows& windows, LookupFrame& frame, app::StatusLine& status,
                             app::DialogMagnifier& magnifier, app::BarTools& bar,
                             LookupSpeech& speech, LookupReading& reading, app::Voice& voice,
                             LookupStore& store, LookupVoiceCommands& voiceCommands,
                             app::DocumentCommandState& commandState, app::WordSpelling& spelling,
                             app::WordRefLocks& locks)
    : ports_{windows, frame, status,        magnifier,    bar,      speech, reading,
             voice,   store, voiceCommands, commandState, spelling, locks} {}

// Defined here because the header only declares LexicalData and Lookup, and unique_ptr needs the
// full types to delete them. lookup_ is destroyed before data_, whose controls it was given.
WordReference::~WordReference() = default;

Lookup& WordReference::Lookup() {
  if (!lookup_) {
    // The data comes first because the look-up is built with pointers into it. The folder is asked
    // for at this moment.
    data_ = std::make_unique<LexicalData>(ports_.store.SharedDataFolder());
    // Just this copy receives the control pointers; those in ports_ stay null.
    WordRefPorts ports = ports_;
    ports.dictionary = &data_->dictionary;
    ports.lexical = &data_->lexical;
    // Set last: if this throws, lookup_ stays empty and the next call starts over. The qualified
    // name is needed because Lookup alone means the method here.
    lookup_ = std::make_unique<LexicalModule::Lookup>(ports);
  }
  return *lookup_;
}

// Sets the number in the state directly, without SelectDictionary; a first call also opens the
// data.
void WordReference::SetCurrentDictionary(int16_t number) { Lookup().State().current.number = number; }

void WordReference::LoadPictureDictionaries(bool reload, PrefFileModule::PendingWrites* pending) {
  Lookup().Pictures().LoadPictureDictionaries(reload, pending);
}

void WordReference::LexicalCommand(const std::string& command) { Lookup().LexicalCommand(command); }
void WordReference::LookUpTypedWord() { Lookup().LookUpTypedWordCommand(); }
void WordReference::SpellWord() { Lookup().SpellWordCommand(); }
void WordReference::DictionaryChoice(int index) { Lookup().DictionaryChoiceCommand(index); }
void WordReference::LookupInEncyclopedia() { Lookup().LookupInEncartaCommand(); }
void WordReference::TogglePictureDictionary(const std::string& id) {
  Lookup().Pictures().TogglePictureDictionary(id);
}
void WordReference::PictureDictionarySetup() {
  // With no document open there is nothing to redraw, and the dialog still shows.
  if (const DocTag doc = ports_.windows.ActiveDocTag(); doc > 0) ports_.windows.Refresh(doc);
  Lookup().Pictures().ShowSetupDialog();
}
bool WordReference::InterruptPictureLookup() {
  // Tests lookup_ instead of calling Lookup(), so Escape does not open the dictionary data just to
  // answer false.
  return lookup_ && lookup_->Pictures().InterruptPictureLookup();
}
void WordReference::SelectReadingDictionary() {
  LexicalModule::Lookup& lookup = Lookup();
  // Read once, so the dictionary found and the language it is selected for agree.
  const int32_t language = ports_.speech.ReadingLanguage();
  lookup.SelectDictionary(lookup.GetLanguageDictionary(language), language);
}

void WordReference::Bookmark(int32_t mark) { Lookup().SyllabBookmark(mark); }
void WordReference::SpeechStopped() {
  // Without an open syllables dialog the pointer is null and the end of speech changes nothing.
  if (frmSyllables* dialog = Lookup().OpenSyllablesDialog()) dialog->Unload();
}

}  // namespace LexicalModule
