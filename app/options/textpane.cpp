// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/textpane.h"

#include <string>
#include <vector>

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/frameface/messagebox.h"
#include "app/options/colourchoosers.h"
#include "app/options/fontchoosers.h"
#include "outside/richtext/atx45.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"
#include "platform/forms/runtime.h"

using namespace zt::forms;

namespace Options {

namespace {

std::string Key(const char* group) { return varModule::SettingsKey(group); }

// The preview lengths below count characters from the start of this text, so a change to its
// opening words means counting them again.
const std::string kSample =
    "Zandrel Tessaly helps you read, write and study: it reads every page aloud and highlights "
    "each word as it is spoken.";
// Counted on the sample: the first four words with the three spaces between them are 7+1+7+1+5+1+3
// = 25 characters.
constexpr int32_t kSectionLength = 25;
// The first word's seven letters plus the space after it. This stretch lies inside the section's
// 25 characters, so the preview shows both colors at once.
constexpr int32_t kWordLength = 8;

}  // namespace

// Adds the controls, lays them out and wires their events. Edits go into the working copy v and
// are flagged by Changed, while app::Settings stays as it is until Save copies the flagged values
// over. Handlers that change a value first test f_.bLoading, so code that fills the controls
// raises that flag to keep its own writes from counting as the user's edits. The handlers capture
// this, so the pane must stay at its address for as long as they can fire.
TextPane::TextPane(frmOptions& form, Frame& frame)
    : icTextColor(form.Add<ComboBox>("icTextColor", &frame, ComboStyle::DropDownList)),
      icBackColor(form.Add<ComboBox>("icBackColor", &frame, ComboStyle::DropDownList)),
      icWordHighlight(form.Add<ComboBox>("icWordHighlight", &frame, ComboStyle::DropDownList)),
      icSectHighlight(form.Add<ComboBox>("icSectHighlight", &frame, ComboStyle::DropDownList)),
      comboTextHighlight(form.Add<ComboBox>("comboTextHighlight", &frame, ComboStyle::DropDownList)),
      cmdDefaultColors(form.Add<CommandButton>("cmdDefaultColors", &frame)),
      cmdInverseColors(form.Add<CommandButton>("cmdInverseColors", &frame)),
      cmdMask1Colors(form.Add<CommandButton>("cmdMask1Colors", &frame)),
      cmdMask2Colors(form.Add<CommandButton>("cmdMask2Colors", &frame)),
      comboFont(form.Add<ComboBox>("comboFont", &frame, ComboStyle::DropDownList)),
      comboFontSize(form.Add<ComboBox>("comboFontSize", &frame, ComboStyle::DropDownList)),
      chkBold(form.Add<CheckBox>("chkBold", &frame)),
      chkItalic(form.Add<CheckBox>("chkItalic", &frame)),
      chkUnderline(form.Add<CheckBox>("chkUnderline", &frame)),
      cmdFontsDefault(form.Add<CommandButton>("cmdFontsDefault", &frame)),
      txtWordSpacing(form.Add<TextBox>("txtWordSpacing", &frame)),
      spnWordSpacingDown(form.Add<CommandButton>("spnWordSpacingDown", &frame)),
      spnWordSpacingUp(form.Add<CommandButton>("spnWordSpacingUp", &frame)),
      chkAutoBackupText(form.Add<CheckBox>("chkAutoBackupText", &frame)),
      txtAutoBackupTextInterval(form.Add<TextBox>("txtAutoBackupTextInterval", &frame)),
      ATXPreviewColors(form.Add<ATX45Lib::ATX45>("ATXPreviewColors", &frame)),
      f_(form) {
  auto label = [&](const char* name, const char* caption, int32_t left, int32_t top, int32_t width) {
    Label& l = form.Add<Label>(name, &frame);
    l.SetCaption(caption);
    l.Move(left, top, width, 255);
  };
  // Colours on the left, font on the right, extras and the sample below.
  label("lblTextColors", "Colors", 120, 60, 3600);
  // Each row takes 390, which leaves 75 below a box 315 high. The four boxes stand at 360, 750,
  // 1140 and 1530, and top leaves the loop at 1920 for the highlighting block.
  int32_t top = 360;
  for (auto [box, name, caption] : {std::tuple{&icTextColor, "lblTextColor", "Text:"},
                                    std::tuple{&icBackColor, "lblBackColor", "Background:"},
                                    std::tuple{&icWordHighlight, "lblWordHighlight", "Word:"},
                                    std::tuple{&icSectHighlight, "lblSectHighlight", "Unit:"}}) {
    label(name, caption, 240, top + 30, 1100);
    box->Move(1380, top, 2200, 315);
    top += 390;
  }
  label("lblTextHighlight", "Highlighting", 120, top + 30, 3600);
  top += 300;
  label("lblTextHighlightMode", "Mode:", 240, top + 30, 1100);
  comboTextHighlight.Move(1380, top, 2200, 315);
  top += 420;
  // The buttons start at 240, 1300, 2360 and 3420. The last one ends at 4420, short of the font
  // column's labels at 4620, so a wider button or a fifth one would run into that column.
  int32_t left = 240;
  for (auto [button, caption, tip] :
       {std::tuple{&cmdDefaultColors, "Defaults", "Restore default colors"},
        std::tuple{&cmdInverseColors, "Inverse", "Apply inverse colors"},
        std::tuple{&cmdMask1Colors, "Block Mask", "Apply block masking colors"},
        std::tuple{&cmdMask2Colors, "Word Mask", "Apply word masking colors"}}) {
    button->SetCaption(caption);
    button->SetToolTipText(tip);
    button->Move(left, top, 1000, 375);
    left += 1060;
  }
  label("lblTextFont", "Font", 4620, 60, 3300);
  comboFont.Move(4740, 360, 3100, 315);
  comboFontSize.Move(4740, 750, 900, 315);
  label("lblPt", "pt.", 5700, 780, 400);
  chkBold.SetCaption("Bold");
  chkBold.Move(4740, 1140, 1000, 285);
  chkItalic.SetCaption("Italic");
  chkItalic.Move(5800, 1140, 1000, 285);
  chkUnderline.SetCaption("Underline");
  chkUnderline.Move(6860, 1140, 1200, 285);
  cmdFontsDefault.SetCaption("Default Font");
  cmdFontsDefault.Move(4740, 1500, 1500, 375);
  label("lblTextExtras", "Extras", 4620, 2010, 3300);
  label("lblWordSpacing", "Word Spacing:", 4740, 2340, 1400);
  txtWordSpacing.Move(6180, 2300, 600, 315);
  spnWordSpacingDown.SetCaption("-");
  spnWordSpacingDown.Move(6800, 2300, 300, 315);
  spnWordSpacingUp.SetCaption("+");
  spnWordSpacingUp.Move(7120, 2300, 300, 315);
  chkAutoBackupText.SetCaption("Auto-Backup Open Text Files");
  chkAutoBackupText.Move(4740, 2700, 3300, 285);
  label("lblEvery", "Every", 5040, 3060, 600);
  txtAutoBackupTextInterval.SetMaxLength(2);
  txtAutoBackupTextInterval.Move(5660, 3020, 450, 315);
  label("lblMinutes", "Minutes", 6180, 3060, 900);
  label("lblSampleText", "Sample Text", 120, 3660, 3600);
  ATXPreviewColors.Move(240, 3960, 7600, 1320);

  // Wires one color list. The inner lambdas outlive this call, so they copy the text pointers,
  // which is fine for string literals but would dangle for a temporary's characters. The box
  // itself is held by reference.
  auto colour = [this](ComboBox& box, Setting s, bool reduced, const char* focus, const char* spoken) {
    box.GotFocus = [this, focus] { f_.SayOption(focus); };
    box.Click = [this, &box, s, reduced, spoken] {
      if (f_.bLoading) return;
      // The text color list is filled by AddReducedComboColors, the others by AddComboColors, so
      // each must be read with the matching getter. The flag passed here has to agree with how
      // InitTextCombos fills that box.
      const int16_t n = reduced ? GetReducedComboColor(box) : GetComboColor(box);
      switch (s) {
        case kTextColour: v.text = n; break;
        case kBackColour: v.background = n; break;
        case kWordColour: v.word = n; break;
        // kSectionColour lands here. Another color setting wired through this lambda would need
        // its own case, or it would overwrite the section color.
        default: v.section = n; break;
      }
      Changed(s);
      f_.SayOption(std::string(spoken) + box.Text());
      UpdatePreviewColors();
    };
  };
  colour(icTextColor, kTextColour, true, "Text color", "Text color set to ");
  colour(icBackColor, kBackColour, false, "Text background color", "Text background color set to ");
  colour(icWordHighlight, kWordColour, false, "reading word", "reading word color set to ");
  colour(icSectHighlight, kSectionColour, false, "reading section", "reading section color set to ");
  // On focus the mode is only spoken. With no item selected the index is -1 and nothing is said.
  comboTextHighlight.GotFocus = [this] {
    const int i = comboTextHighlight.ListIndex();
    if (i == 0) f_.SayOption("Highlight text only");
    if (i == 1) f_.SayOption("Highlight text background");
  };
  comboTextHighlight.Click = [this] {
    if (f_.bLoading) return;
    v.mode = static_cast<int16_t>(comboTextHighlight.ListIndex());
    Changed(kMode);
    if (v.mode == 0) f_.SayOption("Highlighting text only");
    if (v.mode == 1) f_.SayOption("Highlighting text background");
    UpdatePreviewColors();
  };
  cmdDefaultColors.GotFocus = [this] { f_.SayOption("Default colors"); };
  cmdInverseColors.GotFocus = [this] { f_.SayOption("Inverse colors"); };
  cmdMask1Colors.GotFocus = [this] { f_.SayOption("Mask colors with block highlighting"); };
  cmdMask2Colors.GotFocus = [this] { f_.SayOption("Mask colors with word highlighting"); };
  // The mode goes to Preset as a number because the Set functions change colors only. Defaults and
  // block masking use mode 1, inverse and word masking mode 0.
  cmdDefaultColors.Click = [this] {
    Preset("Restoring default text colors", 1, [this] { SetDefaultTextColors(); });
  };
  cmdInverseColors.Click = [this] {
    Preset("Applying inverse text colors", 0, [this] { SetInverseTextColors(); });
  };
  cmdMask1Colors.Click = [this] {
    Preset("Applying masking colors with block highlighting", 1, [this] { SetMaskTextColors(false); });
  };
  cmdMask2Colors.Click = [this] {
    Preset("Applying masking colors with word highlighting", 0, [this] { SetMaskTextColors(true); });
  };

  comboFont.GotFocus = [this] { f_.SayOption("Text font"); };
  comboFont.Click = [this] {
    if (f_.bLoading) return;
    v.font = comboFont.Text();
    Changed(kFont);
    f_.SayOption("Text font set to " + v.font);
    UpdatePreviewFonts();
  };
  comboFontSize.GotFocus = [this] { f_.SayOption("Font size"); };
  comboFontSize.Click = [this] {
    if (f_.bLoading) return;
    long n = 0;
    if (!WholeNumberText(comboFontSize.Text(), n)) return;  // the blank entry holds no size
    v.size = static_cast<int16_t>(n);
    Changed(kSize);
    f_.SayOption("Font size set to " + std::to_string(n));
    UpdatePreviewFonts();
  };
  // Wires one font style box. value refers to a member of v, so the handler writes straight into
  // the working copy, and the same s must name that member's flag or Save would skip the change.
  auto style = [this](CheckBox& box, bool& value, Setting s, const char* focus, const char* name) {
    box.GotFocus = [this, focus] { f_.SayOption(focus); };
    box.Click = [this, &box, &value, s, name] {
      if (f_.bLoading) return;
      value = box.Value() == 1;
      Changed(s);
      f_.SayOption(std::string(name) + (value ? " enabled" : " disabled"));
      UpdatePreviewFonts();
    };
  };
  style(chkBold, v.bold, kBold, "Font bold", "Bold");
  style(chkItalic, v.italic, kItalic, "Font italic", "Italic");
  style(chkUnderline, v.underline, kUnderline, "Font underline", "Underline");
  cmdFontsDefault.GotFocus = [this] { f_.SayOption("Default font"); };
  cmdFontsDefault.Click = [this] {
    // Spoken before bSilent goes up. While both flags are up, the list and check box handlers
    // return early, and SetDefaultTextFont fills v and flags the settings itself.
    f_.SayOption("Restoring default text font");
    f_.cmdOptionsApply.SetEnabled(true);
    f_.bSilent = f_.bLoading = true;
    SetDefaultTextFont();
    f_.bSilent = f_.bLoading = false;
  };

  txtWordSpacing.GotFocus = [this] { f_.SayOption("Word spacing"); };
  txtWordSpacing.Change = [this] {
    if (f_.bLoading) return;
    long n = 0;
    // A text that is not a whole number, such as an emptied box during typing, leaves v.spacing at
    // its last good value.
    if (!WholeNumberText(txtWordSpacing.Text(), n)) return;
    // Keeps the spacing within -5 to 100. Entering 250 makes n 100 and rewrites the box. bLoading
    // is up during that write so that the nested Change returns at once, and this call then stores
    // and speaks 100 a single time.
    if (n < -5 || n > 100) {
      n = n < -5 ? -5 : 100;
      const bool loading = f_.bLoading;
      f_.bLoading = true;
      txtWordSpacing.SetText(std::to_string(n));
      f_.bLoading = loading;
    }
    v.spacing = static_cast<int16_t>(n);
    Changed(kSpacing);
    UpdatePreviewFonts();
    f_.SayOption("Word spacing set to " + std::to_string(n));
  };
  // The two step buttons change only the text; the box's Change handler stores, flags and speaks
  // the new value. They work from v.spacing rather than the box, so they step from the last
  // accepted number. From -4 one step down gives -5, and at -5 the button does nothing.
  spnWordSpacingDown.Click = [this] {
    if (v.spacing >= -4) txtWordSpacing.SetText(std::to_string(v.spacing - 1));
  };
  spnWordSpacingUp.Click = [this] {
    if (v.spacing < 100) txtWordSpacing.SetText(std::to_string(v.spacing + 1));
  };
  chkAutoBackupText.GotFocus = [this] {
    zt::Guard("frmOptions::chkAutoBackupText_GotFocus()",
              [&] { f_.SayOption("Automatically back up open text files"); });
  };
  chkAutoBackupText.Click = [this] {
    if (f_.bLoading) return;
    zt::Guard("frmOptions::chkAutoBackupText_Click()", [&] {
      v.backup = chkAutoBackupText.Value() == 1;
      Changed(kBackup);
      f_.SayOption(v.backup ? "Automatic backup of text files is enabled"
                            : "Automatic backup of text files is disabled");
      // The interval can be edited only while backup is on. Init sets the same state from the
      // stored value, since this handler returns early during loading.
      txtAutoBackupTextInterval.SetEnabled(v.backup);
    });
  };
  txtAutoBackupTextInterval.GotFocus = [this] {
    zt::Guard("frmOptions::txtAutoBackupTextInterval_GotFocus()", [&] {
      f_.SayOption("Text file automatic back up interval is " + txtAutoBackupTextInterval.Text() +
                   " minutes");
    });
  };
  // The interval is checked on leaving the box, not at each key, so a box that is empty for a
  // moment during typing brings up no message.
  txtAutoBackupTextInterval.LostFocus = [this] {
    if (f_.bLoading) return;
    zt::Guard("frmOptions::txtAutoBackupTextInterval_LostFocus()", [&] { ValidateInterval(); });
  };
}

// Marks one setting for Save and tells the form that this pane has something to store. The new
// value must already be in v, or be put there before Save runs, because Save reads v and not the
// controls.
void TextPane::Changed(Setting s) {
  flags_[s] = true;
  f_.RecordChange(*this);
}

// Takes the interval from its box if it is a whole number from 1 to 60 and returns whether it was.
// The box admits two characters, so 75 can be typed: it is refused, v.interval keeps its old value
// and the result is false. The message appears only when the form is visible; otherwise the caller
// gets just the false.
bool TextPane::ValidateInterval() {
  long n = 0;
  if (WholeNumberText(txtAutoBackupTextInterval.Text(), n) && n >= 1 && n <= 60) {
    // The first valid check after Init or Save flags the interval even if the number is the same.
    // Once flagged, checking the same number again neither records nor speaks anything.
    if (n != v.interval || !flags_[kInterval]) {
      v.interval = static_cast<int16_t>(n);
      Changed(kInterval);
      f_.SayOption("Automatic backup of text files interval set to " + std::to_string(n) + " minutes");
    }
    return true;
  }
  if (f_.Visible()) {
    // The pane is brought forward before the message and the focus change, so that the user sees
    // the box to be corrected. Its text is then selected, ready to be typed over.
    if (!f_.PaneActive(kText)) f_.ShowPane(kText);
    f_.Dialogs().ZNDLBox(std::string("Please enter a valid number between 1 and 60."),
                                 nullptr, zt::mb::kOk, zt::mb::kInformation, 0, &f_);
    txtAutoBackupTextInterval.SetFocus();
    txtAutoBackupTextInterval.SelectAll();
  }
  return false;
}

// Loads v from app::Settings and fills the controls from it, dropping any edits not yet saved. It
// may run again on the same pane. bLoading stays up for the whole fill, so events raised by the
// setters change nothing and the flags cleared here stay clear.
void TextPane::Init() {
  f_.SetControlsPointer(MousePointer::Hourglass);
  f_.bLoading = true;
  changed = false;
  for (bool& flag : flags_) flag = false;
  const app::UserSettings& s = app::Settings;
  v.text = s.TextColorNumber;
  v.background = s.BackgroundColorNumber;
  v.word = s.WordColorNumber;
  v.section = s.SectionColorNumber;
  v.mode = s.TextHighlightMode;
  v.font = s.FontName;
  v.size = s.FontSize;
  v.bold = s.FontBold;
  v.italic = s.FontItalic;
  v.underline = s.FontUnderline;
  v.spacing = s.TextWordSpacing;
  v.backup = s.AutoBackupText;
  v.interval = s.AutoBackupTextInterval;
  // Must come after v is loaded and before the check boxes are set, because it may replace the
  // font, size and styles in v with those of the active text.
  InitTextCombos();
  zt::Guard("InitTextTab", [&] {
    chkBold.SetValue(v.bold);
    chkItalic.SetValue(v.italic);
    chkUnderline.SetValue(v.underline);
    txtWordSpacing.SetText(std::to_string(v.spacing));
    chkAutoBackupText.SetValue(v.backup);
    txtAutoBackupTextInterval.SetText(std::to_string(v.interval));
    txtAutoBackupTextInterval.SetEnabled(v.backup);
  });
  zt::Guard("InitTextTab", [&] {
    // Write protection is lifted just for the program's own change and put back to read-only
    // afterwards. The two preview updates below do the same.
    ATXPreviewColors.SetWriteProtect(ATX45Lib::kProgramWrites);
    ATXPreviewColors.SetWrapWidth(ATXPreviewColors.Width() - 300);
    ATXPreviewColors.SetText(kSample);
    ATXPreviewColors.SetWriteProtect(ATX45Lib::kReadOnly);
  });
  UpdatePreviewColors();
  UpdatePreviewFonts();
  // Save does nothing until this is set, so a pane that was never filled cannot write its empty
  // values over the stored ones.
  initialised = true;
  f_.bLoading = false;
  f_.SetControlsPointer(MousePointer::Default);
}

// Fills the lists and selects the entries that match v. Font details of the active text take
// precedence over the stored ones, but they are not flagged here: they are shown, and Save leaves
// the stored font alone unless the user or a default button changes it.
void TextPane::InitTextCombos() {
  zt::Guard("InitTextCombos", [&] {
    const ColourOf rgb = [this](int16_t n) { return f_.Pages().ColorNumberToRGB(n); };
    AddReducedComboColors(icTextColor, v.text, rgb);
    AddComboColors(icBackColor, v.background, true, rgb);
    AddComboColors(icWordHighlight, v.word, false, rgb);
    AddComboColors(icSectHighlight, v.section, false, rgb);
    // Fonts, sizes and modes are added only to an empty list, so running Init again does not
    // double the entries.
    if (comboFont.ListCount() == 0)
      for (const std::string& name : f_.MainFrame().WritingFontNames(1)) comboFont.AddItem(name);
    if (comboFontSize.ListCount() == 0)
      for (const std::string& size : f_.MainFrame().WritingFontSizes(1)) comboFontSize.AddItem(size);
    OptionsWindows::TextFont active;
    if (f_.Windows().ActiveTextFont(active)) {
      // An empty name, or -4096 in one of the other fields, means that the stored value stays.
      // Each field is judged alone: with size 24 and bold -4096, the size becomes 24 and bold
      // keeps its setting.
      if (!active.name.empty()) v.font = active.name;
      if (active.size != -4096) v.size = static_cast<int16_t>(active.size);
      if (active.bold != -4096) v.bold = active.bold != 0;
      if (active.italic != -4096) v.italic = active.italic != 0;
      if (active.underline != -4096) v.underline = active.underline != 0;
    }
    const int match = ListedFont(comboFont, v.font);
    comboFont.SetListIndex(ShownFont(comboFont, v.font));
    // When the font is listed, v.font takes the list's own spelling. A font that is not listed
    // keeps its name in v, whatever entry ShownFont selects.
    if (match >= 0) v.font = comboFont.List(match);
    // Sizes are compared as numbers, not as text. Entry 0 is passed over, here and in
    // SetDefaultTextFont.
    for (int i = 1; i < comboFontSize.ListCount(); ++i) {
      long n = 0;
      if (WholeNumberText(comboFontSize.List(i), n) && n == v.size) {
        comboFontSize.SetListIndex(i);
        break;
      }
    }
    if (comboTextHighlight.ListCount() == 0) {
      comboTextHighlight.AddItem("Color Words");
      comboTextHighlight.AddItem("Color Background");
    }
    if (v.mode == 0 || v.mode == 1) comboTextHighlight.SetListIndex(v.mode);
  });
}

void TextPane::UpdatePreviewFonts() {
  zt::Guard("UpdatePreviewFonts", [&] {
    ATX45Lib::ATX45& p = ATXPreviewColors;
    p.SetWriteProtect(ATX45Lib::kProgramWrites);
    // The font setters work on the selection, so the whole sample is selected first. Afterwards
    // the selection is emptied, which keeps the sample from showing as selected, and the view
    // returns to the top.
    p.SetSelStart(0);
    p.SetSelLength(p.TextLength());
    p.SetFontName(v.font);
    p.SetFontSize(v.size);
    p.SetFontBold(v.bold ? 1 : 0);
    p.SetFontItalic(v.italic ? 1 : 0);
    p.SetFontUnder(v.underline ? 1 : 0);
    p.SetSpaceWidthAdjustment(v.spacing);
    p.SetSelLength(0);
    p.SetScrollVert(0);
    p.SetWriteProtect(ATX45Lib::kReadOnly);
  });
}

// Repaints the sample from v, so callers must update v first. It works in three passes that all
// start at character 0.
void TextPane::UpdatePreviewColors() {
  zt::Guard("UpdatePreviewColors", [&] {
    ATX45Lib::ATX45& p = ATXPreviewColors;
    p.SetWriteProtect(ATX45Lib::kProgramWrites);
    const auto background = static_cast<int32_t>(f_.Pages().ColorNumberToRGB(v.background));
    if (p.BackColor() != background) p.SetBackColor(background);
    auto colourRange = [&](int32_t length, int16_t colour, bool whole) {
      p.SetSelStart(0);
      p.SetSelLength(length);
      const auto rgb = static_cast<int32_t>(f_.Pages().ColorNumberToRGB(colour));
      // The whole-text pass resets both the letter color and the color behind it. Without that,
      // switching the mode would leave the marks of the previous mode in place.
      if (whole) {
        p.SetFontColor(static_cast<int32_t>(f_.Pages().ColorNumberToRGB(v.text)));
        p.SetFontBackColor(background);
      } else if (v.mode == 1) {
        p.SetFontBackColor(rgb);
      } else {
        p.SetFontColor(rgb);
      }
    };
    // The order matters because the ranges overlap and the last paint wins. Characters 0 to 7 end
    // in the word color, 8 to 24 in the section color, and the rest in the plain text colors.
    colourRange(p.TextLength(), v.text, true);
    colourRange(kSectionLength, v.section, false);
    colourRange(kWordLength, v.word, false);
    p.SetSelLength(0);
    p.SetScrollVert(0);
    p.SetWriteProtect(ATX45Lib::kReadOnly);
  });
}

void TextPane::SetDefaultTextColors() { v.text = 0, v.background = 15, v.word = 10, v.section = 14; }
// The default set with its pairs swapped: text and background trade 0 and 15, word and section
// trade 10 and 14.
void TextPane::SetInverseTextColors() { v.text = 15, v.background = 0, v.word = 14, v.section = 10; }
// The two masks differ here only in the word color, 11 or 10. The highlighting mode that belongs
// to each is set by Preset.
void TextPane::SetMaskTextColors(bool wordHighlighting) {
  v.text = 0, v.background = 7, v.word = wordHighlighting ? 11 : 10, v.section = 15;
}

// Brings the four lists in line with v after a preset. The settings are flagged here directly,
// since the lists' Click handlers return early while Preset holds bLoading up. All four are
// flagged, even those whose number did not change.
void TextPane::ShowTextColorChoices() {
  SetReducedComboColor(icTextColor, v.text);
  SetComboColor(icBackColor, v.background);
  SetComboColor(icWordHighlight, v.word);
  SetComboColor(icSectHighlight, v.section);
  for (Setting s : {kTextColour, kBackColour, kWordColour, kSectionColour}) Changed(s);
  UpdatePreviewColors();
}

// Applies a color preset: set puts the colors into v, the lists follow, and the mode comes last.
// The announcement is made before bSilent goes up, so the preset is spoken as one thing and not as
// a series of single changes.
template <typename Set>
void TextPane::Preset(const char* spoken, int16_t mode, Set set) {
  f_.SayOption(spoken);
  f_.cmdOptionsApply.SetEnabled(true);
  f_.bSilent = f_.bLoading = true;
  set();
  ShowTextColorChoices();
  // Lowered before the mode is set, because a changed list index relies on the list's Click
  // handler to store, flag and repaint. bSilent stays up until the end, so that handler's own
  // announcement falls under it.
  f_.bLoading = false;
  if (comboTextHighlight.ListIndex() == mode) {
    // The list does not fire for the item it shows: take the mode here.
    v.mode = mode;
    Changed(kMode);
    UpdatePreviewColors();
  } else {
    comboTextHighlight.SetListIndex(mode);
  }
  f_.bSilent = false;
}

// Puts the default font into v, flags its five settings and then updates the controls. The caller
// must hold bLoading up, or the controls' handlers would run as well. Word spacing is not part of
// the default and stays as it is.
void TextPane::SetDefaultTextFont() {
  v.font = "Arial", v.size = 18, v.bold = true, v.italic = false, v.underline = false;
  for (Setting s : {kFont, kSize, kBold, kItalic, kUnderline}) Changed(s);
  comboFont.SetListIndex(ShownFont(comboFont, v.font));
  for (int i = 1; i < comboFontSize.ListCount(); ++i)
    if (comboFontSize.List(i) == "18") {
      comboFontSize.SetListIndex(i);
      break;
    }
  chkBold.SetValue(1);
  chkItalic.SetValue(0);
  chkUnderline.SetValue(0);
  UpdatePreviewFonts();
}

// Writes the flagged settings to app::Settings and to the preference file. Unflagged ones are left
// alone, so a value that some other code stored since Init is not overwritten by this pane's older
// copy.
void TextPane::Save() {
  PrefFileModule::PrefFiles& prefs = f_.Ports().Prefs();
  if (!initialised) return;
  app::UserSettings& s = app::Settings;
  // Runs body only for a flagged setting and then clears the flag, so a second Save without new
  // edits writes none of them again.
  auto store = [this](Setting setting, auto&& body) {
    if (!flags_[setting]) return;
    zt::Guard("SaveTextTabChanges", body);
    flags_[setting] = false;
  };
  const std::string colors = Key("Colors"), fonts = Key("Fonts");
  store(kTextColour, [&] {
    s.TextColorNumber = v.text;
    prefs.SaveToPrefFile(colors, "TextColorNumber", std::to_string(v.text));
  });
  store(kBackColour, [&] {
    s.BackgroundColorNumber = v.background;
    prefs.SaveToPrefFile(colors, "BackgroundColorNumber", std::to_string(v.background));
    f_.BackColor().ShowBackColorOnButton(true);
  });
  store(kWordColour, [&] {
    s.WordColorNumber = v.word;
    prefs.SaveToPrefFile(colors, "WordColorNumber", std::to_string(v.word));
  });
  store(kSectionColour, [&] {
    s.SectionColorNumber = v.section;
    prefs.SaveToPrefFile(colors, "SectionColorNumber", std::to_string(v.section));
  });
  store(kFont, [&] {
    s.FontName = v.font;
    prefs.SaveToPrefFile(fonts, "FontName", v.font);
  });
  store(kSize, [&] {
    s.FontSize = v.size;
    prefs.SaveToPrefFile(fonts, "FontSize", std::to_string(v.size));
  });
  store(kBold, [&] {
    s.FontBold = v.bold;
    prefs.SaveToPrefFile(fonts, "FontBold", zt::vb::BoolText(v.bold));
  });
  store(kItalic, [&] {
    s.FontItalic = v.italic;
    prefs.SaveToPrefFile(fonts, "FontItalic", zt::vb::BoolText(v.italic));
  });
  store(kUnderline, [&] {
    s.FontUnderline = v.underline;
    prefs.SaveToPrefFile(fonts, "FontUnderline", zt::vb::BoolText(v.underline));
  });
  store(kMode, [&] {
    // Existing highlights are removed while the mode they were made with is still in force; only
    // then does the setting change. The spacing below follows the same order.
    f_.ReadingHighlight().UnHighlightAll();
    s.TextHighlightMode = v.mode;
    prefs.SaveToPrefFile(colors, "TextHighlightMode", std::to_string(v.mode));
  });
  store(kSpacing, [&] {
    f_.ReadingHighlight().UnHighlightAll();
    s.TextWordSpacing = v.spacing;
    prefs.SaveToPrefFile(Key("View"), "TextWordSpacing", std::to_string(v.spacing));
  });
  store(kBackup, [&] {
    s.AutoBackupText = v.backup;
    prefs.SaveToPrefFile(Key("User"), "AutoBackupText", zt::vb::BoolText(v.backup));
    // Called after the new value is in app::Settings. The switch and the interval each make this
    // call, so changing either one alone is enough to pass it on.
    f_.TextBackup().UpdateAutoBackupTextOptions();
  });
  store(kInterval, [&] {
    s.AutoBackupTextInterval = v.interval;
    prefs.SaveToPrefFile(Key("User"), "AutoBackupTextInterval", std::to_string(v.interval));
    f_.TextBackup().UpdateAutoBackupTextOptions();
  });
  // The writing row shows the stored font, as the active text has it now.
  zt::Guard("SaveTextTabChanges", [&] {
    // These two calls run on each Save of a filled pane, even when no setting was flagged.
    f_.Windows().ApplyTextOptions();
    f_.MainFrame().ShowStoredWritingFont();
  });
}

// Tells whether text and background have the same color number in the working copy, so it also
// covers edits not yet saved. The cast is unchecked: the argument must really be a TextPane.
bool TextColoursClash(OptionsPane& textPane) {
  auto& t = static_cast<TextPane&>(textPane);
  return t.v.text == t.v.background;
}

}  // namespace Options
