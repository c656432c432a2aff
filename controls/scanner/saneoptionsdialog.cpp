// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/saneoptionsdialog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

#include "controls/scanner/scanlog.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/tabstrip.h"
#include "platform/forms/textcontrols.h"

namespace capturon::sane {
namespace {

using zt::forms::CheckBox;
using zt::forms::ComboBox;
using zt::forms::CommandButton;
using zt::forms::Frame;
using zt::forms::Label;
using zt::forms::Slider;
using zt::forms::TextBox;

// Builds a modal form from a list of option settings and writes the user's choices back into that
// list. ReadSettings copies options and values out of the device, ShowScannerOptions lets the user
// edit the copy, and ApplySettings puts the entries marked as changed into a device. The form
// itself holds no device. Sliders, lists, check boxes and buttons write to the settings as they
// are used, while text boxes are read when Scan is pressed. After Cancel the list may therefore
// hold edits, and the caller must go by the returned bool.
constexpr int32_t kMargin = 120, kRowStep = 420, kRowHeight = 345;
constexpr int32_t kLabelWidth = 3000, kFieldLeft = 3240, kFieldWidth = 3720, kValueWidth = 900;
constexpr int32_t kPageWidth = kFieldLeft + kFieldWidth + kMargin;
// Upper bound for the slider positions of one option; Steps widens its step to stay within it.
constexpr int kMaxSliderSteps = 10000;

bool IsNumber(const Option& o) { return o.type == Option::kInt || o.type == Option::kFixed; }
// A SANE word has four bytes, so a larger number option is an array.
bool OneWord(const Option& o) { return o.size == 4; }

// Numbers are written and read without the user's locale: a scanner's
// values are the same everywhere.
std::string NumberText(double v, const Option& o) {
  // Six significant digits hide the rounding of SANE's fixed-point numbers: 215.899994 is shown as
  // 215.9. TakeTypedValues compares these texts for the same reason.
  if (o.type == Option::kInt) v = std::round(v);
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return std::string(buf, r.ptr);
}
bool ParseNumber(const std::string& text, double& v) {
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && *b == ' ') ++b;
  while (e > b && e[-1] == ' ') --e;
  const auto r = std::from_chars(b, e, v);
  // The whole text must be a number: "12abc", "1,5" and an empty box are turned down, and so are
  // "inf" and "nan", which from_chars would accept.
  return r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

std::string UnitText(Option::Unit unit) {
  switch (unit) {
    case Option::kPixel:
      return " (pixels)";
    case Option::kBit:
      return " (bits)";
    case Option::kMm:
      return " (mm)";
    case Option::kDpi:
      return " (dpi)";
    case Option::kPercent:
      return " (%)";
    case Option::kMicrosecond:
      return " (\xC2\xB5s)";
    default:
      return {};
  }
}

// A range as slider steps: the range's own step, or a hundredth of it.
struct Steps {
  double min = 0, step = 1;
  int count = 0;
  explicit Steps(const Constraint& c) : min(c.min) {
    const double span = std::max(0.0, c.max - c.min);
    // A range of 75 to 1200 with quant 1 has 1125 steps; 0 to 215.9 without a quant gets steps of
    // 2.159.
    step = c.quant > 0 ? c.quant : span / 100;
    // When min equals max the span is 0. A step of 1 keeps At from dividing by zero, and count
    // becomes 0.
    if (step <= 0) step = 1;
    // A range of 0 to 65535 with quant 1 would need 65535 positions; it gets 10000 of 6.5535 each.
    if (span / step > kMaxSliderSteps) step = span / kMaxSliderSteps;
    count = static_cast<int>(std::lround(span / step));
  }
  // Nearest position for a value, kept on the slider: with min 75 and step 1, 300 is position 225,
  // and Value(225) gives 300 back.
  int At(double v) const {
    return std::clamp(static_cast<int>(std::lround((v - min) / step)), 0, count);
  }
  double Value(int at) const { return min + at * step; }
};

class OptionsForm final : public zt::forms::Form {
 public:
  // Settings are held by reference and the handlers address them by index, so the vector must
  // outlive the form and keep its size and order while the form is open.
  OptionsForm(const std::string& scannerName, std::vector<OptionSetting>& settings)
      : Form("frmScannerOptions"), settings_(settings) {
    SetCaption(scannerName);
    SetBorderStyle(zt::forms::BorderStyle::FixedDialog);
    SetMinMaxButtons(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(zt::forms::StartUpPosition::CenterOwner);
    tabs_ = &Add<zt::forms::TabStrip>("tabGroups");
    // A page for each group that shows an option; options before the
    // first group have a page of their own.
    std::string groupTitle;
    for (std::size_t i = 0; i < settings_.size(); ++i) {
      const Option& o = settings_[i].option;
      if (o.type == Option::kGroup) {
        // The title is just remembered. The page is made when an option to show follows, so a
        // group without one leaves no empty tab.
        groupTitle = o.title.empty() ? o.name : o.title;
        continue;
      }
      if (!Shown(o)) continue;
      // A group with neither title nor name leaves groupTitle empty, and its options join the page
      // before it.
      if (pages_.empty() || !groupTitle.empty()) {
        NewPage(groupTitle.empty() ? std::string("General") : groupTitle);
        groupTitle.clear();
      }
      // The count of rows so far is the new option's row, counted from 0.
      AddRow(i, pageRows_.back()++);
    }
    int most = 0;
    for (int r : pageRows_) most = std::max(most, r);
    // The fullest page sets the height for the whole form: 8 rows need 8 * 420 + 120 = 3480. A
    // form without rows is laid out as if it had one.
    const int32_t pageHeight = std::max(1, most) * kRowStep + kMargin;
    tabs_->Move(kMargin, kMargin, kPageWidth + 2 * kMargin, pageHeight + 480);
    for (Frame* page : pages_) page->Move(2 * kMargin, kMargin + 420, kPageWidth, pageHeight);
    tabs_->Click = [this] { ShowPage(tabs_->SelectedIndex()); };
    const int32_t buttonsTop = kMargin + pageHeight + 480 + kMargin;
    auto& scan = Add<CommandButton>("cmdScan");
    scan.SetCaption("&Scan");
    scan.Move(kPageWidth + 2 * kMargin - 2 * 1215, buttonsTop, 1095, 375);
    scan.SetDefault(true);
    // The typed values have to be taken before Unload, while the text boxes are still there.
    scan.Click = [this] {
      TakeTypedValues();
      accepted_ = true;
      Unload();
    };
    auto& cancel = Add<CommandButton>("cmdCancel");
    cancel.SetCaption("&Cancel");
    cancel.Move(kPageWidth + 2 * kMargin - 1095, buttonsTop, 1095, 375);
    cancel.SetCancel(true);
    // Leaves accepted_ false, which is how ShowScannerOptions reports the Cancel.
    cancel.Click = [this] { Unload(); };
    Resize(kPageWidth + 5 * kMargin, buttonsTop + 375 + 4 * kMargin);
    ShowPage(0);
  }

  bool Accepted() const { return accepted_; }

 private:
  void NewPage(const std::string& title) {
    tabs_->AddTab(title);
    auto& page = Add<Frame>("fraGroup" + std::to_string(pages_.size()));
    page.SetBorderStyle(0);
    pages_.push_back(&page);
    pageRows_.push_back(0);
  }

  void ShowPage(int index) {
    for (std::size_t i = 0; i < pages_.size(); ++i)
      pages_[i]->SetVisible(static_cast<int>(i) == index);
  }

  void AddRow(std::size_t index, int row) {
    OptionSetting& s = settings_[index];
    const Option& o = s.option;
    Frame& page = *pages_.back();
    const int32_t top = kMargin + row * kRowStep;
    // Controls are named by the option's index, which is unique in the form whatever the scanner
    // calls its options.
    const std::string name = std::to_string(index);
    const bool enabled = o.active && o.settable;
    zt::forms::Control* field = nullptr;
    if (o.type == Option::kBool) {
      auto& box = Add<CheckBox>("chkOption" + name, &page);
      box.SetCaption(o.title);
      box.Move(kMargin, top, kLabelWidth + kFieldWidth, kRowHeight);
      box.SetValue(s.number != 0 ? 1 : 0);
      box.Click = [this, index, &box] {
        settings_[index].number = box.Value();
        settings_[index].changed = true;
      };
      field = &box;
    } else if (o.type == Option::kButton) {
      auto& button = Add<CommandButton>("cmdOption" + name, &page);
      button.SetCaption(o.title);
      button.Move(kFieldLeft, top, kFieldWidth / 2, kRowHeight);
      // Marks the press and nothing more; ApplySettings presses the button on the device after the
      // form is closed.
      button.Click = [this, index] { settings_[index].changed = true; };
      field = &button;
    } else {
      auto& label = Add<Label>("lblOption" + name, &page);
      label.SetCaption(o.title + UnitText(o.unit));
      label.Move(kMargin, top + 45, kLabelWidth, kRowHeight);
      label.SetEnabled(enabled);
      if (!o.description.empty()) label.SetToolTipText(o.description);
      if (IsNumber(o) && o.constraint.kind == Constraint::kRange) {
        const Steps steps(o.constraint);
        auto& slider = Add<Slider>("sldOption" + name, &page);
        auto& value = Add<Label>("lblValue" + name, &page);
        slider.Move(kFieldLeft, top, kFieldWidth - kValueWidth - 60, kRowHeight);
        slider.SetRange(0, steps.count);
        // The slider stands at the nearest step while the label shows the exact value. The number
        // itself stays as read until the slider is moved, and the handlers are attached
        // afterwards, so this call cannot mark the option as changed.
        slider.SetValue(steps.At(s.number));
        value.Move(kFieldLeft + kFieldWidth - kValueWidth, top + 45, kValueWidth, kRowHeight);
        value.SetCaption(NumberText(s.number, o));
        value.SetEnabled(enabled);
        // Steps is captured by value because the handler outlives this call of AddRow. Whole
        // numbers are rounded, as a widened step may land between them.
        auto moved = [this, index, steps, &slider, &value] {
          OptionSetting& t = settings_[index];
          t.number = steps.Value(slider.Value());
          if (t.option.type == Option::kInt) t.number = std::round(t.number);
          t.changed = true;
          value.SetCaption(NumberText(t.number, t.option));
        };
        slider.Scroll = moved;
        slider.Click = moved;
        field = &slider;
      } else if (o.constraint.kind == Constraint::kNumbers ||
                 o.constraint.kind == Constraint::kTexts) {
        auto& list = Add<ComboBox>("cboOption" + name, &page, zt::forms::ComboStyle::DropDownList);
        list.Move(kFieldLeft, top, kFieldWidth, kRowHeight);
        const bool numbers = o.constraint.kind == Constraint::kNumbers;
        const std::size_t count = numbers ? o.constraint.numbers.size() : o.constraint.texts.size();
        // Stays -1 when the current value is not in the list. Nothing is then selected, and the
        // setting is kept as read until the user picks an entry.
        int chosen = -1;
        for (std::size_t k = 0; k < count; ++k) {
          list.AddItem(numbers ? NumberText(o.constraint.numbers[k], o) : o.constraint.texts[k]);
          if (numbers ? o.constraint.numbers[k] == s.number : o.constraint.texts[k] == s.text)
            chosen = static_cast<int>(k);
        }
        if (chosen >= 0) list.SetListIndex(chosen);
        list.Click = [this, index, &list] {
          OptionSetting& t = settings_[index];
          const int k = list.ListIndex();
          if (k < 0) return;
          if (t.option.constraint.kind == Constraint::kNumbers)
            t.number = t.option.constraint.numbers[static_cast<std::size_t>(k)];
          else
            t.text = t.option.constraint.texts[static_cast<std::size_t>(k)];
          t.changed = true;
        };
        field = &list;
      } else {
        auto& box = Add<TextBox>("txtOption" + name, &page);
        box.Move(kFieldLeft, top, kFieldWidth, kRowHeight);
        box.SetText(IsNumber(o) ? NumberText(s.number, o) : s.text);
        // SANE counts the closing NUL in a text option's size, so a size of 33 leaves 32
        // characters to type.
        if (o.type == Option::kString && o.size > 1) box.SetMaxLength(o.size - 1);
        typed_.push_back({index, &box});
        field = &box;
      }
    }
    // An option that is inactive or cannot be set still gets its row, with the field greyed out.
    field->SetEnabled(enabled);
    if (!o.description.empty()) field->SetToolTipText(o.description);
  }

  // What was typed counts when it differs from the value read; a number
  // that is none is left as it was.
  void TakeTypedValues() {
    for (const auto& [index, box] : typed_) {
      OptionSetting& s = settings_[index];
      const std::string text = box->Text();
      if (IsNumber(s.option)) {
        double v = 0;
        // Comparing the shown texts keeps an untouched box from counting as an edit: 215.899994 is
        // shown as 215.9, and parsing that gives a slightly different number.
        if (!ParseNumber(text, v) || NumberText(v, s.option) == NumberText(s.number, s.option))
          continue;
        s.number = v;
      } else {
        if (text == s.text) continue;
        s.text = text;
      }
      s.changed = true;
    }
  }

  std::vector<OptionSetting>& settings_;
  zt::forms::TabStrip* tabs_ = nullptr;
  std::vector<Frame*> pages_;
  std::vector<int> pageRows_;
  std::vector<std::pair<std::size_t, TextBox*>> typed_;
  bool accepted_ = false;
};

}  // namespace

// Text options and buttons pass whatever their size; switches and numbers must be a single word.
// ApplySettings uses the same test, so what the dialog leaves out is not set either.
bool Shown(const Option& o) {
  if (o.type == Option::kGroup || (o.name.empty() && o.title.empty())) return false;
  if (o.type == Option::kString || o.type == Option::kButton) return true;
  return OneWord(o);  // arrays are left out
}

// Inactive options, groups, buttons and arrays are listed without reading a value, so their number
// stays 0 and their text empty. The order is the device's own, which the dialog needs to assign
// options to groups.
std::vector<OptionSetting> ReadSettings(SaneDevice& dev) {
  std::vector<OptionSetting> out;
  for (const Option& o : dev.Options()) {
    OptionSetting s;
    s.option = o;
    if (o.active && o.type == Option::kString)
      dev.GetText(o.name, s.text);
    else if (o.active && o.type != Option::kGroup && o.type != Option::kButton && OneWord(o))
      dev.GetNumber(o.name, s.number);
    out.push_back(std::move(s));
  }
  return out;
}

// Goes on after a failure, so one refused option does not hold back those after it. The result is
// false when an option was gone or refused.
bool ApplySettings(SaneDevice& dev, const std::vector<OptionSetting>& settings) {
  bool all = true;
  for (const OptionSetting& s : settings) {
    if (!s.changed || !Shown(s.option)) continue;
    // An earlier change may have made the option unavailable.
    if (!dev.Find(s.option.name)) {
      all = false;
      continue;
    }
    Status st = Status::kGood;
    switch (s.option.type) {
      case Option::kString:
        st = dev.SetText(s.option.name, s.text);
        break;
      case Option::kButton:
        st = dev.Press(s.option.name);
        break;
      default:
        st = dev.SetNumber(s.option.name, s.number);
        break;
    }
    if (st != Status::kGood) {
      ScanLog("SANE: " + s.option.name + ": " + StatusText(st));
      all = false;
    }
  }
  return all;
}

bool ShowScannerOptions(const std::string& scannerName, std::vector<OptionSetting>& settings) {
  auto form = std::make_unique<OptionsForm>(scannerName, settings);
  // Show(true) is modal and comes back after Unload. The form object still exists then, so its
  // answer can be read.
  form->Show(true);
  return form->Accepted();
}

}  // namespace capturon::sane
