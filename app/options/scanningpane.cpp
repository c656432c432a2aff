// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/scanningpane.h"

#include <cmath>
#include <exception>
#include <string>

#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/startup.h"
#include "app/core/usersettings.h"
#include "app/frameface/messagebox.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

using namespace zt::forms;

namespace Options {

// Builds the scan settings controls, keeps the user's edits in the working values v, and on Save
// writes out the ones that were flagged as changed. Init copies the program, scanner and
// recognition settings into v and from there into the controls; after that the event handlers
// update v and call Changed, which raises the flag that the matching step in Save looks for.
// Handlers that record a change return at once while the form's bLoading is set, so code that
// fills controls raises it first. Save does nothing until Init has run to its end. The engine and
// language lists depend on each other, because the languages offered are those of the chosen
// engine.
bool AutoRotateWarningShown = false;

// Maps a brightness of -1000 to 1000 onto the slider's 0 to 100, so 0 gives 50. One slider step is
// 20 units and halves go to the even number in the default rounding mode: 10 gives 50.5 and so 50,
// 30 gives 51.5 and so 52.
int BrightnessToSlider(int brightness) {
  return static_cast<int>(std::nearbyint((brightness + 1000) / 20.0));
}
// Inverse of BrightnessToSlider for multiples of 20 only. A brightness of 10 shows as position 50,
// which turns back into 0, so a brightness should not be sent through the slider just to read it
// again.
int SliderToBrightness(int position) { return position * 20 - 1000; }

namespace {

// One page orientation: its list text, the rotation and auto-rotate flag that Save hands to the
// program, and the sentence spoken when it is picked.
struct Orientation {
  const char* text;
  int16_t rotation;
  bool autoRotate;
  const char* spoken;
};
// The order is part of the stored setting: PageOrientationCode is the index here plus one, so
// "Rotated 180" is code 3 and "Auto-Rotate" is code 5. Moving an entry would change the meaning of
// codes already saved, and the range checks on 1 to 5 must follow the size of this table.
constexpr Orientation kOrientations[5] = {
    {"Top Aligned", 0, false, "Page orientation set to top of page at scanner start position"},
    {"Rotated 90\xC2\xB0", 90, false, "Page orientation set to top of page rotated 90 degrees clockwise"},
    {"Rotated 180\xC2\xB0", 180, false, "Page orientation set to top of page rotated 180 degrees clockwise"},
    {"Rotated 270\xC2\xB0", 270, false, "Page orientation set to top of page rotated 270 degrees clockwise"},
    {"Auto-Rotate", 0, true, "Page orientation set to autorotate"},
};

std::string ScanKey() { return varModule::SettingsKey("Scan"); }

}  // namespace

// The control references are bound here and the body then sets captions, positions and handlers.
// The handlers capture this, so the pane has to stay at the same address for as long as its
// controls can raise events.
ScanningPane::ScanningPane(frmOptions& form, Frame& frame)
    : sdrBrightness(form.Add<Slider>("sdrBrightness", &frame)),
      txtBrightness(form.Add<TextBox>("txtBrightness", &frame)),
      cmdDefaultBrightness(form.Add<CommandButton>("cmdDefaultBrightness", &frame)),
      chkSaveBrite(form.Add<CheckBox>("chkSaveBrite", &frame)),
      sdrBatchInterval(form.Add<Slider>("sdrBatchInterval", &frame)),
      txtBatchInterval(form.Add<TextBox>("txtBatchInterval", &frame)),
      cmdDefaultBatchInterval(form.Add<CommandButton>("cmdDefaultBatchInterval", &frame)),
      icPageOrientation(form.Add<ComboBox>("icPageOrientation", &frame, ComboStyle::DropDownList)),
      comboOCREngine(form.Add<ComboBox>("comboOCREngine", &frame, ComboStyle::DropDownList)),
      comboScanLanguage(form.Add<ComboBox>("comboScanLanguage", &frame, ComboStyle::DropDownList)),
      lblScanLanguage(form.Add<Label>("lblScanLanguage", &frame)),
      chkScanLangFollows(form.Add<CheckBox>("chkScanLangFollows", &frame)),
      chkColumns(form.Add<CheckBox>("chkColumns", &frame)),
      chkDisplayNewScans(form.Add<CheckBox>("chkDisplayNewScans", &frame)),
      chkDeskew(form.Add<CheckBox>("chkDeskew", &frame)),
      chkDespeckle(form.Add<CheckBox>("chkDespeckle", &frame)),
      chkBlockThreshold(form.Add<CheckBox>("chkBlockThreshold", &frame)),
      chkWhiteOnBlack(form.Add<CheckBox>("chkWhiteOnBlack", &frame)),
      chkTWAINUI(form.Add<CheckBox>("chkTWAINUI", &frame)),
      txtMyConfidence(form.Add<TextBox>("txtMyConfidence", &frame)),
      f_(form) {
  auto label = [&](const char* name, const char* caption, int32_t left, int32_t top, int32_t width) -> Label& {
    Label& l = form.Add<Label>(name, &frame);
    l.SetCaption(caption);
    l.Move(left, top, width, 255);
    return l;
  };
  label("lblBrightnessGroup", "Brightness", 120, 60, 3600);
  sdrBrightness.SetRange(0, 100);
  sdrBrightness.Move(240, 330, 2400, 420);
  label("lblBrightnessMin", "0", 240, 760, 300);
  label("lblBrightnessMax", "100", 2300, 760, 340);
  // Locked because the number only mirrors the slider; its Change handler is still what records
  // and speaks a new brightness.
  txtBrightness.SetLocked(true);
  txtBrightness.Move(2760, 360, 540, 315);
  cmdDefaultBrightness.SetCaption("Default");
  cmdDefaultBrightness.Move(3360, 340, 900, 375);
  Label& advice = label("lblBrtAdvice", "Lower values give darker results.", 240, 1030, 3800);
  Font italic = advice.GetFont();
  italic.italic = true;
  advice.SetFont(italic);
  chkSaveBrite.SetCaption("Save Setting");
  chkSaveBrite.Move(240, 1320, 3000, 285);
  label("lblBatchGroup", "Repeated Scan Delay", 120, 1740, 3600);
  sdrBatchInterval.SetRange(1, 120);
  sdrBatchInterval.Move(240, 2010, 2400, 420);
  label("lblBatchMin", "1", 240, 2440, 300);
  label("lblBatchMax", "120", 2300, 2440, 340);
  txtBatchInterval.SetLocked(true);
  txtBatchInterval.Move(2760, 2040, 540, 315);
  cmdDefaultBatchInterval.SetCaption("Default");
  cmdDefaultBatchInterval.Move(3360, 2020, 900, 375);
  label("lblOrientationGroup", "Page Orientation", 120, 2820, 3600);
  icPageOrientation.Move(240, 3120, 2600, 315);
  label("lblOCRGroup", "OCR", 120, 3600, 3600);
  label("lblOCREngine", "Engine:", 240, 3930, 1100);
  comboOCREngine.Move(1380, 3900, 2880, 315);
  lblScanLanguage.SetCaption("Language:");
  lblScanLanguage.Move(240, 4320, 1100, 255);
  comboScanLanguage.Move(1380, 4290, 2880, 315);
  chkScanLangFollows.SetCaption("Change when reading language is changed");
  chkScanLangFollows.Move(240, 4700, 4020, 285);

  label("lblExtrasGroup", "Extras", 4440, 60, 3500);
  // Each box sits 300 below the one before. Seven boxes take top from 360 to 2460, which puts the
  // confidence label at 2610 and its text box at 2580; another box in the list moves both down by
  // itself.
  int32_t top = 360;
  for (auto [box, caption] : {std::pair{&chkColumns, "Find Columns"}, std::pair{&chkDisplayNewScans, "Show New Scans"},
                              std::pair{&chkDeskew, "Deskew"}, std::pair{&chkDespeckle, "Despeckle"},
                              std::pair{&chkBlockThreshold, "Dynamic Thresholding"},
                              std::pair{&chkWhiteOnBlack, "White on Black"},
                              std::pair{&chkTWAINUI, "Show TWAIN UI"}}) {
    box->SetCaption(caption);
    box->Move(4560, top, 3400, 285);
    top += 300;
  }
  label("lblMyConfidence", "Confidence Threshold:", 4560, top + 150, 1900);
  // Five characters leave room for "100%"; the percent sign is taken off again by
  // ValidateConfidenceThreshold.
  txtMyConfidence.SetMaxLength(5);
  txtMyConfidence.Move(6540, top + 120, 700, 315);

  // Ties a check box to its change flag, its member of Values and its three spoken texts, so that
  // one pair of handlers serves every box in the table.
  struct Box {
    CheckBox* box;
    Setting setting;
    bool Values::*value;
    const char* focus;
    const char* on;
    const char* off;
  };
  // chkDisplayNewScans is left out because its click also has to respect Two Page Mode; it gets
  // its own handlers below.
  const Box boxes[] = {
      {&chkColumns, kColumns, &Values::columns, "Recognize columns", "Recognize columns enabled",
       "Recognize columns disabled"},
      {&chkDeskew, kDeskew, &Values::deskew, "Deskew scanned images", "Deskewing of scanned images enabled",
       "Deskewing of scanned images disabled"},
      {&chkDespeckle, kDespeckle, &Values::despeckle, "Despeckle scanned images",
       "Despeckling of scanned images enabled", "Despeckling of scanned images disabled"},
      {&chkBlockThreshold, kBlockThreshold, &Values::blockThreshold, "Dynamic thresholding",
       "Dynamic thresholding enabled", "Dynamic thresholding disabled"},
      {&chkWhiteOnBlack, kWhiteOnBlack, &Values::whiteOnBlack, "Recognize white on black",
       "Recognize white text on black background enabled", "Recognize white text on black background disabled"},
      {&chkTWAINUI, kTwainUI, &Values::twainUI, "Show Twain u i", "Showing scanner's Twain u i",
       "Hiding scanner's Twain u i"},
      {&chkScanLangFollows, kFollows, &Values::languageFollows, "Change when reading language is changed",
       "Change scan language when reading language is changed",
       "Do not change scan language when reading language is changed"},
      {&chkSaveBrite, kSaveBrightness, &Values::saveBrightness, "Save brightness setting",
       "Brightness setting will be saved.", "Brightness setting will not be saved."},
  };
  for (const Box& b : boxes) {
    b.box->GotFocus = [this, focus = b.focus] { f_.SayOption(focus); };
    // Captures the table entry by value, since boxes is a local array that is gone by the time a
    // click arrives.
    b.box->Click = [this, b] {
      if (f_.bLoading) return;
      v.*b.value = b.box->Value() == 1;
      Changed(b.setting);
      f_.SayOption(v.*b.value ? b.on : b.off);
    };
  }
  chkDisplayNewScans.GotFocus = [this] { f_.SayOption("Display new scans"); };
  chkDisplayNewScans.Click = [this] {
    if (f_.bLoading) return;
    v.showNewScans = chkDisplayNewScans.Value() == 1;
    Changed(kShowNewScans);
    // Two Page Mode needs new scans shown, so switching them off is refused: the message appears,
    // then the working value and the box both go back to on.
    if (!v.showNewScans && f_.TwoPage().TwoPageMode()) {
      f_.Dialogs().ZNDLBox(
          std::string(
              "\"Show New Scans\" must be turned on when \"Two Page Mode\" (on the \"Scan\" "
              "menu) is enabled."),
          nullptr, 0, zt::mb::kInformation, 0, &f_);
      v.showNewScans = true;
      // Its Click runs once more and speaks.
      chkDisplayNewScans.SetValue(true);
      return;
    }
    f_.SayOption(v.showNewScans ? "Display new scans enabled" : "Display new scans disabled");
  };
  sdrBrightness.GotFocus = [this] { f_.SayOption("Brightness slider"); };
  // Dragging only updates the working value and the number. Recording and speaking the change are
  // left to txtBrightness.Change, which the Default button uses as well.
  sdrBrightness.Scroll = [this] {
    if (f_.bLoading) return;
    f_.cmdOptionsApply.SetEnabled(true);
    v.brightness = static_cast<int16_t>(SliderToBrightness(sdrBrightness.Value()));
    txtBrightness.SetText(std::to_string(sdrBrightness.Value()));
  };
  txtBrightness.Change = [this] {
    if (f_.bLoading) return;
    Changed(kBrightness);
    f_.SayOption("Brightness set to " + txtBrightness.Text());
  };
  // The locked box passes the focus on to the slider, where the value can be changed.
  txtBrightness.GotFocus = [this] {
    sdrBrightness.SetFocus();
  };
  cmdDefaultBrightness.GotFocus = [this] { f_.SayOption("Default scanner brightness"); };
  // Keeps the scanner's exact default in v.brightness and rounds only the position shown, so a
  // default that is not a multiple of 20 is not altered by the slider.
  cmdDefaultBrightness.Click = [this] {
    f_.cmdOptionsApply.SetEnabled(true);
    v.brightness = f_.Scanner().ScannerDefaultBrightness();
    const int position = BrightnessToSlider(v.brightness);
    const bool loading = f_.bLoading;
    // Loading is raised around the slider alone. The text is set after the old state is back, so
    // its Change handler can record and speak the new value; setting it inside would suppress
    // both.
    f_.bLoading = true;
    sdrBrightness.SetValue(position);
    f_.bLoading = loading;
    txtBrightness.SetText(std::to_string(position));
  };
  sdrBatchInterval.GotFocus = [this] { f_.SayOption("Batch mode delay slider"); };
  sdrBatchInterval.Scroll = [this] {
    if (f_.bLoading) return;
    f_.cmdOptionsApply.SetEnabled(true);
    v.batchInterval = static_cast<int16_t>(sdrBatchInterval.Value());
    txtBatchInterval.SetText(std::to_string(v.batchInterval));
  };
  txtBatchInterval.Change = [this] {
    if (f_.bLoading) return;
    Changed(kBatch);
    f_.SayOption("Batch mode delay set to " + txtBatchInterval.Text());
  };
  txtBatchInterval.GotFocus = [this] {
    sdrBatchInterval.SetFocus();
  };
  cmdDefaultBatchInterval.GotFocus = [this] { f_.SayOption("Default batch mode delay"); };
  cmdDefaultBatchInterval.Click = [this] {
    f_.cmdOptionsApply.SetEnabled(true);
    v.batchInterval = 10;
    const bool loading = f_.bLoading;
    f_.bLoading = true;
    // The same order as for the default brightness: the slider moves silently, then the text
    // change marks kBatch.
    sdrBatchInterval.SetValue(10);
    f_.bLoading = loading;
    txtBatchInterval.SetText("10");
  };
  icPageOrientation.GotFocus = [this] { f_.SayOption("Page orientation"); };
  icPageOrientation.Click = [this] {
    if (f_.bLoading) return;
    // List index 0 to 4 becomes code 1 to 5; with no entry selected, index -1 becomes 0, which the
    // check below keeps away from the table.
    v.orientation = static_cast<int16_t>(icPageOrientation.ListIndex() + 1);
    Changed(kOrientation);
    if (!f_.bSilent && v.orientation >= 1 && v.orientation <= 5)
      f_.SayOption(kOrientations[v.orientation - 1].spoken);
  };
  comboOCREngine.GotFocus = [this] { f_.SayOption("O C R Engine"); };
  comboOCREngine.Click = [this] {
    if (f_.bLoading) return;
    // The list shows the engines' own names: the entry's position names
    // its engine.
    int16_t code = 0;
    // Turns the list position back into an engine code. With engines 0 and 2 available the
    // positions are 0, -1, 1, -1, so picking the second entry, index 1, gives code 2. The test for
    // >= 0 stops an index of -1 from matching an unavailable engine.
    for (int16_t c = 0; c < 4; ++c)
      if (OCREngineListPositions[c] >= 0 && OCREngineListPositions[c] == comboOCREngine.ListIndex()) code = c;
    // The engine cannot change while recognition pages are in use. v.engine still holds the old
    // code at this point, so SelectCurrentOCREngine can put the list back to it.
    if (code != v.engine && f_.Ocr().AnyOcrPagesInUse()) {
      f_.Dialogs().ZNDLBox(
          std::string("Please close image documents before changing OCR Engine."), nullptr, 0,
          zt::mb::kExclamation, 0, &f_);
      SelectCurrentOCREngine();
      return;
    }
    v.engine = code;
    // White on black recognition is offered for engine 0 only; Init applies the same rule.
    chkWhiteOnBlack.SetEnabled(v.engine == 0);
    Changed(kEngine);
    f_.SayOption("O C R engine set to " + comboOCREngine.Text());
    // The new engine may have other languages, so the list is refilled. bLoading stays off, which
    // lets the language click update v.language, while bSilent is raised so the refill does not
    // talk over the engine announcement.
    f_.bSilent = true;
    GetScanningLanguages(false);
    f_.bSilent = false;
  };
  comboScanLanguage.GotFocus = [this] { f_.SayOption("Scanning language is " + comboScanLanguage.Text()); };
  comboScanLanguage.Click = [this] {
    if (f_.bLoading) return;
    // The list shows display names, but v.language holds the internal name, which
    // GetScanningLanguages compares and Save passes on.
    v.language = Language::LangDisplayToName(comboScanLanguage.Text());
    Changed(kLanguage);
    f_.SayOption("Scanning language set to " + comboScanLanguage.Text());
  };
  txtMyConfidence.GotFocus = [this] { f_.SelectAllAndSay(txtMyConfidence, "My confidence threshold"); };
  txtMyConfidence.LostFocus = [this] {
    if (!f_.bLoading) ValidateConfidenceThreshold();
  };
}

// Flags the setting for its step in Save and reports the change to the form. A handler that sets v
// without coming through here, directly or by a text change, leaves its value unsaved.
void ScanningPane::Changed(Setting s) {
  flags_[s] = true;
  f_.RecordChange(*this);
}

// Reloads everything from the settings in force and drops all pending flags, so edits not yet
// saved are discarded. The values are read before the controls are filled, and bLoading covers
// both so that filling is not taken for user changes.
void ScanningPane::Init() {
  f_.SetControlsPointer(MousePointer::Hourglass);
  f_.bLoading = true;
  changed = false;
  for (bool& flag : flags_) flag = false;
  zt::Guard("InitScanningTab", [&] {
    const app::UserSettings& s = app::Settings;
    v.columns = s.RecognizeColumnsOn;
    v.brightness = s.ScanBrightness;
    v.saveBrightness = s.SaveScanBrightness;
    v.orientation = s.PageOrientationCode;
    v.showNewScans = f_.Windows().ShowNewScans();
    v.whiteOnBlack = s.WhiteOnBlack;
    v.despeckle = s.Despeckle;
    v.deskew = s.Deskew;
    v.batchInterval = s.BatchModeInterval;
    v.engine = s.OCREngineCode;
    v.language = app::ScanLanguageName;
    v.languageFollows = s.ScanLanguageFollowsReadingLanguage;
    // These two come from the scanner rather than from the user settings, and Save returns them
    // the same way.
    v.blockThreshold = f_.Scanner().LoadBlockThreshold();
    v.twainUI = f_.Scanner().GetScannerTWAINUISetting();
  });
  zt::Guard("InitScanningTab", [&] {
    chkWhiteOnBlack.SetVisible(f_.Ocr().OcrEngineAvailable(0));
    chkWhiteOnBlack.SetEnabled(v.engine == 0);
  });
  zt::Guard("InitScanningTab", [&] {
    chkColumns.SetValue(v.columns);
    chkDisplayNewScans.SetValue(v.showNewScans);
    chkWhiteOnBlack.SetValue(v.whiteOnBlack);
    chkDespeckle.SetValue(v.despeckle);
    chkDeskew.SetValue(v.deskew);
    sdrBrightness.SetValue(BrightnessToSlider(v.brightness));
    // Shows the slider position, not the stored brightness: 0 in the settings appears as 50.
    txtBrightness.SetText(std::to_string(sdrBrightness.Value()));
    chkSaveBrite.SetValue(v.saveBrightness);
    sdrBatchInterval.SetValue(v.batchInterval);
    txtBatchInterval.SetText(std::to_string(v.batchInterval));
    chkBlockThreshold.SetValue(v.blockThreshold);
    chkTWAINUI.SetValue(v.twainUI);
    chkScanLangFollows.SetValue(v.languageFollows);
  });
  InitScanningCombos();
  zt::Guard("InitScanningTab", [&] {
    v.confidence = app::Settings.MyConfidenceValue;
    txtMyConfidence.SetText(std::to_string(v.confidence));
  });
  // Set only after all values are loaded, as Save relies on it to know that v holds real settings.
  initialised = true;
  f_.bLoading = false;
  f_.SetControlsPointer(MousePointer::Default);
}

// Fills the orientation, engine and language lists in that order. The engine has to be selected
// from positions recorded while its list was filled, so that step cannot come earlier.
void ScanningPane::InitScanningCombos() {
  // A list the scanner or the recognition cannot fill stays empty; the
  // other lists are still filled.
  auto quiet = [](auto&& body) {
    try {
      body();
    } catch (const std::exception&) {
    }
  };
  quiet([&] {
    // Filled once only, so a repeated Init does not double the entries; the selection is still
    // refreshed each time.
    if (icPageOrientation.ListCount() == 0)
      for (const Orientation& o : kOrientations) icPageOrientation.AddItem(o.text);
    const int index = v.orientation - 1;
    // Code 1 to 5 becomes index 0 to 4, and a stored code outside that range selects nothing.
    icPageOrientation.SetListIndex(index >= 0 && index < 5 ? index : -1);
  });
  quiet([&] {
    // On a repeated Init the list and the positions recorded for it are kept together as they are.
    if (comboOCREngine.ListCount() > 0) return;
    OCREngineListPositions.fill(-1);
    comboOCREngine.SetVisible(true);
    for (int16_t code = 0; code < 4; ++code) {
      if (!f_.Ocr().OcrEngineAvailable(code)) continue;
      // The count before the item is added is the index it will get. Engines that are skipped keep
      // -1.
      OCREngineListPositions[code] = static_cast<int16_t>(comboOCREngine.ListCount());
      comboOCREngine.AddItem(f_.Ocr().OcrEngineName(code));
    }
    if (comboOCREngine.ListCount() == 0) comboOCREngine.SetVisible(false);
  });
  quiet([&] { SelectCurrentOCREngine(); });
  quiet([&] {
    lblScanLanguage.SetVisible(true);
    lblScanLanguage.SetEnabled(true);
    comboScanLanguage.SetVisible(true);
    comboScanLanguage.SetEnabled(true);
    GetScanningLanguages(true);
  });
}

// Shows v.engine in the list without running the click handler. The range check protects the array
// access, and an unavailable engine has position -1, which leaves the list without a selection.
void ScanningPane::SelectCurrentOCREngine() {
  if (v.engine < 0 || v.engine > 3) return;
  const bool loading = f_.bLoading;
  f_.bLoading = true;
  comboOCREngine.SetListIndex(OCREngineListPositions[v.engine]);
  f_.bLoading = loading;
}

// Lists the languages of the engine chosen in the pane, which may differ from the one in force.
// The recognition is switched to v.engine for the query and back to inForce afterwards, so the
// choice does not take hold before Save. With force the switch is made even if both are the same.
void ScanningPane::GetScanningLanguages(bool force) {
  int16_t inForce = 1;
  bool switching = force;
  zt::Guard("frmOptions::GetScanningLanguages()", [&] {
    inForce = f_.Ocr().OcrEngineInForce();
    switching = switching || v.engine != inForce;
  });
  if (switching) zt::Guard("frmOptions::GetScanningLanguages()", [&] { f_.Ocr().SelectOcrEngine(v.engine, false); });
  // Index 0 stands unless the wanted language is found, so the first language is the fallback.
  int selected = 0;
  zt::Guard("frmOptions::GetScanningLanguages()", [&] {
    comboScanLanguage.Clear();
    const std::string wanted = zt::text::UCase(v.language);
    for (const std::string& name : f_.Ocr().ScanLanguageNames()) {
      // Names that begin with this prefix are kept out of the list; rfind from position 0 tests
      // the start of the name only.
      if (name.rfind("MSG_LOCALE_", 0) == 0) continue;
      comboScanLanguage.AddItem(Language::LangNameToDisplay(name));
      // The comparison ignores case, and the entry just added is the last one, hence the count
      // less one.
      if (zt::text::UCase(name) == wanted) selected = comboScanLanguage.ListCount() - 1;
    }
  });
  // Outside the pane's own loading the click takes the first language in
  // place of one the engine does not offer.
  zt::Guard("frmOptions::GetScanningLanguages()", [&] {
    // An empty list has no entry 0 to select, so it is left alone.
    if (comboScanLanguage.ListCount() > 0) comboScanLanguage.SetListIndex(selected);
  });
  if (switching) zt::Guard("frmOptions::GetScanningLanguages()", [&] { f_.Ocr().SelectOcrEngine(inForce, false); });
}

// Takes over a new language name. It must be in v.language before the list is rebuilt, because the
// rebuild looks it up there to choose the selection.
void ScanningPane::FollowReadingLanguage(const std::string& name) {
  v.language = name;
  GetScanningLanguages(false);
  Changed(kLanguage);
}

// Accepts a number from 1 to 100 with an optional percent sign and returns whether the entry is
// valid. Only a valid entry reaches v.confidence, so Save writes the last accepted number whatever
// the box shows. "75%" loses its sign and becomes 75; "75x" and an empty box are refused.
bool ScanningPane::ValidateConfidenceThreshold() {
  return zt::GuardValue("frmOptions::ValidateConfidenceThreshold()", false, [&] {
    std::string text = txtMyConfidence.Text();
    if (!text.empty() && text.back() == '%') {
      text.pop_back();
      const bool loading = f_.bLoading;
      f_.bLoading = true;
      txtMyConfidence.SetText(text);
      f_.bLoading = loading;
    }
    // Trimmed after the percent sign is gone, so that "75 %" also passes.
    const std::string trimmed = zt::text::Trim(text);
    char* end = nullptr;
    const double value = trimmed.empty() ? 0 : std::strtod(trimmed.c_str(), &end);
    // The end pointer must reach the end of the text, which rejects trailing characters, and the
    // finite test rejects words such as "inf" that strtod accepts.
    const bool numeric = !trimmed.empty() && end && *end == '\0' && std::isfinite(value);
    if (numeric && value >= 1 && value <= 100) {
      // The range is tested before rounding, so 0.6 and 100.4 are refused instead of becoming 1
      // and 100. Within it, halves go to the even number: 72.5 becomes 72.
      const auto typed = static_cast<int16_t>(std::nearbyint(value));
      // An unchanged number is valid but is neither announced nor flagged, so merely leaving the
      // box does not count as a change.
      if (typed == v.confidence) return true;
      v.confidence = typed;
      f_.SayOption("My confidence threshold set to " + std::to_string(typed) + " percent");
      Changed(kConfidence);
      return true;
    }
    // With the form hidden the entry fails without a message, as there is nothing to return the
    // focus to.
    if (!f_.Visible()) return false;
    // The pane has to be in front before its text box can take the focus below.
    if (!f_.PaneActive(kScanning)) f_.ShowTab(kScanning);
    f_.Dialogs().ZNDLBox(std::string("Please enter a number between 1 and 100"), nullptr, 0,
                                 zt::mb::kExclamation, 0, &f_);
    txtMyConfidence.SetFocus();
    return false;
  });
}

// Runs the steps in the order written, each only if its setting was changed since Init or the last
// Save.
void ScanningPane::Save() {
  PrefFileModule::PrefFiles& prefs = f_.Ports().Prefs();
  if (!initialised) return;
  app::UserSettings& s = app::Settings;
  auto step = [this](Setting setting, auto&& body) {
    if (!flags_[setting]) return;
    // The flag goes down as the step runs, so pressing Apply and then OK does not write the same
    // change twice.
    flags_[setting] = false;
    body();
  };
  // Updates the running program and the preference file together, so the two cannot drift apart
  // for these switches.
  auto store = [&prefs](bool& program, bool value, const char* key) {
    program = value;
    prefs.SaveToPrefFile(ScanKey(), key, zt::vb::BoolText(value));
  };
  step(kColumns, [&] { store(s.RecognizeColumnsOn, v.columns, "RecognizeColumnsOn"); });
  step(kShowNewScans, [&] { f_.Windows().SetShowNewScans(v.showNewScans); });
  step(kWhiteOnBlack, [&] { store(s.WhiteOnBlack, v.whiteOnBlack, "WhiteOnBlack"); });
  step(kDespeckle, [&] { store(s.Despeckle, v.despeckle, "Despeckle"); });
  step(kDeskew, [&] { store(s.Deskew, v.deskew, "Deskew"); });
  step(kSaveBrightness, [&] { store(s.SaveScanBrightness, v.saveBrightness, "SaveScanBrightness"); });
  // Has to follow the kSaveBrightness step, because the test below reads the switch that step has
  // just updated. The scanner gets the new brightness in either case; only the write to the file
  // depends on the switch.
  step(kBrightness, [&] {
    s.ScanBrightness = v.brightness;
    f_.Scanner().SetScannerBrightness(v.brightness);
    if (s.SaveScanBrightness) prefs.SaveToPrefFile(ScanKey(), "ScanBrightness", std::to_string(v.brightness));
  });
  step(kBatch, [&] {
    s.BatchModeInterval = v.batchInterval;
    prefs.SaveToPrefFile(ScanKey(), "BatchModeInterval", std::to_string(v.batchInterval));
  });
  step(kLanguage, [&] { f_.Ocr().ChangeScanLanguage(v.language); });
  step(kBlockThreshold, [&] { f_.Scanner().SetBlockThreshold(v.blockThreshold); });
  // Here the engine is selected with true, unlike the temporary switches in GetScanningLanguages,
  // which pass false.
  step(kEngine, [&] { f_.Ocr().SelectOcrEngine(v.engine, true); });
  step(kOrientation, [&] {
    s.PageOrientationCode = v.orientation;
    if (v.orientation >= 1 && v.orientation <= 5) {
      // Derives what scanning works with from the code: 3 gives rotation 180 without auto-rotate,
      // 5 gives rotation 0 with auto-rotate on.
      const Orientation& o = kOrientations[v.orientation - 1];
      app::Derived.ScanRotation = o.rotation;
      app::Derived.AutoRotation = o.autoRotate;
      // AutoRotateWarningShown lies outside the pane, so the warning is not repeated when the pane
      // is loaded or saved again.
      if (o.autoRotate && !AutoRotateWarningShown) {
        AutoRotateWarningShown = true;
        f_.Dialogs().ZNDLBox(
            std::string("Turning on the AutoRotate feature may reduce scanning "
                        "performance.  This feature will remain active until you "
                        "turn it off again, even if you exit and restart Zandrel Tessaly."),
            nullptr, 0, zt::mb::kInformation, 0, &f_);
      }
    }
    prefs.SaveToPrefFile(ScanKey(), "PageOrientationCode", std::to_string(v.orientation));
  });
  step(kTwainUI, [&] { f_.Scanner().ShowScannerTWAINUI(v.twainUI, false); });
  step(kFollows, [&] {
    store(s.ScanLanguageFollowsReadingLanguage, v.languageFollows, "ScanLanguageFollowsReadingLanguage");
  });
  step(kConfidence, [&] {
    s.MyConfidenceValue = v.confidence;
    prefs.SaveToPrefFile(ScanKey(), "MyConfidenceValue", std::to_string(v.confidence));
  });
}

}  // namespace Options
