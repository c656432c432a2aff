// Zandrel Tessaly - GPL-3.0-or-later
#include "app/extraction/frmstickyoptions.h"

#include <cmath>
#include <cstdio>

#include "app/frameface/messagebox.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

using namespace zt::forms;

namespace Extraction {
namespace {

// Fills the default note options dialog from the stored model, previews each edit in two sample
// boxes and writes the choices back on OK or Apply. OnLoad fills the lists, then
// StickyDefaultValues selects the stored values in them; Shown reads the controls back into a
// value set and SaveChanges stores it. The loading_ flag is shared by the handlers, so that values
// set by code do not count as the user's edits. An entry's place in the colour table below is its
// colour number, so the order must not change.
constexpr const char* kColours[16] = {"Black", "Dark Blue", "Dark Green", "Dark Cyan", "Dark Red", "Dark Magenta",
                                      "Dark Yellow", "Gray", "Dark Gray", "Blue", "Green", "Cyan",
                                      "Red", "Magenta", "Yellow", "White"};
// Entry 0 is what a reading order list shows when the stored order matches none of these.
constexpr const char* kOrders[6] = {"In Place",           "Before Primary Text",   "After Primary Text",
                                    "Before Secondary Text", "After Secondary Text", "Never Read"};
constexpr const char* kDirections =
    "These settings will be used for documents that do not specify Sticky and Text Note Settings.  To change the "
    "settings for the current document, select \"Properties...\" from the \"File\" menu.";

// Units per inch: ruler unit 1 is centimetres, any other value counts as inches. Stored widths are
// in 300ths of an inch, so both directions of the conversion go through this factor.
double Factor(int16_t units) { return units == 1 ? 2.54 : 1.0; }

// Val reads the leading number and gives 0 for text without one, so an empty list's text becomes 0
// and not an error.
int32_t SizeOf(const std::string& text) { return static_cast<int32_t>(zt::vb::Val(text)); }

// Without a match the selection stays as it was, which is why OnLoad selects entry 0 in a list
// before the stored value is looked up.
void SelectFirstNoCase(ComboBox& list, const std::string& text) {
  for (int i = 0; i < list.ListCount(); ++i)
    if (zt::text::EqualsNoCase(list.List(i), text)) {
      list.SetListIndex(i);
      return;
    }
}

// The first entry left standing in for a font the list lacks (one this
// machine has not installed): saving then keeps the user's own font.
std::string ShownFont(const ComboBox& list, const std::string& font) {
  if (list.ListIndex() != 0) return list.Text();
  // Entry 0 is a real choice when the stored font is in the list. With Arial and Calibri listed
  // and Calibri stored, picking Arial gives Arial; with an unlisted Garamond stored, the loop
  // finds nothing and Garamond is returned.
  for (int i = 0; i < list.ListCount(); ++i)
    if (zt::text::EqualsNoCase(list.List(i), font)) return list.Text();
  return font;
}

// The colour number is used directly as the list index. -1 is let through as well as 0 to 15; any
// other number raises error 380 before the list is touched.
void SelectColour(ComboBox& list, int16_t number) {
  zt::Guard("frmStickyOptions::StickyDefaultValues()", [&] {
    if (number < -1 || number > 15) zt::Raise(380, "Invalid property value");
    list.SetListIndex(number);
  });
}

}  // namespace

// Turns typed text into a stored width of 1 to 16382, in 300ths of an inch. "2" in inches and
// "5.08" in centimetres both give 600. The result is positive; the sign that marks an automatic
// width is put on later by SaveChanges.
int16_t WidthFromText(const std::string& text, int16_t rulerUnits) {
  const double factor = Factor(rulerUnits);
  // Two of whichever unit is shown: 600 for inches, 600 / 2.54 rounded to 236 for centimetres,
  // which SetupInitialWidths shows as 2.00 again.
  const auto fallback = static_cast<int16_t>(zt::vb::RoundHalfEven(600.0 / factor));
  // Tested before CDbl, which raises an error on text that is not a number.
  if (!zt::vb::IsNumeric(text)) return fallback;
  const double units = zt::vb::CDbl(text) * 300.0 / factor;
  const double r = zt::vb::RoundHalfEven(units);
  // Values outside the 16-bit range take the fallback, while those inside it are clamped below. In
  // inches, "110" makes 33000 and gives 600, but "100" makes 30000 and gives 16382; "-1" makes
  // -300 and gives 1. The final cast therefore can't overflow.
  if (r < -32768.0 || r > 32767.0) return fallback;
  if (r < 1) return 1;
  if (r > 16382) return 16382;
  return static_cast<int16_t>(r);
}

// Members are initialised in the order the class declares them, not in the order of this list.
// Each frame must be declared ahead of the controls that name it as parent, because its reference
// is used to create them. The body lays out both columns from one table and connects the handlers;
// the lists stay empty until OnLoad.
frmStickyOptions::frmStickyOptions(NoteDefaultOptions& model, StickyOptionsPorts& ports)
    : Form("frmStickyOptions"),
      fraSticky(Add<Frame>("fraSticky")),
      lblStickyFont(Add<Label>("lblStickyFont", &fraSticky)),
      comboStickyFont(Add<ComboBox>("comboStickyFont", &fraSticky, ComboStyle::DropDownList)),
      lblStickyFontSize(Add<Label>("lblStickyFontSize", &fraSticky)),
      comboStickyFontSize(Add<ComboBox>("comboStickyFontSize", &fraSticky, ComboStyle::DropDownList)),
      chkStickyFontBold(Add<CheckBox>("chkStickyFontBold", &fraSticky)),
      chkStickyFontItalic(Add<CheckBox>("chkStickyFontItalic", &fraSticky)),
      lblStickyForeColor(Add<Label>("lblStickyForeColor", &fraSticky)),
      comboStickyForeColor(Add<ComboBox>("comboStickyForeColor", &fraSticky, ComboStyle::DropDownList)),
      lblStickyBackColor(Add<Label>("lblStickyBackColor", &fraSticky)),
      comboStickyBackColor(Add<ComboBox>("comboStickyBackColor", &fraSticky, ComboStyle::DropDownList)),
      lblStickyReadingOrder(Add<Label>("lblStickyReadingOrder", &fraSticky)),
      comboStickyReadingOrder(Add<ComboBox>("comboStickyReadingOrder", &fraSticky, ComboStyle::DropDownList)),
      fraStickySample(Add<Frame>("fraStickySample", &fraSticky)),
      txtStickySample(Add<TextBox>("txtStickySample", &fraStickySample, true)),
      fraStickyWidth(Add<Frame>("fraStickyWidth", &fraSticky)),
      optInitStickyWid0(Add<OptionButton>("optInitStickyWid(0)", &fraStickyWidth)),
      optInitStickyWid1(Add<OptionButton>("optInitStickyWid(1)", &fraStickyWidth)),
      txtStickyWid(Add<TextBox>("txtStickyWid", &fraStickyWidth)),
      lblStickyWidUnits(Add<Label>("lblStickyWidUnits", &fraStickyWidth)),
      fraText(Add<Frame>("fraText")),
      lblTextFont(Add<Label>("lblTextFont", &fraText)),
      comboTextFont(Add<ComboBox>("comboTextFont", &fraText, ComboStyle::DropDownList)),
      lblTextFontSize(Add<Label>("lblTextFontSize", &fraText)),
      comboTextFontSize(Add<ComboBox>("comboTextFontSize", &fraText, ComboStyle::DropDownList)),
      chkTextFontBold(Add<CheckBox>("chkTextFontBold", &fraText)),
      chkTextFontItalic(Add<CheckBox>("chkTextFontItalic", &fraText)),
      lblTextForeColor(Add<Label>("lblTextForeColor", &fraText)),
      comboTextForeColor(Add<ComboBox>("comboTextForeColor", &fraText, ComboStyle::DropDownList)),
      lblTextReadingOrder(Add<Label>("lblTextReadingOrder", &fraText)),
      comboTextReadingOrder(Add<ComboBox>("comboTextReadingOrder", &fraText, ComboStyle::DropDownList)),
      fraTextSample(Add<Frame>("fraTextSample", &fraText)),
      txtTextSample(Add<TextBox>("txtTextSample", &fraTextSample, true)),
      fraTextWidth(Add<Frame>("fraTextWidth", &fraText)),
      optInitTxtWid0(Add<OptionButton>("optInitTxtWid(0)", &fraTextWidth)),
      optInitTxtWid1(Add<OptionButton>("optInitTxtWid(1)", &fraTextWidth)),
      txtTextWid(Add<TextBox>("txtTextWid", &fraTextWidth)),
      lblTxtWidUnits(Add<Label>("lblTxtWidUnits", &fraTextWidth)),
      lblDirections(Add<Label>("lblDirections")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdApply(Add<CommandButton>("cmdApply")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      model_(model),
      ports_(ports) {
  SetFont({"MS Sans Serif", 8.25});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Default Note Options");
  Resize(8940, 6960);
  // One column of the dialog. Both note kinds share the layout loop below, so a position or
  // caption changed there changes for both.
  struct Column {
    Frame& frame;
    const char* caption;
    int32_t left;
    Label &font, &size;
    ComboBox &fontList, &sizeList;
    CheckBox &bold, &italic;
    Label& fore;
    ComboBox& foreList;
    // Null for text notes, which have no background colour to choose; the layout loop tests back
    // before using either pointer.
    Label* back;
    ComboBox* backList;
    Label& order;
    ComboBox& orderList;
    Frame& sample;
    TextBox& sampleBox;
    Frame& width;
    OptionButton &autoWidth, &manualWidth;
    TextBox& widthBox;
    Label& units;
  };
  // The initialisers follow the field order of Column. Several neighbouring fields have the same
  // type, so two swapped entries would still compile and place the wrong control.
  Column columns[2] = {
      {fraSticky, "Sticky Notes", 120, lblStickyFont, lblStickyFontSize, comboStickyFont, comboStickyFontSize,
       chkStickyFontBold, chkStickyFontItalic, lblStickyForeColor, comboStickyForeColor, &lblStickyBackColor,
       &comboStickyBackColor, lblStickyReadingOrder, comboStickyReadingOrder, fraStickySample, txtStickySample,
       fraStickyWidth, optInitStickyWid0, optInitStickyWid1, txtStickyWid, lblStickyWidUnits},
      {fraText, "Text Notes", 4500, lblTextFont, lblTextFontSize, comboTextFont, comboTextFontSize,
       chkTextFontBold, chkTextFontItalic, lblTextForeColor, comboTextForeColor, nullptr, nullptr,
       lblTextReadingOrder, comboTextReadingOrder, fraTextSample, txtTextSample, fraTextWidth, optInitTxtWid0,
       optInitTxtWid1, txtTextWid, lblTxtWidUnits},
  };
  // Positions inside a column are relative to its frame, so only the frame's own left edge
  // differs: 120 and 4500, which leaves a gap of 120 after a frame 4260 wide.
  for (Column& c : columns) {
    c.frame.Move(c.left, 120, 4260, 5160);
    c.frame.SetCaption(c.caption);
    c.font.Move(120, 300, 1500, 255);
    c.font.SetCaption("&Font Name:");
    c.fontList.Move(1680, 240, 2400, 315);
    c.size.Move(120, 700, 1500, 255);
    c.size.SetCaption("&Size:");
    c.sizeList.Move(1680, 640, 900, 315);
    c.bold.Move(1680, 1040, 1000, 255);
    c.bold.SetCaption("&Bold");
    c.italic.Move(2760, 1040, 1000, 255);
    c.italic.SetCaption("&Italic");
    c.fore.Move(120, 1420, 1500, 255);
    c.fore.SetCaption("&Text Color:");
    c.foreList.Move(1680, 1360, 2400, 315);
    if (c.back) {
      c.back->Move(120, 1820, 1560, 255);
      c.back->SetCaption("Bac&kground Color:");
      c.backList->Move(1680, 1760, 2400, 315);
    }
    c.order.Move(120, 2220, 1500, 255);
    c.order.SetCaption("&Reading Order:");
    c.orderList.Move(1680, 2160, 2400, 315);
    c.sample.Move(120, 2580, 3960, 1095);
    c.sample.SetCaption("Sample");
    c.sampleBox.Move(120, 240, 3720, 735);
    // The sample's text is set by UpdateSampleDisplays and is not for the user to edit.
    c.sampleBox.SetLocked(true);
    c.width.Move(120, 3780, 3960, 1215);
    c.width.SetCaption("Initial Width");
    c.autoWidth.Move(120, 300, 1200, 255);
    c.autoWidth.SetCaption("A&uto");
    c.manualWidth.Move(120, 720, 1200, 255);
    c.manualWidth.SetCaption("&Manual");
    c.widthBox.Move(1440, 660, 900, 315);
    c.units.Move(2460, 720, 1000, 255);
    c.units.SetCaption("inches");
  }
  lblDirections.Move(120, 5400, 8640, 615);
  lblDirections.SetWordWrap(true);
  lblDirections.SetCaption(kDirections);
  cmdOK.Move(2520, 6180, 1395, 435);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdCancel.Move(4020, 6180, 1395, 435);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdApply.Move(5520, 6180, 1395, 435);
  cmdApply.SetCaption("&Apply");
  cmdHelp.Move(7020, 6180, 1395, 435);
  cmdHelp.SetCaption("&Help");

  // Spoken feedback: a list's entry, a check box's state.
  auto list = [this](ComboBox& box, std::string what) {
    // The handler outlives this helper's call, so the spoken name is captured by value; box refers
    // to a control of the form itself.
    box.Click = [this, &box, what] {
      // Filling a list and selecting its stored entry must neither enable Apply nor speak.
      if (loading_) return;
      SomethingChanged();
      Speak(what + " changed to " + box.Text());
    };
    box.GotFocus = [this, &box, what] { Speak(what + " is " + box.Text()); };
  };
  list(comboStickyFont, "Sticky note font");
  list(comboStickyFontSize, "Sticky note font size");
  list(comboStickyForeColor, "Sticky note text color");
  list(comboStickyBackColor, "Sticky note background color");
  list(comboStickyReadingOrder, "Sticky note reading order");
  list(comboTextFont, "Text note font");
  list(comboTextFontSize, "Text note font size");
  list(comboTextForeColor, "Text note text color");
  list(comboTextReadingOrder, "Text note reading order");
  auto check = [this](CheckBox& box, std::string what, std::string on) {
    box.Click = [this, &box, what, on] {
      if (loading_) return;
      SomethingChanged();
      // The state word is joined after an optional "not ", giving for example "Sticky note font
      // changed to not bold".
      Speak(what + " changed to " + (box.Value() ? "" : "not ") + on);
    };
    box.GotFocus = [this, &box, what, on] { Speak(what + " is " + (box.Value() ? "" : "not ") + on); };
  };
  check(chkStickyFontBold, "Sticky note font", "bold");
  check(chkStickyFontItalic, "Sticky note font", "italicized");
  check(chkTextFontBold, "Text note font", "bold");
  check(chkTextFontItalic, "Text note font", "italicized");
  // Each width choice is a pair of buttons, and the two flags bound here say which pair and which
  // half a button is. SetWidthMode then sets both halves, so a pair can't disagree.
  auto width = [this](OptionButton& button, bool sticky, bool manual) {
    button.Click = [this, sticky, manual] {
      if (loading_) return;
      SomethingChanged();
      SetWidthMode(sticky, manual);
    };
    const std::string kind = sticky ? "Sticky" : "Text";
    button.GotFocus = [this, kind, manual] {
      Speak(kind + " note initial width is " + (manual ? "manual." : "automatic."));
    };
  };
  width(optInitStickyWid0, true, false);
  width(optInitStickyWid1, true, true);
  width(optInitTxtWid0, false, false);
  width(optInitTxtWid1, false, true);
  // Typing only marks the dialog as changed. The text is parsed when saving, so a half-typed
  // number is not corrected under the user's hands.
  for (TextBox* box : {&txtStickyWid, &txtTextWid})
    box->Change = [this] {
      if (!loading_) SomethingChanged();
    };
  txtStickySample.GotFocus = [this] { Speak("Sticky note sample text"); };
  txtTextSample.GotFocus = [this] { Speak("Text note sample text"); };
  cmdOK.GotFocus = [this] { Speak("Save changes and exit"); };
  cmdCancel.GotFocus = [this] { Speak("Forget changes and exit"); };
  cmdApply.GotFocus = [this] { Speak("Save changes"); };
  cmdOK.Click = [this] {
    // The dialog stays open when SaveChanges returns false, as it does when the user declines the
    // equal colours.
    if (zt::GuardValue("frmStickyOptions::SaveChanges()", false, [this] { return SaveChanges(); })) Unload();
  };
  cmdApply.Click = [this] {
    Speak("Saving changes");
    // The result is dropped because Apply leaves the dialog open either way.
    zt::GuardValue("frmStickyOptions::SaveChanges()", false, [this] { return SaveChanges(); });
  };
  cmdCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [this] { ports_.ShowHelpTopic("dboxes/tools_menu/db_note_options"); };
}

frmStickyOptions::~frmStickyOptions() = default;

void frmStickyOptions::Speak(const std::string& text) {
  // Focus handlers have no loading test of their own, so this one keeps them silent while the
  // dialog fills.
  if (!loading_) ports_.SpeakButtonName(text);
}

// The order matters: lists are filled first, stored values are then selected in them, and the
// samples are drawn from those selections. loading_ stays set until the end, so Apply starts
// disabled.
void frmStickyOptions::OnLoad() {
  loading_ = true;
  ports_.DisplayWarning(std::string("     ") + kDirections, "DefaultNoteOptionsWarningDisabled",
                        "Default Note Options");
  const std::vector<std::string> fonts = ports_.WritingFonts();
  for (ComboBox* list : {&comboStickyFont, &comboTextFont}) {
    // The writing row's blank entry stands for a selection of mixed fonts;
    // a note has one font, and the first entry is the fallback.
    for (const std::string& f : fonts)
      if (!f.empty()) list->AddItem(f);
    if (list->ListCount() > 0) list->SetListIndex(0);
  }
  // When no sizes are listed both size lists stay empty. The samples then use 12 points and Shown
  // keeps the stored sizes.
  if (ports_.WritingSizesListed()) {
    for (ComboBox* list : {&comboStickyFontSize, &comboTextFontSize}) {
      // Sizes run 5 to 10 by one, then 12 to 72 by two, 37 entries in all.
      for (int s = 5; s <= 10; ++s) list->AddItem(std::to_string(s));
      for (int s = 12; s <= 72; s += 2) list->AddItem(std::to_string(s));
      list->SetListIndex(0);
    }
  }
  // Entries are added in table order, so that a list index can be used as a colour number when
  // selecting, previewing and saving.
  for (ComboBox* list : {&comboStickyForeColor, &comboStickyBackColor, &comboTextForeColor}) {
    for (int i = 0; i < 16; ++i) {
      list->AddItem(kColours[i]);
    }
    list->SetListIndex(0);
  }
  for (ComboBox* list : {&comboStickyReadingOrder, &comboTextReadingOrder}) {
    // Entries are shown translated, so StickyDefaultValues translates the stored order too before
    // comparing.
    for (const char* o : kOrders) list->AddItem(TranslateReadingOrder(o));
    list->SetListIndex(0);
  }
  StickyDefaultValues();
  // Called directly, since SomethingChanged returns at once while loading_ is set.
  UpdateSampleDisplays();
  cmdApply.SetEnabled(false);
  loading_ = false;
}

// Copies the model into the controls and needs the lists filled already. A font, size or reading
// order that is not listed leaves its list on the entry OnLoad selected.
void frmStickyOptions::StickyDefaultValues() {
  const app::NoteOptionValues& v = model_.values;
  SelectColour(comboStickyForeColor, v.stickyForeColor);
  SelectColour(comboStickyBackColor, v.stickyBackColor);
  SelectFirstNoCase(comboStickyFont, v.stickyFontName);
  // Sizes are compared as numbers, not as text; without a match the selection is left alone.
  auto size = [](ComboBox& list, int32_t points) {
    for (int i = 0; i < list.ListCount(); ++i)
      if (SizeOf(list.List(i)) == points) {
        list.SetListIndex(i);
        return;
      }
  };
  size(comboStickyFontSize, v.stickyFontSize);
  chkStickyFontBold.SetValue(v.stickyFontBold ? 1 : 0);
  chkStickyFontItalic.SetValue(v.stickyFontItalic ? 1 : 0);
  SelectFirstNoCase(comboStickyReadingOrder, TranslateReadingOrder(v.stickyReadingOrder));
  SelectColour(comboTextForeColor, v.textForeColor);
  SelectFirstNoCase(comboTextFont, v.textFontName);
  size(comboTextFontSize, v.textFontSize);
  chkTextFontBold.SetValue(v.textFontBold ? 1 : 0);
  chkTextFontItalic.SetValue(v.textFontItalic ? 1 : 0);
  SelectFirstNoCase(comboTextReadingOrder, TranslateReadingOrder(v.textReadingOrder));
  SetupInitialWidths();
  // The sign of a stored width carries the mode: above zero is manual, zero or below is automatic.
  // 600 selects manual, -600 automatic, and both show 2.00 inches.
  SetWidthMode(true, model_.StickyAnnInitialWidth > 0);
  SetWidthMode(false, model_.TextAnnInitialWidth > 0);
}

// Shows both widths in the current ruler unit. The mode is not touched here, so callers set the
// buttons themselves.
void frmStickyOptions::SetupInitialWidths() {
  const int16_t units = ports_.RulerUnits();
  const char* unit = units == 1 ? "cm" : "inches";
  lblStickyWidUnits.SetCaption(unit);
  lblTxtWidUnits.SetCaption(unit);
  auto shown = [&](int16_t width) {
    char buf[32];
    // The sign is dropped because it only marks the automatic mode. A stored -600 shows as 2.00 in
    // inches, or as 2.54 * 600 / 300 = 5.08 in centimetres.
    std::snprintf(buf, sizeof buf, "%.2f", Factor(units) * std::abs(static_cast<int32_t>(width)) / 300.0);
    return std::string(buf);
  };
  txtStickyWid.SetText(shown(model_.StickyAnnInitialWidth));
  txtTextWid.SetText(shown(model_.TextAnnInitialWidth));
}

// An automatic width greys out the number and its unit but leaves the number standing, so it is
// there again when the user goes back to manual.
void frmStickyOptions::SetWidthMode(bool sticky, bool manual) {
  Label& units = sticky ? lblStickyWidUnits : lblTxtWidUnits;
  TextBox& box = sticky ? txtStickyWid : txtTextWid;
  units.SetEnabled(manual);
  box.SetEnabled(manual);
  // The earlier value is put back rather than false, because this also runs inside OnLoad, where
  // loading must stay on. While it is set, a Click raised by the two SetValue calls returns
  // without calling this method again.
  const bool was = loading_;
  loading_ = true;
  (sticky ? optInitStickyWid0 : optInitTxtWid0).SetValue(!manual);
  (sticky ? optInitStickyWid1 : optInitTxtWid1).SetValue(manual);
  loading_ = was;
}

void frmStickyOptions::SomethingChanged() {
  if (loading_) return;
  cmdApply.SetEnabled(true);
  UpdateSampleDisplays();
}

void frmStickyOptions::UpdateSampleDisplays() {
  // The background comes in as a number and not as a list, because the text note column has no
  // background list.
  auto show = [this](TextBox& box, const char* text, ComboBox& fore, int16_t back, ComboBox& font,
                     ComboBox& size, CheckBox& bold, CheckBox& italic) {
    box.SetText(text);
    box.SetForeColor(ports_.Rgb(static_cast<int16_t>(fore.ListIndex())));
    box.SetBackColor(ports_.Rgb(back));
    Font f;
    f.name = font.Text();
    const int32_t points = SizeOf(size.Text());
    // An empty size list gives 0 points, which is no usable size.
    f.size = points > 0 ? points : 12;
    f.bold = bold.Value() == 1;
    f.italic = italic.Value() == 1;
    box.SetFont(f);
  };
  show(txtStickySample, "Sticky Note", comboStickyForeColor, static_cast<int16_t>(comboStickyBackColor.ListIndex()),
       comboStickyFont, comboStickyFontSize, chkStickyFontBold, chkStickyFontItalic);
  // The text note sample is drawn on colour 15, White in the colour table.
  show(txtTextSample, "Text Note", comboTextForeColor, 15, comboTextFont, comboTextFontSize, chkTextFontBold,
       chkTextFontItalic);
}

// Starts from the stored values, so whatever the controls can't supply keeps its old value. The
// model itself is not changed. Widths are not part of this set; SaveChanges reads them separately.
app::NoteOptionValues frmStickyOptions::Shown() const {
  app::NoteOptionValues v = model_.values;
  v.stickyForeColor = static_cast<int16_t>(comboStickyForeColor.ListIndex());
  v.stickyBackColor = static_cast<int16_t>(comboStickyBackColor.ListIndex());
  v.stickyFontName = ShownFont(comboStickyFont, v.stickyFontName);
  // An empty size list has no numeric text; the stored size then stays and CInt is not reached.
  if (zt::vb::IsNumeric(comboStickyFontSize.Text()))
    v.stickyFontSize = zt::vb::CInt(comboStickyFontSize.Text());
  v.stickyFontBold = chkStickyFontBold.Value() == 1;
  v.stickyFontItalic = chkStickyFontItalic.Value() == 1;
  // The shown text passes through TranslateReadingOrder again, as the stored value did on its way
  // into the list.
  v.stickyReadingOrder = TranslateReadingOrder(comboStickyReadingOrder.Text());
  v.textForeColor = static_cast<int16_t>(comboTextForeColor.ListIndex());
  v.textFontName = ShownFont(comboTextFont, v.textFontName);
  if (zt::vb::IsNumeric(comboTextFontSize.Text())) v.textFontSize = zt::vb::CInt(comboTextFontSize.Text());
  v.textFontBold = chkTextFontBold.Value() == 1;
  v.textFontItalic = chkTextFontItalic.Value() == 1;
  v.textReadingOrder = TranslateReadingOrder(comboTextReadingOrder.Text());
  return v;
}

// Returns false only when the user declines the equal colours, and at that point nothing has been
// offered, changed or saved. Otherwise the open windows, the model and the preference files are
// dealt with in that order.
bool frmStickyOptions::SaveChanges() {
  // The list indexes are the colour numbers, so equal indexes mean text in the colour of its own
  // background.
  if (comboStickyForeColor.ListIndex() == comboStickyBackColor.ListIndex()) {
    std::string prompt = "Press Enter to set the text and background colors to the same value";
    const int16_t answer = ports_.Dialogs().ZNDLBox(
        "Setting the sticky note Text and Background Color to the same value will result in invisible text. Are "
        "you sure you want to do this?",
        &prompt, 4, 32, 0, this);
    if (answer == 7) return false;
  }
  cmdOK.SetFocus();
  const app::NoteOptionValues values = Shown();
  // The windows are offered the new values while the model still holds the old ones; model_.values
  // is replaced further down.
  ports_.OfferToWindows(values);
  const int16_t units = ports_.RulerUnits();
  model_.StickyAnnInitialWidth = WidthFromText(txtStickyWid.Text(), units);
  model_.TextAnnInitialWidth = WidthFromText(txtTextWid.Text(), units);
  // The boxes are rewritten to show the widths as stored, so "2.004" inches becomes 601 and reads
  // 2.00. loading_ is set meanwhile so that this does not count as an edit.
  const bool was = loading_;
  loading_ = true;
  SetupInitialWidths();
  loading_ = was;
  // An automatic width is stored as the negative of the number in the box, so the number survives
  // for a later switch to manual. WidthFromText gives at least 1, so the sign is not lost on a
  // zero.
  if (optInitTxtWid0.Value()) model_.TextAnnInitialWidth = static_cast<int16_t>(-model_.TextAnnInitialWidth);
  if (optInitStickyWid0.Value()) model_.StickyAnnInitialWidth = static_cast<int16_t>(-model_.StickyAnnInitialWidth);
  // Must come before the save, which is handed the whole model, widths included.
  model_.values = values;
  SaveNoteOptionsToUserPrefs(model_, ports_.Prefs());
  return true;
}

}  // namespace Extraction
