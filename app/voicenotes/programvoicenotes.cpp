// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/programvoicenotes.h"

#include <string>

#include "app/core/apppaths.h"
#include "app/core/help.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/getfile.h"
#include "app/frameface/messagebox.h"
#include "app/reading/voices/voices.h"
#include "app/voicenotes/frmwav.h"
#include "app/voicenotes/voicenotes.h"
#include "platform/gdi/palette.h"

namespace SoundModule {

// What the voice notes and their recorder ask of the program: a
// question, the files and the settings.
class ProgramVoiceNotes::Ports final : public VoiceNotePorts, public RecorderPorts {
 public:
  // Keeps references only, so the documents, the voices and the preference files must live longer
  // than this object.
  Ports(app::Documents& docs, vocalonModule::Voices& voices, PrefFileModule::PrefFiles& prefs)
      : docs_(docs), voices_(voices), prefs_(prefs) {}
  int16_t Ask(const std::string& text, std::string* prompt, int buttons, int icon) override {
    return docs_.Dialogs().ZNDLBox(text, prompt, buttons, icon);
  }
  void RemoveFile(const std::string& path) override { fileModule::SafeKill(path); }
  bool DeleteWarningDisabled() override { return app::Settings.DeleteNoteWarningDisabled; }
  int16_t TextColorNumber() override { return app::Settings.TextColorNumber; }
  uint32_t ColorRgb(int32_t colorNumber) override { return zt::gdi::ColourOfNumber(colorNumber); }
  void SpeakEntry(const std::string& text) override {
    // Whatever is being spoken is silenced first, so that the entry is not spoken over it.
    voices_.ShutUpAll();
    voices_.SpeakText(text);
  }
  // The qualified name is needed: inside this method a bare ShowHelpTopic would find the method
  // itself and recurse.
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  std::string ChooseWavFile() override {
    return GetFile::FileDialog(docs_, GetFile::kOpen, "Waveform Files (*.WAV)|*.wav|", 1, "", "");
  }
  double MaxSoundLength() override {
    // A setting of zero or less counts as not set and gives 120; a setting of 30 is passed on as
    // 30.
    return app::Settings.MaxSoundLength > 0 ? app::Settings.MaxSoundLength : 120;
  }
  std::string TempFolder() override { return app::Paths.TempFolder; }
  // The system's default input and output; the audio layer picks the
  // silent device where the account chose it.
  WaveDevice::Devices Devices() override { return {}; }
  bool BookmarksAlphabetical() override { return app::Settings.BookmarksAlphabetical; }
  void SetBookmarksAlphabetical(bool on) override {
    // The setting in memory is changed before it is saved, so BookmarksAlphabetical answers with
    // the new value from here on. The preference file gets the words "True" or "False".
    app::Settings.BookmarksAlphabetical = on;
    prefs_.SaveToPrefFile(varModule::SettingsKey("User"), "BookmarksAlphabetical",
                          on ? "True" : "False");
  }

 private:
  app::Documents& docs_;
  vocalonModule::Voices& voices_;
  PrefFileModule::PrefFiles& prefs_;
};

struct ProgramVoiceNotes::Impl {
  // The one ports object is handed to VoiceNotes twice, once for the voice notes' questions and
  // once for the recorder's.
  Impl(app::Documents& docs, VoiceNoteWindows& tags, const VoiceNoteNeighbours& windows,
       app::FrameFace& frame, vocalonModule::Voices& voices, app::ToolStates& tools,
       PrefFileModule::PrefFiles& prefs)
      : ports(docs, voices, prefs),
        voice(tags, ports, windows, ports, docs.Dialogs(), frame, tools) {}
  // Must stay declared before voice: members are made in this order and destroyed in reverse, so
  // the ports are ready when voice is given them and are still there while it is torn down.
  Ports ports;
  VoiceNotes voice;
};

ProgramVoiceNotes::ProgramVoiceNotes(app::Documents& docs, VoiceNoteWindows& tags,
                                     const VoiceNoteNeighbours& windows, app::FrameFace& frame,
                                     vocalonModule::Voices& voices, app::ToolStates& tools,
                                     PrefFileModule::PrefFiles& prefs)
    : d_(std::make_unique<Impl>(docs, tags, windows, frame, voices, tools, prefs)) {}
// Defined here, where Impl is complete; in the header the unique_ptr could not delete it.
ProgramVoiceNotes::~ProgramVoiceNotes() = default;

// The reference is good only as long as this object lives.
VoiceNotes& ProgramVoiceNotes::Notes() { return d_->voice; }

}  // namespace SoundModule
