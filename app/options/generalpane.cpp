// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/generalpane.h"

#include <string>

#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/settingsowners.h"
#include "app/core/speechhook.h"
#include "app/core/users.h"
#include "app/core/usersettings.h"
#include "app/frameface/framestate.h"
#include "app/frameface/messagebox.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

using namespace zt::forms;
using mainframe::Bars;

namespace Options {

namespace {

// Loads the General pane's settings into the working copy v, lets the handlers edit that copy, and
// writes the changed ones back on Save. The constructor places the controls and wires their
// handlers, and Init later fills v and then the controls with bLoading on, so that filling them
// does not count as a user's change. A handler puts the new value into v and calls Changed, which
// marks the setting in flags_ and lights Apply. Save goes by those marks and updates the running
// program as well as the stored settings. Speak Buttons and Speak Messages also act at the click,
// so Init keeps their earlier state in the form for Cancel.
std::string ViewKey() { return varModule::SettingsKey("View"); }
std::string UserKey() { return varModule::SettingsKey("User"); }
std::string SpeechKey() { return varModule::SettingsKey("Speech"); }

// The position in this list is the value held in v.tb0 and v.tb1, so the order must match the
// cases in ToolbarSizeClick. Index 3 is not a button size: Init produces it for a bar that is not
// visible, and Save turns it back into a cleared visible flag.
constexpr const char* kBarSizes[] = {"Large (Captions)", "Small", "Large (No Captions)", "Hidden"};

}  // namespace

// Sets no values and leaves four captions blank: lblTB0, lblTB1, chkTB2 and chkTB3 carry toolbar
// names, which Init fetches. The handlers capture this and references to members of v, so the pane
// must stay where it is for as long as the controls can raise events.
GeneralPane::GeneralPane(frmOptions& form, Frame& frame)
    : lblToolbars(form.Add<Label>("lblToolbars", &frame)),
      lblRecentFiles(form.Add<Label>("lblRecentFiles", &frame)),
      lblSpeakTyping(form.Add<Label>("lblSpeakTyping", &frame)),
      lblMisc(form.Add<Label>("lblMisc", &frame)),
      lblTB0(form.Add<Label>("lblTB0", &frame)),
      lblTB1(form.Add<Label>("lblTB1", &frame)),
      comboTB0(form.Add<ComboBox>("comboTB0", &frame, ComboStyle::DropDownList)),
      comboTB1(form.Add<ComboBox>("comboTB1", &frame, ComboStyle::DropDownList)),
      chkTB2(form.Add<CheckBox>("chkTB2", &frame)),
      chkTB3(form.Add<CheckBox>("chkTB3", &frame)),
      chkStatusBar(form.Add<CheckBox>("chkStatusBar", &frame)),
      chkRuler(form.Add<CheckBox>("chkRuler", &frame)),
      lblUnits(form.Add<Label>("lblUnits", &frame)),
      comboRulerUnits(form.Add<ComboBox>("comboRulerUnits", &frame, ComboStyle::DropDownList)),
      lblRemember(form.Add<Label>("lblRemember", &frame)),
      txtNumQuickPicks(form.Add<TextBox>("txtNumQuickPicks", &frame)),
      lblFileNames(form.Add<Label>("lblFileNames", &frame)),
      lblMyZoom(form.Add<Label>("lblMyZoom", &frame)),
      txtMyZoom(form.Add<TextBox>("txtMyZoom", &frame)),
      chkSpeakAllCharacters(form.Add<CheckBox>("chkSpeakAllCharacters", &frame)),
      chkSpeakWholeWords(form.Add<CheckBox>("chkSpeakWholeWords", &frame)),
      chkSpeakWholeSentences(form.Add<CheckBox>("chkSpeakWholeSentences", &frame)),
      chkSpeakButtons(form.Add<CheckBox>("chkSpeakButtons", &frame)),
      chkSpeakMessages(form.Add<CheckBox>("chkSpeakMessages", &frame)),
      chkLargeMessageBoxes(form.Add<CheckBox>("chkLargeMessageBoxes", &frame)),
      chkAskForUser(form.Add<CheckBox>("chkAskForUser", &frame)),
      chkTipOfTheDay(form.Add<CheckBox>("chkTipOfTheDay", &frame)),
      chkDragDrop(form.Add<CheckBox>("chkDragDrop", &frame)),
      chkVoiceCommands(form.Add<CheckBox>("chkVoiceCommands", &frame)),
      f_(form) {
  lblToolbars.SetCaption("Toolbars");
  lblToolbars.Move(120, 120, 3600, 255);
  lblTB0.Move(240, 420, 3000, 255);
  comboTB0.Move(240, 660, 2600, 315);
  lblTB1.Move(240, 1050, 3000, 255);
  comboTB1.Move(240, 1290, 2600, 315);
  chkTB2.Move(240, 1710, 3600, 285);
  chkTB3.Move(240, 2010, 3600, 285);
  chkStatusBar.SetCaption("Show Status Bar");
  chkStatusBar.Move(240, 2310, 3600, 285);
  chkRuler.SetCaption("Show Ruler");
  chkRuler.Move(240, 2610, 1500, 285);
  lblUnits.SetCaption("Units:");
  lblUnits.Move(1800, 2640, 700, 255);
  comboRulerUnits.Move(2520, 2590, 1500, 315);
  lblRecentFiles.SetCaption("Recent Files");
  lblRecentFiles.Move(120, 3150, 3600, 255);
  lblRemember.SetCaption("Remember Last");
  lblRemember.Move(240, 3480, 1500, 255);
  // Two characters are enough for the highest count, 25, but still let 26 to 99 through, so the
  // range is checked separately.
  txtNumQuickPicks.SetMaxLength(2);
  txtNumQuickPicks.SetToolTipText("Number of recent file names to remember");
  txtNumQuickPicks.Move(1800, 3440, 500, 315);
  lblFileNames.SetCaption("File Names");
  lblFileNames.Move(2400, 3480, 1200, 255);
  lblMyZoom.SetCaption("My Zoom Value:");
  lblMyZoom.Move(240, 4020, 1400, 255);
  // Five characters leave room for the largest zoom with its sign, "2000%"; ValidateMyZoom takes
  // the sign off.
  txtMyZoom.SetMaxLength(5);
  txtMyZoom.Move(1680, 3980, 800, 315);

  lblSpeakTyping.SetCaption("Speak as Typing");
  lblSpeakTyping.Move(4200, 120, 3600, 255);
  int32_t top = 420;
  for (auto [box, caption] : {std::pair{&chkSpeakAllCharacters, "All Characters"},
                              std::pair{&chkSpeakWholeWords, "Whole Words"},
                              std::pair{&chkSpeakWholeSentences, "Whole Sentences"}}) {
    box->SetCaption(caption);
    box->Move(4320, top, 3500, 285);
    top += 300;
  }
  lblMisc.SetCaption("Miscellaneous");
  lblMisc.Move(4200, 1500, 3600, 255);
  // Seven boxes at a step of 300 run from 1800 down to 3600. The order of the pairs is the order
  // on the screen.
  top = 1800;
  for (auto [box, caption] : {std::pair{&chkSpeakButtons, "Speak Buttons"},
                              std::pair{&chkSpeakMessages, "Speak Messages"},
                              std::pair{&chkLargeMessageBoxes, "Large Message Boxes"},
                              std::pair{&chkAskForUser, "Ask for User on Startup"},
                              std::pair{&chkTipOfTheDay, "Tip of the Day on Startup"},
                              std::pair{&chkDragDrop, "Drag-Drop Enabled"},
                              std::pair{&chkVoiceCommands, "Voice Commands"}}) {
    box->SetCaption(caption);
    box->Move(4320, top, 3500, 285);
    top += 300;
  }

  // Check installs both GotFocus and Click, so these calls must come before the Speak Buttons and
  // Speak Messages handlers are wrapped below; a later call would replace the wrapper.
  Check(chkSpeakAllCharacters, v.speakCharacters, kChars, "Speak typed characters",
        "Speaking all typed characters", "Not speaking typed characters");
  Check(chkSpeakWholeWords, v.speakWords, kWords, "Speak typed words", "Speaking typed words",
        "Not speaking typed words");
  Check(chkSpeakWholeSentences, v.speakSentences, kSentences, "Speak typed sentences",
        "Speaking typed sentences", "Not speaking typed sentences");
  Check(chkSpeakButtons, v.speakButtons, kSpeakButtons, "Speak buttons", "Speak buttons enabled",
        "Speak buttons disabled");
  Check(chkSpeakMessages, v.speakMessages, kSpeakMessages, "Speak messages",
        "Speak messages enabled", "Speak messages disabled");
  Check(chkLargeMessageBoxes, v.largeMessageBoxes, kLargeBoxes, "Large message boxes",
        "Large message boxes enabled", "Large message boxes disabled");
  Check(chkTipOfTheDay, v.tipOfTheDay, kTip, "Show tip of the day on startup",
        "Show tip of the day on startup", "Don't show tip of the day on startup");
  Check(chkDragDrop, v.dragDrop, kDragDrop, "Allow drag drop", "Drag drop enabled",
        "Drag drop disabled");
  Check(chkVoiceCommands, v.voiceCommands, kVoiceCommands, "Voice commands",
        "Voice commands enabled", "Voice commands disabled");
  Check(chkStatusBar, v.statusBar, kStatusBar, "Status bar", "Showing status bar",
        "Hiding status bar");
  Check(chkRuler, v.ruler, kRuler, "Ruler", "Showing ruler", "Hiding ruler");
  // The toolbar boxes speak their own caption, which carries the user's
  // toolbar name.
  for (auto [box, value, s] : {std::tuple{&chkTB2, &v.tb2, kTB2}, std::tuple{&chkTB3, &v.tb3, kTB3}}) {
    // Plain copies for the lambdas to capture by value: the loop's own variables are gone by the
    // time an event arrives, while the box and the field of v they point to remain.
    CheckBox* b = box;
    bool* val = value;
    Setting setting = s;
    b->GotFocus = [this, b] { f_.SayOption(b->Caption()); };
    b->Click = [this, b, val, setting] {
      if (f_.bLoading) return;
      *val = b->Value() == 1;
      Changed(setting);
      // Init builds the caption as "Show " plus the toolbar's name, so dropping that prefix leaves
      // the name: "Show Format" is spoken as "Showing Format" or "Hiding Format". The caption must
      // keep the prefix, as substr throws when the text is shorter than it.
      const std::string name = b->Caption().substr(std::string("Show ").size());
      f_.SayOption((*val ? "Showing " : "Hiding ") + name);
    };
  }
  // Speak Buttons and Speak Messages act at once, before the state is
  // spoken, so turning Speak Buttons off is silent.
  auto speakButtonsClick = chkSpeakButtons.Click;
  // The handler from Check is copied first and called from inside the new one. It still records
  // the change and speaks; the wrapper adds the live switch in front of it.
  chkSpeakButtons.Click = [this, speakButtonsClick] {
    // The loading test is needed here too, since the one inside the wrapped handler comes too late
    // to protect the live flag while Init sets the box.
    if (!f_.bLoading) app::SpeakButtonsOn = chkSpeakButtons.Value() == 1;
    speakButtonsClick();
  };
  auto speakMessagesClick = chkSpeakMessages.Click;
  chkSpeakMessages.Click = [this, speakMessagesClick] {
    if (!f_.bLoading) app::SpeakMessagesOn = chkSpeakMessages.Value() == 1;
    speakMessagesClick();
  };
  chkAskForUser.GotFocus = [this] { f_.SayOption("Ask for user on startup"); };
  chkAskForUser.Click = [this] { AskForUserClick(); };

  ToolbarSizeClick(comboTB0, lblTB0, v.tb0, kTB0);
  ToolbarSizeClick(comboTB1, lblTB1, v.tb1, kTB1);
  // With nothing selected the index is -1 and nothing is spoken.
  comboRulerUnits.GotFocus = [this] {
    const int i = comboRulerUnits.ListIndex();
    if (i == 0) f_.SayOption("Units inches");
    if (i == 1) f_.SayOption("Units centimeters");
  };
  comboRulerUnits.Click = [this] {
    if (f_.bLoading) return;
    // The list index is the stored unit: 0 for inches, 1 for centimeters. Init fills the list in
    // that order.
    v.rulerUnits = static_cast<int16_t>(comboRulerUnits.ListIndex());
    Changed(kRulerUnits);
    // bSilent holds back the speech alone; the change has already been recorded.
    if (!f_.bSilent)
      f_.SayOption(v.rulerUnits == 1 ? "Units set to centimeters" : "Units set to inches");
  };

  txtNumQuickPicks.GotFocus = [this] {
    f_.SelectAllAndSay(txtNumQuickPicks, "Number of recent file names to remember");
  };
  // Runs while the user is still typing, so it never complains. Typing 12 stores 1 and then 12.
  // Text that WholeNumberText refuses counts as 0, and a number outside 0 to 25 leaves
  // v.recentFiles as it was until ValidateRecentFiles looks at the box.
  txtNumQuickPicks.Change = [this] {
    if (f_.bLoading) return;
    long n = 0;
    if (!WholeNumberText(txtNumQuickPicks.Text(), n)) n = 0;
    if (n >= 0 && n <= 25) {
      v.recentFiles = static_cast<int16_t>(n);
      Changed(kRecent);
    }
  };
  txtNumQuickPicks.LostFocus = [this] {
    if (!f_.bLoading) ValidateRecentFiles();
  };
  txtMyZoom.GotFocus = [this] { f_.SelectAllAndSay(txtMyZoom, "My zoom value"); };
  // There is no Change handler for the zoom because half-typed values are normally out of range:
  // on the way to 150 the box holds 1 and 15, both below 25. ValidateMyZoom is therefore the place
  // where the typed zoom reaches v.
  txtMyZoom.LostFocus = [this] {
    if (!f_.bLoading) ValidateMyZoom();
  };
}

// Both marks are needed: the flag tells Save which setting to write, and RecordChange tells the
// form that this pane has something to save.
void GeneralPane::Changed(Setting s) {
  flags_[s] = true;
  f_.RecordChange(*this);
}

// The box and the value are captured by reference and the three texts as bare pointers, so callers
// must pass members of the pane and string literals. A box value other than 1 counts as unticked.
void GeneralPane::Check(CheckBox& box, bool& value, Setting s, const char* onFocus, const char* on,
                        const char* off) {
  box.GotFocus = [this, onFocus] { f_.SayOption(onFocus); };
  box.Click = [this, &box, &value, s, on, off] {
    if (f_.bLoading) return;
    value = box.Value() == 1;
    Changed(s);
    f_.SayOption(value ? on : off);
  };
}

void GeneralPane::ToolbarSizeClick(ComboBox& box, Label& label, int16_t& value, Setting s) {
  // The label is read when the event comes, not when the handler is wired, because Init sets the
  // toolbar's name after the constructor has run.
  box.GotFocus = [this, &label] { f_.SayOption(label.Caption()); };
  box.Click = [this, &box, &label, &value, s] {
    if (f_.bLoading) return;
    value = static_cast<int16_t>(box.ListIndex());
    Changed(s);
    if (f_.bSilent) return;
    const std::string name = label.Caption();
    switch (value) {
      case 0: f_.SayOption("Showing large " + name); break;
      case 1: f_.SayOption("Showing small " + name); break;
      case 2: f_.SayOption("Showing large " + name + " without captions"); break;
      case 3: f_.SayOption("Hiding " + name); break;
      default: break;
    }
  };
}

void GeneralPane::AskForUserClick() {
  if (f_.bLoading) return;
  const bool on = chkAskForUser.Value() == 1;
  // The setting is the computer's: an account that may not write the
  // machine settings is told so, and the box goes back to what is stored,
  // rather than ticked for a change that is never kept.
  if (varModule::IsRestrictedUser()) {
    f_.Dialogs().ZNDLBox(
        std::string("\"Ask for User on Startup\" is a setting of the whole computer, which your "
                    "account may not change.  Ask your teacher or the computer's administrator to "
                    "change it."),
        nullptr, zt::mb::kOk, zt::mb::kInformation, 0, &f_);
    // bLoading keeps this SetValue from running the handler again, which would show the same
    // message a second time. v.askForUser has not been touched yet, so it still holds the state to
    // go back to.
    f_.bLoading = true;
    chkAskForUser.SetValue(v.askForUser);
    f_.bLoading = false;
    return;
  }
  // Asked just when the box is being ticked and the folders are not shared, since that is the case
  // in which user folders get created. Unticking goes straight on to the recording below.
  if (on && !app::SharedFolderLayout) {
    std::string prompt = "Press Enter to answer Yes";
    const int16_t answer = f_.Dialogs().ZNDLBox(
        std::string("Enabling \"Ask for user name\" will cause user folders to be created inside "
                    "the folder named:\n") +
            app::Paths.UsersRoot + "\nIs that what you want?",
        &prompt, zt::mb::kYesNo, zt::mb::kQuestion, 0, &f_);
    if (answer == zt::mb::kAnswerNo) {
      chkAskForUser.SetValue(0);  // its own Click records the unticked box
      // The nested Click has already stored false, marked the setting and spoken. Without this
      // return the outer call would go on and store true over it.
      return;
    }
  }
  v.askForUser = on;
  Changed(kAskForUser);
  f_.SayOption(on ? "Ask for user on startup enabled" : "Ask for user on startup disabled");
}

// The steps run in a fixed order: v is filled first because the later steps set the controls from
// it. bLoading stays on throughout, as setting a value, text or list index raises the same events
// as the user does.
void GeneralPane::Init() {
  PrefFileModule::PrefFiles& prefs = f_.Ports().Prefs();
  f_.SetControlsPointer(MousePointer::Hourglass);
  f_.bLoading = true;
  changed = false;
  // Marks left from an earlier showing would make Save write settings the user has not touched
  // since this load.
  for (bool& flag : flags_) flag = false;
  auto step = [](auto&& body) { zt::Guard("InitGeneralTab", body); };
  step([&] {
    const app::UserSettings& s = app::Settings;
    v.rulerUnits = Bars.rulerUnits;
    v.largeMessageBoxes = app::LargeMessageBoxes;
    v.myZoom = s.MyZoomValue;
    v.speakCharacters = prefs.GetBoolFromPrefFile(SpeechKey(), "SpeakTypedCharacters", false);
    v.speakWords = prefs.GetBoolFromPrefFile(SpeechKey(), "SpeakTypedWords", false);
    v.speakSentences = prefs.GetBoolFromPrefFile(SpeechKey(), "SpeakTypedSentences", false);
    // A hidden bar shows as entry 3 whatever its button size is: visible with size 1 gives 1,
    // "Small"; not visible with size 1 gives 3, "Hidden". The size itself stays in Bars.
    v.tb0 = Bars.buttonBarOneVisible ? Bars.buttonBarOneButtonSize : 3;
    v.tb1 = Bars.buttonBarTwoVisible ? Bars.buttonBarTwoButtonSize : 3;
    v.tb2 = Bars.comboBarOneVisible;
    v.tb3 = Bars.comboBarTwoVisible;
    v.ruler = Bars.showRuler;
    v.statusBar = Bars.statusBarOn;
    // The click handlers change these two program flags before Apply, so their state is copied to
    // the form here, before the user can reach the boxes.
    v.speakButtons = f_.SavedSpeakButtonsOn = app::SpeakButtonsOn;
    v.speakMessages = f_.SavedSpeakMessagesOn = app::SpeakMessagesOn;
    v.voiceCommands = s.VoiceCommandsOn;
    v.recentFiles = f_.RecentFiles().NumberToSave();
    v.tipOfTheDay = s.TipOfTheDay;
    v.dragDrop = s.EnableDragDrop;
  });
  step([&] {
    chkSpeakButtons.SetValue(v.speakButtons);
    chkSpeakMessages.SetValue(v.speakMessages);
    chkVoiceCommands.SetVisible(f_.VoiceCommands().VoiceCommandsAvailable());
    chkVoiceCommands.SetValue(v.voiceCommands);
    chkSpeakAllCharacters.SetValue(v.speakCharacters);
    chkSpeakWholeWords.SetValue(v.speakWords);
    chkSpeakWholeSentences.SetValue(v.speakSentences);
  });
  step([&] {
    lblTB0.SetCaption(f_.Toolbars().ToolbarName(0));
    lblTB1.SetCaption(f_.Toolbars().ToolbarName(1));
    chkTB2.SetCaption("Show " + f_.Toolbars().ToolbarName(2));
    chkTB3.SetCaption("Show " + f_.Toolbars().ToolbarName(3));
    chkTB2.SetValue(v.tb2);
    chkTB3.SetValue(v.tb3);
    chkRuler.SetValue(v.ruler);
    chkStatusBar.SetValue(v.statusBar);
  });
  step([&] {
    v.askForUser = varModule::ChangeUserAllowed();
    // With two or more user names the question is ticked and locked. The setting is not marked as
    // changed, so Save stores nothing on account of this.
    if (varModule::GetUserNameList(f_.Users()).size() > 1) {
      v.askForUser = true;
      chkAskForUser.SetValue(1);
      chkAskForUser.SetEnabled(false);
    } else {
      chkAskForUser.SetValue(v.askForUser);
    }
  });
  step([&] {
    chkTipOfTheDay.SetValue(v.tipOfTheDay);
    chkLargeMessageBoxes.SetValue(v.largeMessageBoxes);
    txtMyZoom.SetText(std::to_string(v.myZoom));
    txtNumQuickPicks.SetText(std::to_string(v.recentFiles));
    chkDragDrop.SetValue(v.dragDrop);
  });
  step([&] {
    // The lists are filled once. Init can run again on the same controls, and adding the items
    // each time would repeat them. They must be in place before the list indexes are set below.
    if (comboRulerUnits.ListCount() == 0) {
      comboRulerUnits.AddItem("Inches");
      comboRulerUnits.AddItem("Centimeters");
    }
    for (ComboBox* box : {&comboTB0, &comboTB1})
      if (box->ListCount() == 0)
        for (const char* item : kBarSizes) box->AddItem(item);
    comboRulerUnits.SetListIndex(v.rulerUnits == 1 ? 1 : 0);
    // A size outside 0 to 3 is shown as entry 0 for the first bar and, on the next line, as entry
    // 3 for the second. This affects the boxes alone; v keeps the value it read.
    comboTB0.SetListIndex(v.tb0 >= 0 && v.tb0 <= 3 ? v.tb0 : 0);
    comboTB1.SetListIndex(v.tb1 >= 0 && v.tb1 <= 3 ? v.tb1 : 3);
  });
  initialised = true;
  // Switched off after the last control is set; any earlier and the remaining SetValue and
  // SetListIndex calls would light Apply as soon as the pane opens.
  f_.bLoading = false;
  f_.SetControlsPointer(MousePointer::Default);
}

// Checks without storing, since the Change handler has already taken a valid number. On a bad one
// it brings the pane to the front before the message, so that the box is visible when it gets the
// focus back.
bool GeneralPane::ValidateRecentFiles() {
  long n = 0;
  if (WholeNumberText(txtNumQuickPicks.Text(), n) && n >= 0 && n <= 25) return true;
  if (!f_.PaneActive(kGeneral)) f_.ShowPane(kGeneral);
  f_.Dialogs().ZNDLBox(std::string("Please enter a number between 0 and 25"), nullptr,
                               zt::mb::kOk, zt::mb::kExclamation, 0, &f_);
  txtNumQuickPicks.SetFocus();
  return false;
}

bool GeneralPane::ValidateMyZoom() {
  return zt::GuardValue("frmOptions::ValidateMyZoom()", false, [&] {
    std::string text = txtMyZoom.Text();
    // One sign at the end is accepted: "150%" becomes "150" in the box and is then checked as 150,
    // while "150%%" still has a sign left and is refused.
    if (!text.empty() && text.back() == '%') {
      text.pop_back();
      // The earlier state is put back rather than false, so a call made during loading does not
      // end the loading early.
      const bool loading = f_.bLoading;
      f_.bLoading = true;  // putting the text back is not a user's change
      txtMyZoom.SetText(text);
      f_.bLoading = loading;
    }
    long n = 0;
    if (WholeNumberText(text, n) && n >= 25 && n <= 2000) {
      // Leaving the box with the same number neither speaks nor lights Apply.
      if (n == v.myZoom) return true;
      v.myZoom = static_cast<int16_t>(n);
      f_.SayOption("My zoom set to " + std::to_string(n) + " percent");
      Changed(kMyZoom);
      return true;
    }
    // While the dialog is not showing, the refusal is reported through the result alone, with no
    // message and no move of the focus.
    if (!f_.Visible()) return false;
    if (!f_.PaneActive(kGeneral)) f_.ShowPane(kGeneral);
    f_.Dialogs().ZNDLBox(std::string("Please enter a number between 25 and 2000"), nullptr,
                                 zt::mb::kOk, zt::mb::kExclamation, 0, &f_);
    txtMyZoom.SetFocus();
    return false;
  });
}

void GeneralPane::Save() {
  PrefFileModule::PrefFiles& prefs = f_.Ports().Prefs();
  if (!initialised) return;
  // Runs the body for a marked setting and then clears the mark, so Apply followed by OK does not
  // write the same change twice.
  auto step = [this](Setting s, auto&& body) {
    if (!flags_[s]) return;
    zt::Guard("SaveGeneralTabChanges", body);
    flags_[s] = false;
  };
  // Noted before any bar is handled, because the four bars share one layout pass at the end.
  const bool bars = flags_[kTB0] || flags_[kTB1] || flags_[kTB2] || flags_[kTB3];
  auto barSize = [&](int16_t index, bool& visible, int16_t& size, const char* sizeKey,
                     const char* visibleKey, int bar) {
    // Hiding a bar leaves its size alone, so it can come back as it was. From size 1, choosing
    // entry 3 stores size 1 and not visible; choosing entry 2 stores size 2 and visible.
    visible = index != 3;
    if (visible) size = index;
    prefs.SaveToPrefFile(ViewKey(), sizeKey, std::to_string(size));
    prefs.SaveToPrefFile(ViewKey(), visibleKey, zt::vb::BoolText(visible));
    f_.Toolbars().SetTBDirty(bar);
  };
  if (flags_[kTB0])
    zt::Guard("SaveGeneralTabChanges", [&] {
      barSize(v.tb0, Bars.buttonBarOneVisible, Bars.buttonBarOneButtonSize,
              "ButtonBarOneButtonSize", "ButtonBarOneVisible", 0);
    });
  if (flags_[kTB1])
    zt::Guard("SaveGeneralTabChanges", [&] {
      barSize(v.tb1, Bars.buttonBarTwoVisible, Bars.buttonBarTwoButtonSize,
              "ButtonBarTwoButtonSize", "ButtonBarTwoVisible", 1);
    });
  if (flags_[kTB2])
    zt::Guard("SaveGeneralTabChanges", [&] {
      Bars.comboBarOneVisible = v.tb2;
      prefs.SaveToPrefFile(ViewKey(), "ComboBarOneVisible", zt::vb::BoolText(v.tb2));
      f_.Toolbars().SetTBDirty(2);
    });
  if (flags_[kTB3])
    zt::Guard("SaveGeneralTabChanges", [&] {
      Bars.comboBarTwoVisible = v.tb3;
      prefs.SaveToPrefFile(ViewKey(), "ComboBarTwoVisible", zt::vb::BoolText(v.tb3));
      f_.Toolbars().SetTBDirty(3);
    });
  if (bars) {
    // Comes after all changed bars have their new state in Bars and are marked dirty, so one pass
    // covers them together. The four marks are cleared after it.
    zt::Guard("SaveGeneralTabChanges", [&] { f_.Toolbars().ApplyToolbarLayout(true); });
    flags_[kTB0] = flags_[kTB1] = flags_[kTB2] = flags_[kTB3] = false;
  }
  // Either mark writes both settings, followed by a single ruler update. The one the user left
  // alone still has its loaded value in v, so writing it again changes nothing the user chose.
  if (flags_[kRuler] || flags_[kRulerUnits]) {
    zt::Guard("SaveGeneralTabChanges", [&] {
      Bars.showRuler = app::Settings.ShowRuler = v.ruler;
      Bars.rulerUnits = app::Settings.RulerUnits = v.rulerUnits;
      prefs.SaveToPrefFile(ViewKey(), "ShowRuler", zt::vb::BoolText(v.ruler));
      prefs.SaveToPrefFile(ViewKey(), "RulerUnits", std::to_string(v.rulerUnits));
      f_.Bars().UpdateRulers();
    });
    flags_[kRuler] = flags_[kRulerUnits] = false;
  }
  step(kLargeBoxes, [&] {
    // The program's flag and the copy in Settings are set together; Init reads the first of them
    // when the pane is loaded again.
    app::LargeMessageBoxes = app::Settings.LargeMessageBoxes = v.largeMessageBoxes;
    prefs.SaveToPrefFile(UserKey(), "LargeMessageBoxes", zt::vb::BoolText(v.largeMessageBoxes));
  });
  step(kMyZoom, [&] {
    app::Settings.MyZoomValue = v.myZoom;
    prefs.SaveToPrefFile(ViewKey(), "MyZoomValue", std::to_string(v.myZoom));
  });
  // The click has already switched the live flag. What this adds is the entry in the preference
  // file, which makes the choice last.
  step(kSpeakButtons, [&] {
    app::SpeakButtonsOn = v.speakButtons;
    prefs.SaveToPrefFile(SpeechKey(), "SpeakButtonsOn", zt::vb::BoolText(v.speakButtons));
  });
  step(kSpeakMessages, [&] {
    app::SpeakMessagesOn = v.speakMessages;
    prefs.SaveToPrefFile(SpeechKey(), "SpeakMessagesOn", zt::vb::BoolText(v.speakMessages));
  });
  step(kVoiceCommands, [&] {
    app::Settings.VoiceCommandsOn = v.voiceCommands;
    prefs.SaveToPrefFile(SpeechKey(), "VoiceCommandsOn", zt::vb::BoolText(v.voiceCommands));
    // Called after Settings has the new value, since the call itself is not given one.
    f_.VoiceCommands().ApplyVoiceCommandsSetting();
  });
  step(kAskForUser, [&] {
    // Kept in the registry rather than the preference file. With shared folders the SkipSignOnUser
    // entry serves both answers, and turning the question off stores the current user's name
    // there, so a name must be known. Otherwise the entry holds the on or off state directly.
    const std::string key = varModule::SettingsKey("User");
    if (app::SharedFolderLayout) {
      if (v.askForUser) {
        varModule::SaveRegistrySetting(key, "SkipSignOnUser", "");
      } else {
        zt::Report(!app::CurrentUserName.empty(), "SaveGeneralTabChanges: no user name");
        varModule::SaveRegistrySetting(key, "SkipSignOnUser", app::CurrentUserName);
      }
    } else {
      varModule::SaveRegistrySetting(key, "ZNDLUserUnderneathWinUser", zt::vb::BoolText(v.askForUser));
    }
    // The log-on reads what was stored: a write that failed leaves the
    // command as the stored setting has it.
    f_.Tools().EnableTool(app::CommandId::mnuChangeUser, varModule::ChangeUserAllowed());
  });
  step(kTip, [&] {
    app::Settings.TipOfTheDay = v.tipOfTheDay;
    prefs.SaveToPrefFile(UserKey(), "TipOfTheDay", zt::vb::BoolText(v.tipOfTheDay));
  });
  step(kChars, [&] {
    // No live copy is set here. The typing settings are loaded again after the write, so the new
    // value must be in the file first; the same holds for words and sentences below.
    prefs.SaveToPrefFile(SpeechKey(), "SpeakTypedCharacters", zt::vb::BoolText(v.speakCharacters));
    f_.Typing().LoadSpeakTypingSettings(nullptr);
  });
  step(kWords, [&] {
    prefs.SaveToPrefFile(SpeechKey(), "SpeakTypedWords", zt::vb::BoolText(v.speakWords));
    f_.Typing().LoadSpeakTypingSettings(nullptr);
  });
  step(kSentences, [&] {
    prefs.SaveToPrefFile(SpeechKey(), "SpeakTypedSentences", zt::vb::BoolText(v.speakSentences));
    f_.Typing().LoadSpeakTypingSettings(nullptr);
  });
  step(kStatusBar, [&] {
    Bars.statusBarOn = app::Settings.StatusBarOn = v.statusBar;
    f_.MainFrame().SetStatusBarVisible(v.statusBar);
    prefs.SaveToPrefFile(ViewKey(), "StatusBarOn", zt::vb::BoolText(v.statusBar));
  });
  // No range check is needed: the Change handler lets nothing but 0 to 25 into v.recentFiles.
  step(kRecent, [&] { f_.RecentFiles().SetNumberToSave(v.recentFiles); });
  step(kDragDrop, [&] {
    // Settings is updated before the windows are told to check it, as the call carries no value of
    // its own.
    app::Settings.EnableDragDrop = v.dragDrop;
    prefs.SaveToPrefFile(UserKey(), "EnableDragDrop", zt::vb::BoolText(v.dragDrop));
    f_.Windows().CheckDragDropEnabled();
  });
}

}  // namespace Options
