// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_WORDREFERENCE_H
#define APP_WORDREF_WORDREFERENCE_H

// The word reference for the whole run: the look-up over its ports, with
// the dictionary data opened at the first use (once the start-up has set
// the shared data folder).  It answers the frame's commands and hears the
// speech of the syllables dialog.  UI thread only.

#include <memory>
#include <string>

#include "app/core/settingsowners.h"
#include "app/frameface/speaker.h"
#include "app/wordref/wordrefface.h"
#include "app/wordref/wordrefports.h"

namespace LexicalModule {

class Lookup;
struct LexicalData;

class WordReference final : public FrameWordRef,
                            public app::SpeechListener,
                            public app::DictionarySettings {
 public:
  // The ports outlive this object.
  WordReference(LookupWindows& windows, LookupFrame& frame, app::StatusLine& status,
                app::DialogMagnifier& magnifier, app::BarTools& bar, LookupSpeech& speech,
                LookupReading& reading, app::Voice& voice, LookupStore& store,
                LookupVoiceCommands& voiceCommands, app::DocumentCommandState& commandState,
                app::WordSpelling& spelling, app::WordRefLocks& locks);
  ~WordReference() override;
  WordReference(const WordReference&) = delete;
  WordReference& operator=(const WordReference&) = delete;

  // The look-up, its data opened on the first call.
  LexicalModule::Lookup& Lookup();

  // The settings load: the dictionary in use (the look-up's state), the
  // picture dictionaries.
  void SetCurrentDictionary(int16_t number) override;
  void LoadPictureDictionaries(bool reload, PrefFileModule::PendingWrites* pending) override;

  // FrameWordRef
  void LexicalCommand(const std::string& command) override;
  void LookUpTypedWord() override;
  void SpellWord() override;
  void DictionaryChoice(int index) override;
  void LookupInEncyclopedia() override;
  void TogglePictureDictionary(const std::string& id) override;
  // The active window is drawn afresh before the dialog stands over it.
  void PictureDictionarySetup() override;
  // Nothing runs before the look-up is first used.
  bool InterruptPictureLookup() override;
  void SelectReadingDictionary() override;

  // The syllables dialog's speech: its marks, and its end, which closes
  // the dialog of a browser page.
  void Bookmark(int32_t mark) override;
  void SpeechStopped() override;

 private:
  WordRefPorts ports_;
  std::unique_ptr<LexicalData> data_;
  std::unique_ptr<LexicalModule::Lookup> lookup_;
};

}  // namespace LexicalModule

#endif  // APP_WORDREF_WORDREFERENCE_H
