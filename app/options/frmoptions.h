// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_FRMOPTIONS_H
#define APP_OPTIONS_FRMOPTIONS_H

// "Options": a category tree of nine panes beside it, OK, Cancel, Apply
// and Help along the bottom.  A pane is loaded from the settings on its
// first showing after the dialog opens; the user's changes stay in the
// pane until Apply or OK saves the changed panes in tree order.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/options/optionsports.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/treeview.h"

namespace Options {

inline constexpr int kPaneCount = 9;
enum Pane : int16_t {
  kGeneral = 1, kReading, kText, kImage, kMagnifier, kHighlighters, kSpellCheck, kScanning,
  kWordPrediction
};

// The pane shown last in this run of the program (1-9), where the dialog
// opens next time.
extern int16_t CurrentOptionPane;

// One pane: its set-up on first showing and its save.
// The panes' number boxes: digits with an optional sign and blanks
// around; false for anything else.
bool WholeNumberText(const std::string& text, long& value);

class OptionsPane {
 public:
  virtual ~OptionsPane() = default;
  virtual void Init() = 0;
  // Stores and applies the changed settings; nothing before Init ran.
  virtual void Save() = 0;
  bool initialised = false;
  bool changed = false;
};

}  // namespace Options

class frmOptions : public zt::forms::Form {
 public:
  explicit frmOptions(const Options::OptionsPortSet& ports);
  ~frmOptions() override;

  void OnLoad() override;
  void OnQueryUnload(bool& cancel, int unloadMode) override;
  void OnKeyDown(int& keyCode, int shift) override;

  // Pane navigation.
  void InitCategories();
  void ShowTab(int16_t pane);
  // ShowGeneralOptions and its eight twins, by pane number.
  void ShowPane(int16_t pane);
  void ShowOptionPane(int16_t pane);
  // The pane's frame is visible (GeneralOptionsActive and its twins).
  bool PaneActive(int16_t pane) const;
  void GoToNextTab();
  void GoToPreviousTab();

  // Spoken feedback of the controls.
  void SayOption(const std::string& text);
  void SayAndShowStatus(const std::string& text);
  void SelectAllAndSay(zt::forms::TextBox& box, const std::string& label);
  void SetControlsPointer(zt::forms::MousePointer pointer);
  void SetDialogBusyPointer(zt::forms::MousePointer pointer);
  void RestoreDialogPointers();

  // A pane's handler recorded a change: Apply lights up.
  void RecordChange(Options::OptionsPane& pane);
  // False when the user went back at the unreadable-colours question:
  // nothing was saved and the dialog stays as it is.
  bool SaveNewOptions();
  void CancelOptions();
  void OptionsLanguageAdjust();

  Options::OptionsPorts& Ports() { return ports_.program; }
  app::Dialogs& Dialogs() { return ports_.dialogs; }
  Options::OptionsVoices& Voices() { return ports_.voices; }
  Options::OptionsWeb& Web() { return ports_.web; }
  Options::OptionsFrame& MainFrame() { return ports_.frame; }
  Options::OptionsBars& Bars() { return ports_.bars; }
  Options::OptionsToolbars& Toolbars() { return ports_.toolbars; }
  Options::OptionsRecentFiles& RecentFiles() { return ports_.recentFiles; }
  Options::OptionsBackColor& BackColor() { return ports_.backColor; }
  Options::OptionsVoiceTest& VoiceTest() { return ports_.voiceTest; }
  app::SpeechPorts& Speech() { return ports_.speech; }
  Options::OptionsWindows& Windows() { return ports_.windows; }
  Options::OptionsPages& Pages() { return ports_.pages; }
  Options::OptionsOcr& Ocr() { return ports_.ocr; }
  Options::OptionsScanner& Scanner() { return ports_.scanner; }
  Spelling::EnglishDialect& Dialect() { return ports_.dialect; }
  Spelling::AutoSpellSwitch& AutoSpell() { return ports_.autoSpell; }
  Spelling::PrivateDictionaryEditor& Dictionary() { return ports_.dictionary; }
  WPModule::PredictionListManager& ListManager() { return ports_.listManager; }
  app::ToolSwitch& Tools() { return ports_.tools; }
  app::ReadMenus& ReadMenus() { return ports_.readMenus; }
  Options::OptionsReadingHighlight& ReadingHighlight() { return ports_.readingHighlight; }
  Options::OptionsTextBackup& TextBackup() { return ports_.textBackup; }
  app::TypingSettings& Typing() { return ports_.typing; }
  Options::OptionsMagnifier& Magnifier() { return ports_.magnifier; }
  Options::OptionsVoiceCommands& VoiceCommands() { return ports_.voiceCommands; }
  Options::OptionsTwoPage& TwoPage() { return ports_.twoPage; }
  WPModule::PhoneticSpelling& Phonetic() { return ports_.phonetic; }
  app::UserPorts& Users() { return ports_.users; }
  Options::OptionsExtraction& Extraction() { return ports_.extraction; }
  Options::OptionsPane& PaneObject(int16_t pane) { return *panes_[pane - 1]; }
  template <typename T>
  T& PaneAs(int16_t pane) { return static_cast<T&>(PaneObject(pane)); }
  zt::forms::Frame& PaneFrame(int16_t pane) { return *frames_[pane - 1]; }

  // True while a pane fills its own controls: handlers ignore the events.
  bool bLoading = false;
  // True while a handler sets other controls: SayOption stays silent.
  bool bSilent = false;
  // A long pane operation runs: OK, Apply and closing wait for it.
  bool OptionsBusy = false;
  // What Cancel gives back to the program (set by the General pane's
  // set-up and by every save).
  bool SavedSpeakButtonsOn = false;
  bool SavedSpeakMessagesOn = false;

  zt::forms::TreeView& tvCategories;
  zt::forms::CommandButton& cmdOptionsOK;
  zt::forms::CommandButton& cmdOptionsCancel;
  zt::forms::CommandButton& cmdOptionsApply;
  zt::forms::CommandButton& cmdOptionsHelp;

 private:
  // The pressed button has the focus once the box being typed in is left;
  // false when that box refused its text and kept the focus.
  bool LeaveTypedBox(zt::forms::CommandButton& pressed);
  // The keyboard focus is in the pane shown; leaving it for the tree runs
  // the check of the box being typed in, false when that box refused.
  bool ShownPaneHasFocus() const;
  bool LeaveShownPane();

  Options::OptionsPortSet ports_;
  // Expires with the dialog: a call posted for later finds it gone.
  std::shared_ptr<char> open_ = std::make_shared<char>();
  std::array<zt::forms::Frame*, Options::kPaneCount> frames_{};
  std::array<std::unique_ptr<Options::OptionsPane>, Options::kPaneCount> panes_;
};

#endif  // APP_OPTIONS_FRMOPTIONS_H
