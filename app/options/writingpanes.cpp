// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/writingpanes.h"

#include <exception>
#include <string>

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/modes/featurelocks.h"
#include "app/prediction/predictionface.h"
#include "app/spelling/spellingsettings.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"

using namespace zt::forms;

namespace Options {

namespace {

// Builds three panes of the options form, for highlighter names, spell checking and word
// prediction, and moves their values between the controls and the program's settings. Each
// constructor lays out the controls and hooks up handlers, Init loads current values into them,
// and Save writes back what differs. Init holds the form's bLoading flag while it fills controls,
// and the change handlers return early when that flag is set, so loading isn't taken for a user's
// edit. Save does nothing until Init has run, since before that the controls hold no real values.
// Preference names used here go under the StudySkills key, except the automatic spell check one.
std::string StudyKey() { return varModule::SettingsKey("StudySkills"); }

// One highlighter's fixed data: its text box and label, the words spoken on focus, and the three
// places its name is stored, which are the command bar, the toolbar tip and the preference file.
struct Highlighter {
  // Must begin with a three-letter prefix, because the constructor skips three characters to name
  // the label: "txtYellow" gives "lblYellow".
  const char* box;
  const char* label;
  const char* spoken;
  app::CommandId command;
  const char* toolbarKey;
  const char* setting;
};

// Row order matters. The row index also selects the entry in boxes, names and nameChanged_, sets
// the position on the pane, and becomes the number in the command's "&N " prefix when saved.
constexpr Highlighter kHighlighterRows[HighlightersPane::kCount] = {
    {"txtYellow", "Yellow Caption:", "Yellow highlight definition",
     app::CommandId::mnuHighlightYellow, "tlbHighlightYellow", "YellowHighlightName"},
    {"txtGreen", "Green Caption:", "Green highlight definition", app::CommandId::mnuHighlightGreen,
     "tlbHighlightGreen", "GreenHighlightName"},
    {"txtCyan", "Cyan Caption:", "Cyan highlight definition", app::CommandId::mnuHighlightCyan,
     "tlbHighlightCyan", "CyanHighlightName"},
    {"txtMagenta", "Magenta Caption:", "Magenta highlight definition",
     app::CommandId::mnuHighlightMagenta, "tlbHighlightMagenta", "MagentaHighlightName"},
    {"txtPeach", "Orange Caption:", "Orange highlight definition",
     app::CommandId::mnuHighlightColorX, "tlbHighlightPeach", "OrangeHighlightName"},
    {"txtGray", "Gray Caption:", "Gray highlight definition", app::CommandId::mnuHighlightColorY,
     "tlbHighlightGray", "GrayHighlightName"},
    {"txtRedCircle", "Red Circle Caption:", "Red circle definition",
     app::CommandId::mnuHighlightCircleRed, "tlbCircleRed", "RedCircleName"},
    {"txtBlueCircle", "Blue Circle Caption:", "Blue circle definition",
     app::CommandId::mnuHighlightCircleBlue, "tlbCircleBlue", "BlueCircleName"},
};

// The command-bar tool's name without its "&N " prefix.
std::string WithoutPrefix(const std::string& name) { return name.size() > 3 ? name.substr(3) : ""; }

}  // namespace

// --- Highlighters --------------------------------------------------------

HighlightersPane::HighlightersPane(frmOptions& form, Frame& frame)
    : CmdHighlightOptions(form.Add<CommandButton>("CmdHighlightOptions", &frame)), f_(form) {
  // Two columns of four: yellow, cyan, orange, red circle on the left.
  constexpr int kColumnOf[kCount] = {0, 1, 0, 1, 0, 1, 0, 1};
  for (int i = 0; i < kCount; ++i) {
    const Highlighter& h = kHighlighterRows[i];
    // Rows fill left to right, then down. Index 5 is in column 1 of the third line, so left is 240
    // + 3840 = 4080 and top is 240 + 2 * 900 = 2040.
    const int32_t left = 240 + kColumnOf[i] * 3840;
    const int32_t top = 240 + (i / 2) * 900;
    Label& label = form.Add<Label>(std::string("lbl") + (h.box + 3), &frame);
    label.SetCaption(h.label);
    label.Move(left, top, 3400, 255);
    TextBox& box = form.Add<TextBox>(h.box, &frame);
    box.SetMaxLength(20);
    box.Move(left, top + 270, 3400, 315);
    boxes[i] = &box;
    // The index is captured by value, because the handler runs long after the loop variable is
    // gone.
    box.GotFocus = [this, i] { f_.SelectAllAndSay(*boxes[i], kHighlighterRows[i].spoken); };
    box.Change = [this, i] {
      if (f_.bLoading) return;
      // Marks just this row, so Save leaves the names the user didn't touch alone.
      nameChanged_[i] = true;
      names[i] = boxes[i]->Text();
      f_.RecordChange(*this);
    };
  }
  CmdHighlightOptions.SetCaption("&Extract Setup...");
  CmdHighlightOptions.Move(240, 3960, 2000, 435);
  CmdHighlightOptions.Click = [this] {
    zt::Guard("frmOptions::CmdHighlightOptions_Click()", [&] { f_.Extraction().ShowExtractSetup(); });
  };
}

// The names come from the command bar, not the preference file. The three-character prefix is cut
// off, so "&1 Yellow" shows as "Yellow", and a name of three characters or fewer shows as empty.
void HighlightersPane::Init() {
  f_.SetControlsPointer(MousePointer::Hourglass);
  f_.bLoading = true;
  changed = false;
  // Edits not yet saved are dropped here, as the names are about to be read afresh.
  nameChanged_.fill(false);
  for (int i = 0; i < kCount; ++i)
    zt::Guard("InitHighlightersTab",
              [&] { names[i] = WithoutPrefix(f_.Bars().Name(std::string(app::CommandName(kHighlighterRows[i].command)))); });
  for (int i = 0; i < kCount; ++i) boxes[i]->SetText(names[i]);
  CmdHighlightOptions.SetEnabled(f_.Extraction().ExtractSetupAvailable());
  initialised = true;
  f_.bLoading = false;
  f_.SetControlsPointer(MousePointer::Default);
}

// Writes each edited name to the preference file, the toolbar tip and the command bar, in that
// order. Rows without an edit are skipped.
void HighlightersPane::Save() {
  PrefFileModule::PrefFiles& prefs = f_.Ports().Prefs();
  if (!initialised) return;
  // A name the preference file or a bar cannot take is left as it was
  // there; the other places still get theirs.
  auto quiet = [](auto&& body) {
    // Each write gets its own try block, so an exception from one doesn't stop the next. Only
    // types derived from std::exception are swallowed; others still leave Save.
    try {
      body();
    } catch (const std::exception&) {
    }
  };
  for (int i = 0; i < kCount; ++i) {
    if (!nameChanged_[i]) continue;
    const Highlighter& h = kHighlighterRows[i];
    quiet([&] { prefs.SaveToPrefFile(StudyKey(), h.setting, names[i]); });
    quiet([&] { f_.MainFrame().SetToolbarButtonTip(h.toolbarKey, names[i]); });
    // Puts back the prefix that Init strips: index 0 with "Notes" becomes "&1 Notes". The prefix
    // stays three characters long only while the row number is a single digit, and WithoutPrefix
    // depends on that length.
    quiet([&] { f_.Bars().SetName(std::string(app::CommandName(h.command)), "&" + std::to_string(i + 1) + " " + names[i]); });
    // Cleared even if a write threw, so a later Save won't repeat it unless the name is edited
    // again.
    nameChanged_[i] = false;
  }
}

// --- Spell Check ---------------------------------------------------------

SpellCheckPane::SpellCheckPane(frmOptions& form, Frame& frame)
    : lblSuggestions(form.Add<Label>("lblSpellSuggestions", &frame)),
      lblDialect(form.Add<Label>("lblEnglishSpellCheckDialect", &frame)),
      comboSpellSuggestions(form.Add<ComboBox>("comboSpellSuggestions", &frame, ComboStyle::DropDownList)),
      comboEnglishSpellCheckDialect(
          form.Add<ComboBox>("comboEnglishSpellCheckDialect", &frame, ComboStyle::DropDownList)),
      chkAutoSpell(form.Add<CheckBox>("chkAutoSpell", &frame)),
      cmdEditPrivateSpellCheckDictionary(form.Add<CommandButton>("cmdEditPrivateSpellCheckDictionary", &frame)),
      f_(form) {
  lblSuggestions.SetCaption("Limit Spelling Suggestions:");
  lblSuggestions.Move(240, 240, 3600, 255);
  comboSpellSuggestions.Move(240, 510, 3600, 315);
  lblDialect.SetCaption("English Dialect:");
  lblDialect.Move(240, 1020, 3600, 255);
  comboEnglishSpellCheckDialect.Move(240, 1290, 3600, 315);
  chkAutoSpell.SetCaption("Check &spelling as you type");
  chkAutoSpell.Move(240, 1860, 3600, 285);
  cmdEditPrivateSpellCheckDictionary.SetCaption("Edit &Personal Dictionary");
  cmdEditPrivateSpellCheckDictionary.Move(240, 2400, 2600, 435);

  comboSpellSuggestions.GotFocus = [this] { f_.SayOption("Limit spelling suggestions"); };
  // The list index is itself the mode: 0 always limits, 1 never limits, 2 leaves the choice to the
  // spelling window. With bSilent set, the choice is still recorded but not spoken.
  comboSpellSuggestions.Click = [this] {
    if (f_.bLoading) return;
    suggestionsChanged_ = true;
    f_.RecordChange(*this);
    SuggestionMode = static_cast<int16_t>(comboSpellSuggestions.ListIndex());
    if (f_.bSilent) return;
    // Must stay in the same order as the items added in InitSpellCheckCombos.
    static const char* kSpoken[] = {"Always limit spelling suggestions",
                                    "Never limit spelling suggestions",
                                    "Add limit suggestions option to spelling window"};
    // The range check keeps an index such as -1, meaning no selection, from reading outside the
    // array.
    if (SuggestionMode >= 0 && SuggestionMode <= 2) f_.SayOption(kSpoken[SuggestionMode]);
  };
  comboEnglishSpellCheckDialect.GotFocus = [this] {
    zt::Guard("frmOptions::comboEnglishSpellCheckDialect_GotFocus()", [&] {
      f_.SayAndShowStatus("English spell check dialect is " + comboEnglishSpellCheckDialect.Text());
    });
  };
  comboEnglishSpellCheckDialect.Click = [this] {
    if (f_.bLoading) return;
    zt::Guard("frmOptions::comboEnglishSpellCheckDialect_Click()", [&] {
      dialectChanged_ = true;
      f_.RecordChange(*this);
      DialectIndex = static_cast<int16_t>(comboEnglishSpellCheckDialect.ListIndex());
      f_.SayAndShowStatus("English spell check dialect set to " + comboEnglishSpellCheckDialect.Text());
    });
  };
  // Needs no flag of its own, because Save compares the box with the live automatic spelling
  // state.
  chkAutoSpell.Click = [this] {
    if (f_.bLoading) return;
    f_.SayOption("Check spelling as you type.");
    f_.RecordChange(*this);
  };
  cmdEditPrivateSpellCheckDictionary.Click = [this] {
    zt::Guard("frmOptions::cmdEditPrivateSpellCheckDictionary_Click()",
              [&] { f_.Dictionary().EditPrivateDictionary(); });
  };
}

// Fills each list only when it is empty, so running Init again doesn't duplicate the items. Item
// order gives the indexes their meaning for Init, Save and the Click handlers.
void SpellCheckPane::InitSpellCheckCombos() {
  zt::Guard("InitSpellCheckCombos", [&] {
    if (comboSpellSuggestions.ListCount() == 0)
      for (const char* item : {"Always", "Never", "Add option to spelling window"})
        comboSpellSuggestions.AddItem(item);
    if (comboEnglishSpellCheckDialect.ListCount() == 0)
      for (const char* item : {"American English", "British English"})
        comboEnglishSpellCheckDialect.AddItem(item);
  });
}

void SpellCheckPane::Init() {
  f_.SetControlsPointer(MousePointer::Hourglass);
  f_.bLoading = true;
  changed = suggestionsChanged_ = dialectChanged_ = false;
  auto step = [](auto&& body) { zt::Guard("InitSpellCheckTab", body); };
  step([&] {
    // The button setting is tested first and wins: if both settings are true the mode is 2, not 0.
    SuggestionMode = app::Settings.SpellingLimitSuggestionsButton ? 2
                     : app::Settings.SpellingLimitSuggestions     ? 0
                                                                  : 1;
  });
  step([&] {
    // Code 128 selects American English and 64 British English. Any other code leaves DialectIndex
    // as it was.
    const int16_t code = f_.Dialect().GetEnglishSpellCheckDialect();
    if (code == 128) DialectIndex = 0;
    if (code == 64) DialectIndex = 1;
  });
  step([&] {
    // When the feature is locked the box is disabled and shown unticked, whatever the actual state
    // is.
    const bool allowed = app::FeatureLocks.AutoSpellEnabled;
    chkAutoSpell.SetEnabled(allowed);
    chkAutoSpell.SetValue(allowed && f_.AutoSpell().On() ? 1 : 0);
  });
  // The lists must have their items before an index can be selected below.
  InitSpellCheckCombos();
  step([&] {
    comboSpellSuggestions.SetListIndex(SuggestionMode);
    comboEnglishSpellCheckDialect.SetListIndex(DialectIndex);
  });
  initialised = true;
  f_.bLoading = false;
  f_.SetControlsPointer(MousePointer::Default);
}

void SpellCheckPane::Save() {
  PrefFileModule::PrefFiles& prefs = f_.Ports().Prefs();
  if (!initialised) return;
  auto step = [](auto&& body) { zt::Guard("SaveSpellCheckTabChanges", body); };
  if (suggestionsChanged_) {
    step([&] {
      app::UserSettings& s = app::Settings;
      // Mode 2 leaves SpellingLimitSuggestions untouched. Modes 0 and 1 must also clear the button
      // setting, because Init tests it first and would otherwise show mode 2 again.
      if (SuggestionMode == 2) {
        s.SpellingLimitSuggestionsButton = true;
        prefs.SaveToPrefFile(StudyKey(), "SpellingLimitSuggestionsButton", "True");
      } else {
        s.SpellingLimitSuggestionsButton = false;
        prefs.SaveToPrefFile(StudyKey(), "SpellingLimitSuggestionsButton", "False");
        s.SpellingLimitSuggestions = SuggestionMode == 0;
        prefs.SaveToPrefFile(StudyKey(), "SpellingLimitSuggestions",
                             zt::vb::BoolText(s.SpellingLimitSuggestions));
      }
    });
    suggestionsChanged_ = false;
  }
  if (dialectChanged_) {
    // Reverses the mapping in Init: index 0 is stored as 128, any other index as 64.
    step([&] { f_.Dialect().SetEnglishSpellCheckDialect(DialectIndex == 0 ? 128 : 64); });
    dialectChanged_ = false;
  }
  // Under a lock the box is unticked regardless of the real state, so reading it here could switch
  // automatic spelling off by mistake.
  if (app::FeatureLocks.AutoSpellEnabled)
    step([&] {
      const bool on = chkAutoSpell.Value() == 1;
      // Leaves only this step. With no difference there is nothing to store and no document to
      // switch.
      if (on == f_.AutoSpell().On()) return;
      prefs.SaveToPrefFile(varModule::SettingsKey("SpellCheck"), "AutoSpellCheck", zt::vb::BoolText(on));
      f_.AutoSpell().SwitchInEveryDocument(on);
    });
}

// --- Word Prediction -----------------------------------------------------

WordPredictionPane::WordPredictionPane(frmOptions& form, Frame& frame)
    : chkWPTrainOnTyping(form.Add<CheckBox>("chkWPTrainOnTyping", &frame)),
      chkWPDictAuto(form.Add<CheckBox>("chkWPDictAuto", &frame)),
      chkWPAskSpell(form.Add<CheckBox>("chkWPAskSpell", &frame)),
      chkWPAddToSpell(form.Add<CheckBox>("chkWPAddToSpell", &frame)),
      chkWPPhoneticSpelling(form.Add<CheckBox>("chkWPPhoneticSpelling", &frame)),
      cmdWPEditList(form.Add<CommandButton>("cmdWPEditList", &frame)),
      f_(form) {
  int32_t top = 240;
  // The indent moves the left edge and shortens the width equally, so right edges line up: 240 +
  // 7400 and 600 + 7040 both give 7640. It sets the dependent box under the one that governs it.
  for (auto [box, caption, indent] :
       {std::tuple{&chkWPTrainOnTyping, "Add new words as they are &typed", 0},
        std::tuple{&chkWPDictAuto, "Add new words automatically when checking &spelling", 0},
        std::tuple{&chkWPAskSpell, "Train on words &not in spell-check dictionary (after a warning)", 0},
        std::tuple{&chkWPAddToSpell, "Add &words to spelling dictionary also", 360},
        std::tuple{&chkWPPhoneticSpelling, "Use &phonetic spelling for word prediction lookup", 0}}) {
    box->SetCaption(caption);
    box->Move(240 + indent, top, 7400 - indent, 285);
    box->Click = [this] {
      if (f_.bLoading) return;
      f_.RecordChange(*this);
    };
    // After five rows top is 240 + 5 * 390 = 2190, which puts the button below at 2430.
    top += 390;
  }
  // Replaces the handler the loop assigned, so it must come after the loop. Besides recording the
  // change, it enables the indented box only while this one is ticked.
  chkWPAskSpell.Click = [this] {
    if (f_.bLoading) return;
    f_.RecordChange(*this);
    chkWPAddToSpell.SetEnabled(chkWPAskSpell.Value() == 1);
  };
  cmdWPEditList.SetCaption("&Edit Word Prediction Dictionary...");
  cmdWPEditList.Move(240, top + 240, 3600, 435);
  cmdWPEditList.Click = [this] {
    zt::Guard("frmOptions::cmdWPEditListt_Click()", [&] {
      f_.SetMousePointer(MousePointer::Hourglass);
      f_.ListManager().ShowListManager();
      f_.SetMousePointer(MousePointer::Default);
    });
  };
}

void WordPredictionPane::Init() {
  f_.SetControlsPointer(MousePointer::Hourglass);
  f_.bLoading = true;
  changed = false;
  const app::UserSettings& s = app::Settings;
  chkWPTrainOnTyping.SetValue(s.WPTrainOnTyping);
  chkWPDictAuto.SetValue(s.WPAutoDictionary);
  chkWPAskSpell.SetValue(s.WPTrainAskMisspelled);
  chkWPAddToSpell.SetValue(s.WPTrainAddToSpellingDictionary);
  chkWPPhoneticSpelling.SetValue(s.WPPhoneticSpelling);
  // Set directly, because the Click handler that normally does this returns early during loading.
  chkWPAddToSpell.SetEnabled(s.WPTrainAskMisspelled);
  initialised = true;
  f_.bLoading = false;
  f_.SetControlsPointer(MousePointer::Default);
}

void WordPredictionPane::Save() {
  PrefFileModule::PrefFiles& prefs = f_.Ports().Prefs();
  if (!initialised || !changed) return;
  app::UserSettings& s = app::Settings;
  // Compares a box with its setting, and on a difference updates both the setting in memory and
  // the preference file. Returns true only in that case, so a caller can act on a real change;
  // ticking and then unticking a box writes nothing.
  auto store = [&prefs](CheckBox& box, bool& value, const char* name) {
    const bool on = box.Value() == 1;
    if (on == value) return false;
    value = on;
    prefs.SaveToPrefFile(StudyKey(), name, zt::vb::BoolText(on));
    return true;
  };
  store(chkWPTrainOnTyping, s.WPTrainOnTyping, "WPTrainOnTyping");
  store(chkWPDictAuto, s.WPAutoDictionary, "WPAutoDictionary");
  store(chkWPAskSpell, s.WPTrainAskMisspelled, "WPTrainAskMisspelled");
  // Stored from its tick even when the box is disabled, so the choice is kept while the governing
  // box is off.
  store(chkWPAddToSpell, s.WPTrainAddToSpellingDictionary, "WPTrainAddToSpellingDictionary");
  // This setting is also passed on to the phonetic component, and only when its value has changed.
  if (store(chkWPPhoneticSpelling, s.WPPhoneticSpelling, "WPPhoneticSpelling"))
    f_.Phonetic().SetPhoneticSpelling(s.WPPhoneticSpelling);
}

}  // namespace Options
