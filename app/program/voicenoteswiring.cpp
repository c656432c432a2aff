// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/voicenoteswiring.h"
#include "app/program/noteswiring.h"

#include <string>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/help.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/getfile.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/commandsets.h"
#include "app/modes/statemodule.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/docwindow/windownotes.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voices.h"
#include "app/voicenotes/frmwav.h"
#include "app/voicenotes/voicenotes.h"
#include "platform/forms/mdiform.h"

namespace program {

// What the voice notes and their recorder ask of the program: the
// windows, reading, the notes and the settings.
class ProgramVoiceNotes::Ports final : public SoundModule::VoiceNotePorts, public SoundModule::RecorderPorts {
 public:
  // Only binds the references and calls none of them, so nothing here depends on how far the
  // neighbours have been set up; the first use comes with the first call on a port.
  Ports(app::Documents& docs, pageview::PageViewSite& site, Reading::ProgramReading& reading,
        ProgramNotes& notes, vocalonModule::Voices& voices, PrefFileModule::PrefFiles& prefs)
      : docs_(docs), reading_(reading), notes_(notes), site_(site), voices_(voices), prefs_(prefs) {}
  SoundModule::VoiceNoteWindow* Window(int16_t doc) override {
    // A document number of 0 or less stands for no window and is answered with null before the
    // table is asked: 0 gives null, 3 is looked up.
    return doc > 0 ? docwindow::Window(docs_, doc) : nullptr;
  }
  int16_t Ask(const std::string& text, std::string* prompt, int buttons, int icon) override {
    return Dialogs().ZNDLBox(text, prompt, buttons, icon);
  }
  app::Dialogs& Dialogs() override { return docs_.Dialogs(); }
  void PlaceAtNextClick(int16_t doc) override { notes_.Windows().CreateStickyOrTextOrVoiceNote(doc, 4); }
  // The engine is fetched through the program's reading at each call and not kept, so this class
  // holds no pointer of its own into it.
  void ContinueReading() override { reading_.Engine().ContinueAfterSound(); }
  void RemoveFile(const std::string& path) override { fileModule::SafeKill(path); }
  // This and the other settings answers read app::Settings at the time of the call, so a changed
  // setting counts from the next question on.
  bool DeleteWarningDisabled() override { return app::Settings.DeleteNoteWarningDisabled; }
  int16_t TextColorNumber() override { return app::Settings.TextColorNumber; }
  uint32_t ColorRgb(int32_t colorNumber) override { return docwindow::ColorNumberToRGB(colorNumber); }
  // The page view's own, so a note's anchor is the picture its pages draw.
  Docuvant::PicturePtr AnchorPicture(const std::string& name, bool large) override {
    return site_.Ports().AnchorPicture(name, large);
  }
  // The order matters: silencing first cuts off an entry still being spoken, so the new one is
  // heard at once. The other way round, the new entry would be silenced itself.
  void SpeakEntry(const std::string& text) override {
    voices_.ShutUpAll();
    voices_.SpeakText(text);
  }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  std::string ChooseWavFile() override {
    return GetFile::FileDialog(docs_, GetFile::kOpen, "Waveform Files (*.WAV)|*.wav|", 1, "", "");
  }
  // A setting of 0 or less counts as not set and gives 120; a setting of 45 is returned as 45. A
  // caller therefore gets a positive limit.
  double MaxSoundLength() override { return app::Settings.MaxSoundLength > 0 ? app::Settings.MaxSoundLength : 120; }
  std::string TempFolder() override { return app::Paths.TempFolder; }
  // The system's default input and output; the audio layer picks the
  // silent device where the account chose it.
  SoundModule::WaveDevice::Devices Devices() override { return {}; }
  bool BookmarksAlphabetical() override { return app::Settings.BookmarksAlphabetical; }
  // Both writes are needed. BookmarksAlphabetical() answers from the setting in memory, so without
  // the first the list would keep its old order in this run; without the second the choice would
  // not reach the preference file. The file holds the words True and False, not numbers.
  void SetBookmarksAlphabetical(bool on) override {
    app::Settings.BookmarksAlphabetical = on;
    prefs_.SaveToPrefFile(varModule::SettingsKey("User"), "BookmarksAlphabetical", on ? "True" : "False");
  }

 private:
  // None of these is owned; each must outlive this object.
  app::Documents& docs_;
  Reading::ProgramReading& reading_;
  ProgramNotes& notes_;
  pageview::PageViewSite& site_;
  vocalonModule::Voices& voices_;
  PrefFileModule::PrefFiles& prefs_;
};

// Keeps the ports and the voice notes together, so that they are built as a pair and end as a
// pair.
struct ProgramVoiceNotes::Impl {
  pageview::PageViewSite& site;
  // The ports object is passed to the voice notes twice because it fills two roles, the notes'
  // questions and the recorder's; both are answered by the same object.
  Impl(app::Documents& docs, pageview::PageViewSite& pv, const SoundModule::VoiceNoteNeighbours& windows,
       app::FrameFace& frame, Reading::ProgramReading& reading, ProgramNotes& notes,
       vocalonModule::Voices& voices, app::Modes& modes, PrefFileModule::PrefFiles& prefs)
      : site(pv),
        ports(docs, pv, reading, notes, voices, prefs),
        voice(ports, windows, ports, frame, modes) {}
  // Must stay declared before voice: members are built in this order and destroyed in reverse, so
  // the voice notes find their ports ready and never outlive them.
  Ports ports;
  SoundModule::VoiceNotes voice;
};

ProgramVoiceNotes::ProgramVoiceNotes(app::Documents& docs, pageview::PageViewSite& site,
                                     const SoundModule::VoiceNoteNeighbours& windows,
                                     app::FrameFace& frame, Reading::ProgramReading& reading,
                                     ProgramNotes& notes, vocalonModule::Voices& voices,
                                     app::Modes& modes, PrefFileModule::PrefFiles& prefs)
    : d_(std::make_unique<Impl>(docs, site, windows, frame, reading, notes, voices, modes, prefs)) {}
// Defined here and not in the header, because the unique_ptr can delete Impl only where its full
// definition is known.
ProgramVoiceNotes::~ProgramVoiceNotes() = default;

// The reference stays good only as long as this object lives.
SoundModule::VoiceNotes& ProgramVoiceNotes::Notes() { return d_->voice; }

}  // namespace program
