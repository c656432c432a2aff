// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_SETTINGSOWNERS_H
#define APP_CORE_SETTINGSOWNERS_H

// What a load of the user's settings (varModule::LoadSettings) hands the
// subsystems that keep a value or read rows of their own, and asks of
// them: one small port for each neighbour, which that neighbour
// implements itself, gathered in SettingsOwners.

#include <cstdint>
#include <string>

namespace PrefFileModule {
class PendingWrites;
}
namespace varModule {
class PendingMachineWrites;
}

namespace app {

// An owner that reads settings of its own is handed where the load gathers
// its writes, so that what it writes back goes out with the load's.

// The word reference: the dictionary in use forgotten (-1) until the
// menus choose it; the picture dictionaries loaded.
class DictionarySettings {
 public:
  virtual ~DictionarySettings() = default;
  virtual void SetCurrentDictionary(int16_t number) = 0;
  virtual void LoadPictureDictionaries(bool reload, PrefFileModule::PendingWrites* pending) = 0;
};

// The voices: each language's voice, the reading language and the message
// voice, the voice commands.
class VoiceSettings {
 public:
  virtual ~VoiceSettings() = default;
  virtual void LoadLanguageVoice(int32_t language, PrefFileModule::PendingWrites* pending) = 0;
  virtual void ChangeReadingLanguage(int32_t language) = 0;
  virtual void SetMessageVoice(int16_t voice) = 0;
  virtual void SpeakMessage(const std::string& text) = 0;
  virtual void SwitchSpeakerLanguage(int32_t language) = 0;
  virtual void ActivateVoiceForLanguage(int16_t voice, int32_t language) = 0;
  virtual void ApplyVoiceCommandsSetting() = 0;
  // Empties the name of the active voice-command set.
  virtual void ClearVoiceCommandSet() = 0;
};

// The highlighter, put down in every window (doc 0) when the highlight
// colours are read again.
class HighlighterSettings {
 public:
  virtual ~HighlighterSettings() = default;
  virtual void CancelHighlighter(int16_t doc) = 0;
};

// The main frame.
class FrameSettings {
 public:
  virtual ~FrameSettings() = default;
  // The frame's window state kept over a Read the Web session (-1: none).
  virtual void KeepWindowStateBeforeReadTheWeb(int16_t state) = 0;
};

// The scanner: its block threshold (true when one is stored), its own
// dialog's setting, and its default brightness, recorded when it was
// initialised (0 before).
class ScannerSettings {
 public:
  virtual ~ScannerSettings() = default;
  virtual bool LoadBlockThreshold() = 0;
  virtual void LoadScannerTWAINUISetting() = 0;
  virtual int16_t ScannerDefaultBrightness() const = 0;
};

// Recognition: the scanning language, the character that stands for one
// not recognised, and whether an engine is installed (code 0: ExperVision).
class RecognitionSettings {
 public:
  virtual ~RecognitionSettings() = default;
  virtual void ChangeScanLanguage(const std::string& name) = 0;
  virtual void SetIllegibleCharacter(const std::string& text) = 0;
  virtual bool OcrEngineAvailable(int16_t code) = 0;
};

// Speaking what is typed.
class TypingSettings {
 public:
  virtual ~TypingSettings() = default;
  virtual void LoadSpeakTypingSettings(PrefFileModule::PendingWrites* pending) = 0;
};

// The page view: the thumbnails' size and the note anchors' size.
class PageViewSettings {
 public:
  virtual ~PageViewSettings() = default;
  virtual void SetThumbnailSize(int16_t size, PrefFileModule::PendingWrites* pending) = 0;
  virtual void SetAnchorSize(int16_t size, PrefFileModule::PendingWrites* pending) = 0;
};

// The teacher's feature locks kept on the machine.
class LockSettings {
 public:
  virtual ~LockSettings() = default;
  virtual void LoadLockSettingsFromMachine(varModule::PendingMachineWrites* pending) = 0;
};

// The classroom server's feature locks; true when it gave them.
class ServerSettings {
 public:
  virtual ~ServerSettings() = default;
  virtual bool GetServerLockFeatures(varModule::PendingMachineWrites* pending) = 0;
};

// Spelling checked as one types.
class AutoSpellSettings {
 public:
  virtual ~AutoSpellSettings() = default;
  virtual void LoadAutoSpellSetting(PrefFileModule::PendingWrites* pending) = 0;
};

// The default options of new notes.
class NoteSettings {
 public:
  virtual ~NoteSettings() = default;
  virtual void LoadNoteOptionsFromUserPrefs(PrefFileModule::PendingWrites* pending) = 0;
};

// The text boxes' rule for a text colour.
class TextColourSettings {
 public:
  virtual ~TextColourSettings() = default;
  // Whether a colour number may colour text.
  virtual bool ValidTextColorNumber(int16_t number) = 0;
};

class LanguagePorts;
class UserPorts;

// Every neighbour a settings load hands its follow-ups and asks; they
// outlive the load.
struct SettingsOwners {
  DictionarySettings& dictionaries;
  VoiceSettings& voices;
  // The voice chosen for a language (the table's, or the one the voices
  // find for a language it does not keep).
  LanguagePorts& languages;
  HighlighterSettings& highlighter;
  FrameSettings& frame;
  ScannerSettings& scanner;
  RecognitionSettings& recognition;
  TypingSettings& typing;
  PageViewSettings& pageView;
  LockSettings& locks;
  ServerSettings& server;
  // The classroom server's usage log (the user logged on).
  UserPorts& users;
  AutoSpellSettings& spelling;
  NoteSettings& notes;
  TextColourSettings& textColours;
};

}  // namespace app

#endif  // APP_CORE_SETTINGSOWNERS_H
