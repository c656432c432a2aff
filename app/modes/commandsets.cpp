// Zandrel Tessaly - GPL-3.0-or-later
// The interpreter of the command sets: conditions compiled once into a
// postfix program over the facts, facts read lazily (once per run, except
// the mode bits and the command-bar checks, which are read live), and the
// procedures a row may call.
#include "app/modes/commandsets.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "app/modes/commandstate.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"

namespace app {
int16_t WorkingDocTag = 0;
bool ReadingTestMode = false;
bool ListenAndReadMode = false;
int32_t InterfaceLanguage = 9;
}  // namespace app

namespace app::sets {
namespace {

// --- Facts ----------------------------------------------------------------

enum Label : uint8_t {
  kOn, kOff, kArg,
  kThumb, kPage, kEdit, kNoteSel, kWeb, kCopyOK, kPrintOK, kSel, kScanOK, kSetupOK, kReadOK,
  kDictLock, kSynLock, kPredLock, kSpellLock, kBubbleLock, kSylDict, kImport, kColour,
  kScanning, kEditorOpen, kPic, kTextShown, kMainBox, kFootnotePane, kOwn, kSpecial, kHelpFile,
  kDictWindow, kPlainText, kLocked, kNoText, kImgOp, kHighlightShown, kShowNotes, kShowSounds,
  kManyPages, kHaveDoc, kText, kUnderlyingEdit, kBrowserLink, kBatchMode, kCurrentDoc,
  kCurrentThumb, kImageShown, kColorShown, kDocActive, kRubberBand, kEditors, kAnyNoteSel,
  kVoiceSel, kPaneOpen, kReading, kNoteObject, kBubbleSel, kTextNoteSel, kFootnoteWindow, kSilent,
  kRecognising, kLabelCount
};

constexpr std::array<std::string_view, kLabelCount> kLabelNames = {
    "On", "Off", "Arg",
    "Thumb", "Page", "Edit", "NoteSel", "Web", "CopyOK", "PrintOK", "Sel", "ScanOK", "SetupOK",
    "ReadOK", "DictLock", "SynLock", "PredLock", "SpellLock", "BubbleLock", "SylDict", "Import",
    "Colour", "Scanning", "EditorOpen", "Pic", "TextShown", "MainBox", "FootnotePane", "Own",
    "Special", "HelpFile", "DictWindow", "PlainText", "Locked", "NoText", "ImgOp",
    "HighlightShown", "ShowNotes", "ShowSounds", "ManyPages", "HaveDoc", "Text",
    "UnderlyingEdit", "BrowserLink", "BatchMode", "CurrentDoc", "CurrentThumb", "ImageShown",
    "ColorShown", "DocActive", "RubberBand", "Editors", "AnyNoteSel", "VoiceSel", "PaneOpen",
    "Reading", "NoteObject", "BubbleSel", "TextNoteSel", "FootnoteWindow", "Silent", "Recognising"};

// Read each time: the mode bits and the command bar change within a set.
bool IsLive(Label l) {
  switch (l) {
    case kScanning: case kNoText: case kHighlightShown: case kShowNotes: case kShowSounds:
    case kEditors: case kReading: case kDocActive: case kRecognising:
      return true;
    default:
      return false;
  }
}

bool Checked(const char* id) {
  zt::commandbar::Tavrix* bar = app::ActiveTB();
  if (!bar) return false;
  auto tool = bar->Tools().Find(id);
  return tool && tool->State() == 1;
}

struct Context {
  Modes& m;
  int16_t doc = 0;
  bool arg = true;
  uint64_t known = 0;
  uint64_t values = 0;

  bool Get(Label l) {
    const uint64_t bit = uint64_t{1} << l;
    if (known & bit) return values & bit;
    const bool v = Compute(l);
    if (!IsLive(l)) {
      known |= bit;
      if (v) values |= bit;
    }
    return v;
  }

  // A fact that cannot be read counts as false.
  bool Compute(Label l) {
    try {
      return Read(l);
    } catch (...) {
      return false;  // the sets' rule: an unreadable fact keeps its starting value
    }
  }

  bool Read(Label l) {
    StateFacts& f = m.Facts();
    const FeatureLockFlags& locks = FeatureLocks;
    const bool have = doc > 0;
    switch (l) {
      case kOn: return true;
      case kOff: return false;
      case kArg: return arg;
      case kThumb: return have && f.ThumbView(doc);
      case kPage: return have && f.HasCurrentPage(doc);
      case kEdit: return have && f.IsEditable(doc);
      case kNoteSel: return have && f.StickyOrTextNoteSelected(doc);
      case kWeb: return have && f.ShowsWebPage(doc);
      case kRecognising: return have && f.PageBeingRecognised(doc);
      case kCopyOK: return m.DocCopyAllowed(doc);
      case kPrintOK: return m.DocPrintAllowed(doc);
      case kSel:
        return have && (f.IsDisplayingPicture(doc) ? f.SelectedWordCount(doc) > 0
                                                    : f.TextSelLength(doc) > 0);
      case kScanOK: return m.CanScan();
      case kSetupOK: return m.ScannerSetupAllowed();
      case kReadOK: return StateModule::ReadingAllowed();
      case kDictLock: return locks.DictionaryEnabled;
      case kSynLock: return locks.SynonymsEnabled;
      case kPredLock: return locks.WordPredictionEnabled;
      case kSpellLock: return locks.SpellCheckEnabled;
      case kBubbleLock: return locks.BubbleEditEnabled;
      case kSylDict: return f.SyllablesAvailable();
      case kImport: return f.ImportConvertersPresent();
      case kColour: return f.ColorScanningOn();
      case kScanning: return m.IsScanningState();
      case kEditorOpen: return f.ZoneEditorDocTag() > 0 || f.HFEditorDocTag() > 0;
      case kPic: return have && f.IsDisplayingPicture(doc);
      case kTextShown: return have && f.MainTextBoxVisible(doc);
      case kMainBox: return have && !f.FootnotePaneCurrent(doc);
      case kFootnotePane: return have && f.FootnotePaneCurrent(doc);
      case kOwn: return have && f.IsOwnFormat(doc);
      case kSpecial:
        return have && (f.IsHelpFile(doc) || f.IsDictionaryWindow(doc) || f.LendsTextToBrowser(doc));
      case kHelpFile: return have && f.IsHelpFile(doc);
      case kDictWindow: return have && f.IsDictionaryWindow(doc);
      case kPlainText: return have && f.IsPlainTextFile(doc);
      case kLocked: return have && (f.FileReadOnly(doc) || !f.DocEditingEnabled(doc));
      case kNoText: return m.IsNoTextState();
      case kImgOp: return have && m.ImageOperationInProgress(doc);
      case kHighlightShown: return Checked("mnuShowAnnotationsHighlighting");
      case kShowNotes: return Checked("mnuShowAnnotationsNotes");
      case kShowSounds: return Checked("mnuShowAnnotationsSounds");
      case kManyPages: return have && f.SectionHasManyPages(doc);
      case kHaveDoc: return have;
      case kText: return have && f.IsDisplayingText(doc);
      case kUnderlyingEdit: return f.EditOCRActive();
      case kBrowserLink: return f.BrowserAttached();
      case kBatchMode: return f.BatchModeOn();
      case kCurrentDoc: return !f.NoCurrentDoc();
      case kCurrentThumb: return !f.NoCurrentDoc() && f.ThumbView(f.CurrentDocTag());
      case kImageShown: return have && f.ImageControlVisible(doc);
      case kColorShown: return have && f.DisplayingColor(doc);
      case kDocActive: return m.DocumentActive();
      case kRubberBand: return have && f.HasRubberBand(doc);
      case kEditors: return m.IsZoneEditorState() || m.IsHFEditorState();
      case kAnyNoteSel:
        return have && Get(kPage) && (f.SelectedFootnote() >= 1 || f.NoteAnnotationSelected(doc));
      case kVoiceSel: return have && Get(kPage) && f.SelectedVoiceNote() > 0;
      case kPaneOpen: return have && Get(kPage) && f.FootnotePaneVisible(doc);
      case kReading: return m.IsReadingState();
      case kNoteObject:
        if (f.OpenFootnoteIndex(doc) < 1 && f.SelectedVoiceNote() < 1) {
          return Get(kAnyNoteSel) || Get(kVoiceSel) || Get(kPaneOpen);
        }
        return true;
      case kBubbleSel:
        return have && f.SelectedFootnote() >= 0 && f.SelectedFootnoteIsBubbleNote(doc);
      case kTextNoteSel: return have && f.StickyOrTextNoteSelected(doc);
      case kFootnoteWindow: return have && f.IsFootnoteWindow(doc);
      case kSilent: return f.SilentReadingOn();
      case kLabelCount: break;
    }
    return false;
  }
};

// --- Conditions -------------------------------------------------------------

enum class Op : uint8_t { kPush, kNot, kAnd, kOr };
struct Instr {
  Op op;
  Label label;
};
using Program = std::vector<Instr>;

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) { Next(); }

  Program Parse(std::string& error) {
    Expr();
    if (!error_.empty()) {
      error = error_;
    } else if (!token_.empty()) {
      error = "unexpected \"" + std::string(token_) + "\"";
    }
    return std::move(out_);
  }

 private:
  void Next() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    const size_t start = pos_;
    if (pos_ < text_.size() && (text_[pos_] == '(' || text_[pos_] == ')')) {
      ++pos_;
    } else {
      while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '(' &&
             text_[pos_] != ')') {
        ++pos_;
      }
    }
    token_ = text_.substr(start, pos_ - start);
  }
  void Expr() {
    Term();
    while (token_ == "or") {
      Next();
      Term();
      out_.push_back({Op::kOr, kOn});
    }
  }
  void Term() {
    Factor();
    while (token_ == "and") {
      Next();
      Factor();
      out_.push_back({Op::kAnd, kOn});
    }
  }
  void Factor() {
    if (token_ == "not") {
      Next();
      Factor();
      out_.push_back({Op::kNot, kOn});
      return;
    }
    if (token_ == "(") {
      Next();
      Expr();
      if (token_ != ")") Fail("missing \")\"");
      Next();
      return;
    }
    for (size_t i = 0; i < kLabelNames.size(); ++i) {
      if (kLabelNames[i] == token_) {
        out_.push_back({Op::kPush, static_cast<Label>(i)});
        Next();
        return;
      }
    }
    Fail(token_.empty() ? std::string("missing label") : "unknown label \"" + std::string(token_) + "\"");
    Next();
  }
  void Fail(std::string text) {
    if (error_.empty()) error_ = std::move(text);
  }

  std::string_view text_;
  size_t pos_ = 0;
  std::string_view token_;
  Program out_;
  std::string error_;
};

bool Eval(const Program& p, Context& ctx) {
  bool stack[32];
  int top = 0;
  for (const Instr& in : p) {
    switch (in.op) {
      case Op::kPush: stack[top++] = ctx.Get(in.label); break;
      case Op::kNot: stack[top - 1] = !stack[top - 1]; break;
      case Op::kAnd: --top; stack[top - 1] = stack[top - 1] && stack[top]; break;
      case Op::kOr: --top; stack[top - 1] = stack[top - 1] || stack[top]; break;
    }
  }
  return top > 0 && stack[0];
}

// --- Procedures -------------------------------------------------------------

using Proc = std::function<void(Context&, bool, const std::vector<int>&)>;

int16_t NumOr(const std::vector<int>& n, size_t i, int16_t fallback) {
  return i < n.size() ? static_cast<int16_t>(n[i]) : fallback;
}

const std::map<std::string_view, Proc>& ProcTable() {
  using namespace StateModule;
  static const std::map<std::string_view, Proc> procs = {
      {"EnableFormatCombos", [](Context& c, bool v, auto&) { c.m.EnableFormatCombos(v); }},
      {"EnableLanguageCombos", [](Context& c, bool v, auto&) { c.m.EnableLanguageCombos(v); }},
      {"SetImageFillUI", [](Context& c, bool, auto&) { c.m.SetImageFillUI(); }},
      {"BuildZoomCombos", [](Context& c, bool v, auto&) { c.m.Actions().BuildZoomCombos(v); }},
      {"EnablePageThumbnail", [](Context& c, bool v, auto&) { c.m.EnablePageThumbnail(v); }},
      {"EnableThumbnailView", [](Context& c, bool v, auto&) { c.m.EnableThumbnailView(v); }},
      {"AppBar",
       [](Context& c, bool, const std::vector<int>& n) {
         if (AppBar* bar = c.m.TheAppBar()) bar->Notify(NumOr(n, 0, 0), NumOr(n, 1, 0));
       }},
      {"EnableQuickPicks", [](Context& c, bool v, auto&) { c.m.Actions().EnableQuickPicks(v); }},
      {"SetScanButtons", [](Context& c, bool v, auto&) { c.m.SetScanButtons(v); }},
      {"UpdateNoteTools",
       [](Context& c, bool, const std::vector<int>& n) { c.m.UpdateNoteTools(NumOr(n, 0, c.doc)); }},
      {"EnableCutMenus", [](Context& c, bool v, auto&) { c.m.EnableCutMenus(v); }},
      {"EnableCopyMenus", [](Context& c, bool v, auto&) { c.m.EnableCopyMenus(v); }},
      {"EnablePasteMenus", [](Context& c, bool v, auto&) { c.m.EnablePasteMenus(v); }},
      {"EnablePageNavigation", [](Context& c, bool v, auto&) { c.m.EnablePageNavigation(v); }},
      {"EnablePageControls", [](Context& c, bool v, auto&) { c.m.EnablePageControls(v); }},
      {"EnableRightButtonZoom", [](Context& c, bool v, auto&) { c.m.EnableRightButtonZoom(v); }},
      {"SetSilentReadingTools", [](Context& c, bool, auto&) { c.m.SetSilentReadingTools(); }},
      {"EnableBookmarkTools", [](Context& c, bool v, auto&) { c.m.EnableBookmarkTools(v); }},
      {"EnableHighlighterButtons", [](Context& c, bool v, auto&) { c.m.EnableHighlighterButtons(v); }},
      {"UpdateAnnotationTools", [](Context& c, bool v, auto&) { c.m.UpdateAnnotationTools(v); }},
      {"SetStateEditable", [](Context& c, bool, auto&) { c.m.SetStateEditable(c.doc); }},
      {"SetStateReadOnly", [](Context& c, bool, auto&) { c.m.SetStateReadOnly(c.doc); }},
      {"SetEditableBit", [](Context& c, bool v, auto&) { c.m.SetModeFlag(kEditable, v); }},
      {"ClearNoTextState", [](Context& c, bool, auto&) { c.m.ClearNoTextState(); }},
      // The image set's last step: a page without recognised words gets the
      // no-text refusals over the set just applied.
      {"TextLayerCheck",
       [](Context& c, bool, auto&) {
         StateFacts& f = c.m.Facts();
         if (f.HasCurrentPage(c.doc) && !f.PageHasTextLayer(c.doc)) c.m.SetNoTextState();
         if (c.m.IsNoTextState()) {
           c.m.SetModeFlag(kNoText, false);
           c.m.SetNoTextState();
         }
       }},
      {"UpdateThumbnail", [](Context& c, bool, const std::vector<int>& n) {
         c.m.Actions().UpdateThumbnail(NumOr(n, 0, -1));
       }},
      {"TurnOffWordPrediction", [](Context& c, bool, auto&) { c.m.Actions().TurnOffWordPrediction(); }},
      {"EnableBackColorButton", [](Context& c, bool v, auto&) { c.m.Actions().EnableBackColorButton(v); }},
      {"LockTextBoxes", [](Context& c, bool, auto&) { c.m.Actions().LockTextBoxes(c.doc); }},
      {"UnlockTextBoxes", [](Context& c, bool, auto&) { c.m.Actions().UnlockTextBoxes(c.doc); }},
      {"ShowEnabledRuler", [](Context& c, bool, auto&) { c.m.Actions().ShowEnabledRuler(c.doc); }},
      {"ShowDisabledRuler", [](Context& c, bool, auto&) { c.m.Actions().ShowDisabledRuler(c.doc); }},
      {"HideRuler", [](Context& c, bool, auto&) { c.m.Actions().HideRuler(c.doc); }},
      {"CheckNoteEditingEnabled",
       [](Context& c, bool, auto&) { c.m.Actions().CheckNoteEditingEnabled(c.doc); }},
      {"RestorePendingSelection",
       [](Context& c, bool v, auto&) { c.m.RestorePendingSelection(c.doc, v); }},
      {"UpdateEditCommands", [](Context& c, bool, auto&) { c.m.UpdateEditCommands(c.doc); }},
      {"FocusDocument",
       [](Context& c, bool, auto&) {
         if (!c.m.Facts().NoCurrentDoc()) c.m.Actions().FocusDocument(c.m.Facts().CurrentDocTag());
       }},
      {"SendBrowserReading",
       [](Context& c, bool, auto&) {
         const int32_t socket = c.doc > 0 ? c.m.Facts().MozillaSocket(c.doc) : 0;
         if (socket > 0) c.m.Actions().SendToBrowser(socket, "x21");
       }},
      {"SendBrowserNotReading",
       [](Context& c, bool, auto&) {
         const int32_t socket = c.doc > 0 ? c.m.Facts().MozillaSocket(c.doc) : 0;
         if (socket > 0) c.m.Actions().SendToBrowser(socket, "x20");
       }},
      {"CloseFootnote", [](Context& c, bool, auto&) { c.m.Actions().CloseFootnote(c.doc); }},
      {"NoDocumentState", [](Context& c, bool, auto&) { c.m.SetDocumentState(c.doc, 0, false); }},
      {"SetDocumentActive", [](Context& c, bool v, auto&) { c.m.SetDocumentActiveFlag(v); }},
      {"SetStateForDocument", [](Context& c, bool, auto&) { c.m.SetStateForDocument(c.doc, false); }},
      {"EnableReadTheWeb", [](Context& c, bool v, auto&) { c.m.EnableReadTheWeb(v); }},
      {"StatusEditUnderlyingText",
       [](Context& c, bool, auto&) { c.m.Actions().SetStatusText("Edit Underlying Text mode"); }},
      {"VLEnableHighlightMenu", [](Context& c, bool v, auto&) { c.m.Actions().VLEnableHighlightMenu(v); }},
  };
  return procs;
}

// --- Compiled sets ------------------------------------------------------------

enum class Kind : uint8_t { kCommand, kButton, kControl };
struct Target {
  Kind kind;
  std::string id;
  int16_t number = 0;
};
struct Compiled {
  Verb verb;
  std::vector<Target> targets;
  const Proc* proc = nullptr;
  std::vector<int> nums;
  Program cond;
  std::string text;  // a caption
  size_t jump = 0;   // if/else: where to go when the branch is not taken
};

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    const size_t start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

bool IsNumber(std::string_view w) {
  int v = 0;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  return ec == std::errc() && p == w.data() + w.size();
}

std::vector<Compiled> Compile(const CommandSet& set) {
  std::vector<Compiled> out;
  std::vector<size_t> open;
  for (const Step& s : set.steps) {
    Compiled c{s.verb, {}, nullptr, {}, {}, {}, 0};
    const std::vector<std::string_view> words = Words(s.target ? s.target : "");
    if (s.verb == Verb::kCall) {
      auto it = ProcTable().find(words.empty() ? std::string_view() : words[0]);
      if (it == ProcTable().end()) std::abort();  // the table tests keep this from happening
      c.proc = &it->second;
      for (size_t i = 1; i < words.size(); ++i) c.nums.push_back(std::atoi(std::string(words[i]).c_str()));
    } else {
      for (std::string_view w : words) {
        Target t{Kind::kControl, std::string(w)};
        if (w.starts_with("mnu")) {
          t.kind = Kind::kCommand;
        } else if (IsNumber(w)) {
          t.kind = Kind::kButton;
          t.number = static_cast<int16_t>(std::atoi(t.id.c_str()));
        }
        c.targets.push_back(std::move(t));
      }
    }
    if (s.verb == Verb::kName) {
      c.text = s.cond ? s.cond : "";
    } else if (s.cond && *s.cond) {
      std::string error;
      c.cond = Parser(s.cond).Parse(error);
      if (!error.empty()) std::abort();  // the table tests keep this from happening
    }
    out.push_back(std::move(c));
    const size_t at = out.size() - 1;
    if (s.verb == Verb::kIf) open.push_back(at);
    if (s.verb == Verb::kElse && !open.empty()) {
      out[open.back()].jump = at + 1;
      open.back() = at;
    }
    if (s.verb == Verb::kEnd && !open.empty()) {
      out[open.back()].jump = at + 1;
      open.pop_back();
    }
  }
  return out;
}

const std::vector<Compiled>& CompiledSet(const CommandSet& set) {
  static std::mutex lock;
  static std::map<const CommandSet*, std::unique_ptr<std::vector<Compiled>>> cache;
  std::lock_guard<std::mutex> hold(lock);
  auto& slot = cache[&set];
  if (!slot) slot = std::make_unique<std::vector<Compiled>>(Compile(set));
  return *slot;
}

void Apply(Modes& m, const Compiled& c, bool value) {
  for (const Target& t : c.targets) {
    switch (c.verb) {
      case Verb::kEnable:
        if (t.kind == Kind::kCommand) {
          m.EnableTool(t.id, value);
        } else if (t.kind == Kind::kButton) {
          m.EnableToolbarButton(t.number, value);
        } else if (FrameControls* fc = m.Controls()) {
          fc->SetEnabled(t.id, value);
        }
        break;
      case Verb::kShow:
        if (t.kind == Kind::kCommand) {
          m.ShowTool(t.id, value);
        } else if (t.kind == Kind::kButton) {
          m.ShowToolbarButton(t.number, value);
        }
        break;
      case Verb::kCheck:
        if (t.kind == Kind::kCommand) {
          m.CheckTool(t.id, value);
        } else if (t.kind == Kind::kButton) {
          m.CheckToolbarButton(t.number, value);
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace

std::vector<std::string_view> Labels() { return {kLabelNames.begin(), kLabelNames.end()}; }

std::vector<std::string_view> Procedures() {
  std::vector<std::string_view> out;
  for (const auto& [name, proc] : ProcTable()) out.push_back(name);
  return out;
}

std::string CheckCondition(std::string_view cond) {
  std::string error;
  Parser(cond).Parse(error);
  return error;
}

const CommandSet* FindSet(std::string_view name) {
  for (const CommandSet& s : AllSets()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

}  // namespace app::sets

namespace app {

void Modes::RunSet(std::string_view name, int16_t doc, bool arg) {
  if (const sets::CommandSet* set = sets::FindSet(name)) RunSet(*set, doc, arg);
}

void Modes::RunSet(const sets::CommandSet& set, int16_t doc, bool arg) {
  using namespace sets;
  const std::vector<Compiled>& steps = CompiledSet(set);
  Context ctx{*this};
  ctx.doc = doc;
  ctx.arg = arg;
  size_t i = 0;
  while (i < steps.size()) {
    const Compiled& c = steps[i];
    try {
      switch (c.verb) {
        case Verb::kIf:
          if (!Eval(c.cond, ctx)) {
            i = c.jump;
            continue;
          }
          break;
        case Verb::kElse:
          i = c.jump;  // the taken branch ends here
          continue;
        case Verb::kEnd:
          break;
        case Verb::kStopIf:
          if (Eval(c.cond, ctx)) return;
          break;
        case Verb::kCall:
          (*c.proc)(ctx, c.cond.empty() || Eval(c.cond, ctx), c.nums);
          break;
        case Verb::kName:
          for (const Target& t : c.targets) {
            if (zt::commandbar::Tavrix* bar = ActiveTB()) bar->Tools(t.id)->SetName(c.text);
          }
          break;
        default:
          Apply(*this, c, Eval(c.cond, ctx));
          break;
      }
    } catch (...) {
      if (set.onFailure == OnFailure::kStop) return;
      if (set.onFailure == OnFailure::kSkipAndReport) {
        zt::ReportCurrentException(set.name);
      }
      // kSkip: a failing step is passed over silently, as the sets' rule says.
    }
    ++i;
  }
}

}  // namespace app
