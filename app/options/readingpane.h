// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_READINGPANE_H
#define APP_OPTIONS_READINGPANE_H

// The Reading pane: the reading language with its voice and speed, a
// speech test of the chosen voice, the reading extras and the browser of
// Read the Web.  Choosing a language or a voice activates it at once so
// the test and the spoken feedback use it; the dialog keeps one voice and
// speed per language tried (the speaker cache) and stores them all on
// Apply or OK.  Everything else takes effect when the pane is saved.

#include <cstdint>
#include <string>
#include <vector>

#include "app/options/frmoptions.h"
#include "platform/forms/lists.h"

namespace Options {

class ReadingPane : public OptionsPane {
 public:
  ReadingPane(frmOptions& form, zt::forms::Frame& frame);
  void Init() override;
  void Save() override;

  void InitReadingLanguage();
  void LoadSpeakerForLanguage(int32_t language);
  void InitSpeakerList(int16_t voice, int32_t language);
  void ActivateTestSpeaker();
  void SpeechTestBegin();
  // Ends the test: also run by the speech-stopped event while it speaks.
  void SpeechTestReset();
  std::string GetSpeechSampleText(int16_t voice);

  // The slider takes a new voice's range and the speed is pulled into it.
  void SetSpeakerSpeedValues(int32_t minimum, int32_t maximum);
  void ClearSpeakerCache() { cache_.clear(); }
  void OptCacheSaveSpeakerChanges();
  bool FindCachedSpeaker(int32_t language, int16_t& voice, int32_t& speed);
  void SaveCachedSpeakers();

  bool SpeechTestRunning = false;

  zt::forms::ComboBox &ComboReadingLanguage, &comboSpeaker;
  zt::forms::Slider& sdrSpeakerSpeed;
  zt::forms::Label &lblSpeakerSpeedMin, &lblSpeakerSpeedMax;
  zt::forms::TextBox& txtWPM;
  zt::forms::CommandButton& cmdDefaultSpeakerSpeed;
  zt::forms::TextBox& txtTestSpeech;
  zt::forms::CommandButton& cmdTestSpeech;
  zt::forms::CheckBox &chkSilentWhenMinimized, &chkImageScrolling;
  zt::forms::ComboBox& comboScrollBy;
  zt::forms::CheckBox &chkPauseAtBookmarks, &chkPauseAtEmptyNotes, &chkReadNoteWhenOpened, &chkReadVoiceNotes,
      &chkReadDoubleClick, &chkHighlightSpokenWord, &chkSkipHF;
  zt::forms::OptionButton &optBrowserIE, &optBrowserFirefox;
  zt::forms::PictureBox& picFirefox;
  zt::forms::CheckBox &chkReadAltText, &chkAppBar;

  // Working values.
  struct Values {
    bool silentWhenMinimized = false, wordHighlight = true, skipHF = true;
    int16_t scrollMode = 0;
    bool pauseAtBookmarks = false, pauseAtEmptyNotes = true;
    std::string browser;
    bool readAltText = false, appBar = false, readNoteWhenOpened = true, readVoiceNote = false;
    bool scrollFrozen = false;
  } v;
  int32_t language = 0;
  int16_t voice = 0;
  int32_t speed = 170;
  // The voice number of each speaker list entry.
  std::vector<int16_t> speakerMap;

 private:
  enum Setting {
    kSilent, kWordHighlight, kSkipHF, kScrollMode, kPauseBookmarks, kPauseNotes, kBrowser, kAltText, kAppBar,
    kNoteOpened, kVoiceNote, kScrolling, kLanguage, kVoice, kSpeed, kSettingCount
  };
  void Changed(Setting s);
  void BrowserClicked();
  void GetFirefox();
  frmOptions& f_;
  bool flags_[kSettingCount] = {};
  int32_t speedMin_ = 50, speedMax_ = 390;
  struct CacheEntry {
    int16_t voice;
    int32_t speed;
  };
  std::vector<CacheEntry> cache_;
};

}  // namespace Options

#endif  // APP_OPTIONS_READINGPANE_H
