// Zandrel Tessaly - GPL-3.0-or-later
#include "app/prediction/frmwordprediction.h"

#include <algorithm>

#include "app/common/charcodes.h"
#include "app/core/preffilemodule.h"
#include "app/core/usersettings.h"
#include "app/frameface/messagebox.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/forms/statusbar.h"
#include "platform/forms/textcontrols.h"
#include "platform/gdi/devicecontext.h"

namespace WPModule {

namespace {

using zt::forms::CommandButton;
using zt::forms::HostedControl;

// Sizes and positions of the form are in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips,
// so this bar is 16 pixels high.
constexpr int kStatusBarHeight = 240;
// Design positions of the header. FitHeaderToDesktop widens the hint and shifts the Train button
// by the same amount, always starting from these constants.
constexpr int32_t kHintLeft = 255, kHintWidth = 1740, kTrainLeft = 1980;
constexpr double kHintPoints = 7.5;
// The virtual key codes of the arrow keys, as BoxKey receives them.
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr zt::gdi::Colour kWindowBackground = zt::gdi::kWhite;
const char* const kWordFont = "MS Sans Serif";

// Reads a saved number strictly. The whole text must be a number that fits 16 bits, so "10" gives
// 10, while "10abc", "40000" and an empty text give the fallback.
int16_t ToInt16(const std::string& text, int16_t fallback) {
  try {
    std::size_t used = 0;
    // Parsing stops at the first character that is not a digit, so the count of characters used is
    // compared with the length to refuse trailing text.
    const long v = std::stol(text, &used);
    if (used == text.size() && v >= INT16_MIN && v <= INT16_MAX) return static_cast<int16_t>(v);
  } catch (...) {
    // Not a number: the default, as the settings reader answers.
  }
  return fallback;
}

}  // namespace

// One word box: its word, background and font, drawn by itself.
struct frmWordPrediction::Box : zt::forms::HostedControlHandler {
  Box(frmWordPrediction& w, int32_t i) : w_(w), index(i) {}
  void OnPaint(zt::gdi::DeviceContext& dc) override {
    const zt::gdi::Rect all{0, 0, control->ClientWidth(), control->ClientHeight()};
    // The background is filled first because it covers the whole box; the word and then the focus
    // frame are drawn over it.
    dc.FillRect(all, back);
    const zt::gdi::Rect text{all.left + 3, all.top, all.right - 2, all.bottom};
    dc.DrawText(text, word, zt::gdi::Font{kWordFont, fontSize, 0, bold}, zt::gdi::kBlack,
                zt::gdi::kTextLeft | zt::gdi::kTextVCenter | zt::gdi::kTextSingleLine);
    if (focused) {
      zt::gdi::Pen pen{zt::gdi::kBlack, 1, zt::gdi::Pen::Style::Dot};
      // The brush is hollow so that the dotted frame does not paint over the word.
      zt::gdi::Brush hollow{zt::gdi::kWhite, true};
      dc.DrawRectangle({1, 1, all.right - 1, all.bottom - 1}, pen, hollow);
    }
  }
  void OnMouse(const zt::forms::MouseInput& input) override {
    if (input.action == zt::forms::MouseAction::LeftDown) {
      // Set before the focus is taken, because SpeakBox, reached through OnSetFocus, stays silent
      // while this flag is false.
      w_.userFocus_ = true;
      // The window system gives the focus before the press, silently: the
      // word is spoken now; else the focus that follows speaks it.
      if (focused)
        w_.SpeakBox(index);
      else
        control->TakeFocus();
    } else if (input.action == zt::forms::MouseAction::LeftDoubleClick) {
      w_.BoxDoubleClick(index);
    }
  }
  bool OnKeyDown(int keyCode, int shift) override { return w_.BoxKey(index, keyCode, shift); }
  bool OnChar(uint32_t c) override {
    w_.BoxChar(index, c);
    return true;  // a character typed in a box is always swallowed
  }
  // Enter is a character typed in the box: it chooses the box's word
  // rather than the form's default button.
  bool OnTranslateAccelerator(int keyCode, int) override {
    // Only Enter is taken here. Other keys are answered with false and go on to the usual
    // handling.
    if (keyCode != 13) return false;
    w_.userFocus_ = true;
    w_.BoxChar(index, '\r');
    return true;
  }
  void OnSetFocus() override {
    focused = true;
    control->Invalidate();
    w_.BoxFocus(index, true);
  }
  void OnKillFocus() override {
    focused = false;
    control->Invalidate();
    w_.BoxFocus(index, false);
  }

  frmWordPrediction& w_;
  int32_t index;
  // Not owned. It is null until FormBuild has added the control, which is why the destructor tests
  // it.
  HostedControl* control = nullptr;
  std::string word;
  // White unless AddWordToDialog gives the word a colour from the vocabulary.
  zt::gdi::Colour back = kWindowBackground;
  double fontSize = 10;
  bool bold = false;
  bool focused = false;
};

// Builds the header, the pins and the status bar only. The word rows come later, in FormBuild,
// because their number and size depend on the screen and the settings.
frmWordPrediction::frmWordPrediction(WordPrediction& module, PredictionPorts ports)
    : Form("frmWordPrediction"), module_(module), ports_(ports) {
  // The accessors such as Docs and Frame dereference the port pointers without a test, so an
  // incomplete set is refused here.
  if (!ports_.Complete())
    zt::Raise(zt::errnum::kInvalidCall, "frmWordPrediction: a neighbour is missing from its ports");
  SetBorderStyle(zt::forms::BorderStyle::Sizable);
  SetCaption("Word Prediction");
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(zt::forms::StartUpPosition::Manual);
  zt::forms::Font font;
  font.size = 9.75;
  SetFont(font);
  pinOut_ = &Add<zt::forms::PictureBox>("pinOut");
  pinOut_->Move(20, 40, 240, 240);
  pinIn_ = &Add<zt::forms::PictureBox>("pinIn");
  pinIn_->Move(20, 40, 240, 240);
  // The pin stands upright while the window stays where it is put, and
  // lies on its side, pulled out, while it follows the caret.
  auto drawPin = [](zt::forms::Canvas& c, bool pulledOut) {
    // The shapes scale with the canvas. On 16 by 16, the pulled-out pin is a line from x 3 to 9 at
    // height 8 with an 8-wide head at x 8; the upright pin is a line from y 6 to 14 at x 8 with
    // its head at y 1.
    const int w = c.Width(), h = c.Height();
    c.FillRect(0, 0, w, h, 0xF0F0F0);
    if (pulledOut) {
      c.DrawLine(w / 5, h / 2, w * 3 / 5, h / 2, 0x404040, 2);
      c.FillEllipse(w * 3 / 5 - 1, h / 4, h / 2, h / 2, 0x2020D0);
    } else {
      c.DrawLine(w / 2, h * 2 / 5, w / 2, h * 9 / 10, 0x404040, 2);
      c.FillEllipse(w / 4, h / 10, w / 2, h / 2, 0x2020D0);
    }
  };
  pinIn_->Paint = [drawPin](zt::forms::Canvas& c) { drawPin(c, false); };
  pinOut_->Paint = [drawPin](zt::forms::Canvas& c) { drawPin(c, true); };
  // Each pin shows the present state, and a click asks for the other: the upright pin turns
  // following on, the pulled-out one turns it off.
  pinIn_->Click = [this] { PinClick(true); };
  pinOut_->Click = [this] { PinClick(false); };
  hint_ = &Add<zt::forms::Label>("lblType");
  hint_->Move(kHintLeft, 60, kHintWidth, 195);
  hint_->SetCaption("Use keypad or Ctrl-Num");
  hint_->SetFontSize(kHintPoints);
  train_ = &Add<CommandButton>("EditButton");
  train_->Move(kTrainLeft, 50, 690, 260);
  train_->SetCaption("&Train");
  train_->SetToolTipText("Add words to Word Prediction dictionary");
  train_->SetFontSize(8.25);
  train_->Click = [this] { TrainClick(); };
  train_->GotFocus = [this] { trainFocus_ = true; };
  train_->LostFocus = [this] { trainFocus_ = false; };
  status_ = &Add<zt::forms::StatusBar>("StatusBar1");
  status_->AddPanel("status", zt::forms::PanelAutoSize::Spring);
  // With the design's values this is 255 + 1740 + 60 = 2055 twips. It is worked out again once the
  // hint has been widened.
  minWidth_ = hint_->Left() + hint_->Width() + 60;
  // Sizing the window from code also leads to FormResize, which is why that method has its built_
  // and inResize_ tests.
  zt::forms::WatchFrame(
      *this, [this] { FormResize(); }, nullptr);
}

frmWordPrediction::~frmWordPrediction() {
  // The controls outlive this part of the window: their events must not
  // reach it while the form takes its window down.
  zt::forms::WatchFrame(*this, nullptr, nullptr);
  train_->Click = nullptr;
  train_->GotFocus = nullptr;
  train_->LostFocus = nullptr;
  pinIn_->Click = pinOut_->Click = nullptr;
  for (auto* button : buttons_) button->Click = nullptr;
  // The controls hold plain pointers to the boxes owned here, so they must let go of them before
  // boxes_ is destroyed.
  for (auto& box : boxes_) {
    if (box->control) box->control->SetHandler(nullptr);
  }
}

PredictionDocuments& frmWordPrediction::Docs() { return *ports_.documents; }
PredictionFrame& frmWordPrediction::Frame() { return *ports_.frame; }
app::Voice& frmWordPrediction::Speech() { return *ports_.speech; }
PredictionVocabulary& frmWordPrediction::Vocabulary() { return *ports_.vocabulary; }

std::string frmWordPrediction::StudySetting(const char* name, const std::string& fallback) {
  return ports_.settings->Setting("StudySkills", name, fallback);
}

// An index without a row throws from at(), here and in WordBox.
CommandButton& frmWordPrediction::NumBut(int32_t i) {
  return *buttons_.at(static_cast<std::size_t>(i));
}
HostedControl& frmWordPrediction::WordBox(int32_t i) {
  return *boxes_.at(static_cast<std::size_t>(i))->control;
}
CommandButton& frmWordPrediction::EditButton() { return *train_; }
zt::forms::Label& frmWordPrediction::lblType() { return *hint_; }
zt::forms::PictureBox& frmWordPrediction::pinIn() { return *pinIn_; }
zt::forms::PictureBox& frmWordPrediction::pinOut() { return *pinOut_; }
// False for a row past the last one. The index must not be negative, since only the upper end is
// tested.
bool frmWordPrediction::RowShown(int32_t i) const {
  return i < boxCount_ && boxes_[static_cast<std::size_t>(i)]->control->Visible();
}
// All rows share one font, so the first speaks for them. Before any row exists the size is 0.
double frmWordPrediction::WordFontSize() const { return boxes_.empty() ? 0 : boxes_[0]->fontSize; }
bool frmWordPrediction::WordsBold() const { return !boxes_.empty() && boxes_[0]->bold; }

int32_t frmWordPrediction::BoxCount() const { return boxCount_; }
int32_t frmWordPrediction::FilledCount() const { return filled_; }
// The focus is followed in two flags, one for the Train button and one for all word boxes
// together.
bool frmWordPrediction::hasFocus() const { return trainFocus_ || boxFocus_; }

// --- build, load, resize, close ---------------------------------------------

void frmWordPrediction::FormBuild() {
  // May run more than once. Rows made earlier are reused and reset, missing ones are added, and
  // surplus ones are hidden but kept. boxes_ can therefore be longer than boxCount_, and loops
  // over the rows in use must stop at boxCount_.
  zt::Guard("frmWordPrediction:FormBuild", [&] {
    levels_ = BuildSizeLevels(design_, zt::forms::Runtime::TwipsPerPixelY());
    // The bands keep their widths over a window widened for its header.
    for (std::size_t k = 0; k + 1 < levels_.size(); ++k)
      levels_[k].threshold = static_cast<int16_t>(levels_[k].threshold + wider_);
    // The width at which the boxes are baseBoxWidth_ wide; FormResize works out later widths from
    // the difference. The window must have its design size by now, or that reckoning starts from
    // the wrong width.
    baseWidth_ = lastWidth_ = zt::forms::OuterWidth(*this);
    baseBoxWidth_ = design_.boxWidth + wider_;
    level_ = 1;
    const int16_t rows = ToInt16(StudySetting("WPNumChoices", "10"), 10);
    // The taller of button and box sets the row step, so rows never overlap.
    const int32_t rowHeight = std::max(design_.buttonHeight, design_.boxHeight);
    int32_t y = design_.boxTop;
    int32_t visibleBottom = y;
    int screen = 0;
    zt::Guard("frmWordPrediction:FormBuild",
              [&] { screen = zt::forms::Runtime::ScreenWidthPixels(); });
    // The machine's limit, loaded with the settings at start.
    boxCount_ = BoxCountFor(screen, app::Settings.WPMaxChoices);
    for (int32_t i = 0; i < boxCount_; ++i) {
      if (static_cast<std::size_t>(i) >= boxes_.size()) {
        auto& button = Add<CommandButton>("NumBut(" + std::to_string(i) + ")");
        // The index is captured by value, so each button keeps choosing its own row.
        button.Click = [this, i] { ChooseFromButton(i); };
        button.SetTabStop(false);
        buttons_.push_back(&button);
        auto box = std::make_unique<Box>(*this, i);
        box->control = &Add<HostedControl>("WordBox(" + std::to_string(i) + ")", box.get());
        box->control->SetClientEdge(true);
        // Moving the pointer into the list does not move the box itself, so the handler address
        // given to the control stays valid, also when the list grows.
        boxes_.push_back(std::move(box));
      }
      CommandButton& button = *buttons_[static_cast<std::size_t>(i)];
      Box& box = *boxes_[static_cast<std::size_t>(i)];
      button.Move(120, y, design_.buttonWidth, design_.buttonHeight);
      // The first nine rows are labelled 1 to 9, the tenth 0, and later ones are blank. BoxChar
      // maps typed digits to rows in the same way.
      button.SetCaption(i < 9 ? std::to_string(i + 1) : i == 9 ? "0" : "");
      button.SetFontSize(design_.fontSize);
      button.SetFontBold(false);
      button.SetEnabled(true);
      button.SetVisible(true);
      button.ZOrder(0);
      box.control->Move(design_.boxLeft, y, baseBoxWidth_, design_.boxHeight);
      box.word.clear();
      box.back = kWindowBackground;
      box.fontSize = design_.fontSize;
      box.bold = false;
      box.control->SetEnabled(true);
      box.control->SetVisible(true);
      box.control->ZOrder(0);
      y += rowHeight;
      // All boxCount_ rows are placed, but only the saved number counts toward the window's
      // height. With 3 rows of 300 twips, the rows to show end 900 below boxTop; LayoutRows hides
      // those that do not fit.
      if (i < rows) visibleBottom += rowHeight;
    }
    for (std::size_t i = static_cast<std::size_t>(boxCount_); i < boxes_.size(); ++i) {
      buttons_[i]->SetVisible(false);
      boxes_[i]->control->SetVisible(false);
    }
    // Must be set before the window is sized below: until then FormResize returns at once, and the
    // rows would not be laid out.
    built_ = true;
    // 440 holds the status bar and a small frame; a larger frame gets its
    // own height too, so that every row built to show is shown.
    zt::forms::SetOuterSize(*this, zt::forms::OuterWidth(*this),
                            visibleBottom + std::max(440, FrameAllowance()));
    filled_ = 0;
  });
}

void frmWordPrediction::FitHeaderToDesktop() {
  // 15 twips per pixel gives 96 dpi. The lower limit of 1 guards the division against 0.
  const int32_t tpx = zt::forms::Runtime::TwipsPerPixelX();
  const int dpi = 1440 / std::max(1, tpx);
  // The hint whole in this desktop's font, two pixels to spare.
  const zt::gdi::Size hint =
      zt::gdi::MeasureText(hint_->Caption(), zt::gdi::Font{kWordFont, kHintPoints}, dpi);
  // How much wider than designed the hint must be. If its text measures 120 pixels at 15 twips
  // each, that is 122 * 15 - 1740 = 90 twips.
  const int32_t hintWider = (hint.width + 2) * tpx - kHintWidth;
  // The title whole beside the window manager's icon and buttons, which
  // take about a caption's height each.
  const zt::forms::FrameMetrics frame = zt::forms::MeasureFrame(*this);
  const zt::gdi::Size title =
      zt::gdi::MeasureText(Caption(), zt::gdi::Font{"Sans", 8, 0, true}, dpi);
  const int32_t titleWider =
      (title.width + 5 * frame.caption + 2 * frame.borderX) * tpx - design_.width;
  // The larger of the two needs serves both, and 0 keeps the design's width when the texts fit.
  // Since it is computed afresh from the constants, loading the form again does not add to it.
  wider_ = std::max({0, hintWider, titleWider});
  hint_->Move(kHintLeft, hint_->Top(), kHintWidth + wider_, hint_->Height());
  train_->Move(kTrainLeft + wider_, train_->Top(), train_->Width(), train_->Height());
  minWidth_ = hint_->Left() + hint_->Width() + 60;
}

// The order matters. The header fit sets wider_, which the window size and FormBuild need;
// FormBuild records the design width as its base; only then is the saved size applied, so that it
// is treated like a resize by the user.
void frmWordPrediction::OnLoad() {
  FitHeaderToDesktop();
  // The design leaves 90 twips right of the boxes for a thin frame; a
  // wider frame widens the window by what it takes more.
  const zt::forms::FrameMetrics frame = zt::forms::MeasureFrame(*this);
  // With borders of 4 pixels at 15 twips this is 120, which is 30 more than the design allows for,
  // so the window is made 30 twips wider.
  const int32_t frameWidth = 2 * frame.borderX * zt::forms::Runtime::TwipsPerPixelX();
  zt::forms::SetOuterSize(*this, design_.width + wider_ + std::max(0, frameWidth - 90), 825);
  FormBuild();
  SetTopmost(true);
  ShowPins();
  const int16_t height = ToInt16(StudySetting("WPWindowHeight", "0"), 0);
  const int16_t width = ToInt16(StudySetting("WPWindowWidth", "0"), 0);
  // 0, the default, keeps the size just built; so does a saved text that is no 16-bit number.
  if (height > 0) zt::forms::SetOuterSize(*this, zt::forms::OuterWidth(*this), height);
  if (width > 0) zt::forms::SetOuterSize(*this, width, zt::forms::OuterHeight(*this));
  // Called directly so that the window gets its first placement and layout even when no saved size
  // has changed it.
  FormResize();
}

void frmWordPrediction::OnActivate() {
  // A box focused because the window became active stays silent.
  userFocus_ = false;
}

void frmWordPrediction::OnUnload() {
  userFocus_ = false;
  zt::Guard("frmWordPrediction:Form_Unload", [&] {
    ports_.settings->SaveSetting("StudySkills", "WPWindowTop", std::to_string(Top()));
    ports_.settings->SaveSetting("StudySkills", "WPWindowLeft", std::to_string(Left()));
    ports_.settings->SaveSetting("StudySkills", "WPWindowHeight",
                                 std::to_string(zt::forms::OuterHeight(*this)));
    ports_.settings->SaveSetting("StudySkills", "WPWindowWidth",
                                 std::to_string(zt::forms::OuterWidth(*this)));
    int32_t fit = 0;
    const int32_t firstTop = boxes_.empty() ? 0 : boxes_[0]->control->Top();
    // Counts the rows that fit, keeping the first row's top distance free below them as well. With
    // that distance 400, rows of 300 and a window height of 1800, the third row needs 1700 and
    // fits, the fourth needs 2000 and does not, so 3 is saved. FormBuild reads the number on the
    // next load.
    while (fit < boxCount_) {
      const HostedControl& c = *boxes_[static_cast<std::size_t>(fit)]->control;
      if (c.Top() + c.Height() + firstTop > zt::forms::OuterHeight(*this)) break;
      ++fit;
    }
    ports_.settings->SaveSetting("StudySkills", "WPNumChoices", std::to_string(fit));
  });
  // Kept under a guard of its own, apart from the saving of the settings.
  zt::Guard("frmWordPrediction:Form_Unload", [&] { module_.TurnOffWordPrediction(); });
  // Lets the next load place the window again from the settings just saved.
  placed_ = false;
}

void frmWordPrediction::FirstPlacement() {
  if (placed_) return;
  placed_ = true;
  const bool follow = StudySetting("WPTrackCursor", "False") == "True";
  // The qualified name is needed because this method hides the namespace's function of the same
  // name.
  const Placement p = WPModule::FirstPlacement(
      follow, ToInt16(StudySetting("WPWindowTop", "-22"), -22),
      ToInt16(StudySetting("WPWindowLeft", "-22"), -22), zt::forms::Runtime::ScreenWidthTwips(),
      zt::forms::OuterWidth(*this), zt::forms::OuterHeight(*this), Frame().DesktopWorkArea());
  Move(p.left, p.top);
}

int32_t frmWordPrediction::FrameAllowance() const {
  // With a caption of 20 and a border of 4 pixels at 15 twips this gives 25 * 15 + 60 = 435, and
  // FormBuild then uses its minimum of 440. A caption of 24 gives 495, which replaces it.
  const zt::forms::FrameMetrics frame = zt::forms::MeasureFrame(*this);
  // Rounding between twips and pixels may take up to a pixel.
  return (frame.caption + frame.borderY + 1) * zt::forms::Runtime::TwipsPerPixelY() +
         kStatusBarHeight / 4;
}

// A level of 0 or more restacks all rows with that level's font and sizes. A negative level keeps
// them and only applies newBoxWidth if it is above 0. In both cases the rows that fit are then
// worked out afresh. At least one row must exist.
void frmWordPrediction::LayoutRows(int level, int32_t newBoxWidth) {
  const int32_t allowance = FrameAllowance();
  const HostedControl& first = *boxes_[0]->control;
  const int32_t boxHeight =
      level >= 0 ? levels_[static_cast<std::size_t>(level)].boxHeight : first.Height();
  const int32_t minHeight = boxHeight + first.Top() + allowance;
  // The window is kept tall enough for one whole row. The resize this causes does not start a
  // second layout, because FormResize has set inResize_.
  if (zt::forms::OuterHeight(*this) < minHeight)
    zt::forms::SetOuterSize(*this, zt::forms::OuterWidth(*this), minHeight);
  // Read after the window may have grown, so that the first row counts as fitting.
  const int32_t usableBottom = zt::forms::OuterHeight(*this) - allowance;
  int32_t top = first.Top();
  for (int32_t i = 0; i < boxCount_; ++i) {
    Box& box = *boxes_[static_cast<std::size_t>(i)];
    CommandButton& button = *buttons_[static_cast<std::size_t>(i)];
    HostedControl& c = *box.control;
    if (level >= 0) {
      const WPSizeLevel& l = levels_[static_cast<std::size_t>(level)];
      box.fontSize = l.fontSize;
      box.bold = l.bold;
      button.SetFontSize(l.fontSize);
      button.SetFontBold(l.bold);
      c.Move(l.boxLeft, top, newBoxWidth, l.boxHeight);
      button.Move(button.Left(), top, l.buttonWidth, l.buttonHeight);
      top += l.boxHeight;
      c.Invalidate();
    } else if (newBoxWidth > 0) {
      c.Move(c.Left(), c.Top(), newBoxWidth, c.Height());
    }
    // A row that would be cut off is hidden whole: with usableBottom at 1500, a row ending at 1500
    // is shown and one ending at 1515 is not. It is disabled too, so neither its box nor its
    // button can be used unseen.
    const bool shown = c.Top() + c.Height() <= usableBottom;
    c.SetVisible(shown);
    c.SetEnabled(shown);
    button.SetVisible(shown);
    button.SetEnabled(shown);
  }
  const int32_t clientHeight = Height();
  // The bar is placed by hand at the bottom of the client area; the limit of 0 keeps it from going
  // above the top in a very low window.
  status_->Move(0, std::max(0, clientHeight - kStatusBarHeight), Width(), kStatusBarHeight);
}

void frmWordPrediction::FormResize() {
  // Sizing the window below brings another call of this method; inResize_ turns that one away.
  if (!built_ || inResize_ || boxes_.empty()) return;
  bool again = false;
  inResize_ = true;
  zt::Guard("frmWordPrediction:Form_Resize", [&] {
    // Reached on each pass, but it acts only once per load.
    FirstPlacement();
    int level = -1;
    int32_t newBoxWidth = 0;
    const int32_t width = zt::forms::OuterWidth(*this);
    // A change of height alone leaves level at -1 and newBoxWidth at 0, so LayoutRows only decides
    // again which rows fit.
    if (width != lastWidth_) {
      if (width < minWidth_) {
        // The return leaves only the guarded block. The pass is repeated after inResize_ is
        // cleared, now with the least width, and lastWidth_ still holds the old value so that the
        // change is noticed.
        zt::forms::SetOuterSize(*this, minWidth_, zt::forms::OuterHeight(*this));
        again = true;
        return;
      }
      level = LevelForWidth(levels_, width, lastWidth_);
      const int32_t leftAfter = level >= 0 ? levels_[static_cast<std::size_t>(level)].boxLeft
                                           : boxes_[0]->control->Left();
      // Keeps the gap right of the boxes as designed, even when the level moves their left edge.
      // With a base of 3000, boxes 2400 wide at 500 and a new width of 3300 with boxes at 600, the
      // result is 2600: the gap is 100 before and after. The least width is one pixel.
      newBoxWidth = std::max(zt::forms::Runtime::TwipsPerPixelX(),
                             width - baseWidth_ + baseBoxWidth_ + levels_[1].boxLeft - leftAfter);
      lastWidth_ = width;
      if (level >= 0) level_ = level;
    }
    LayoutRows(level, newBoxWidth);
  });
  inResize_ = false;
  if (again) FormResize();
}

// --- the words ---------------------------------------------------------------

void frmWordPrediction::AddWordToDialog(const std::string& word, int32_t& index) {
  // index is both the row to fill and the count so far. It moves on only when a word is placed, so
  // a caller can go on offering words; once the rows are full, further words are dropped.
  if (index < 0 || index >= boxCount_) return;
  for (int32_t i = 0; i < index; ++i) {
    // A word already shown above is skipped. With "the" and "then" in rows 0 and 1, adding "the"
    // leaves index at 2, and "there" then fills row 2. The comparison is exact, so "The" counts as
    // another word.
    if (boxes_[static_cast<std::size_t>(i)]->word == word) return;
  }
  Box& box = *boxes_[static_cast<std::size_t>(index)];
  box.word = word;
  const int32_t colour = Vocabulary().VLWordPredictionColor(word);
  // Colour numbers start at 1; anything lower means the word has no colour and gets the plain
  // background.
  box.back = colour >= 1 ? static_cast<zt::gdi::Colour>(ATX45Lib::ColourOfNumber(colour))
                         : kWindowBackground;
  box.control->Invalidate();
  ++index;
  filled_ = index;
}

void frmWordPrediction::ClearDialog(int32_t first) {
  // The count is only ever lowered. Clearing from 3 turns a count of 5 into 3 and leaves a count
  // of 2 alone; a negative start is taken as 0.
  if (filled_ >= first) filled_ = std::max(0, first);
  for (int32_t i = std::max(0, first); i < boxCount_; ++i) {
    Box& box = *boxes_[static_cast<std::size_t>(i)];
    // Boxes already blank are passed over, which spares them a repaint.
    if (box.word.empty() && box.back == kWindowBackground) continue;
    box.word.clear();
    box.back = kWindowBackground;
    box.control->Invalidate();
  }
}

// An index outside the rows gives an empty word, so the methods that choose or speak a word can
// take any index.
std::string frmWordPrediction::BoxWord(int32_t index) const {
  return index >= 0 && index < boxCount_ ? boxes_[static_cast<std::size_t>(index)]->word
                                         : std::string();
}

void frmWordPrediction::Choose(int32_t index) {
  const std::string word = BoxWord(index);
  // An empty row is neither logged nor replaced. The word is a copy, so it holds even if the boxes
  // are refilled during the replacement.
  if (word.empty()) return;
  Frame().LogUserEvent(kEventPredictionChosen, word, "");
  ports_.serverLog->LogServerEvent(kEventPredictionChosen, word);
  module_.WPReplace(word);
}

void frmWordPrediction::ChooseFromButton(int32_t index) {
  Choose(index);
  const int16_t doc = Docs().ActiveDocTag();
  // With a picture shown, the focus goes back to the document even when the row clicked was empty.
  if (doc > 0 && Docs().IsDisplayingPicture(doc)) module_.WPSetFocusToDoc();
}

void frmWordPrediction::BoxChar(int32_t index, uint32_t c) {
  // A digit names a row whichever box has the focus: '1' is row 0 and '9' is row 8. A digit beyond
  // the last row finds an empty word and does nothing. Any character other than a digit, such as
  // Enter or a blank, chooses the focused box.
  if (c >= '1' && c <= '9') {
    Choose(static_cast<int32_t>(c - '1'));
  } else if (c == '0') {
    // Without a tenth row there is nothing to choose.
    if (boxCount_ > 9) Choose(9);
  } else {
    Choose(index);
  }
}

void frmWordPrediction::BoxDoubleClick(int32_t index) {
  const std::string word = BoxWord(index);
  if (word.empty()) return;
  // A word without a help list is chosen like any other. With a list, the user picks from it, and
  // the word taken there replaces the text instead of the one in the box.
  const std::string list = Vocabulary().VLWordPredictionHelpListName(word);
  if (list.empty()) {
    Choose(index);
    return;
  }
  Speech().ShutUpAll();
  const zt::forms::FrameMetrics frame = zt::forms::MeasureFrame(*this);
  const HostedControl& c = *boxes_[static_cast<std::size_t>(index)]->control;
  // The list opens just under the row. With the window at 1000, a caption of 20 pixels at 15 twips
  // and a box at 400 that is 300 high, that is 1000 + 300 + 400 + 300 = 2000.
  const int32_t top =
      Top() + frame.caption * zt::forms::Runtime::TwipsPerPixelY() + c.Top() + c.Height();
  const std::string taken = Vocabulary().WordChoice(word, list, top, c.Height(), Left() + c.Left());
  // An empty answer means nothing was taken: nothing is logged, and the text stays.
  if (taken.empty()) return;
  Frame().LogUserEvent(kEventListWordChosen, taken, list);
  ports_.serverLog->LogServerEvent(kEventListWordChosen, "(selected from " + list + " help): " + taken);
  module_.WPReplace(taken);
}

bool frmWordPrediction::BoxKey(int32_t index, int keyCode, int shift) {
  // A key pressed in a box shows that the user is working here, so the box that gets the focus
  // next is spoken.
  userFocus_ = true;
  return zt::GuardValue("WordBox_KeyDown", false, [&] {
    // Bit 2 of shift is Ctrl and 192 the backquote key, which gives the focus back to the
    // document.
    if ((shift & 2) && keyCode == 192) {
      module_.WPSetFocusToDoc();
      return true;
    }
    if (keyCode == kRight || keyCode == kDown) {
      // Wraps to the first row when the next one is missing or hidden.
      const int32_t next = index + 1 < boxCount_ && RowShown(index + 1) ? index + 1 : 0;
      FocusBox(next);
      return true;
    }
    if (keyCode == kLeft || keyCode == kUp) {
      int32_t previous = index - 1;
      if (index == 0) {
        // From the first row the search runs upward from the last one to a row that is shown. With
        // ten rows of which six are shown, Left on row 0 goes to row 5, and Right on row 5 goes
        // back to row 0.
        previous = boxCount_ - 1;
        while (previous > 0 && !RowShown(previous)) --previous;
      }
      FocusBox(previous);
      return true;
    }
    return false;
  });
}

void frmWordPrediction::FocusBox(int32_t index) {
  if (index >= 0 && index < boxCount_)
    boxes_[static_cast<std::size_t>(index)]->control->TakeFocus();
}

void frmWordPrediction::BoxFocus(int32_t index, bool in) {
  // One flag serves all boxes, so when the focus moves between two of them the loss must be
  // reported before the gain; otherwise the flag would end as false.
  boxFocus_ = in;
  if (in) SpeakBox(index);
}

void frmWordPrediction::SpeakBox(int32_t index) {
  zt::Guard("WordBox_GotFocus", [&] {
    const std::string word = BoxWord(index);
    // Clicks and keys set userFocus_, while activating or unloading the form clears it, so a focus
    // that the user did not ask for is not spoken.
    if (!userFocus_ || word.empty()) return;
    Speech().ShutUpAll();
    const std::string help = Vocabulary().VLWordPredictionHelpString(word);
    std::string text = word;
    if (!help.empty() && Vocabulary().WPReadVocabularyWordHelp()) {
      // Decoded so that n counts characters and not bytes; otherwise an accented letter in the
      // word would shift the place tested below.
      const std::u32string h = zt::text::Decode(help);
      const std::size_t n = zt::text::Decode(word).size();
      const bool startsWithWord = zt::text::StartsWithNoCase(help, word);
      // Help that already opens with the whole word is read alone, so the word is not said twice.
      // For "cat", the help "cat: a small animal" is read as it stands, while "category of pets"
      // goes on with a letter and becomes "cat, category of pets".
      if (startsWithWord && (h.size() <= n || !Reading::IsLetterChar(h[n])))
        text = help;
      else
        text = word + ", " + help;
    }
    module_.WPIsSpeaking = true;
    Speech().SwitchSpeakerLanguage(kReadingLanguage);
    Speech().SpeakText(text, app::Speaker::WordPrediction);
  });
}

void frmWordPrediction::SetFocusToWP() {
  zt::Guard("frmWordPrediction:WPSetFocusToWP", [&] {
    if (!Visible() || boxes_.empty()) return;
    Activate();
    // Set after Activate, because OnActivate clears it; the other way round, the first word would
    // stay silent.
    userFocus_ = true;
    boxes_[0]->control->TakeFocus();
  });
}

// --- Train and the pins ---------------------------------------------------------

void frmWordPrediction::TrainClick() {
  // The window gives up its place above the others while the question is open, so that it does not
  // cover it.
  SetTopmost(false);
  const int16_t doc = Docs().ActiveDocTag();
  bool selection = false;
  if (doc > 0 && Docs().IsDisplayingPicture(doc)) {
    // On a page picture the selection is the one on the image; otherwise it is that of the text
    // box. Without a document the question is about all of the words.
    selection = Docs().ImageSelectionLength(doc) > 0;
  } else if (ATX45Lib::TextDocument* box = doc > 0 ? Docs().TextBox(doc) : nullptr) {
    selection = box->SelLength() > 0;
  }
  const int answer = ports_.boxes->MessageBox(
      {.text = selection ? "Do you want to add the selected words to the Word Prediction training?"
                         : "Do you want to add all of the words to the Word Prediction training?",
       .style = zt::mb::kYesNo | zt::mb::kQuestion,
       .prompt = "Press Enter to add words to Word Prediction training"});
  if (answer == zt::mb::kAnswerYes) module_.WPBuildDatabase(false);
  SetTopmost(true);
  // The window may have been unloaded while the question was open. Without this test ShowTopmost
  // would load it again.
  if (Loaded()) ShowTopmost();
  module_.WPSetFocusToDoc();
}

void frmWordPrediction::PinClick(bool followNow) {
  // The setting is the only record of the state, and ShowPins reads it back, so it must be saved
  // first.
  ports_.settings->SaveSetting("StudySkills", "WPTrackCursor", followNow ? "True" : "False");
  ShowPins();
}

void frmWordPrediction::ShowPins() {
  const bool follow = StudySetting("WPTrackCursor", "False") == "True";
  // Both pins share one place, and exactly one of them is visible and enabled at a time.
  pinIn_->Move(pinOut_->Left(), pinOut_->Top(), pinOut_->Width(), pinOut_->Height());
  pinIn_->SetVisible(!follow);
  pinIn_->SetEnabled(!follow);
  pinOut_->SetVisible(follow);
  pinOut_->SetEnabled(follow);
}

// --- showing and placement ----------------------------------------------------------

// The student goes on typing in the document: the window is looked at,
// and taken only by Ctrl+` or a click.
void frmWordPrediction::ShowTopmost() {
  if (!Loaded()) Load();
  SetTopmost(true);
  ShowWithoutFocus();
}

void frmWordPrediction::HideWindow() {
  // The form stays loaded, so its rows, size and position are still there when it is shown again.
  if (Loaded() && Visible()) Hide();
}

void frmWordPrediction::currentLineTopHeight(int32_t& top, int32_t& height) {
  top = 0;
  height = 0;
  zt::Guard("frmWordPrediction:currentLineTopHeight", [&] {
    const int16_t doc = Docs().ActiveDocTag();
    ATX45Lib::TextDocument* box = doc > 0 ? Docs().TextBox(doc) : nullptr;
    // Without a visible text box both results stay 0.
    if (!box || !Docs().TextBoxVisible(doc)) return;
    const int32_t paragraph = box->CurPar();
    int32_t line = box->LineNumber();
    if (line != 0 && paragraph != 0) {
      const int16_t protect = box->WriteProtect();
      box->SetWriteProtect(ATX45Lib::kProgramWrites);
      // The caret is moved to the start of the paragraph for a moment, so the selection is noted
      // first and put back afterwards, all under program writing.
      const int32_t start = box->SelStart(), length = box->SelLength();
      const int32_t lineNumber = line;
      box->SetCurChar(0);
      line = lineNumber - box->LineNumber();
      box->SetSelect(false);
      box->SetSelStart(start);
      box->SetSelLength(length);
      box->SetWriteProtect(protect);
    }
    box->LineTopHeight(paragraph, line, top, height);
    // Two negative values mean that the line could not be measured; the height is then estimated
    // from the font size.
    if (top < 0 && height < 0) {
      top = 0;
      height = FallbackLineHeight(box->FontSize());
    }
  });
}

void frmWordPrediction::WPSetWindowPosition(int32_t y, int32_t x, int32_t lineHeight) {
  zt::Guard("frmWordPrediction:WPSetWindowPosition", [&] {
    const Placement p =
        PlaceBesideCaret(Frame().DesktopWorkArea(), y, x, lineHeight, zt::forms::OuterWidth(*this),
                         zt::forms::OuterHeight(*this), zt::forms::Runtime::TwipsPerPixelX());
    Move(p.left, p.top);
  });
}

void frmWordPrediction::TrackCursor() {
  zt::Guard("frmWordPrediction:WPTrackCursor", [&] {
    if (!Loaded()) return;
    const int16_t doc = Docs().ActiveDocTag();
    if (zt::forms::GetWindowState(*this) == zt::forms::WindowState::Minimized) {
      // A minimised window comes back only when there is a word to show, and the focus is then
      // returned to the document so that typing can go on.
      if (BoxWord(0).empty()) return;
      zt::forms::SetWindowState(*this, zt::forms::WindowState::Normal);
      if (doc > 0) Docs().FocusWindow(doc);
    }
    int32_t x = 0, y = 0;
    // Without a caret on the screen the window stays where it is; a negative coordinate counts as
    // off the screen.
    if (doc <= 0 || !Docs().CaretOnScreen(doc, x, y) || x < 0 || y < 0) return;
    int32_t top = 0, height = 0;
    currentLineTopHeight(top, height);
    // The caret comes in pixels and the line height in twips. A caret at y 200 with 15 twips to
    // the pixel and a line of 240 gives 3240, the lower edge of the line.
    WPSetWindowPosition(y * zt::forms::Runtime::TwipsPerPixelY() + height,
                        x * zt::forms::Runtime::TwipsPerPixelX(), height);
  });
}

void frmWordPrediction::TrackCursorNote(NoteBox* note) {
  zt::Guard("frmWordPrediction:WPTrackCursorNote", [&] {
    if (!note || !Loaded()) return;
    const int16_t doc = Docs().ActiveDocTag();
    if (zt::forms::GetWindowState(*this) == zt::forms::WindowState::Minimized) {
      if (BoxWord(0).empty()) return;
      zt::forms::SetWindowState(*this, zt::forms::WindowState::Normal);
      if (doc > 0) Docs().FocusWindow(doc);
    }
    int32_t x = 0, y = 0;
    if (doc <= 0 || !Docs().CaretOnScreen(doc, x, y) || x < 0 || y < 0) return;
    // A note has no line to measure as the document's text box has, so the height comes from its
    // font size; the rest follows TrackCursor.
    const int32_t height = NoteLineHeight(note->FontSize());
    WPSetWindowPosition(y * zt::forms::Runtime::TwipsPerPixelY() + height,
                        x * zt::forms::Runtime::TwipsPerPixelX(), height);
  });
}

}  // namespace WPModule
