// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/imagepanes.h"

#include <string>

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/options/colourchoosers.h"
#include "app/options/fontchoosers.h"
#include "outside/richtext/atx45.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"

using namespace zt::forms;

namespace Options {

namespace {

// Builds the controls of two option panes and carries their settings from the program's stored
// values to the screen and back. Init copies the stored values into the working copy v and then
// into the controls. The change handlers update v and call Changed, which flags the setting and
// tells the form. Save writes the flagged settings and clears their flags, and returns without
// writing if Init has not run. While Init runs, the form's bLoading is set, so that filling the
// controls does not count as a user's choice.
std::string Group(const char* group) { return varModule::SettingsKey(group); }

// One row of the reading highlight chooser: the list text, the two colour numbers and the spoken
// wording. The numbers are looked up through ColorNumberToRGB and are not RGB values themselves.
struct Scheme {
  const char* text;
  int16_t word, unit;
  // Ends with a space because the Click handler appends "highlighting" straight after it.
  const char* middle;
  const char* focus;
};
// The row order is part of the stored format: the scheme number is the row index plus one, so
// "Blue On Magenta" at index 2 is saved as 3. Moving a row would change the meaning of numbers
// already saved.
constexpr Scheme kSchemes[4] = {
    {"Green On Yellow", 10, 14, "green word with yellow unit ", "Green word with yellow unit highlighting"},
    {"Green On Cyan", 10, 11, "green word with cyan unit ", "Green word with cyan unit highlighting"},
    {"Blue On Magenta", 9, 13, "blue word with magenta unit ", "Blue word with magenta unit highlighting"},
    {"Red On Magenta", 12, 13, "red word with magenta unit ", "Red word with magenta unit highlighting"},
};

// Indexed by v.fit, so the order has to match the entries InitImageCombos puts into
// comboDefaultFit, as does that of kFitFocus below.
constexpr const char* kFits[] = {"height", "width", "text height", "text width", "my zoom"};
constexpr const char* kFitFocus[] = {"Default fit height", "Default fit width", "Default fit text height",
                                     "Default fit text width", "Default fit my zoom"};

// Selects a list entry the working value names; an entry that is not
// there is reported and leaves the list without a choice.
void SelectOrReport(ComboBox& box, int index, const char* proc) {
  zt::Guard(proc, [&] {
    // There is no return after clearing: the bad index still goes to the next call, so that its
    // failure is reported under proc. With five fits, a stored 7 first clears the choice and then
    // fails as entry 7.
    if (index < 0 || index >= box.ListCount()) box.SetListIndex(-1);
    box.SetListIndex(index);
  });
}

}  // namespace

// --- Image ---------------------------------------------------------------

ImagePane::ImagePane(frmOptions& form, Frame& frame)
    : icImageColors(form.Add<ComboBox>("icImageColors", &frame, ComboStyle::DropDownList)),
      icSelection(form.Add<ComboBox>("icSelection", &frame, ComboStyle::DropDownList)),
      icBackground(form.Add<ComboBox>("icBackground", &frame, ComboStyle::DropDownList)),
      icCaretColor(form.Add<ComboBox>("icCaretColor", &frame, ComboStyle::DropDownList)),
      chkBoxImage(form.Add<CheckBox>("chkBoxImage", &frame)),
      sdrcaret(form.Add<Slider>("sdrcaret", &frame)),
      txtCaret(form.Add<TextBox>("txtCaret", &frame)),
      cmdCaretDefault(form.Add<CommandButton>("cmdCaretDefault", &frame)),
      comboDefaultFit(form.Add<ComboBox>("comboDefaultFit", &frame, ComboStyle::DropDownList)),
      comboAnchorSize(form.Add<ComboBox>("comboAnchorSize", &frame, ComboStyle::DropDownList)),
      comboFIBOption(form.Add<ComboBox>("comboFIBOption", &frame, ComboStyle::DropDownList)),
      chkLineBreaks(form.Add<CheckBox>("chkLineBreaks", &frame)),
      f_(form) {
  // Adds a fixed caption 255 high. The pane keeps no reference to it, since nothing changes these
  // labels later.
  auto label = [&](const char* name, const char* caption, int32_t left, int32_t top, int32_t width) {
    Label& l = form.Add<Label>(name, &frame);
    l.SetCaption(caption);
    l.Move(left, top, width, 255);
  };
  label("lblImageColors", "Colors", 120, 60, 3600);
  int32_t top = 360;
  // Rows are 390 apart, so the choosers sit at 360, 750, 1140 and 1530, each label 30 lower. The
  // loop leaves top at 1920, which places the outline check box below at 1950.
  for (auto [box, name, caption] : {std::tuple{&icImageColors, "lblImageReading", "Reading:"},
                                    std::tuple{&icSelection, "lblImageSelection", "Selection:"},
                                    std::tuple{&icBackground, "lblImageBackground", "Background:"},
                                    std::tuple{&icCaretColor, "lblImageCaret", "Caret:"}}) {
    label(name, caption, 240, top + 30, 1100);
    box->Move(1380, top, 2400, 315);
    top += 390;
  }
  chkBoxImage.SetCaption("Outline Colors");
  chkBoxImage.Move(240, top + 30, 3000, 285);
  label("lblCaretWidth", "Caret Width", 120, 2400, 3600);
  label("lblCaretMin", "1", 240, 2990, 200);
  sdrcaret.SetRange(1, 10);
  sdrcaret.Move(420, 2700, 2400, 420);
  label("lblCaretMax", "10", 2880, 2990, 300);
  // The box only displays the slider's value; the user cannot type in it, so no text has to be
  // validated.
  txtCaret.SetLocked(true);
  txtCaret.Move(3240, 2740, 450, 315);
  cmdCaretDefault.SetCaption("Default");
  cmdCaretDefault.Move(3780, 2720, 1000, 375);
  label("lblImageExtras", "Extras", 4200, 60, 3600);
  top = 360;
  for (auto [box, name, caption] : {std::tuple{&comboDefaultFit, "lblDefaultFit", "Default Fit:"},
                                    std::tuple{&comboAnchorSize, "lblAnchorSize", "Note Marker Size:"},
                                    std::tuple{&comboFIBOption, "lblFIBOption", "Fill in the Blanks:"}}) {
    label(name, caption, 4320, top + 30, 1700);
    box->Move(6060, top, 1900, 315);
    top += 390;
  }
  chkLineBreaks.SetCaption("Preserve Line Breaks on Copy,  Extract or Save as Text");
  chkLineBreaks.Move(240, 3600, 7400, 285);
  label("lblNoteOptions", "To access Note Options use the Tools-->Note menu or CTRL+F3.", 240, 4080, 7400);

  icImageColors.GotFocus = [this] {
    // With nothing selected ListIndex is -1, which gives 0 here, and nothing is spoken.
    const int i = icImageColors.ListIndex() + 1;
    if (i >= 1 && i <= 4) f_.SayOption(kSchemes[i - 1].focus);
  };
  icImageColors.Click = [this] {
    if (f_.bLoading) return;
    // The list counts from 0 and scheme numbers from 1; InitImageCombos subtracts the 1 again.
    v.scheme = static_cast<int16_t>(icImageColors.ListIndex() + 1);
    Changed(kScheme);
    // bSilent holds back the announcement alone; the choice has already been recorded above.
    if (f_.bSilent) return;
    // Scheme 2 is spoken as "Image colors set to green word with cyan unit highlighting". A number
    // outside 1 to 4 adds no middle part and never indexes the table.
    const std::string middle = v.scheme >= 1 && v.scheme <= 4 ? kSchemes[v.scheme - 1].middle : "";
    f_.SayOption("Image colors set to " + middle + "highlighting");
  };
  // Wires one colour chooser; s decides which working value a click fills. The background is read
  // with its own function because its list is filled by AddBackgroundColors rather than
  // AddComboColors.
  auto colour = [this](ComboBox& box, Setting s, const char* focus, const char* spoken) {
    box.GotFocus = [this, focus] { f_.SayOption(focus); };
    box.Click = [this, &box, s, spoken] {
      if (f_.bLoading) return;
      if (s == kSelection) v.selection = GetComboColor(box);
      if (s == kCaret) v.caret = GetComboColor(box);
      if (s == kBackground) v.background = GetBackgroundColor(box);
      Changed(s);
      f_.SayOption(std::string(spoken) + box.Text());
    };
  };
  colour(icSelection, kSelection, "Selection highlight", "Image selection color set to ");
  colour(icBackground, kBackground, "Image background color", "Background color set to ");
  colour(icCaretColor, kCaret, "Image caret color", "Image caret color set to ");
  chkBoxImage.GotFocus = [this] { f_.SayOption("Box around highlights"); };
  chkBoxImage.Click = [this] {
    if (f_.bLoading) return;
    v.boxed = chkBoxImage.Value() == 1;
    Changed(kBoxed);
    // Redraws the choosers' pictures from the working value at once, so the user sees the effect
    // before anything is saved.
    SetImageColorsBoxed(v.boxed);
    f_.SayOption(v.boxed ? "Boxes around image highlights enabled" : "Boxes around image highlights disabled");
  };
  // Does not call Changed itself: writing the text box leads to txtCaret.Change, which flags the
  // width and speaks it.
  sdrcaret.Scroll = [this] {
    if (f_.bLoading) return;
    f_.cmdOptionsApply.SetEnabled(true);
    v.caretWidth = static_cast<int16_t>(sdrcaret.Value());
    txtCaret.SetText(std::to_string(v.caretWidth));
  };
  sdrcaret.GotFocus = [this] { f_.SayOption("Caret width slider"); };
  sdrcaret.Click = [this] { f_.SayOption("Caret width slider"); };
  // The one place where the caret width is flagged for Save. The slider and the Default button
  // both reach it through the text box, so a new way of setting the width must write that box too.
  txtCaret.Change = [this] {
    if (f_.bLoading) return;
    Changed(kCaretWidth);
    f_.SayOption("Caret width set to " + txtCaret.Text());
  };
  txtCaret.GotFocus = [this] {
    // Passes the focus on to the slider, the control that can actually change the width.
    sdrcaret.SetFocus();
  };
  cmdCaretDefault.GotFocus = [this] { f_.SayOption("Default caret width"); };
  cmdCaretDefault.Click = [this] {
    f_.cmdOptionsApply.SetEnabled(true);
    // The same width as the initial value of caretWidth in Values. The working value, slider and
    // text box are set together so that they agree.
    v.caretWidth = 3;
    sdrcaret.SetValue(3);
    txtCaret.SetText("3");
  };
  comboDefaultFit.GotFocus = [this] {
    const int i = comboDefaultFit.ListIndex();
    if (i >= 0 && i <= 4) f_.SayOption(kFitFocus[i]);
  };
  comboDefaultFit.Click = [this] {
    if (f_.bLoading) return;
    // Stored as the plain list index, without the offset the scheme number has: "My Zoom" is 4.
    v.fit = static_cast<int16_t>(comboDefaultFit.ListIndex());
    Changed(kFit);
    if (!f_.bSilent)
      f_.SayOption(std::string("Default fit set to ") + (v.fit >= 0 && v.fit <= 4 ? kFits[v.fit] : ""));
  };
  comboAnchorSize.GotFocus = [this] { f_.SayOption("Note marker size"); };
  comboAnchorSize.Click = [this] {
    if (f_.bLoading) return;
    v.anchorSize = static_cast<int16_t>(comboAnchorSize.ListIndex());
    Changed(kAnchor);
    f_.SayOption("Note marker size set to " + comboAnchorSize.Text());
  };
  comboFIBOption.GotFocus = [this] { f_.SayOption("Fill in the blanks"); };
  comboFIBOption.Click = [this] {
    if (f_.bLoading) return;
    v.fib = static_cast<int16_t>(comboFIBOption.ListIndex());
    Changed(kFib);
    f_.SayOption("Fill in the blanks " + comboFIBOption.Text());
  };
  chkLineBreaks.GotFocus = [this] { f_.SayOption("Preserve line breaks when Copy or Extract"); };
  chkLineBreaks.Click = [this] {
    if (f_.bLoading) return;
    v.lineBreaks = chkLineBreaks.Value() == 1;
    Changed(kLineBreaks);
    f_.SayOption(v.lineBreaks ? "Copy and Extract will preserve line breaks."
                              : "Copy and Extract will not preserve line breaks.");
  };
}

// Flags the setting, which is what makes Save write it, and reports the pane to the form as
// changed.
void ImagePane::Changed(Setting s) {
  flags_[s] = true;
  f_.RecordChange(*this);
}

// Relies on list entry i being kSchemes[i]. An empty list skips the loop, and the limit of 4 keeps
// i inside the table. Each entry has its own guard, so a failure concerns that entry alone.
void ImagePane::SetImageColorsBoxed(bool boxed) {
  for (int i = 0; i < icImageColors.ListCount() && i < 4; ++i)
    zt::Guard("SetImageColorsBoxed", [&] {
      icImageColors.SetItemColours(i, f_.Pages().ColorNumberToRGB(kSchemes[i].word),
                                   f_.Pages().ColorNumberToRGB(kSchemes[i].unit), boxed);
    });
  // Hands the page images' colour lookup to the chooser helpers as a callable. The background
  // chooser is left out, as it has no outlined pictures.
  const ColourOf rgb = [this](int16_t n) { return f_.Pages().ColorNumberToRGB(n); };
  SetColorsOutlined(icSelection, boxed, rgb);
  SetColorsOutlined(icCaretColor, boxed, rgb);
}

void ImagePane::Init() {
  PrefFileModule::PrefFiles& prefs = f_.Ports().Prefs();
  f_.SetControlsPointer(MousePointer::Hourglass);
  // Has to be set before the first control is touched, otherwise the handlers would flag loaded
  // values as changes and announce them.
  f_.bLoading = true;
  changed = false;
  // Choices flagged earlier but not saved are dropped here, and the stored values read below
  // replace them.
  for (bool& flag : flags_) flag = false;
  const app::UserSettings& s = app::Settings;
  v.scheme = s.ImageColorSchemeNumber;
  v.selection = s.SelectionColorNumber;
  v.background = s.ImageBackgroundColor;
  v.anchorSize = f_.Pages().AnchorSize();
  // Without a stored entry the value is 0, the "Text Notes" entry.
  v.fib = prefs.GetIntFromPrefFile(Group("StudySkills"), "FillInTheBlanksType", 0);
  v.boxed = s.BoxesAroundImageHighlights;
  v.lineBreaks = s.CopyLineBreaks;
  v.fit = s.ImageDefaultFitCode;
  v.caretWidth = s.ImageCaretWidth;
  v.caret = s.CaretColorNumber;
  chkBoxImage.SetValue(v.boxed);
  chkLineBreaks.SetValue(v.lineBreaks);
  sdrcaret.SetValue(v.caretWidth);
  txtCaret.SetText(std::to_string(v.caretWidth));
  // Needs v complete, because each list selects its entry from it.
  InitImageCombos();
  // Follows the filling of the lists: on a first Init the scheme list is empty until then and
  // there would be no entries to colour.
  SetImageColorsBoxed(v.boxed);
  initialised = true;
  f_.bLoading = false;
  f_.SetControlsPointer(MousePointer::Default);
}

void ImagePane::InitImageCombos() {
  const ColourOf rgb = [this](int16_t n) { return f_.Pages().ColorNumberToRGB(n); };
  zt::Guard("InitImageCombos", [&] {
    AddComboColors(icSelection, v.selection, false, rgb);
    AddComboColors(icCaretColor, v.caret, false, rgb);
    AddBackgroundColors(icBackground, v.background, rgb);
    // Init can run again on the same controls, so the entries are added once and just the
    // selection is renewed.
    if (icImageColors.ListCount() == 0)
      for (const Scheme& scheme : kSchemes) icImageColors.AddItem(scheme.text);
  });
  SelectOrReport(icImageColors, v.scheme - 1, "InitImageCombos");
  // Fills a list while it is empty. The order given is the stored code, for example "Large" 0 and
  // "Small" 1, so new entries belong at the end.
  auto fill = [](ComboBox& box, std::initializer_list<const char*> items) {
    if (box.ListCount() == 0)
      for (const char* item : items) box.AddItem(item);
  };
  fill(comboDefaultFit, {"Image Height", "Image Width", "Text Height", "Text Width", "My Zoom"});
  SelectOrReport(comboDefaultFit, v.fit, "InitImageCombos");
  fill(comboAnchorSize, {"Large", "Small"});
  SelectOrReport(comboAnchorSize, v.anchorSize, "InitImageCombos");
  fill(comboFIBOption, {"Text Notes", "Voice Notes"});
  SelectOrReport(comboFIBOption, v.fib, "InitImageCombos");
}

void ImagePane::Save() {
  PrefFileModule::PrefFiles& prefs = f_.Ports().Prefs();
  // Before Init, v holds its built-in defaults and not the user's settings.
  if (!initialised) return;
  app::UserSettings& s = app::Settings;
  const std::string colors = Group("Colors"), view = Group("View");
  // Runs body for a flagged setting. The flag is cleared first, so a second Save with no new
  // choice writes nothing.
  auto step = [this](Setting setting, auto&& body) {
    if (!flags_[setting]) return;
    flags_[setting] = false;
    body();
  };
  step(kScheme, [&] {
    s.ImageColorSchemeNumber = v.scheme;
    prefs.SaveToPrefFile(colors, "ImageColorSchemeNumber", std::to_string(v.scheme));
    varModule::SetImageColorScheme(v.scheme);
  });
  step(kSelection, [&] {
    s.SelectionColorNumber = v.selection;
    prefs.SaveToPrefFile(colors, "SelectionColorNumber", std::to_string(v.selection));
  });
  step(kBackground, [&] {
    // The port stores the colour as well as showing it, hence no preference file call here. The
    // button reads the stored colour, so it is updated afterwards.
    f_.Pages().SetImageBackgroundColor(v.background);
    f_.BackColor().ShowBackColorOnButton(false);
  });
  step(kFit, [&] {
    s.ImageDefaultFitCode = v.fit;
    prefs.SaveToPrefFile(view, "ImageDefaultFitCode", std::to_string(v.fit));
  });
  step(kBoxed, [&] {
    // Assigned before the refresh, which takes no argument and so cannot be handed the new value.
    s.BoxesAroundImageHighlights = v.boxed;
    f_.Windows().RefreshImageHighlightsAndNotes();
    prefs.SaveToPrefFile(colors, "BoxesAroundImageHighlights", zt::vb::BoolText(v.boxed));
  });
  step(kLineBreaks, [&] {
    s.CopyLineBreaks = v.lineBreaks;
    prefs.SaveToPrefFile(Group("User"), "CopyLineBreaks", zt::vb::BoolText(v.lineBreaks));
  });
  step(kCaretWidth, [&] {
    s.ImageCaretWidth = v.caretWidth;
    prefs.SaveToPrefFile(view, "ImageCaretWidth", std::to_string(v.caretWidth));
  });
  step(kCaret, [&] {
    s.CaretColorNumber = v.caret;
    prefs.SaveToPrefFile(colors, "CaretColorNumber", std::to_string(v.caret));
  });
  step(kAnchor, [&] { f_.Pages().SetAnchorSize(v.anchorSize); });
  // This pane keeps no copy in app::Settings; Init reads the value back from the file by the same
  // group and key, which must stay in step.
  step(kFib, [&] {
    prefs.SaveToPrefFile(Group("StudySkills"), "FillInTheBlanksType", std::to_string(v.fib));
  });
}

// --- Magnifier -----------------------------------------------------------

MagnifierPane::MagnifierPane(frmOptions& form, Frame& frame)
    : icMagTextColor(form.Add<ComboBox>("icMagTextColor", &frame, ComboStyle::DropDownList)),
      icMagBackColor(form.Add<ComboBox>("icMagBackColor", &frame, ComboStyle::DropDownList)),
      comboMagFont(form.Add<ComboBox>("comboMagFont", &frame, ComboStyle::DropDownList)),
      chkMagImage(form.Add<CheckBox>("chkMagImage", &frame)),
      txtMagPreview(form.Add<ATX45Lib::ATX45>("txtMagPreview", &frame)),
      f_(form) {
  auto label = [&](const char* name, const char* caption, int32_t left, int32_t top, int32_t width) {
    Label& l = form.Add<Label>(name, &frame);
    l.SetCaption(caption);
    l.Move(left, top, width, 255);
  };
  label("lblMagColors", "Colors", 120, 60, 3600);
  label("lblMagText", "Text:", 240, 390, 1100);
  icMagTextColor.Move(1380, 360, 2400, 315);
  label("lblMagBack", "Background:", 240, 780, 1100);
  icMagBackColor.Move(1380, 750, 2400, 315);
  label("lblMagFont", "Font", 4200, 60, 3600);
  comboMagFont.Move(4320, 360, 3500, 315);
  label("lblMagExtras", "Extras", 120, 1350, 3600);
  chkMagImage.SetCaption("Show Image in Image Files");
  chkMagImage.Move(240, 1650, 4000, 285);
  label("lblMagSample", "Sample Magnifier", 120, 2250, 3600);
  txtMagPreview.Move(240, 2550, 7600, 2400);

  // Serves exactly two settings: kMagText fills the text colour and the other one the background.
  // The sample is redrawn after each choice.
  auto colour = [this](ComboBox& box, Setting s, const char* focus, const char* spoken) {
    box.GotFocus = [this, focus] { f_.SayOption(focus); };
    box.Click = [this, &box, s, spoken] {
      if (f_.bLoading) return;
      (s == kMagText ? v.text : v.background) = GetComboColor(box);
      Changed(s);
      f_.SayOption(std::string(spoken) + box.Text());
      UpdateMagDisplay();
    };
  };
  colour(icMagTextColor, kMagText, "Magnifier text color", "Magnifier text color set to ");
  colour(icMagBackColor, kMagBack, "Magnifier background color", "Magnifier background color set to ");
  comboMagFont.GotFocus = [this] { f_.SayOption("Magnifier font"); };
  comboMagFont.Click = [this] {
    if (f_.bLoading) return;
    // Kept by name rather than list index, so a change in the installed fonts does not turn it
    // into a different font.
    v.font = comboMagFont.Text();
    Changed(kMagFont);
    f_.SayOption("Magnifier font set to " + v.font);
    UpdateMagDisplay();
  };
  chkMagImage.GotFocus = [this] { f_.SayOption("Show image if magnifying image files"); };
  chkMagImage.Click = [this] {
    if (f_.bLoading) return;
    v.image = chkMagImage.Value() == 1;
    Changed(kMagImage);
    // With the image shown, the colour and font choosers are disabled. Their values and flags stay
    // as they are, so earlier choices are still saved.
    for (Control* c : {static_cast<Control*>(&icMagTextColor), static_cast<Control*>(&icMagBackColor),
                       static_cast<Control*>(&comboMagFont)})
      c->SetEnabled(!v.image);
    f_.SayOption(v.image ? "Show image if magnifying image files enabled"
                         : "Show image if magnifying image files disabled");
  };
}

void MagnifierPane::Changed(Setting s) {
  flags_[s] = true;
  f_.RecordChange(*this);
}

void MagnifierPane::Init() {
  f_.SetControlsPointer(MousePointer::Hourglass);
  f_.bLoading = true;
  changed = false;
  for (bool& flag : flags_) flag = false;
  const app::UserSettings& s = app::Settings;
  v.text = s.MagnifierTextColorNumber;
  v.background = s.MagnifierBackgroundColorNumber;
  v.font = s.MagnifierFont;
  v.image = s.MagnifyImageOn;
  chkMagImage.SetValue(v.image);
  zt::Guard("InitMagTab", [&] {
    const ColourOf rgb = [this](int16_t n) { return f_.Pages().ColorNumberToRGB(n); };
    AddComboColors(icMagTextColor, v.text, false, rgb);
    AddComboColors(icMagBackColor, v.background, false, rgb);
  });
  // Comes after v is loaded: it selects the font from v and ends by drawing the sample with all
  // the loaded values.
  BuildMagFontList();
  initialised = true;
  f_.bLoading = false;
  f_.SetControlsPointer(MousePointer::Default);
}

void MagnifierPane::BuildMagFontList() {
  zt::Guard("BuildMagFontList", [&] {
    if (comboMagFont.ListCount() == 0)
      for (const std::string& name : f_.MainFrame().WritingFontNames(1)) comboMagFont.AddItem(name);
    // Selects the entry ShownFont finds for the font and leaves v.font unchanged, so the sample
    // and Save keep using the stored name.
    comboMagFont.SetListIndex(ShownFont(comboMagFont, v.font));
  });
  // Stands outside the guarded block, so the sample is refreshed even if filling the list failed.
  UpdateMagDisplay();
}

// Restyles the sample without touching its text or size. The control is read-only for the user, so
// write protection is switched to program writes for the change and back at the end.
void MagnifierPane::UpdateMagDisplay() {
  zt::Guard("UpdateMagDisplay", [&] {
    ATX45Lib::ATX45& p = txtMagPreview;
    p.SetWriteProtect(ATX45Lib::kProgramWrites);
    p.SetSelStart(0);
    // Font name and colour are applied to the selection, so the whole text is selected first.
    p.SetSelLength(p.TextLength());
    p.SetFontName(v.font);
    // Colours come as 0x00BBGGRR with a zero top byte, so the signed cast keeps the value: full
    // blue, 0x00FF0000, stays 16711680.
    p.SetFontColor(static_cast<int32_t>(f_.Pages().ColorNumberToRGB(v.text)));
    // Collapses the selection so that the sample does not appear highlighted.
    p.SetSelLength(0);
    p.SetBackColor(static_cast<int32_t>(f_.Pages().ColorNumberToRGB(v.background)));
    p.SetSelStart(0);
    p.SetWriteProtect(ATX45Lib::kReadOnly);
  });
}

void MagnifierPane::Save() {
  PrefFileModule::PrefFiles& prefs = f_.Ports().Prefs();
  if (!initialised) return;
  app::UserSettings& s = app::Settings;
  const std::string key = Group("Magnifier");
  // Works as in the Image pane: the flag is cleared, then the value is stored.
  auto step = [this](Setting setting, auto&& body) {
    if (!flags_[setting]) return;
    flags_[setting] = false;
    body();
  };
  step(kMagText, [&] {
    s.MagnifierTextColorNumber = v.text;
    prefs.SaveToPrefFile(key, "MagnifierTextColorNumber", std::to_string(v.text));
  });
  step(kMagBack, [&] {
    s.MagnifierBackgroundColorNumber = v.background;
    prefs.SaveToPrefFile(key, "MagnifierBackgroundColorNumber", std::to_string(v.background));
  });
  step(kMagFont, [&] {
    s.MagnifierFont = v.font;
    prefs.SaveToPrefFile(key, "MagnifierFont", v.font);
  });
  step(kMagImage, [&] {
    s.MagnifyImageOn = v.image;
    prefs.SaveToPrefFile(key, "MagnifyImageOn", zt::vb::BoolText(v.image));
  });
  // Runs on each Save after Init, even with nothing flagged, and after the steps so that it finds
  // the new settings in place.
  f_.Magnifier().ApplyChangedSettings();
}

// Replaces the sample's text and sets its size, while UpdateMagDisplay looks after typeface and
// colours. The pane must already exist in the form.
void SetMagnifierPreviewText(frmOptions& form, const std::string& text) {
  auto& pane = form.PaneAs<MagnifierPane>(kMagnifier);
  ATX45Lib::ATX45& p = pane.txtMagPreview;
  p.SetWriteProtect(ATX45Lib::kProgramWrites);
  p.SetText(text);
  p.SetSelStart(0);
  // The length is taken after SetText, so the selection covers the new text and the size reaches
  // all of it.
  p.SetSelLength(p.TextLength());
  p.SetFontSize(48);
  p.SetSelLength(0);
  p.SetWriteProtect(ATX45Lib::kReadOnly);
}

}  // namespace Options
