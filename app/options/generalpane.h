// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_GENERALPANE_H
#define APP_OPTIONS_GENERALPANE_H

// The General pane: the four toolbars, status bar and ruler, recent files,
// speaking while typing, spoken buttons and messages, message boxes,
// asking for the user, the tip of the day, drag and drop, voice commands
// and the My Zoom value.

#include <cstdint>

#include "app/options/frmoptions.h"
#include "platform/forms/lists.h"

namespace Options {

class GeneralPane : public OptionsPane {
 public:
  GeneralPane(frmOptions& form, zt::forms::Frame& frame);
  void Init() override;
  void Save() override;
  // The text of txtMyZoom is acceptable (taken over when it differs);
  // false when the user was told to correct it.
  bool ValidateMyZoom();

  zt::forms::Label &lblToolbars, &lblRecentFiles, &lblSpeakTyping, &lblMisc;
  zt::forms::Label &lblTB0, &lblTB1;
  zt::forms::ComboBox &comboTB0, &comboTB1;
  zt::forms::CheckBox &chkTB2, &chkTB3, &chkStatusBar, &chkRuler;
  zt::forms::Label& lblUnits;
  zt::forms::ComboBox& comboRulerUnits;
  zt::forms::Label& lblRemember;
  zt::forms::TextBox& txtNumQuickPicks;
  zt::forms::Label &lblFileNames, &lblMyZoom;
  zt::forms::TextBox& txtMyZoom;
  zt::forms::CheckBox &chkSpeakAllCharacters, &chkSpeakWholeWords, &chkSpeakWholeSentences;
  zt::forms::CheckBox &chkSpeakButtons, &chkSpeakMessages, &chkLargeMessageBoxes, &chkAskForUser,
      &chkTipOfTheDay, &chkDragDrop, &chkVoiceCommands;

  // Working values (list indexes 0-3 for the two button bars: 3 hidden).
  struct Values {
    int16_t tb0 = 0, tb1 = 3;
    bool tb2 = true, tb3 = false, statusBar = true, ruler = false;
    int16_t rulerUnits = 0, myZoom = 100, recentFiles = 10;
    bool speakCharacters = false, speakWords = false, speakSentences = false;
    bool speakButtons = false, speakMessages = false, voiceCommands = false;
    bool largeMessageBoxes = true, askForUser = false, tipOfTheDay = true, dragDrop = true;
  } v;

 private:
  enum Setting {
    kTB0, kTB1, kTB2, kTB3, kRuler, kRulerUnits, kLargeBoxes, kMyZoom, kSpeakButtons,
    kSpeakMessages, kVoiceCommands, kAskForUser, kTip, kChars, kWords, kSentences, kStatusBar,
    kRecent, kDragDrop, kSettingCount
  };
  void Changed(Setting s);
  void Check(zt::forms::CheckBox& box, bool& value, Setting s, const char* onFocus,
             const char* on, const char* off);
  void ToolbarSizeClick(zt::forms::ComboBox& box, zt::forms::Label& label, int16_t& value,
                        Setting s);
  bool ValidateRecentFiles();
  void AskForUserClick();

  frmOptions& f_;
  bool flags_[kSettingCount] = {};
};

}  // namespace Options

#endif  // APP_OPTIONS_GENERALPANE_H
