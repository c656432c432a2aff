// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docprops/frmpictureprops.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/frameface/messagebox.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"

using namespace zt::forms;

namespace {

// Shows and changes the size, vertical alignment and border of the picture selected in the active
// document. OnLoad reads the picture's named parameters from the rich-text box into the applied
// values, which the controls then show. CheckValues and ApplyValues compare the controls with
// those applied values, so an untouched property is neither checked nor written. Sizes travel as
// twips in the parameters and as two-decimal inches or centimeters in the boxes. CheckValues has
// to pass before ApplyValues runs, because ApplyValues does not test the sizes again.
constexpr int kCriticalIcon = 16;
constexpr double kMinTwips = 15, kMaxTwips = 28800;  // 1/96 inch to 20 inches
constexpr int16_t kWriteProtectApplying = 2;

bool Centimetres() { return app::Settings.RulerUnits == 1; }

// Null when no document is active, that is, when the tag is zero or less. The model is looked up
// anew on each call and not kept by the dialog.
app::DocModel* ActivePictureModel(app::Documents& docs) {
  const int16_t tag = docs.ActiveDocTag();
  return tag > 0 ? docs.Doc(tag) : nullptr;
}

// The box reads one parameter at a time: the name is set first, and ExtObjValue then refers to it.
std::string Param(ATX45Lib::TextDocument& box, const char* name) {
  box.SetExtObjParam(name);
  return box.ExtObjValue();
}

// The whole text must be one integer; empty text, trailing characters as in "12px" or an overflow
// give the fallback.
int ParamInt(ATX45Lib::TextDocument& box, const char* name, int fallback) {
  const std::string v = Param(box, name);
  int value = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  return ec == std::errc() && p == v.data() + v.size() && !v.empty() ? value : fallback;
}

// Same order as in Param: the name picks the parameter that the value is then written to.
void SetParam(ATX45Lib::TextDocument& box, const char* name, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  box.SetExtObjParam(name);
  box.SetExtObjValue(text);
}

// The digits and one point, as the size boxes accept them.
bool SizeText(const std::string& text) {
  // Empty text and a lone "." pass, so that the user can clear the box and start afresh while
  // typing; SizeValid judges the finished size.
  int points = 0;
  for (char ch : text) {
    if (ch == '.') {
      if (++points > 1) return false;
    } else if (ch < '0' || ch > '9') {
      return false;
    }
  }
  return true;
}

}  // namespace

namespace DocProps {

bool SinglePictureSelected(app::Documents& docs) {
  app::DocModel* m = ActivePictureModel(docs);
  if (!m || m->FormFileIsPicture()) return false;
  ATX45Lib::TextDocument& box = m->View().TextBox();
  // A picture is recognized by its "Height" parameter having a value; the length limit shuts out a
  // selection that also holds text.
  return box.SelLength() <= 1 && !Param(box, "Height").empty();
}

// 720 twips are half an inch and come out as "0.50", or as "1.27" in centimeters.
std::string FormatInRulerUnits(double twips) {
  double value = twips / 1440.0;
  if (Centimetres()) value *= 2.54;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

double RulerTextToTwips(const std::string& text) {
  // "0" in front: a leading point reads as a fraction, an empty box as 0.
  const std::string number = "0" + text;
  double value = 0;
  auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The number must use up the whole text. "-1" becomes "0-1", stops at the minus sign and so
  // returns -1 like any other unreadable size.
  if (ec != std::errc() || p != number.data() + number.size()) return -1;
  // "1.5" gives 2160 twips in inches, and "2.54" gives 1440 in centimeters.
  return Centimetres() ? value * 1440.0 / 2.54 : value * 1440.0;
}

}  // namespace DocProps

frmPictureProps::frmPictureProps(DocProps::DocPropsPorts& ports)
    : Form("frmPictureProps"),
      LabelHeight(Add<Label>("LabelHeight")),
      TextBoxHeight(Add<TextBox>("TextBoxHeight")),
      LabelHeightUnits(Add<Label>("LabelHeightUnits")),
      LabelWidth(Add<Label>("LabelWidth")),
      TextBoxWidth(Add<TextBox>("TextBoxWidth")),
      LabelWidthUnits(Add<Label>("LabelWidthUnits")),
      LabelBaseline(Add<Label>("LabelBaseline")),
      ComboBoxBaseline(Add<ComboBox>("ComboBoxBaseline", nullptr, ComboStyle::DropDownList)),
      LabelFrame(Add<Label>("LabelFrame")),
      ComboBoxFrame(Add<ComboBox>("ComboBoxFrame", nullptr, ComboStyle::DropDownList)),
      OKButton(Add<CommandButton>("OKButton")),
      CancelButton(Add<CommandButton>("CancelButton")),
      ApplyButton(Add<CommandButton>("ApplyButton")),
      HelpButton(Add<CommandButton>("HelpButton")),
      ports_(ports) {
  SetFont({"MS Sans Serif", 8.25});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Picture Properties");
  Resize(5775, 2460);
  LabelHeight.Move(120, 180, 1575, 255);
  LabelHeight.SetCaption("Height");
  TextBoxHeight.Move(1800, 120, 1095, 315);
  LabelHeightUnits.Move(3000, 180, 495, 255);
  LabelWidth.Move(120, 600, 1575, 255);
  LabelWidth.SetCaption("Width");
  TextBoxWidth.Move(1800, 540, 1095, 315);
  LabelWidthUnits.Move(3000, 600, 495, 255);
  LabelBaseline.Move(120, 1020, 1575, 255);
  LabelBaseline.SetCaption("Vertical alignment");
  ComboBoxBaseline.Move(1800, 960, 1695, 315);
  for (const char* item : {"Top", "Middle", "Bottom"}) ComboBoxBaseline.AddItem(item);
  LabelFrame.Move(120, 1440, 1575, 255);
  LabelFrame.SetCaption("Border");
  ComboBoxFrame.Move(1800, 1380, 1695, 315);
  for (const char* item : {"None", "Single", "Shadow", "3D Up", "3D Down"})
    ComboBoxFrame.AddItem(item);
  OKButton.Move(4200, 120, 1335, 375);
  OKButton.SetCaption("&OK");
  OKButton.SetDefault(true);
  CancelButton.Move(4200, 600, 1335, 375);
  CancelButton.SetCaption("&Cancel");
  CancelButton.SetCancel(true);
  ApplyButton.Move(4200, 1080, 1335, 375);
  ApplyButton.SetCaption("&Apply");
  HelpButton.Move(4200, 1560, 1335, 375);
  HelpButton.SetCaption("&Help");

  TextBoxHeight.Change = [this] { SizeChanged(TextBoxHeight, lastHeight_); };
  TextBoxWidth.Change = [this] { SizeChanged(TextBoxWidth, lastWidth_); };
  // Apply is enabled only when the entry differs from the applied one, so showing the loaded value
  // does not count as a change.
  ComboBoxBaseline.Click = [this] {
    if (ComboBoxBaseline.ListIndex() != appliedAlign_) ApplyButton.SetEnabled(true);
  };
  ComboBoxFrame.Click = [this] {
    if (ComboBoxFrame.ListIndex() != appliedFrame_) ApplyButton.SetEnabled(true);
  };
  ApplyButton.Click = [this] {
    if (CheckValues()) ApplyValues();
  };
  OKButton.Click = [this] {
    if (!CheckValues()) return;
    ApplyValues();
    Unload();
  };
  CancelButton.Click = [this] { Unload(); };
  HelpButton.Click = [this] { ports_.ShowHelpTopic("dboxes/edit_menu/db_pict_prefs"); };
}

frmPictureProps::~frmPictureProps() = default;

// last holds the latest accepted text of this box and is updated here after each accepted change.
// It is one of the two last members, passed by reference so both size boxes share the method.
void frmPictureProps::SizeChanged(TextBox& box, std::string& last) {
  const std::string text = box.Text();
  // Putting back the text a refused key changed is no change of the box.
  if (text == last) return;
  if (!SizeText(text)) {
    // A character the box does not take: the text stays as it was.
    const std::size_t at = box.SelStart();
    box.SetText(last);
    // The caret goes back by the one refused character. The limit to last.size() keeps it inside
    // the restored text when more than one character had been pasted.
    box.SetSelection(std::min(at > 0 ? at - 1 : 0, last.size()), 0);
    Runtime::Beep();
    return;
  }
  last = text;
  ApplyButton.SetEnabled(true);
}

void frmPictureProps::OnLoad() {
  zt::Guard("frmPictureProps::Form_Load()", [this] {
    const std::string units = Centimetres() ? "cm" : "in.";
    LabelHeightUnits.SetCaption(units);
    LabelWidthUnits.SetCaption(units);
    picture_ = DocProps::SinglePictureSelected(ports_.Documents());
    if (picture_) {
      // The model needs no null test here, because SinglePictureSelected has just found it.
      ATX45Lib::TextDocument& box = ActivePictureModel(ports_.Documents())->View().TextBox();
      const int height = ParamInt(box, "Height", 1000);
      appliedHeight_ = DocProps::FormatInRulerUnits(height);
      const int descent = ParamInt(box, "Base Line Descent", 4);
      // ApplyValues writes 4 for Top, and 4 is also the fallback, so small descents count as Top
      // before any comparison with the height.
      if (descent <= 5) {
        appliedAlign_ = 0;
      } else {
        // The descent is in pixels and the height in twips, hence the conversion. At 15 twips per
        // pixel and a height of 1440, a descent of 48 is 720 twips, below the limit of 1152, so
        // Middle; 96 is 1440 twips, so Bottom.
        const long descentTwips = std::lround(descent * double(Runtime::TwipsPerPixelY()));
        appliedAlign_ = descentTwips < height - height / 5 ? 1 : 2;
      }
      appliedWidth_ = DocProps::FormatInRulerUnits(ParamInt(box, "Width", 1000));
      // Clamped to the five entries of the border list, so that an unexpected value still selects
      // one.
      appliedFrame_ = std::clamp(ParamInt(box, "Frame Type", 0), 0, 4);
    } else {
      appliedHeight_.clear();
      appliedWidth_.clear();
      appliedAlign_ = appliedFrame_ = 0;
    }
    // Set before the boxes are filled: SizeChanged then finds text equal to last and takes the
    // loading for no change.
    lastHeight_ = appliedHeight_;
    lastWidth_ = appliedWidth_;
    TextBoxHeight.SetText(appliedHeight_);
    TextBoxWidth.SetText(appliedWidth_);
    ComboBoxBaseline.SetListIndex(appliedAlign_);
    ComboBoxFrame.SetListIndex(appliedFrame_);
    for (Control* c : std::initializer_list<Control*>{
             &LabelHeight, &TextBoxHeight, &LabelWidth, &TextBoxWidth, &LabelBaseline,
             &ComboBoxBaseline, &LabelFrame, &ComboBoxFrame, &LabelHeightUnits, &LabelWidthUnits})
      c->SetEnabled(picture_);
  });
  ApplyButton.SetEnabled(false);
}

bool frmPictureProps::SizeValid(const Label& label, const TextBox& box,
                                const std::string& applied) {
  if (box.Text() == applied) return true;  // an unchanged box is not checked
  const double twips = DocProps::RulerTextToTwips(box.Text());
  // Rounding to whole twips absorbs the small floating-point error of the centimeter conversion,
  // so "50.80" still counts as 28800.
  const long rounded = std::lround(twips);
  if (twips >= 0 && rounded >= kMinTwips && rounded <= kMaxTwips) return true;
  std::string noPrompt;
  ports_.Dialogs().ZNDLBox(
      label.Caption() + " must be between " + DocProps::FormatInRulerUnits(kMinTwips) + " and " +
          DocProps::FormatInRulerUnits(kMaxTwips) + (Centimetres() ? " centimeters." : " inches."),
      &noPrompt, 0, kCriticalIcon, 0, this);
  return false;
}

// The && stops at the first wrong size, so the user sees one message at a time.
bool frmPictureProps::CheckValues() {
  return SizeValid(LabelHeight, TextBoxHeight, appliedHeight_) &&
         SizeValid(LabelWidth, TextBoxWidth, appliedWidth_);
}

void frmPictureProps::ApplyValues() {
  app::DocModel* m = ActivePictureModel(ports_.Documents());
  if (!picture_ || !m) return;
  ATX45Lib::TextDocument& box = m->View().TextBox();
  // The box's protection is swapped for the time of the writes. It is put back after the guarded
  // block, so an error absorbed by Guard does not leave the temporary state behind.
  const int16_t protect = box.WriteProtect();
  box.SetWriteProtect(kWriteProtectApplying);
  zt::Guard("frmPictureProps::ApplyValues()", [&] {
    const bool heightChanged = TextBoxHeight.Text() != appliedHeight_;
    // Height comes first because the descent below is computed from appliedHeight_, which must
    // already hold the new size.
    if (heightChanged) {
      SetParam(box, "Height", DocProps::RulerTextToTwips(TextBoxHeight.Text()));
      appliedHeight_ = TextBoxHeight.Text();
      m->MarkDirty();
    }
    const int align = ComboBoxBaseline.ListIndex();
    // A new height needs a new descent even if the alignment stays the same, since Middle and
    // Bottom are fractions of the height.
    if (align != appliedAlign_ || heightChanged) {
      const long height = std::lround(DocProps::RulerTextToTwips(appliedHeight_));
      const long perPixel = std::max(1, Runtime::TwipsPerPixelY());
      // For a height of 1440 twips at 15 per pixel, Middle gives 48 pixels and Bottom 96. The
      // lower bound of 1 on perPixel rules out a division by zero.
      const long descent = align == 0 ? 4 : align == 1 ? height / (2 * perPixel) : height / perPixel;
      SetParam(box, "Base Line Descent", double(descent));
      appliedAlign_ = align;
      m->MarkDirty();
    }
    if (TextBoxWidth.Text() != appliedWidth_) {
      SetParam(box, "Width", DocProps::RulerTextToTwips(TextBoxWidth.Text()));
      appliedWidth_ = TextBoxWidth.Text();
      m->MarkDirty();
    }
    if (ComboBoxFrame.ListIndex() != appliedFrame_) {
      appliedFrame_ = ComboBoxFrame.ListIndex();
      SetParam(box, "Frame Type", appliedFrame_);
      m->MarkDirty();
    }
  });
  box.SetWriteProtect(protect);
  ApplyButton.SetEnabled(false);
}
