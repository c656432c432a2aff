// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/combobars.h"
#include "app/frame/textformatcommands.h"
#include "app/frame/writingcommands.h"

#include <cctype>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/dispatchtable.h"
#include "app/frame/frameports.h"
#include "app/highlights/highlightsface.h"
#include "app/frameface/framestate.h"
#include "app/frameface/modeactions.h"
#include "app/frame/frmmdi.h"
#include "app/pageview/pagenumbers.h"
#include "app/pageview/pageviewface.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/voices/voicesface.h"
#include "app/toolbars/catalogue.h"
#include "app/toolbars/toolbarsface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/commandsets.h"
#include "app/modes/commandstate.h"
#include "app/modes/statemodule.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/runtime.h"
#include "platform/forms/timer.h"
#include "platform/forms/toolbar.h"

namespace app {
// Two copies of the reading and writing controls are built on the main frame's bars, and what the
// user picks or types in them is carried out. A handler first mirrors the new value into both
// copies, then passes the work to the frame's neighbours through its ports, speaks a confirmation
// and gives the focus back to the document. Code that changes a box holds ComboUpdateDepth above
// zero, and the box procedures return at once while it is, so a value set by the program is not
// taken for the user's choice. The reading lists are filled by BuildMDICombos after construction,
// the voice lists last.
int16_t ComboUpdateDepth = 0;
}  // namespace app

namespace mainframe {

// --- Plain rules ---------------------------------------------------------------

namespace {

// Takes a whole number only: "12" and "12.0" give 12, while "12.5" is refused because it differs
// from its floor. The limit of 1e9 keeps the cast inside int32_t. On refusal the caller's value is
// left as it was.
bool ParseWhole(std::string_view text, int32_t& value) {
  double v = 0;
  if (!ParseNumber(text, v) || v != std::floor(v) || std::fabs(v) > 1e9) return false;
  value = static_cast<int32_t>(v);
  return true;
}

}  // namespace

// Accepts one decimal number and nothing beside it, except white space around it. The value is
// written only on success, so callers can keep a default in it. Blank text and text over 32
// characters are refused.
bool ParseNumber(std::string_view text, double& value) {
  text = zt::text::TrimAny(text, " \t\r\n\v\f");
  if (text.empty() || text.size() > 32) return false;
  const std::string s(text);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // strtod takes "inf", "nan" and hex; the boxes take decimal numbers only.
  for (char c : s) {
    // This check also shuts out exponents: "1e5" fails on its letter although strtod would read
    // 100000. Digits, points and signs in a wrong order, such as "5-3", pass here and are caught
    // below, because strtod stops before the end of the text.
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+') return false;
  }
  if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Prepares the font list for the writing boxes: unwanted and empty names go out, the rest are
// sorted without regard to case, and a blank entry is put in front. For example Courier, arial,
// Arial and System become blank, arial, Courier.
std::vector<std::string> WritingFontEntries(const std::vector<std::string>& textFonts) {
  static const char* const kLeftOut[] = {"fixed", "Fixedsys", "HM Phonetic",
                                         "Inso If1 SILDoulosL", "Small Fonts", "System"};
  std::vector<std::string> names;
  for (const std::string& name : textFonts) {
    const bool out = std::any_of(std::begin(kLeftOut), std::end(kLeftOut), [&](const char* l) {
      return zt::text::EqualsNoCase(name, l);
    });
    if (!out && !name.empty()) names.push_back(name);
  }
  // The sort must come before unique, which removes only neighbours that are equal. Being stable,
  // it keeps names that differ only in case in their incoming order, so the first spelling given
  // is the one that stays.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return zt::text::LCase(a) < zt::text::LCase(b);
  });
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::string& a, const std::string& b) {
                            return zt::text::EqualsNoCase(a, b);
                          }),
              names.end());
  // The blank goes in after the sort and the removal of doubles, so it is sure to be entry 0.
  // EntryIndexNoCase and the font box's Click handler both count on a blank entry that stands for
  // no font.
  names.insert(names.begin(), std::string());
  return names;
}

// Entry 0 is the blank one and doubles as the answer for "not found", so the search starts at 1.
// In the size list of blank, 8, 10, 12 and so on, "12" gives 3, while "11" gives 0 and leaves the
// box blank.
int EntryIndexNoCase(const std::vector<std::string>& entries, const std::string& name) {
  for (std::size_t i = 1; i < entries.size(); ++i)
    if (zt::text::EqualsNoCase(entries[i], name)) return static_cast<int>(i);
  return 0;
}

// Turns the page box's text into a displayed page number. A plain number is taken as displayed
// already; one in parentheses is a physical page, and the offset is added. With an offset of -10,
// "(3)" gives -7 and "3" gives 3. PageTextEntered subtracts the offset again, which makes them
// physical pages 3 and 13. On refusal page is not written.
bool ConvertPageNum(std::string_view text, int32_t& page, int32_t offset) {
  text = zt::text::TrimAny(text, " \t\r\n\v\f");
  int32_t n = 0;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    // A physical page number: 0 is none, but its displayed number may be
    // 0 or less (front matter).
    if (!ParseWhole(text.substr(1, text.size() - 2), n) || n <= 0) return false;
    page = n + offset;
    return true;
  }
  // A plain number below zero is refused here and zero on the next line. A displayed number of
  // zero or less can therefore be reached only through the parentheses form.
  if (!text.empty() && text.front() == '-') return false;
  if (!ParseWhole(text, n) || n == 0) return false;
  page = n;
  return true;
}

// True for two or three digits and a percent sign, such as "80%" or "150%". "5%" and "1000%" fail
// on length, and names such as "Text width" fail too. ZoomStep uses it to decide whether the box
// must first be given the current percentage.
bool IsZoomPercentText(std::string_view text) {
  if (text.size() != 3 && text.size() != 4) return false;
  if (text.back() != '%') return false;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// --- The bars --------------------------------------------------------------------

namespace {

using zt::forms::ComboBox;
using zt::forms::ComboStyle;
using zt::forms::CommandButton;
using zt::forms::Frame;
using zt::forms::TextBox;


constexpr const char* kReadModes[] = {"Continuous", "Self-paced", "Word by word"};
constexpr const char* kReadUnits[] = {"Word", "Phrase", "Line", "Sentence", "Paragraph", "Heading", "Highlight"};
constexpr int32_t kRowHeight = 315;
// Tops of the three control rows. The first bar has its reading controls in row 0 and its writing
// controls in row 1; the second bar has them the other way round. The voice list stands in row 2
// on both.
constexpr int32_t kRowTop[3] = {50, 400, 780};
constexpr int kKeyEnter = 13;
constexpr int kKeyF4 = 115;

// Raised for a scope, lowered on every way out.
struct UpdateDepth {
  UpdateDepth() { ++app::ComboUpdateDepth; }
  ~UpdateDepth() { --app::ComboUpdateDepth; }
  UpdateDepth(const UpdateDepth&) = delete;
  UpdateDepth& operator=(const UpdateDepth&) = delete;
};

// Held while a box's procedure runs: the focus it moves (a message box, the
// document's text) makes the box lose the focus, whose handler would run
// the procedure again inside itself, box after box.
class Running {
 public:
  // The old state of the flag is kept before the flag is set. Only the outermost object finds it
  // clear, so only that one clears it at the end; an inner one reports Again() and leaves the flag
  // to its owner. The speed, zoom and page boxes have a flag each, shared by both copies of the
  // box.
  explicit Running(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
  ~Running() {
    if (entered_) flag_ = false;
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  bool Again() const { return !entered_; }

 private:
  bool& flag_;
  bool entered_;
};

int16_t ActiveDoc(FramePorts& n) { return n.documents.ActiveDocTag(); }
// A step of speed, zoom or page puts the highlighter pen down first.
void LeaveHighlighter(FramePorts& n, int16_t doc) {
  // The highlights neighbour may be absent, so the pointer is tested before use.
  if (n.highlights && n.highlights->HighlighterActive()) n.highlights->CancelHighlighter(doc);
}
void FocusDocumentText(FramePorts& n, int16_t doc) { n.view.FocusDocumentText(doc); }
void Announce(FramePorts& n, const std::string& text) { n.speech.SpeakControlText(text); }
void AnnounceIfActivated(FramePorts& n, const std::string& text) {
  if (app::MainFrameActivated) Announce(n, text);
}
// The active voice's range; a voice that reports none (no voice active)
// limits nothing, rather than holding every speed to 0.
int32_t MaxSpeed(FramePorts& n) { return n.voices.ActiveVoiceMaxSpeed(); }
// The smaller of the two limits is returned, so the lower bound can't exceed the upper one.
// LimitSpeed passes both to std::clamp, whose behaviour is undefined when they are reversed.
// Without a voice range the lowest speed is 1.
int32_t MinSpeed(FramePorts& n) {
  const int32_t max = MaxSpeed(n);
  const int32_t min = n.voices.ActiveVoiceMinSpeed();
  return max > 0 ? std::min(min, max) : 1;
}
// Rounds and then limits a typed speed. With a range of 80 to 400, 1000 gives 400 and 20 gives 80;
// with no voice range the limits are 1 and 100000. The clamp is done on the double, before the
// cast, so a very long number can't overflow the integer.
int32_t LimitSpeed(FramePorts& n, double value) {
  const int32_t max = MaxSpeed(n);
  const double v = std::nearbyint(value);
  if (max <= 0) return static_cast<int32_t>(std::clamp(v, 1.0, 100000.0));
  return static_cast<int32_t>(std::clamp<double>(v, MinSpeed(n), max));
}
int32_t LanguageSpeed(FramePorts& n) {
  return Language::GetLanguageSpeed(app::Settings.ReadingLanguage_v8, n.prefs);
}
int32_t ZoomPercent(FramePorts& n) { return n.view.GetZoomPercent(); }

// Sets the index into a copy that differs; the caller holds the depth.
void Mirror(ComboBox* box, int index) {
  // An index past the end of the list is ignored, while -1 passes and clears the selection. The
  // same index means the same entry in both copies only because the two lists are always filled
  // with the same entries in the same order.
  if (box && box->ListIndex() != index && index < box->ListCount()) box->SetListIndex(index);
}
void MirrorText(ComboBox* box, const std::string& text) {
  // Text that already matches is not written again, so the box the user has just typed in is left
  // alone and only its twin changes.
  if (box && box->Text() != text) box->SetText(text);
}
void MirrorText(TextBox* box, const std::string& text) {
  if (box && box->Text() != text) box->SetText(text);
}

bool MatchesScanSoftFull(const std::string& name) {
  // "ScanSoft *_Full*", without regard to case.
  const std::string lower = zt::text::LCase(name);
  // The search for "_full" starts at 9, the length of "scansoft ", so it must come after the
  // prefix. "ScanSoft Jill_Full_22kHz" matches, and BuildMDIVoiceCombos then shows it as "ScanSoft
  // Jill".
  return lower.rfind("scansoft ", 0) == 0 && lower.find("_full", 9) != std::string::npos;
}

// The server's event for a reading unit chosen on the bars.
constexpr int kServerReadUnitChosen = 316;

// Records the unit: the setting, the server's log; true when it changed.
bool StoreReadUnit(FramePorts& n, const std::string& unitName) {
  const std::string old = app::Settings.ReadUnit;
  app::Settings.ReadUnit = unitName;
  zt::Guard("StoreReadUnit", [&] { n.users.LogServerEvent(kServerReadUnitChosen, unitName); });
  // The preference file gets one of the seven fixed spellings whatever the case of the name passed
  // in. "Sentence" is missing from the loop because it is the starting value, which also makes it
  // the result for an unknown name.
  std::string canonical = "Sentence";
  for (const char* u : {"Word", "Line", "Phrase", "Paragraph", "Heading", "Highlight"}) {
    if (zt::text::EqualsNoCase(unitName, u)) canonical = u;
  }
  n.prefs.SaveToPrefFile(varModule::SettingsKey("Speech"), "ReadUnit", canonical);
  return !zt::text::EqualsNoCase(old, unitName);
}

}  // namespace

// Holds the state behind both bars and is also the interface through which the modes reach the
// controls by name. The controls are added to the frame and kept here as plain pointers; nothing
// here deletes them.
struct ComboBars::Impl final : app::FrameControls {
  frmMDI& frame;
  ComboBarControls bars[2];
  zt::forms::Timer* spinTimer = nullptr;
  // Which spin button is held down, or kSpinNone. The repeat timer reads it on each tick, and
  // spinPaused suspends the steps without forgetting the button.
  int16_t spinKind = kSpinNone;
  bool spinPaused = false;
  // Voice numbers in the order of the voice lists: the entry at list index i is the voice
  // speakerVoiceNumbers[i]. If voices 2 and 4 speak the language, this holds 2 and 4, and index 1
  // means voice 4. It must be rebuilt together with the lists.
  std::vector<int16_t> speakerVoiceNumbers;
  // The language the voice lists were last built for. BuildMDIVoiceCombos returns early when asked
  // for the same one again, unless a rebuild is forced.
  int16_t speakerCombosLanguage = 0;
  // A list grew since the bars were last placed.
  bool combosGrew = false;
  // Holds each control made through Make, under its full name with any "2" at the end. The
  // transparent comparison lets the lookups take a string_view without building a string.
  std::map<std::string, zt::forms::Control*, std::less<>> byName;
  bool inSpeedText = false, inZoomText = false, inPageText = false;

  explicit Impl(frmMDI& f) : frame(f) {}
  void MakeItemControls(ComboBarControls& b, int copy, Frame& holder);

  // Controls of these bars should be created here and not by frame.Add directly: only this way do
  // they enter byName, where SetEnabled, SetToolTip, SetListIndex and Combo look them up.
  template <class T, class... Args>
  T* Make(const std::string& name, zt::forms::Control* container, Args&&... args) {
    T& c = frame.Add<T>(name, container, std::forward<Args>(args)...);
    byName[name] = &c;
    return &c;
  }

  // app::FrameControls: the modes reach the bars by name; other names are
  // not the bars' and change nothing.
  void SetEnabled(std::string_view name, bool enabled) override {
    if (auto it = byName.find(name); it != byName.end()) {
      it->second->SetEnabled(enabled);
    }
  }
  void SetToolTip(std::string_view name, std::string_view text) override {
    if (auto it = byName.find(name); it != byName.end()) {
      it->second->SetToolTipText(std::string(text));
    }
  }
  void SetListIndex(std::string_view name, int32_t index) override {
    auto it = byName.find(name);
    if (it == byName.end()) return;
    // A name that belongs to some other kind of control, or an index outside the list, changes
    // nothing; -1 is allowed and clears the selection. ComboUpdateDepth is not raised here, so a
    // caller that wants the Click handlers quiet must hold it.
    if (auto* box = dynamic_cast<ComboBox*>(it->second); box && index >= -1 && index < box->ListCount()) {
      box->SetListIndex(index);
    }
  }
};

// Item numbers run from 1 to 14 and any other number gives null. The order of the array defines
// the numbers, so an entry moved or inserted in the middle renumbers the items after it.
zt::forms::Control* ComboBarControls::Item(int item) const {
  zt::forms::Control* const items[14] = {comboReadMode, comboReadBy, pctWPM, pctZoom, pctPage, tlbReading,
                                         comboWritingFont, comboWritingFontSize, tlbWritingFontStyle,
                                         comboTextAlignment, comboLineSpacing, tlbWriting, comboLanguage,
                                         comboReadingVoice};
  return item >= 1 && item <= 14 ? items[item - 1] : nullptr;
}

// The combo items the reading controls above leave: the thumbnail buttons,
// the writing font, size and style, the alignment and spacing lists, and
// the writing buttons.  Their buttons and lists run the commands of the
// same names.
void ComboBars::Impl::MakeItemControls(ComboBarControls& b, int copy, Frame& holder) {
  Impl& d = *this;
  frmMDI& fr = frame;
  // The suffix is the reverse of the one the constructor uses. On the first bar the reading
  // controls have plain names and the writing items end in "2"; on the second bar it is the other
  // way round. A lookup of "comboWritingFont" therefore finds the box on the second bar. The row
  // is reversed in the same way.
  const std::string sfx = copy == 0 ? "2" : "";
  const int32_t top = kRowTop[copy == 0 ? 1 : 0];
  // Keys, icons and tips are parallel lists walked together by the count of the keys, so the other
  // two must be at least as long.
  auto toolbar = [&](const char* name, int32_t left, std::initializer_list<const char*> keys,
                     std::initializer_list<const char*> icons, std::initializer_list<const char*> tips) {
    zt::forms::ToolBar* t = d.Make<zt::forms::ToolBar>(name + sfx, &holder);
    t->SetShowCaptions(false);
    t->SetIconSize(16);
    auto icon = icons.begin();
    auto tip = tips.begin();
    for (const char* key : keys) {
      // Each button carries its row in the dispatch table, worked out once here. The click passes
      // that row to the dispatcher together with the key, so the key needn't be looked up each
      // time.
      zt::forms::ToolButton& button = t->AddButton(key, "", zt::forms::ButtonStyle::Check);
      button.SetCommand(ToolbarRowIndex(key));
      // The program's own pictures are files beside it, not the theme's.
      button.SetImage(*icon, fr.IconFolder() + "/" + *icon + ".svg");
      ++icon;
      button.SetToolTipText(*tip++);
    }
    // Positions are written from the bar's edge, while a control is placed inside its holder, so
    // the holder's left is subtracted. The width grows with the buttons: two give 420 * 2 + 180 =
    // 1020, three give 1440.
    t->Move(left - holder.Left(), top, 420 * static_cast<int32_t>(keys.size()) + 180, kRowHeight + 60);
    t->ButtonClick = [&fr](zt::forms::ToolButton& pressed) {
      const std::string key = pressed.Key();
      fr.Dispatcher().HandleToolbarButton(pressed.Command(), key);
    };
    t->MouseUp = [&fr](int button, int, int32_t, int32_t) {
      fr.ShowToolbarPopup(static_cast<int16_t>(button));
    };
    return t;
  };
  auto list = [&](const char* name, int32_t left, int32_t width, const char* tip) {
    ComboBox* c = d.Make<ComboBox>(name + sfx, &holder, ComboStyle::DropDownList);
    c->Move(left - holder.Left(), top, width, kRowHeight);
    c->SetToolTipText(tip);
    return c;
  };
  b.tlbReading = toolbar("tlbReading", 10680, {"tlbPageThumbnail", "tlbThumbnailView"},
                         {"view-paged-symbolic", "view-grid-symbolic"}, {"Page thumbnail", "Thumbnail view of document"});
  b.comboWritingFont = list("comboWritingFont", 120, 2205, "Font");
  b.comboWritingFontSize = list("comboWritingFontSize", 2400, 735, "Font size");
  b.tlbWritingFontStyle = toolbar("tlbWritingFontStyle", 3240, {"tlbBold", "tlbItalic", "tlbUnderline"},
                                  {"format-text-bold", "format-text-italic", "format-text-underline"},
                                  {"Bold", "Italic", "Underline"});
  b.comboTextAlignment = list("comboTextAlignment", 4320, 1095, "Text alignment");
  b.comboLineSpacing = list("comboLineSpacing", 5520, 1095, "Line spacing");
  b.tlbWriting = toolbar("tlbWriting", 6720, {"tlbSpellCheck", "tlbWordPrediction"},
                         {"tools-check-spelling", "zt-word-prediction"},
                         {"Spell check the current document", "Word prediction"});
  {
    // The lists are filled and their first entries selected with the depth raised, so showing the
    // defaults is not taken as a wish to format a document.
    UpdateDepth depth;
    // The writing defaults show from the start.
    const std::vector<std::string> fonts =
        WritingFontEntries(zt::forms::Runtime::TextFontNames());
    for (const std::string& family : fonts) b.comboWritingFont->AddItem(family);
    b.comboWritingFont->SetListIndex(EntryIndexNoCase(fonts, app::Settings.FontName));
    std::vector<std::string> sizes{""};
    // Even sizes from 8 to 72 make 33 entries, 34 with the blank. A size setting that is not among
    // them selects the blank.
    for (int size = 8; size <= 72; size += 2) sizes.push_back(std::to_string(size));
    for (const std::string& entry : sizes) b.comboWritingFontSize->AddItem(entry);
    b.comboWritingFontSize->SetListIndex(
        EntryIndexNoCase(sizes, std::to_string(app::Settings.FontSize)));
    for (const char* a : kAlignmentEntries) b.comboTextAlignment->AddItem(a);
    for (const char* s : kSpacingEntries) b.comboLineSpacing->AddItem(s);
    b.comboTextAlignment->SetListIndex(0);
    b.comboLineSpacing->SetListIndex(0);
  }
  ComboBox* alignment = b.comboTextAlignment;
  ComboBox* spacing = b.comboLineSpacing;
  // These Click handlers are attached only after the lists have been filled and preset, so that
  // work can't run them.
  alignment->Click = [&fr, alignment] { ComboTextAlignmentClicked(fr, alignment->ListIndex()); };
  spacing->Click = [&fr, spacing] { ComboLineSpacingClicked(fr, spacing->ListIndex()); };
  ComboBox* font = b.comboWritingFont;
  ComboBox* size = b.comboWritingFontSize;
  // The blank entry names no font, so there is nothing to apply; ShowSelectionFormats is called in
  // its place. The size box below follows the same rule.
  font->Click = [&fr, font] {
    if (!font->Text().empty())
      ComboWritingFontClicked(fr, font->ListIndex());
    else
      ShowSelectionFormats(fr);
  };
  size->Click = [&fr, size] {
    if (!size->Text().empty())
      ComboWritingFontSizeClicked(fr, size->ListIndex());
    else
      ShowSelectionFormats(fr);
  };
  zt::forms::ToolBar* style = b.tlbWritingFontStyle;
  // This replaces the ButtonClick handler that the toolbar helper attached. Bold, italic and
  // underline therefore go to tlbWritingFontStyleClicked with the whole toolbar, and not through
  // the dispatcher as the other buttons do.
  style->ButtonClick = [&fr, style](zt::forms::ToolButton&) { tlbWritingFontStyleClicked(fr, *style); };
  const std::pair<ComboBox*, const char*> announced[] = {{font, "Writing font"},
                                                         {size, "Writing font size"},
                                                         {alignment, "Text alignment"},
                                                         {spacing, "Line spacing"}};
  for (const auto& [box, text] : announced) {
    box->GotFocus = [&fr, text = std::string(text)] { AnnounceIfActivated(fr.Ports(), text); };
    // F4 never drops the list down.
    box->KeyDown = [](int& key, int) {
      if (key == kKeyF4) key = 0;
    };
  }
}

// Makes the controls for both bars, wires their events, then sets up the one repeat timer they
// share. The frame must outlive this object, because the destructor still uses it.
ComboBars::ComboBars(frmMDI& frame) : d_(std::make_unique<Impl>(frame)) {
  Impl& d = *d_;
  for (int copy = 0; copy < 2; ++copy) {
    const std::string sfx = copy == 0 ? "" : "2";
    // The controls stand in the bar's hiding frame, right of its toggle, so a
    // collapsed bar hides them whole; positions are given from the bar's edge.
    Frame& holder = copy == 0 ? frame.fraHideTB2 : frame.fraHideTB3;
    const int32_t edge = holder.Left();
    // The handlers below keep this reference. It points into the Impl object and not at a local,
    // so it stays valid after the loop has moved on.
    ComboBarControls& b = d.bars[copy];
    const int32_t readTop = kRowTop[copy == 0 ? 0 : 1];
    const int32_t writeTop = kRowTop[copy == 0 ? 1 : 0];
    auto combo = [&](const char* name, ComboStyle style, int32_t left, int32_t top, int32_t width,
                     const char* tip, zt::forms::Control* in) {
      ComboBox* c = d.Make<ComboBox>(name + sfx, in, style);
      c->Move(left - edge, top, width, kRowHeight);
      c->SetToolTipText(tip);
      return c;
    };
    auto group = [&](const char* name, int32_t left, int32_t width) {
      Frame* f = d.Make<Frame>(name + sfx, &holder);
      f->SetBorderStyle(0);
      f->Move(left - edge, readTop, width, kRowHeight);
      if (copy == 1) {
        f->MouseUp = [&frame](int pressed) { frame.ShowToolbarPopup(static_cast<int16_t>(pressed)); };
      }
      return f;
    };
    auto button = [&](const char* name, Frame* in, int32_t left, int32_t width, const char* caption,
                      const char* tip) {
      CommandButton* c = d.Make<CommandButton>(name + sfx, in);
      // The left position counts from the group frame the button stands in, so the holder's edge
      // is not subtracted here. The text boxes made by the next helper follow the same rule.
      c->Move(left, 0, width, kRowHeight);
      c->SetCaption(caption);
      c->SetToolTipText(tip);
      return c;
    };
    auto text = [&](const char* name, Frame* in, int32_t left, int32_t width, const char* tip) {
      TextBox* t = d.Make<TextBox>(name + sfx, in);
      t->Move(left, 0, width, kRowHeight);
      t->SetToolTipText(tip);
      return t;
    };
    const auto list = ComboStyle::DropDownList;
    b.comboReadMode = combo("comboReadMode", list, 120, readTop, 1485, "Read mode", &holder);
    b.comboReadBy = combo("comboReadBy", list, 1680, readTop, 1125, "Reading unit", &holder);
    b.pctWPM = group("pctWPM", 3120, 1095);
    b.spnWPMDown = button("spnWPMDown", b.pctWPM, 0, 300, "-", "Decrease reading speed");
    b.spnWPMUp = button("spnWPMUp", b.pctWPM, 300, 300, "+", "Increase reading speed");
    b.txtWPM = text("txtWPM", b.pctWPM, 600, 495, "Words per minute");
    b.pctZoom = group("pctZoom", 5040, 1845);
    b.spnZoomOut = button("spnZoomOut", b.pctZoom, 0, 300, "-", "Zoom out");
    b.spnZoomIn = button("spnZoomIn", b.pctZoom, 300, 300, "+", "Zoom in");
    b.comboZoom = d.Make<ComboBox>("comboZoom" + sfx, b.pctZoom, ComboStyle::DropDownCombo);
    // The zoom box is read exactly as it stands on Enter and when it loses the focus, so a
    // half-typed number must not be filled up from the list.
    b.comboZoom->StopCompletingFromList();
    b.comboZoom->Move(600, 0, 1245, kRowHeight);
    b.comboZoom->SetToolTipText("Zoom");
    b.pctPage = group("pctPage", 7560, 2315);
    b.cmdFirstPage = button("cmdFirstPage", b.pctPage, 0, 615, "F", "First page");
    b.spnPageDown = button("spnPageDown", b.pctPage, 620, 300, "<", "Previous page");
    b.spnPageUp = button("spnPageUp", b.pctPage, 920, 300, ">", "Next page");
    b.txtPage = text("txtPage", b.pctPage, 1200, 495, "Current page");
    b.cmdLastPage = button("cmdLastPage", b.pctPage, 1700, 615, "L", "Last page");
    b.comboLanguage = combo("comboLanguage", list, copy == 0 ? 8520 : 8400, writeTop, 1000, "Language", &holder);
    b.comboReadingVoice = combo("comboReadingVoice", list, 120, kRowTop[2], 1695, "Speaker", &holder);
    d.MakeItemControls(b, copy, holder);

    // Events: both copies run one procedure.
    b.comboReadMode->Click = [this, &b] { ReadModeClicked(b.comboReadMode->ListIndex()); };
    b.comboReadBy->Click = [this, &b] { ReadByClicked(b.comboReadBy->ListIndex()); };
    b.comboReadingVoice->Click = [this, copy] {
      zt::Guard(copy == 0 ? "frmMDI::comboReadingVoice_Click()" : "frmMDI::comboReadingVoice2_Click()",
                [&] { MDIVoiceComboClicked(copy); });
    };
    b.comboLanguage->Click = [this, &b] {
      // The depth is tested here as well as in ComboLanguageClicked, because the branch for an
      // empty entry never gets there and would otherwise run on the program's own changes.
      if (app::ComboUpdateDepth > 0) return;
      if (!b.comboLanguage->Text().empty()) {
        ComboLanguageClicked(b.comboLanguage->ListIndex());
      } else {
        FramePorts& n = d_->frame.Ports();
        if (app::LanguageControl* language = n.modes.Actions().language) {
          language->UpdateLanguageControl(ActiveDoc(n));
        }
      }
    };
    auto swallowF4 = [](int& key, int) {
      if (key == kKeyF4) key = 0;
    };
    for (ComboBox* c : {b.comboReadMode, b.comboReadBy, b.comboLanguage}) c->KeyDown = swallowF4;
    b.comboReadMode->GotFocus = [this, &b] {
      AnnounceIfActivated(d_->frame.Ports(), "Reading mode is " + b.comboReadMode->Text());
    };
    b.comboReadBy->GotFocus = [this, &b] {
      AnnounceIfActivated(d_->frame.Ports(), "Reading unit is " + b.comboReadBy->Text());
    };
    b.comboLanguage->GotFocus = [this] { AnnounceIfActivated(d_->frame.Ports(), "Language"); };

    b.spnWPMDown->Click = [this] { WPMDownClicked(); };
    b.spnWPMUp->Click = [this] { WPMUpClicked(); };
    b.txtWPM->GotFocus = [this] {
      // The flag is set here whether or not the frame is activated; only the spoken text depends
      // on that. The zoom and page boxes set it too.
      app::ComboEntryHasFocus = true;
      AnnounceIfActivated(d_->frame.Ports(),
                          "Reading speed is " + d_->bars[0].txtWPM->Text() + " words per minute");
    };
    b.txtWPM->KeyDown = [this, &b](int& key, int) {
      if (key == kKeyEnter) WPMTextEntered(b.txtWPM->Text(), false);
    };
    // Three characters are a whole speed: the focus moves on, which applies it.
    b.txtWPM->Change = [&b] {
      // Text the program writes must not move the focus, hence the tests for depth and focus.
      // Typing "250" moves on at the third digit, while "85" waits for Enter or for the user to
      // leave the box.
      if (app::ComboUpdateDepth == 0 && b.txtWPM->HasFocus() && b.txtWPM->Text().size() > 2) {
        b.comboZoom->SetFocus();
      }
    };
    // Enter also ends up here, because applying the speed sends the focus to the document. That
    // second call comes while inSpeedText is set and returns at once.
    b.txtWPM->LostFocus = [this, &b] { WPMTextEntered(b.txtWPM->Text(), false); };

    b.spnZoomOut->Click = [this, &b] { ZoomOutClicked(b.comboZoom->Text()); };
    b.spnZoomIn->Click = [this, &b] { ZoomInClicked(b.comboZoom->Text()); };
    // A held speed or zoom spin button steps again on every tick of the
    // repeat timer while the pointer stays on it.
    struct Spinner {
      CommandButton* button;
      int16_t kind;
    };
    for (const Spinner s : {Spinner{b.spnWPMUp, kSpinSpeedUp}, Spinner{b.spnWPMDown, kSpinSpeedDown},
                            Spinner{b.spnZoomIn, kSpinZoomIn}, Spinner{b.spnZoomOut, kSpinZoomOut}}) {
      // The kind is copied into each handler by value, since the Spinner it comes from is gone
      // when the loop ends.
      const int16_t kind = s.kind;
      s.button->MouseDown = [this, kind](int, int, int32_t, int32_t) { StartSpinRepeat(kind); };
      s.button->MouseMove = [this, kind](int, int, int32_t x, int32_t y) { TrackSpinPointer(kind, x, y); };
      s.button->MouseUp = [this](int, int, int32_t, int32_t) { StopSpinRepeat(); };
    }
    b.comboZoom->GotFocus = [this] {
      app::ComboEntryHasFocus = true;
      FramePorts& n = d_->frame.Ports();
      AnnounceIfActivated(n, "Zoom is " + std::to_string(ZoomPercent(n)) + " percent");
    };
    // Choosing an entry, leaving the box and pressing Enter all run ComboZoomClicked. It must
    // therefore cope with text that hasn't changed, and with being entered again while it moves
    // the focus itself.
    b.comboZoom->Click = [this, &b] { ComboZoomClicked(b.comboZoom->Text()); };
    b.comboZoom->LostFocus = [this, &b] { ComboZoomClicked(b.comboZoom->Text()); };
    b.comboZoom->KeyDown = [this, &b](int& key, int) {
      if (key == kKeyF4) key = 0;
      if (key == kKeyEnter) ComboZoomClicked(b.comboZoom->Text());
    };

    b.cmdFirstPage->Click = [this] { FirstPageClicked(); };
    b.spnPageDown->Click = [this] { PreviousPageClicked(); };
    b.spnPageUp->Click = [this] { NextPageClicked(); };
    b.cmdLastPage->Click = [this] { LastPageClicked(); };
    b.txtPage->GotFocus = [] { app::ComboEntryHasFocus = true; };
    b.txtPage->KeyDown = [this, &b](int& key, int) {
      if (key == kKeyEnter) PageTextEntered(b.txtPage->Text());
    };
    b.txtPage->LostFocus = [this, &b] { PageTextEntered(b.txtPage->Text()); };
  }
  d.spinTimer = &frame.Add<zt::forms::Timer>("tmrSpinRepeat");
  d.spinTimer->SetEnabled(false);
  d.spinTimer->SetInterval(500);
  d.spinTimer->Tick = [this] {
    Impl& i = *d_;
    // The timer keeps running during a pause, so the steps go on as soon as the pointer is back on
    // the button.
    if (i.spinPaused) return;
    CommandButton* ComboBarControls::*member = nullptr;
    switch (i.spinKind) {
      case kSpinSpeedUp: member = &ComboBarControls::spnWPMUp; break;
      case kSpinSpeedDown: member = &ComboBarControls::spnWPMDown; break;
      case kSpinZoomIn: member = &ComboBarControls::spnZoomIn; break;
      case kSpinZoomOut: member = &ComboBarControls::spnZoomOut; break;
      default: i.spinTimer->SetEnabled(false); return;
    }
    // Only the first visible copy of the button is pressed. With both bars showing, a tick still
    // makes one step and not two. When neither is visible, nothing happens.
    for (ComboBarControls& b : i.bars) {
      if ((b.*member)->Visible()) {
        (b.*member)->SetValue(true);
        return;
      }
    }
  };

  // Attached last, so the frame gets this object only when the controls, handlers and timer all
  // exist.
  frame.AttachComboBars(this);
}

ComboBars::~ComboBars() {
  // Detaches only if the frame still holds this object, so another one attached in the meantime is
  // left in place.
  if (d_->frame.Combos() == this) d_->frame.AttachComboBars(nullptr);
}

// An empty box holds nothing typed (no voice ever showed a speed): it must
// not store the slowest speed as the user's.
void ComboBars::ApplyTypedSpeed(bool silent) {
  const std::string text = SpeedText();
  if (!zt::text::Trim(text).empty()) WPMTextEntered(text, silent);
}
ComboBarControls& ComboBars::Bar(int copy) { return d_->bars[copy == 0 ? 0 : 1]; }
zt::forms::Timer& ComboBars::tmrSpinRepeat() { return *d_->spinTimer; }
const std::vector<int16_t>& ComboBars::SpeakerVoiceNumbers() const { return d_->speakerVoiceNumbers; }

app::FrameControls& ComboBars::Controls() { return *d_; }

// Gives null both for an unknown name and for a control that is not a combo box. The name must
// include the "2" where there is one.
ComboBox* ComboBars::Combo(std::string_view name) const {
  auto it = d_->byName.find(name);
  return it == d_->byName.end() ? nullptr : dynamic_cast<ComboBox*>(it->second);
}

// --- Accessors ---------------------------------------------------------------------

void ComboBars::SetSpeedOnToolbar(int32_t wordsPerMinute) { SetSpeedText(std::to_string(wordsPerMinute)); }
void ComboBars::SetSpeedText(const std::string& text) {
  UpdateDepth depth;
  for (ComboBarControls& b : d_->bars) MirrorText(b.txtWPM, text);
}
// Reading the first bar is enough, because SetSpeedText writes both. Text typed on the second bar
// gets to the first when WPMTextEntered mirrors it.
std::string ComboBars::SpeedText() const { return d_->bars[0].txtWPM->Text(); }

void ComboBars::SetZoomText(const std::string& text) {
  UpdateDepth depth;
  for (ComboBarControls& b : d_->bars) MirrorText(b.comboZoom, text);
}
std::string ComboBars::ZoomText() const { return d_->bars[0].comboZoom->Text(); }

void ComboBars::SetZoomList(const std::vector<std::string>& entries) {
  UpdateDepth depth;
  for (ComboBarControls& b : d_->bars) {
    // The text is saved before the list is cleared and written back afterwards, so a new list does
    // not change the zoom the box shows.
    const std::string keep = b.comboZoom->Text();
    b.comboZoom->Clear();
    for (const std::string& e : entries) b.comboZoom->AddItem(e);
    b.comboZoom->SetText(keep);
  }
}

void ComboBars::SetZoomEnabled(bool enabled) {
  for (ComboBarControls& b : d_->bars) {
    for (zt::forms::Control* c : std::initializer_list<zt::forms::Control*>{b.comboZoom, b.spnZoomIn, b.spnZoomOut}) {
      c->SetEnabled(enabled);
    }
  }
}

void ComboBars::SetPageText(const std::string& text) {
  UpdateDepth depth;
  for (ComboBarControls& b : d_->bars) MirrorText(b.txtPage, text);
}
std::string ComboBars::PageText() const { return d_->bars[0].txtPage->Text(); }

void ComboBars::SetTBPageNumber(int32_t page, int32_t offset) {
  SetPageText(vocalonModule::PageBoxText(page, offset));
}

// Besides enabling the controls this sets pageSelectionEnabled_, without which PageTextEntered
// never jumps to a page. The captions change along: the first and last page numbers when enabled,
// "F" and "L" when not.
void ComboBars::EnablePageSelection(bool enable, int32_t firstShown, int32_t lastShown) {
  pageSelectionEnabled_ = enable;
  EnablePageControls(enable);
  if (enable) {
    SetPageCaptions(std::to_string(firstShown), std::to_string(lastShown));
  } else {
    SetPageCaptions("F", "L");
  }
}

// Changes only the controls. pageSelectionEnabled_ keeps its value, so use EnablePageSelection
// when typed pages must be switched on or off as well.
void ComboBars::EnablePageControls(bool enable) {
  for (ComboBarControls& b : d_->bars) {
    for (zt::forms::Control* c : std::initializer_list<zt::forms::Control*>{
             b.cmdFirstPage, b.spnPageDown, b.spnPageUp, b.txtPage, b.cmdLastPage}) {
      c->SetEnabled(enable);
    }
  }
}

void ComboBars::SetPageCaptions(const std::string& first, const std::string& last) {
  for (ComboBarControls& b : d_->bars) {
    b.cmdFirstPage->SetCaption(first);
    b.cmdLastPage->SetCaption(last);
  }
}

void ComboBars::SetLastPageCaption(const std::string& last) {
  for (ComboBarControls& b : d_->bars) b.cmdLastPage->SetCaption(last);
}

bool ComboBars::LastPageShowsNumber() const {
  const zt::forms::CommandButton* last = d_->bars[0].cmdLastPage;
  if (!last) return false;
  const std::string caption = last->Caption();
  // The caption itself tells the state: "12" has a digit and gives true, the letter "L" gives
  // false.
  return std::any_of(caption.begin(), caption.end(), [](unsigned char c) { return std::isdigit(c); });
}

// --- Lists -------------------------------------------------------------------------

namespace {

// A list box narrower than its widest item in the program's font grows to
// show it whole ("Sentence", a voice's full name); the bar's layout places
// the items after it by their widths.
bool FitToItems(ComboBox* c) {
  if (!c) return false;
  const int32_t fitting = c->FittingWidth();
  // A list only ever grows here. The result is true only when the width really changed, which
  // tells the caller that the bars need placing again.
  if (fitting <= c->Width()) return false;
  c->Move(c->Left(), c->Top(), fitting, c->Height());
  return true;
}

// The bars were placed by the widths their lists had then: a list that
// grew would cover its right neighbour until they are placed again.
void PlaceBarsAgain(frmMDI& frame) {
  Toolbars::ToolbarsFace* toolbars = frame.Ports().toolbars;
  if (!toolbars) return;
  // Both bars are marked before the single layout call, because the lists on both are filled alike
  // and may both have grown.
  toolbars->SetTBDirty(Toolbars::kComboBarOne);
  toolbars->SetTBDirty(Toolbars::kComboBarTwo);
  toolbars->ApplyToolbarLayout(false);
}

}  // namespace

void ComboBars::BuildMDICombos() {
  // The writing lists are the writing controls' own; these are the reading ones.
  bool grew = false;
  // Each list is cleared before it is filled, so calling this again does not double the entries.
  // The depth stays raised until both bars are done.
  zt::Guard("BuildMDICombos", [&] {
    UpdateDepth depth;
    for (ComboBarControls& b : d_->bars) {
      b.comboReadMode->Clear();
      for (const char* m : kReadModes) b.comboReadMode->AddItem(m);
      b.comboReadBy->Clear();
      for (const char* u : kReadUnits) b.comboReadBy->AddItem(u);
      // The page view selects them from the settings.
      b.comboReadMode->SetListIndex(-1);
      b.comboReadBy->SetListIndex(-1);
      grew |= FitToItems(b.comboReadMode);
      grew |= FitToItems(b.comboReadBy);
    }
  });
  {
    // Alignment and spacing start at Left Aligned and Single Spaced,
    // checked; no document changes.
    UpdateDepth depth;
    ChangeTextAlignment(d_->frame, 0);
    ChangeLineSpacing(d_->frame, 1);
  }
  BuildMDILanguageCombos();
  // The voice lists place the bars again when they or the lists above grew.
  d_->combosGrew = grew;
  // Forced, because the language may be the one the lists were last built for, and the early
  // return would then leave them as they were.
  BuildMDIVoiceCombos(app::Settings.ReadingLanguage_v8, true);
}

void ComboBars::BuildMDILanguageCombos() {
  zt::Guard("BuildMDILanguageCombos", [&] {
    UpdateDepth depth;
    const int16_t primary = Language::PrimaryLangID(app::Settings.ReadingLanguage_v8);
    int select = 0;
    ComboBox* first = d_->bars[0].comboLanguage;
    ComboBox* second = d_->bars[1].comboLanguage;
    first->Clear();
    second->Clear();
    const int count = Language::SpeakerLanguageCount();
    for (int n = 1; n <= count; ++n) {
      first->AddItem(Language::sSpeakerLanguageListItem(n));
      second->AddItem(Language::sSpeakerLanguageListItem(n));
      // Only the primary language is compared, so a regional variant selects the entry of its
      // language. The language items count from 1 and the list from 0, hence n - 1. Without a
      // match the first entry is selected, and with no languages nothing is.
      if (std::atoi(Language::nSpeakerLanguageListItem(n).c_str()) == primary) select = n - 1;
    }
    if (count > 0) {
      first->SetListIndex(select);
      second->SetListIndex(select);
    }
    d_->combosGrew |= FitToItems(first);
    d_->combosGrew |= FitToItems(second);
  });
}

void ComboBars::ShowLanguage(int32_t language, const std::string& name) {
  {
    UpdateDepth depth;
    zt::Guard("UpdateLanguageControl", [&] {
      ComboBox* first = d_->bars[0].comboLanguage;
      ComboBox* second = d_->bars[1].comboLanguage;
      int index = -1;
      // The name is looked up in the first list only and, when missing, added to both. The lists
      // stay equal that way, and one index serves for both.
      for (int i = 0; i < first->ListCount() && index < 0; ++i)
        if (zt::text::EqualsNoCase(first->List(i), name)) index = i;
      if (index < 0) {
        first->AddItem(name);
        second->AddItem(name);
        index = first->ListCount() - 1;
      }
      Mirror(first, index);
      Mirror(second, index);
    });
  }
  // Called after the depth scope has ended; the voice lists raise the depth for themselves.
  // Without force, a language they already show costs nothing.
  BuildMDIVoiceCombos(static_cast<int16_t>(language), false);
}

void ComboBars::BuildMDIVoiceCombos(int16_t forLangId, bool forceRebuild) {
  if (!forceRebuild && forLangId == d_->speakerCombosLanguage) return;
  zt::Guard("frmMDI::BuildMDIVoiceCombos()", [&] {
    d_->speakerCombosLanguage = forLangId;
    UpdateDepth depth;
    ComboBox* lists[2] = {d_->bars[0].comboReadingVoice, d_->bars[1].comboReadingVoice};
    for (ComboBox* c : lists) c->Clear();
    d_->speakerVoiceNumbers.clear();
    FramePorts& n = d_->frame.Ports();
    vocalonModule::FrameVoices& voices = n.voices;
    const int32_t chosen = Language::GetLanguageVoice(forLangId, n.languages, n.prefs);
    const int16_t count = voices.GetVoiceCount();
    for (int16_t v = 1; v <= count; ++v) {
      // Voices count from 1, and those of other languages are skipped. That is why a list index is
      // not a voice number and the number has to be recorded for each entry added.
      if (!Language::SamePrimaryLanguage(voices.VocalonSpeakerLanguage(v), forLangId)) continue;
      d_->speakerVoiceNumbers.push_back(v);
      std::string entry = voices.VocalonSpeakerName(v);
      if (MatchesScanSoftFull(entry)) entry = entry.substr(0, entry.find('_'));
      for (ComboBox* c : lists) {
        c->AddItem(entry);
        if (v == chosen) c->SetListIndex(c->ListCount() - 1);
      }
    }
    for (ComboBox* c : lists) {
      // When the voice chosen for the language is not among the entries, the first one is shown,
      // so a list with entries never stands without a selection.
      if (c->ListCount() > 0 && c->ListIndex() < 0) c->SetListIndex(0);
      d_->combosGrew |= FitToItems(c);
    }
  });
  if (d_->combosGrew) {
    d_->combosGrew = false;
    zt::Guard("frmMDI::BuildMDIVoiceCombos()", [&] { PlaceBarsAgain(d_->frame); });
  }
}

// --- Read mode, unit, speaker, language ------------------------------------------------

void ComboBars::ReadModeClicked(int index) {
  if (app::ComboUpdateDepth > 0) return;
  zt::Guard("ReadModeClicked", [&] {
    {
      UpdateDepth depth;
      // Both copies are set first, whichever was clicked, so the lines below can read the choice
      // from the first bar.
      for (ComboBarControls& b : d_->bars) Mirror(b.comboReadMode, index);
    }
    FramePorts& n = d_->frame.Ports();
    const int16_t doc = ActiveDoc(n);
    LeaveHighlighter(n, doc);
    // SaveReadMode is given no mode, so the setting has to be written before it is called.
    app::Settings.ReadMode = d_->bars[0].comboReadMode->Text();
    n.voices.SaveReadMode();
    n.reading.StopReadingNoSelect();
    if (app::AppBar* bar = n.modes.TheAppBar()) bar->Notify(3, d_->bars[0].comboReadMode->ListIndex());
    if (BrowserAddOnMode && doc > 0) {
      const std::string& mode = app::Settings.ReadMode;
      // The names must match the entries of kReadModes exactly. "Self-paced" sends z12 and "Word
      // by word" sends z13; anything else, "Continuous" included, sends z11.
      const char* code = mode == "Self-paced" ? "z12" : mode == "Word by word" ? "z13" : "z11";
      if (app::BrowserSocket* browser = n.modes.Actions().browser) {
        browser->MozSendData(static_cast<int16_t>(n.modes.Facts().MozillaSocket(doc)), code);
      }
    }
    AnnounceIfActivated(n, "Reading mode set to " + app::Settings.ReadMode);
    FocusDocumentText(n, doc);
  });
}

void ComboBars::ReadByClicked(int index) {
  if (app::ComboUpdateDepth > 0) return;
  zt::Guard("ReadByClicked", [&] {
    {
      UpdateDepth depth;
      for (ComboBarControls& b : d_->bars) Mirror(b.comboReadBy, index);
    }
    const std::string unitName = d_->bars[0].comboReadBy->Text();
    FramePorts& n = d_->frame.Ports();
    // Spoken before the test for a change, so the user hears the unit even when choosing the same
    // one again.
    AnnounceIfActivated(n, "Reading unit set to " + unitName);
    if (!StoreReadUnit(n, unitName)) return;
    const int16_t doc = ActiveDoc(n);
    LeaveHighlighter(n, doc);
    n.reading.StopReadingNoSelect();
    // The list order is not the numbering of the units, so the index is translated first. The menu
    // and the app bar both get the unit number.
    const int16_t unit = StateModule::ComboIndexToReadUnit(static_cast<int16_t>(d_->bars[0].comboReadBy->ListIndex()));
    n.modes.SetReadByMenu(unit);
    if (app::AppBar* bar = n.modes.TheAppBar()) bar->Notify(4, unit);
    FocusDocumentText(n, doc);
  });
}

void ComboBars::MDIVoiceComboClicked(int copy) {
  if (app::ComboUpdateDepth > 0) return;
  zt::Guard("frmMDI::MDIVoiceComboClicked()", [&] {
    ComboBox* clicked = d_->bars[copy == 0 ? 0 : 1].comboReadingVoice;
    const int index = clicked->ListIndex();
    {
      UpdateDepth depth;
      Mirror(d_->bars[copy == 0 ? 1 : 0].comboReadingVoice, index);
    }
    // Clicks with no entry selected stop here, as does an index for which no voice number is
    // recorded.
    if (index < 0 || index >= static_cast<int>(d_->speakerVoiceNumbers.size())) return;
    vocalonModule::FrameVoices& voices = d_->frame.Ports().voices;
    const int16_t v = d_->speakerVoiceNumbers[static_cast<std::size_t>(index)];
    const int16_t lang = app::Settings.ReadingLanguage_v8;
    // Starts as false and is set only by the activation's own answer. If that call fails on the
    // way, the status line reports the error and the voice's speed is not touched.
    bool activated = false;
    zt::Guard("frmMDI::MDIVoiceComboClicked()", [&] { activated = voices.ActivateVoiceForLanguage(v, lang); });
    if (!activated) {
      d_->frame.SetStatusText("Error activating voice");
    } else {
      voices.SetVoiceInfo(v, Language::GetLanguageSpeed(lang, d_->frame.Ports().prefs));
      d_->frame.SetStatusText("Speaker changed to " + clicked->Text());
    }
  });
}

void ComboBars::ComboLanguageClicked(int index) {
  if (app::ComboUpdateDepth > 0) return;
  zt::Guard("ComboLanguageClicked", [&] {
    {
      UpdateDepth depth;
      // The copies are made equal before any test, so they agree even when the document can't take
      // the language and nothing else happens.
      for (ComboBarControls& b : d_->bars) Mirror(b.comboLanguage, index);
    }
    FramePorts& n = d_->frame.Ports();
    const int16_t doc = ActiveDoc(n);
    if (doc <= 0) return;
    app::StateFacts& facts = n.modes.Facts();
    if (!facts.IsEditable(doc) && !facts.IsDictionaryWindow(doc)) return;
    // The language is applied to a selection, which is measured in words for a picture document
    // and by text length for others. With nothing selected the method ends without a change.
    if (facts.IsDisplayingPicture(doc) ? facts.SelectedWordCount(doc) <= 0 : facts.TextSelLength(doc) <= 0) {
      if (facts.IsDisplayingPicture(doc))
        d_->frame.SetStatusText("Some text must be selected in order to change the language.");
      return;
    }
    if (!n.highlights) return;
    const int32_t lang =
        n.voices.LanguageIdFromName(Language::LangDisplayToName(d_->bars[0].comboLanguage->List(index)));
    if (lang <= 0 || !n.highlights->SetSelectionLanguage(doc, lang)) return;
    zt::Guard("ComboLanguageClicked", [&] { BuildMDIVoiceCombos(lang, false); });
  });
}

// --- Speed -----------------------------------------------------------------------

namespace {

void SpeedStep(FramePorts& n, ComboBars& bars, const char* direction, const char* reportName,
               const char* said) {
  const int16_t doc = ActiveDoc(n);
  zt::Guard(reportName, [&] { LeaveHighlighter(n, doc); });
  zt::Guard(reportName, [&] {
    UpdateDepth depth;
    for (int copy = 0; copy < 2; ++copy) {
      TextBox* box = bars.Bar(copy).txtWPM;
      double v = 0;
      // Both boxes get the language's stored speed if they hold no number, since
      // ChangeToolbarSpeed is told only the direction. A box with a valid number keeps it.
      if (!ParseNumber(box->Text(), v)) box->SetText(std::to_string(LanguageSpeed(n)));
    }
  });
  zt::Guard(reportName, [&] { n.voices.ChangeToolbarSpeed(direction); });
  zt::Guard(reportName, [&] { FocusDocumentText(n, doc); });
  // Read from the box after the change, so the spoken number is the speed that now shows.
  Announce(n, std::string(said) + bars.SpeedText() + " words per minute");
}

}  // namespace

void ComboBars::WPMDownClicked() {
  SpeedStep(d_->frame.Ports(), *this, "Down", "WPMDownClicked", "Reading speed decreased to ");
}
void ComboBars::WPMUpClicked() {
  SpeedStep(d_->frame.Ports(), *this, "Up", "WPMUpClicked", "Reading speed increased to ");
}

// Applies a typed speed. With a voice range of 80 to 400, "1000" is read, limited to 400, given to
// the voice, shown in both boxes, reported to the app bar and spoken. Text that is not a number
// brings the language's stored speed back to the boxes.
void ComboBars::WPMTextEntered(const std::string& text, bool silent) {
  if (app::ComboUpdateDepth > 0) return;
  const Running running(d_->inSpeedText);
  if (running.Again()) return;
  // Every failing step is passed over: a speed box must never trap the focus.
  auto step = [](auto&& body) {
    try {
      body();
    } catch (const std::exception&) {
      // Passed over on purpose; the next step runs.
    }
  };
  Impl& d = *d_;
  FramePorts& n = d.frame.Ports();
  step([&] {
    UpdateDepth depth;
    for (ComboBarControls& b : d.bars) MirrorText(b.txtWPM, text);
  });
  // Both zoom boxes are disabled while the text is checked, and a message may be showing, then
  // returned to the state they had. A zoom box that was disabled before stays disabled.
  const bool zoomEnabled = d.bars[0].comboZoom->Enabled();
  auto restoreZoom = [&] {
    for (ComboBarControls& b : d.bars) b.comboZoom->SetEnabled(zoomEnabled);
  };
  if (zoomEnabled) {
    for (ComboBarControls& b : d.bars) b.comboZoom->SetEnabled(false);
  }
  std::string s = d.bars[0].txtWPM->Text();
  // An emptied box counts as the slowest speed of the voice, not as an error.
  if (zt::text::Trim(s).empty()) s = std::to_string(MinSpeed(n));
  double value = 0;
  if (ParseNumber(s, value)) {
    restoreZoom();
    const int32_t v = LimitSpeed(n, value);
    step([&] { n.voices.ChangeSpeedInternational(v); });
    step([&] { SetSpeedOnToolbar(v); });
    step([&] { n.voices.SetSpeedOnToolbar(v); });
    step([&] {
      if (app::AppBar* bar = n.modes.TheAppBar()) bar->Notify(5, v);
    });
    step([&] { FocusDocumentText(n, ActiveDoc(n)); });
    if (app::MainFrameActivated)
      Announce(n, "Reading speed set to " + std::to_string(v) + " words per minute");
  } else {
    // silent holds back only this message. The boxes are corrected either way, and an accepted
    // speed is still spoken.
    if (!silent) {
      step([&] {
        std::string prompt;
        n.dialogs.ZNDLBox("WORDS/MINUTE: Words per minute must be a number!", &prompt, 0, 48);
      });
    }
    step([&] { SetSpeedOnToolbar(LanguageSpeed(n)); });
    restoreZoom();
    step([&] { FocusDocumentText(n, ActiveDoc(n)); });
  }
}

// --- Zoom ----------------------------------------------------------------------

namespace {

void ZoomStep(frmMDI& frame, ComboBars& bars, const std::string& text, Cmd command,
              const char* said) {
  FramePorts& n = frame.Ports();
  if (app::ComboUpdateDepth > 0) return;
  {
    UpdateDepth depth;
    for (int copy = 0; copy < 2; ++copy) MirrorText(bars.Bar(copy).comboZoom, text);
  }
  const int16_t doc = ActiveDoc(n);
  app::WorkingDocTag = doc;  // the zoom commands work on it
  LeaveHighlighter(n, doc);
  // Names such as "Text width", and numbers outside the two or three digit form, are replaced by
  // the current percentage before the step.
  if (!IsZoomPercentText(text)) bars.SetZoomText(std::to_string(n.view.GetZoomFactor100()) + "%");
  // The zoom menu command of the same direction, with its own limits and speech.
  if (const CommandTarget* run = frame.Dispatcher().Find(command)) (*run)(CommandCall{});
  Announce(n, std::string(said) + std::to_string(ZoomPercent(n)) + " percent");
  FocusDocumentText(n, doc);
}

}  // namespace

void ComboBars::ZoomInClicked(const std::string& text) {
  ZoomStep(d_->frame, *this, text, Cmd::mnuZoomIn, "Zoom increased to ");
}
void ComboBars::ZoomOutClicked(const std::string& text) {
  ZoomStep(d_->frame, *this, text, Cmd::mnuZoomOut, "Zoom decreased to ");
}

// Applies the zoom box's text as a percentage or as a named zoom. Once done is set there is
// nothing to confirm, and the speech and the focus change at the end are skipped.
void ComboBars::ComboZoomClicked(const std::string& text) {
  if (app::ComboUpdateDepth > 0) return;
  const Running running(d_->inZoomText);
  if (running.Again()) return;
  int16_t doc = 0;
  bool done = false;
  FramePorts& n = d_->frame.Ports();
  zt::Guard("ComboZoomClicked", [&] {
    {
      UpdateDepth depth;
      for (ComboBarControls& b : d_->bars) MirrorText(b.comboZoom, text);
    }
    doc = ActiveDoc(n);
    app::WorkingDocTag = doc;
    LeaveHighlighter(n, doc);
    if (doc <= 0) {
      done = true;
      return;
    }
    const bool image = n.modes.Facts().IsDisplayingPicture(doc);
    if (image && !n.documents.HasDocumentObject(doc)) {
      done = true;
      return;
    }
    std::string s = std::string(zt::text::Trim(ZoomText()));
    // A blank box is filled with the current zoom again, and nothing is announced.
    if (s.empty()) {
      SetZoomText(std::to_string(ZoomPercent(n)) + "%");
      done = true;
      return;
    }
    double value = 0;
    // The percent sign is dropped only when a number stands before it: "150%" becomes "150", while
    // "abc%" stays whole and ends in the message below.
    if (s.back() == '%' && ParseNumber(std::string_view(s).substr(0, s.size() - 1), value)) s.pop_back();
    if (ParseNumber(s, value)) {
      if (image) {
        // A picture takes 25 to 2000 percent and a text document 80 to 720. Typing 50 therefore
        // gives 50 on a picture and 80 on text. The limits also keep the casts in range.
        const int32_t percent = static_cast<int32_t>(std::nearbyint(std::clamp(value, 25.0, 2000.0)));
        n.view.ImgControlZoomTo(doc, percent);
        n.view.ClearFitToText(doc);
        if (n.view.ThumbnailPaneShown()) n.documents.CheckThumbnailDisplay(doc);
      } else {
        const auto percent = static_cast<int16_t>(std::nearbyint(std::clamp(value, 80.0, 720.0)));
        n.view.SetZoomPercent(static_cast<int16_t>(ZoomPercent(n)), percent);
        n.documents.ZoomText(doc, percent);
      }
    } else {
      const std::string name = zt::text::LCase(s);
      const int16_t myZoom = n.view.GetMyZoom();
      // The fit names work only for a picture. On a text document they fall through to the
      // message, as unknown words do; "my zoom" works for both.
      if (image && name == "text height") {
        n.view.FitToTextHeight(doc);
      } else if (image && name == "text width") {
        n.view.FitToTextWidth(doc);
      } else if (image && (name == "height" || name == "width")) {
        n.view.ImgControlFitToCommand(doc, name == "height");
        n.view.ClearFitToText(doc);
      } else if (name == "my zoom") {
        if (image) {
          n.view.ImgControlZoomTo(doc, myZoom);
        } else {
          n.view.SetZoomPercent(static_cast<int16_t>(ZoomPercent(n)), myZoom);
          n.documents.ZoomText(doc, myZoom);
        }
      } else {
        std::string prompt;
        n.dialogs.ZNDLBox("You must enter a number.", &prompt, 0, 48);
      }
    }
  });
  if (done) return;
  zt::Guard("ComboZoomClicked", [&] {
    // The percentage comes from the view and not from the typed text, so the box shows the zoom in
    // force after a limited or refused entry too.
    const int32_t percent = ZoomPercent(n);
    SetZoomText(std::to_string(percent) + "%");
    AnnounceIfActivated(n, "Zoom set to " + std::to_string(percent) + " percent");
  });
  try {
    n.documents.FocusDocument(doc);
    FocusDocumentText(n, doc);
  } catch (const std::exception&) {
    // Giving the focus back is a courtesy; its failure changes nothing.
  }
}

// --- Pages -------------------------------------------------------------------------

namespace {

// The four page buttons differ only in the move, which is passed as a pointer to member. The
// highlighter is put down before the page changes, and the focus goes back to the text afterwards.
void PageMove(FramePorts& n, void (docwindow::FrameDocuments::*move)(int16_t)) {
  const int16_t doc = ActiveDoc(n);
  LeaveHighlighter(n, doc);
  (n.documents.*move)(doc);
  FocusDocumentText(n, doc);
}

}  // namespace

void ComboBars::FirstPageClicked() {
  PageMove(d_->frame.Ports(), &docwindow::FrameDocuments::GoToFirstPage);
}
void ComboBars::PreviousPageClicked() {
  PageMove(d_->frame.Ports(), &docwindow::FrameDocuments::GoToPreviousPage);
}
void ComboBars::NextPageClicked() {
  PageMove(d_->frame.Ports(), &docwindow::FrameDocuments::GoToNextPage);
}
void ComboBars::LastPageClicked() {
  PageMove(d_->frame.Ports(), &docwindow::FrameDocuments::GoToLastPage);
}

// Goes to the typed page. With an offset of -10, "5" is converted to 5 and becomes physical page
// 15, while "(5)" is converted to -5 and becomes physical page 5.
void ComboBars::PageTextEntered(const std::string& text) {
  if (app::ComboUpdateDepth > 0) return;
  const Running running(d_->inPageText);
  if (running.Again()) return;
  // Failing steps are passed over: a wrong page never traps the focus.
  FramePorts& n = d_->frame.Ports();
  try {
    SetPageText(text);
    const int16_t doc = ActiveDoc(n);
    if (doc <= 0) return;
    if (!n.modes.Facts().HasCurrentPage(doc)) {
      FocusDocumentText(n, doc);
      return;
    }
    const int32_t offset = n.documents.PageOffset(doc);
    const int32_t current = n.documents.CurrentPageNumber(doc);
    int32_t result = 0;
    const bool accepted = ConvertPageNum(PageText(), result, offset);
    const int32_t page = result - offset;
    // Covers text that is no page number and numbers before the first page: with an offset of 10,
    // "5" would be page -5. The box returns to the current page.
    if (!accepted || page <= 0) {
      SetTBPageNumber(current, offset);
      FocusDocumentText(n, doc);
      return;
    }
    // A text document's pages are its box's; past its last is its last.
    const bool own = n.documents.FormFileIsZNDLFile(doc);
    // Leaving the box runs this method even when nothing was typed. The page already showing must
    // therefore not cause a jump.
    if (page == (own ? current : n.documents.TextPageNumber(doc))) {
      FocusDocumentText(n, doc);
      return;
    }
    const int32_t target = own ? page : std::min(page, n.documents.PageCount(doc));
    if (pageSelectionEnabled_) n.documents.GoToPage(doc, target);
    FocusDocumentText(n, doc);
  } catch (const std::exception&) {
    // Passed over on purpose, as every step of this box.
  }
}

// --- Spin repeat -------------------------------------------------------------------

void ComboBars::ResetSpinRepeat() {
  d_->spinTimer->SetEnabled(false);
  d_->spinTimer->SetInterval(500);
  d_->spinKind = kSpinNone;
  d_->spinPaused = false;
}

void ComboBars::StartSpinRepeat(int16_t kind) {
  // Cleared at every press, so a pause left from the last one can't hold back the new repeat.
  d_->spinPaused = false;
  d_->spinKind = kind;
  d_->spinTimer->SetEnabled(true);
}

void ComboBars::StopSpinRepeat() {
  d_->spinKind = kSpinNone;
  d_->spinPaused = false;
  d_->spinTimer->SetEnabled(false);
}

void ComboBars::TrackSpinPointer(int16_t kind, int32_t x, int32_t y) {
  // Moves over a button that isn't the held one are ignored. After a release spinKind is
  // kSpinNone, which matches no button, so moving the pointer without pressing does nothing.
  if (kind != d_->spinKind) return;
  const ComboBarControls& b = d_->bars[0];
  const CommandButton* held = kind == kSpinSpeedUp     ? b.spnWPMUp
                              : kind == kSpinSpeedDown ? b.spnWPMDown
                              : kind == kSpinZoomIn    ? b.spnZoomIn
                                                       : b.spnZoomOut;
  // The first bar's button gives the size for both copies, which are made equally large. On a
  // button 300 wide, x = 301 pauses the repeat and x = 300 lets it go on.
  d_->spinPaused = x < 0 || y < 0 || x > held->Width() || y > held->Height();
}

int16_t ComboBars::SpinRepeatKind() const { return d_->spinKind; }
bool ComboBars::SpinRepeatPaused() const { return d_->spinPaused; }

}  // namespace mainframe
