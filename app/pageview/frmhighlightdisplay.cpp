// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/frmhighlightdisplay.h"

#include <algorithm>
#include <functional>
#include <string>

#include "app/core/lexicalmodule.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/reading/text/boundaries.h"
#include "app/core/usersettings.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/wordmagnifier.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/buttons.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/devicecontext.h"

namespace pageview {

namespace {

// Shows the word being spoken, enlarged, in a small topmost window and keeps that window out of
// the word's way. MagnifierWindow creates, loads and destroys the form, and drops words and
// requests that come while none is loaded. The form reads page words through MagnifierSource,
// hands them to WordMagnifier and puts the resulting picture into the word box, which then
// repaints. Impl holds what these steps share: the magnifier, the box, the topmost flag and the
// drag. Place, size and history length are read in OnLoad and written back in OnUnload, so the
// form has to be unloaded, not merely destroyed, to keep them.
constexpr int kHistoryMax = 10;

// Limits a value before it is narrowed: 40000 twips becomes 32767 instead of wrapping round to
// -25536.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

using Area = MagnifierSource::Area;

// Areas that only touch do not overlap: one ending at 100 and one starting at 100 are clear of
// each other.
bool Overlap(const Area& a, const Area& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Shared edges count as inside, so a window flush with the border of the document area still
// belongs to it.
bool Inside(const Area& a, const Area& in) {
  return a.left >= in.left && a.right <= in.right && a.top >= in.top && a.bottom <= in.bottom;
}

// The hyphen at the end of a word (one character of one or two bytes).
std::string DropFinalHyphen(const std::string& s) {
  if (!s.empty() && s.back() == '-') return s.substr(0, s.size() - 1);
  // The two-byte form has to go as a whole, since cutting one byte would leave half a character.
  // The size test keeps size() - 2 from wrapping round on a shorter string.
  if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\xC2\xAC") == 0) return s.substr(0, s.size() - 2);
  return s;
}

// pbWord: the magnified picture on white.
class WordBox final : public zt::forms::HostedControlHandler {
 public:
  void OnPaint(zt::gdi::DeviceContext& dc) override {
    // The whole box is painted white first, so nothing of an earlier, larger picture remains
    // beside a smaller one.
    dc.FillRect(dc.Bounds(), zt::gdi::kWhite);
    if (!shown.IsEmpty()) dc.Blit({0, 0}, shown, shown.Bounds());
  }
  void OnMouse(const zt::forms::MouseInput& input) override {
    // Calling an empty std::function throws, so input is ignored until the form's constructor has
    // set the callback.
    if (mouse) mouse(input);
  }
  zt::gdi::Bitmap shown;
  std::function<void(const zt::forms::MouseInput&)> mouse;
};

}  // namespace

// Only the first part decides whether the hyphen goes. The next part is added unchanged, its own
// final hyphen included, so a word broken twice can be joined step by step: "in-" and "for-" give
// "infor-", which with "mation" gives "information".
std::string JoinHyphenated(const std::string& first, const std::string& next) {
  if (LexicalModule::LowerCaseBeforeHyphen(first)) return DropFinalHyphen(first) + next;
  return first + next;
}

struct frmHighlightDisplay::Impl {
  explicit Impl(MagnifierSource& s) : source(s) {}
  MagnifierSource& source;
  WordMagnifier magnifier;
  WordBox box;
  zt::forms::HostedControl* pbWord = nullptr;
  zt::forms::Slider* sldHistory = nullptr;
  // Mirrors the state last asked of the form, so that repeated requests can be skipped.
  bool topmost = false;
  bool pagePictureCached = false;
  // A drag of the word box: where it began on the screen (pixels) and
  // where the window was then (twips).
  bool dragging = false;
  zt::gdi::Point pressed;
  int32_t startLeft = 0, startTop = 0;

  // Takes over the picture and only asks for a repaint; the drawing itself happens later in
  // WordBox::OnPaint.
  void Show(zt::gdi::Bitmap picture) {
    box.shown = std::move(picture);
    if (pbWord) pbWord->Invalidate();
  }
  // Changes the magnifier's look but not the picture already in the box, so OnActivate and
  // ApplyChangedSettings call UpdateMagnifier afterwards.
  void ApplyLook() {
    magnifier.SetColours(viewerModule::ColorNumberToRGB(app::Settings.MagnifierTextColorNumber),
                         viewerModule::ColorNumberToRGB(app::Settings.MagnifierBackgroundColorNumber));
    magnifier.SetFontName(app::Settings.MagnifierFont);
  }
};

frmHighlightDisplay::frmHighlightDisplay(MagnifierSource& source)
    : Form("frmHighlightDisplay"), d_(std::make_unique<Impl>(source)) {
  SetCaption("Magnify Spoken Word");
  SetFollowsMainWindow(true);
  SetBorderStyle(zt::forms::BorderStyle::Sizable);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  // The program's keys (F3 and the rest) stay with the window being read:
  // the magnifier is looked at, never typed into.
  SetTakesFocus(false);
  // Keys that reach it all the same (a window manager's own choice) go on
  // to the main window, so the program's keys keep working.
  SetKeysGoTo(source.MainWindow());
  d_->pbWord = &Add<zt::forms::HostedControl>("pbWord", &d_->box);
  d_->sldHistory = &Add<zt::forms::Slider>("sldHistory");
  d_->sldHistory->SetVertical(true);
  d_->sldHistory->SetRange(1, kHistoryMax);
  d_->sldHistory->SetTabStop(false);
  // Serves both Scroll and Click, so the new history length takes effect however the slider was
  // moved, and the picture is made again at once.
  auto follow = [this] {
    d_->magnifier.SetHistoryLength(d_->sldHistory->Value());
    UpdateMagnifier();
  };
  d_->sldHistory->Scroll = follow;
  d_->sldHistory->Click = follow;
  // The slider never keeps the focus.
  d_->sldHistory->GotFocus = [this] {
    if (d_->pbWord) d_->pbWord->SetFocus();
  };
  d_->box.mouse = [this](const zt::forms::MouseInput& input) { DragBy(input); };
}

// The word box moves the window as its caption does: the mouse is held,
// and each move puts the window at its first place plus the way the
// pointer went on the screen since the press, so no step is lost however
// fast the pointer goes.
void frmHighlightDisplay::DragBy(const zt::forms::MouseInput& input) {
  zt::forms::HostedControl* box = d_->pbWord;
  if (!box) return;
  // The screen's origin in box coordinates, subtracted to get the pointer's place on the screen.
  // With the box at screen (200, 100) the origin is (-200, -100), so a pointer at (15, 10) in the
  // box is at (215, 110). Box coordinates alone would not do, because the box moves along with the
  // window during the drag.
  const zt::gdi::Point origin = box->ScreenToClient({0, 0});
  const zt::gdi::Point screen{input.x - origin.x, input.y - origin.y};
  switch (input.action) {
    case zt::forms::MouseAction::LeftDown:
      d_->dragging = true;
      d_->pressed = screen;
      d_->startLeft = Left();
      d_->startTop = Top();
      // With the mouse captured, moves and the release still arrive when the pointer runs out of
      // the box.
      box->SetCapture();
      break;
    case zt::forms::MouseAction::Move:
      if (!d_->dragging) return;
      // Measured from the press, not from the last move, so rounding cannot add up. At 15 twips a
      // pixel, a pointer 30 pixels right of the press puts the window 450 twips right of
      // startLeft.
      Move(d_->startLeft + zt::forms::PixelsToTwipsX(screen.x - d_->pressed.x),
           d_->startTop + zt::forms::PixelsToTwipsY(screen.y - d_->pressed.y));
      break;
    case zt::forms::MouseAction::LeftUp:
      // A release without a press recorded here is ignored, so a capture that was not taken is not
      // given back.
      if (!d_->dragging) return;
      d_->dragging = false;
      box->ReleaseCapture();
      break;
    default:
      break;
  }
}

frmHighlightDisplay::~frmHighlightDisplay() {
  // The box handler lives in d_, which is destroyed before the Form base. Detaching it keeps the
  // control from holding a pointer to a destroyed object.
  if (d_->pbWord) d_->pbWord->SetHandler(nullptr);
}

WordMagnifier& frmHighlightDisplay::Magnifier() { return d_->magnifier; }
const zt::gdi::Bitmap& frmHighlightDisplay::Shown() const { return d_->box.shown; }
bool frmHighlightDisplay::MagnifierTopmost() const { return d_->topmost; }

void frmHighlightDisplay::OnLoad() {
  d_->pagePictureCached = false;
  const app::UserSettings& s = app::Settings;
  zt::Guard("frmHighlightDisplay::Form_Load()", [&] {
    Move(s.MagnifyWindowLeft, s.MagnifyWindowTop);
    // Stored sizes below 1500 by 900 twips, such as 0, are raised to that minimum so the window
    // stays usable.
    zt::forms::SetOuterSize(*this, std::max<int32_t>(s.MagnifyWindowWidth, 1500),
                            std::max<int32_t>(s.MagnifyWindowHeight, 900));
  });
  zt::forms::WatchFrame(*this, [this] {
    // LayOut goes first because it gives the magnifier the size for which UpdateMagnifier then
    // makes the picture.
    LayOut();
    if (d_->source.ActiveDocTag() > 0) UpdateMagnifier();
  }, nullptr);
  SetTopmost();
  // A stored length outside the slider's range is pulled into it: 0 becomes 1 and 25 becomes 10.
  // Magnifier and slider get the same value and so start in step.
  const int length = std::clamp<int>(s.MagnifyWindowHistoryLength, 1, kHistoryMax);
  d_->magnifier.SetHistoryLength(length);
  d_->sldHistory->SetValue(length);
  d_->ApplyLook();
  // Comes after the move and the sizing because it judges the window's present place. No word is
  // spoken yet, so only the main window's bars count.
  zt::Guard("frmHighlightDisplay::Form_Load()", [&] { KeepClear(nullptr); });
  LayOut();
}

void frmHighlightDisplay::LayOut() {
  zt::Guard("frmHighlightDisplay::Form_Resize()", [&] {
    const int tx = zt::forms::Runtime::TwipsPerPixelX(), ty = zt::forms::Runtime::TwipsPerPixelY();
    // Worked at 15 twips a pixel for a window of 3000 by 1500: the height is 1500 - 615 = 885 and
    // the width 3000 - 285 - 300 = 2415. The slider then starts at 60 + 2415 + 30 = 2505. The
    // limit of 0 keeps a very small window from giving negative sizes.
    const int32_t height = std::max<int32_t>(zt::forms::OuterHeight(*this) - 41 * ty, 0);
    const int32_t width = std::max<int32_t>(zt::forms::OuterWidth(*this) - 19 * tx - 20 * tx, 0);
    d_->pbWord->Move(4 * tx, 7 * ty, width, height);
    d_->sldHistory->Move(4 * tx + width + 2 * tx, 7 * ty, 20 * tx, height);
    d_->sldHistory->SetVisible(true);
    // The magnifier works in pixels, so the twips are divided back: 2415 by 885 becomes 161 by 59.
    d_->magnifier.SetSize(width / tx, height / ty);
  });
}

void frmHighlightDisplay::KeepClear(const Area* word) {
  Area frame, documents;
  // While the main window is not shown there is nothing to keep clear of, and the window stays
  // put.
  if (!d_->source.FrameAreas(frame, documents)) return;
  const int32_t w = zt::forms::OuterWidth(*this), h = zt::forms::OuterHeight(*this);
  const Area me{Left(), Top(), Left() + w, Top() + h};
  const bool inside = Inside(me, documents);
  const bool coversWord = word && Overlap(me, *word);
  // Inside the document area the window stays unless it covers the word. Elsewhere, including
  // partly over the bars, it stays only when it touches neither the main window nor the word.
  if (inside ? !coversWord : !Overlap(me, frame) && !coversWord) return;
  const int32_t gapX = 4 * zt::forms::Runtime::TwipsPerPixelX(),
                gapY = 4 * zt::forms::Runtime::TwipsPerPixelY();
  // Where it was put in the document area it keeps its left edge.
  const int32_t left = inside ? me.left : std::max(documents.left, documents.right - w - gapX);
  // With the document area from 1000 to 9000, a height of 1500 and a gap of 60, the foot is at
  // 7440. A window taller than the area starts at the area's top instead of above it.
  const int32_t foot = std::max(documents.top, documents.bottom - h - gapY);
  const int32_t head = documents.top + gapY;
  const Area atFoot{left, foot, left + w, foot + h};
  int32_t top = foot;
  // The nearer end is left for the farther one. In an area from 1000 to 9000, a window from 7000
  // to 8500 has 6000 above it and 500 below, so it goes to the head.
  if (inside) {
    // Over the word: to the other end.
    top = me.top - documents.top < documents.bottom - me.bottom ? foot : head;
  } else if (word && Overlap(atFoot, *word)) {
    top = head;
  }
  Move(left, top);
}

void frmHighlightDisplay::OnActivate() {
  zt::Guard("frmHighlightDisplay::Form_Activate()", [&] {
    d_->ApplyLook();
    if (!d_->box.shown.IsEmpty()) d_->pbWord->SetFocus();
    UpdateMagnifier();
  });
}

void frmHighlightDisplay::OnUnload() {
  zt::Guard("frmHighlightDisplay::Form_Unload()", [&] {
    app::UserSettings& s = app::Settings;
    // The settings are updated first and the preference file is written from them, so both hold
    // the same limited values.
    s.MagnifyWindowTop = Clamp16(Top());
    s.MagnifyWindowLeft = Clamp16(Left());
    s.MagnifyWindowHeight = Clamp16(zt::forms::OuterHeight(*this));
    s.MagnifyWindowWidth = Clamp16(zt::forms::OuterWidth(*this));
    s.MagnifyWindowHistoryLength = Clamp16(d_->magnifier.HistoryLength());
    const std::string key = varModule::SettingsKey("User");
    PrefFileModule::PrefFiles& prefs = d_->source.Prefs();
    prefs.SaveToPrefFile(key, "MagnifyWindowTop", std::to_string(s.MagnifyWindowTop));
    prefs.SaveToPrefFile(key, "MagnifyWindowLeft", std::to_string(s.MagnifyWindowLeft));
    prefs.SaveToPrefFile(key, "MagnifyWindowHeight", std::to_string(s.MagnifyWindowHeight));
    prefs.SaveToPrefFile(key, "MagnifyWindowWidth", std::to_string(s.MagnifyWindowWidth));
    prefs.SaveToPrefFile(key, "MagnifyWindowHistoryLength",
                         std::to_string(s.MagnifyWindowHistoryLength));
  });
  // The close box unloads the form without passing through Toggle, so the command's check mark is
  // cleared here, where both ways meet.
  zt::Guard("frmHighlightDisplay::Form_Unload()", [&] { d_->source.CheckCommand(false); });
  // Without this reset, a later SetTopmost would take the window for topmost already and return
  // early.
  d_->topmost = false;
}

void frmHighlightDisplay::ShowMagnifier() {
  SetTopmost();
  InvalidateMagPicture();
}

void frmHighlightDisplay::HideMagnifier(bool force) {
  SetNotTopmost(force);
  InvalidateMagPicture();
}

void frmHighlightDisplay::SetTopmost() {
  if (d_->topmost) return;
  Form::SetTopmost(true);
  d_->topmost = true;
}

void frmHighlightDisplay::SetNotTopmost(bool force) {
  // With force the request goes to the form even when the flag says the window is not topmost.
  if (!d_->topmost && !force) return;
  Form::SetTopmost(false);
  d_->topmost = false;
}

void frmHighlightDisplay::ClearBuffers() {
  // With no active document the remembered words are kept.
  if (d_->source.ActiveDocTag() > 0) d_->magnifier.Clear();
}

// The page picture is read afresh at each repaint (the window's own, not a
// copy), so a page changed under the magnifier never shows stale.
void frmHighlightDisplay::InvalidateMagPicture() { d_->pagePictureCached = false; }

void frmHighlightDisplay::ApplyChangedSettings() {
  zt::Guard("frmHighlightDisplay::ApplyChangedSettings()", [&] { d_->ApplyLook(); });
  // The old words go before the redraw so that they do not come back in the new look. With no
  // active document neither step acts, and the new look shows with the next picture made.
  ClearBuffers();
  UpdateMagnifier();
}

void frmHighlightDisplay::UpdateMagnifier() {
  zt::Guard("frmHighlightDisplay::UpdateMagnifier()", [&] {
    const int16_t doc = d_->source.ActiveDocTag();
    // Without an active document the last picture stays in the box.
    if (doc <= 0) return;
    if (d_->source.ShowsPageImage(doc) && app::Settings.MagnifyImageOn) {
      const zt::gdi::Bitmap* page = d_->source.PagePicture(doc);
      d_->pagePictureCached = page != nullptr;
      // When the page picture cannot be had, the text picture stands in for it.
      d_->Show(page ? d_->magnifier.ImagePicture(*page) : d_->magnifier.TextPicture());
    } else {
      d_->Show(d_->magnifier.TextPicture());
    }
  });
}

void frmHighlightDisplay::DisplayImageWord(int32_t n) {
  const int16_t doc = d_->source.ActiveDocTag();
  if (doc <= 0) return;
  MagnifierSource::Word w;
  if (app::Settings.MagnifyImageOn) {
    if (n == 0) return;
    // Only a word of the page itself, with an id above 0, is shown as a piece of the picture. A
    // note's word, or one not found, goes on to the text path below.
    if (d_->source.PageWord(doc, n, w) && w.id > 0) {
      d_->magnifier.AddImageWord(w.top, w.left, w.bottom, w.right);
      // Only the word's rectangle was handed over, so the picture has to be made anew from the
      // page.
      UpdateMagnifier();
      KeepClearOfWord(doc, n);
      return;
    }
  }
  // As text, with a line-end hyphenation undone.
  if (!d_->source.PageWord(doc, n, w)) return;
  std::string text = w.text;
  // Goes on while the joined text still ends in a hyphen, and stops at the end of the page's
  // words. If word 7 is "infor-" and word 8 "mation", one round gives "information" and the loop
  // ends.
  for (int32_t next = n + 1; LexicalModule::EndsWithHyphen(text); ++next) {
    MagnifierSource::Word following;
    if (!d_->source.PageWord(doc, next, following)) break;
    text = JoinHyphenated(text, following.text);
  }
  DisplayWordString(text);
  KeepClearOfWord(doc, n);
}

void frmHighlightDisplay::KeepClearOfWord(int16_t doc, int32_t n) {
  zt::Guard("frmHighlightDisplay::DisplayImageWord()", [&] {
    Area word;
    // A word that is not on the screen cannot be covered, so the window is not moved for it.
    if (d_->source.WordOnScreen(doc, n, word)) KeepClear(&word);
  });
}

void frmHighlightDisplay::DisplayTextWord(int32_t first, int32_t last, const std::u32string& readingText) {
  if (d_->source.ActiveDocTag() <= 0 || first == 0 || last == 0 || last < first) return;
  // Keeps the start within the text, since substr throws when it begins past the end.
  if (first < 1 || static_cast<std::size_t>(first - 1) >= readingText.size()) return;
  // Turns 1-based places with an open end into a start and a length: 5 and 9 give substr(4, 4),
  // characters 5 to 8. Equal places give an empty piece, and an end past the text is cut off by
  // substr.
  const std::u32string piece = readingText.substr(first - 1, last - first);
  DisplayWordString(zt::text::Encode(Reading::RemoveHyphen(piece)));
}

// Shows the text picture whatever the image setting says; a later UpdateMagnifier may choose the
// page picture again.
void frmHighlightDisplay::DisplayWordString(const std::string& text) {
  d_->magnifier.AddText(text);
  d_->Show(d_->magnifier.TextPicture());
}

// Sends an empty word down the usual path instead of emptying the magnifier as ClearBuffers does,
// so the box is redrawn straight away.
void frmHighlightDisplay::ClearMagnifier() { DisplayWordString(""); }

// --- the loaded window ---------------------------------------------------------

MagnifierWindow::MagnifierWindow(MagnifierSource& source) : source_(source) {}
MagnifierWindow::~MagnifierWindow() { Unload(); }

// The window's close box unloads the form itself; the object goes at the
// next toggle or at the end, never inside the form's own event.
bool MagnifierWindow::Loaded() const { return form_ && form_->Loaded(); }
// The gate for the calls below: a form closed by its own box may still exist here, but it is
// answered as null.
frmHighlightDisplay* MagnifierWindow::Window() { return Loaded() ? form_.get() : nullptr; }

void MagnifierWindow::MagnifyImageWord(int32_t word) {
  if (frmHighlightDisplay* f = Window()) f->DisplayImageWord(word);
}
void MagnifierWindow::MagnifyTextWord(int32_t first, int32_t last, const std::u32string& readingText) {
  if (frmHighlightDisplay* f = Window()) f->DisplayTextWord(first, last, readingText);
}
void MagnifierWindow::MagnifyWordString(const std::string& text) {
  if (frmHighlightDisplay* f = Window()) f->DisplayWordString(text);
}
void MagnifierWindow::RaiseMagnifier() {
  if (frmHighlightDisplay* f = Window()) f->SetTopmost();
}
void MagnifierWindow::HideMagnifier(bool force) {
  if (frmHighlightDisplay* f = Window()) f->HideMagnifier(force);
}
void MagnifierWindow::ApplyChangedSettings() {
  if (frmHighlightDisplay* f = Window()) f->ApplyChangedSettings();
}
void MagnifierWindow::InvalidateMagPicture() {
  if (frmHighlightDisplay* f = Window()) f->InvalidateMagPicture();
}
void MagnifierWindow::ClearMagnifier() {
  if (frmHighlightDisplay* f = Window()) f->ClearMagnifier();
}
void MagnifierWindow::ShowMagnifier() {
  if (frmHighlightDisplay* f = Window()) f->ShowMagnifier();
}

void MagnifierWindow::Unload() {
  if (!form_) return;
  // The form is taken out of form_ first, so Loaded() already answers false to whatever asks while
  // OnUnload runs. The local pointer destroys the form when this method ends.
  std::unique_ptr<frmHighlightDisplay> form = std::move(form_);
  // A form already unloaded by its close box is only destroyed, so its settings are not saved a
  // second time.
  if (form->Loaded()) zt::Guard("ToggleMagnifySpokenWord", [&] { form->Unload(); });
}

void MagnifierWindow::Toggle() {
  if (Loaded()) {
    Unload();
    return;
  }
  // Removes a form that was closed by its own box and has been kept since, before a new one is
  // made.
  form_.reset();
  zt::Guard("ToggleMagnifySpokenWord", [&] {
    form_ = std::make_unique<frmHighlightDisplay>(source_);
    form_->Load();
    form_->Show(false);
  });
  // Sets the check mark once the window has been shown; OnUnload is the place that clears it.
  zt::Guard("ToggleMagnifySpokenWord", [&] { source_.CheckCommand(true); });
}

}  // namespace pageview
