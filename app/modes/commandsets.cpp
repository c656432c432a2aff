// Zandrel Tessaly - GPL-3.0-or-later
// The interpreter of the command sets: conditions compiled once into a
// postfix program over the facts, facts read lazily (once per run, except
// the mode bits and the command-bar checks, which are read live), and the
// procedures a row may call.
#include "app/modes/commandsets.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>

#include "app/frameface/frameface.h"
#include "app/frameface/modeactions.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"

namespace app {
int16_t WorkingDocTag = 0;
bool ReadingTestMode = false;
bool ListenAndReadMode = false;
}  // namespace app

namespace app::sets {
namespace {

// --- Facts ----------------------------------------------------------------

enum Label : uint8_t {
  // A label's value does three jobs: it is its place in kLabelNames, its case in Context::Read and
  // its bit in the two masks of Context. A new label therefore goes at the same place in both
  // lists, before kLabelCount. There are 62 labels now, and a 64-bit mask leaves room for two
  // more.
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

// The parser turns a name's position straight into a Label, so swapping two names here silently
// swaps two facts. Too many names fail to compile, but too few leave empty entries at the end, and
// an empty entry would match the empty token that marks the end of a condition.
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
  // A procedure called by one row may change these facts for the rows after it, as kTextLayerCheck
  // does with the no-text state, so a remembered value would be stale. A new fact that a set can
  // change while it runs belongs in this list.
  switch (l) {
    case kScanning: case kNoText: case kHighlightShown: case kShowNotes: case kShowSounds:
    case kEditors: case kReading: case kDocActive: case kRecognising:
      return true;
    default:
      return false;
  }
}

// A command with no tool counts as unchecked, and so does every state other than exactly 1.
bool Checked(Modes& m, CommandId id) {
  const zt::commandbar::Tool* tool = m.CommandTool(id);
  return tool && tool->State() == 1;
}

// The facts as one run of a set sees them. Bit n of known says that label n has been read, and the
// same bit of values holds the answer, which means something only when the known bit is set.
// RunSet makes a new Context each time, so nothing remembered passes from one run to the next.
struct Context {
  Modes& m;
  int16_t doc = 0;
  bool arg = true;
  uint64_t known = 0;
  uint64_t values = 0;

  // Answers from the masks when it can and reads the fact otherwise. Page, for example, is label
  // 4, so its bit is 16: the first call reads the fact and sets 16 in known, and in values too if
  // it is true; the next call only tests the bits. The one must be 64 bits wide, because labels go
  // past 31.
  bool Get(Label l) {
    const uint64_t bit = uint64_t{1} << l;
    if (known & bit) return values & bit;
    const bool v = Compute(l);
    // Live labels never get a known bit, so the test at the top always misses for them and they
    // are computed anew.
    if (!IsLive(l)) {
      known |= bit;
      if (v) values |= bit;
    }
    return v;
  }

  // A fact that cannot be read counts as false.
  bool Compute(Label l) {
    // Get stores the false of a failed read like any other answer, so a fact that is not live and
    // could not be read stays false for the rest of the run and is not tried again.
    try {
      return Read(l);
    } catch (...) {
      return false;  // the sets' rule: an unreadable fact keeps its starting value
    }
  }

  bool Read(Label l) {
    StateFacts& f = m.Facts();
    const StateOwners& o = m.owners;
    const FeatureLockFlags& locks = FeatureLocks;
    // Document tags count from 1. With a tag of 0 or less, the facts that start with this test are
    // false without asking the facts interface about a document.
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
      // This fact and the next hand the tag on as it is, so DocCopyAllowed and DocPrintAllowed
      // also get the tag when there is no document.
      case kCopyOK: return m.DocCopyAllowed(doc);
      case kPrintOK: return m.DocPrintAllowed(doc);
      case kSel:
        // What counts as a selection depends on the view: selected words on a picture page,
        // selected characters otherwise.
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
      // The owners are optional pointers. One that is not set makes its fact false here and in the
      // cases below.
      case kColour: return o.scanning && o.scanning->ColorScanningOn();
      case kScanning: return m.IsScanningState();
      case kEditorOpen:
        return o.editors && (o.editors->ZoneEditorDocTag() > 0 || o.editors->HFEditorDocTag() > 0);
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
      case kHighlightShown:
        // The answer comes from the check mark of the menu command, not from the document, so a
        // row that checks the command changes this fact for the rows after it.
        return Checked(m, CommandId::mnuShowAnnotationsHighlighting);
      case kShowNotes:
        return Checked(m, CommandId::mnuShowAnnotationsNotes);
      case kShowSounds:
        return Checked(m, CommandId::mnuShowAnnotationsSounds);
      case kManyPages: return have && f.SectionHasManyPages(doc);
      case kHaveDoc: return have;
      case kText: return have && f.IsDisplayingText(doc);
      case kUnderlyingEdit: return o.editors && o.editors->EditUnderlyingTextOn();
      case kBrowserLink: return f.BrowserAttached();
      case kBatchMode: return o.scanning && o.scanning->BatchModeOn();
      case kCurrentDoc: return !f.NoCurrentDoc();
      // Asks about the current document, which need not be the one the set was run for.
      case kCurrentThumb: return !f.NoCurrentDoc() && f.ThumbView(f.CurrentDocTag());
      case kImageShown: return have && f.ImageControlVisible(doc);
      case kColorShown: return have && f.DisplayingColor(doc);
      case kDocActive: return m.DocumentActive();
      case kRubberBand: return have && f.HasRubberBand(doc);
      case kEditors: return m.IsZoneEditorState() || m.IsHFEditorState();
      case kAnyNoteSel:
        // Goes through Get, not Read, so the page fact is shared with the other rows and a failure
        // in reading it becomes false instead of ending this case.
        return have && Get(kPage) &&
               ((o.notes && o.notes->SelectedFootnoteId() >= 1) || f.NoteAnnotationSelected(doc));
      case kVoiceSel: return have && Get(kPage) && o.voiceNotes && o.voiceNotes->SelectedVoiceNote() > 0;
      case kPaneOpen: return have && Get(kPage) && f.FootnotePaneVisible(doc);
      case kReading: return m.IsReadingState();
      case kNoteObject:
        // True at once when a footnote is open or a voice note is selected. Only when neither
        // holds are the three wider facts asked, each through Get and so remembered under its own
        // label.
        if (f.OpenFootnoteIndex(doc) < 1 && !(o.voiceNotes && o.voiceNotes->SelectedVoiceNote() >= 1)) {
          return Get(kAnyNoteSel) || Get(kVoiceSel) || Get(kPaneOpen);
        }
        return true;
      case kBubbleSel:
        return have && o.notes && o.notes->SelectedFootnoteId() >= 0 &&
               o.notes->SelectedFootnoteIsBubbleNote(doc);
      case kTextNoteSel: return have && f.StickyOrTextNoteSelected(doc);
      case kFootnoteWindow: return have && f.IsFootnoteWindow(doc);
      case kSilent: return f.SilentReadingOn();
      // Listed so that the switch names every enumerator and needs no default. A compiler that
      // warns about unhandled enumerators can then point out a new label that has no case.
      case kLabelCount: break;
    }
    return false;
  }
};

// --- Conditions -------------------------------------------------------------

enum class Op : uint8_t { kPush, kNot, kAnd, kOr };
// One step of a condition in postfix order. The label matters for kPush alone; the operators carry
// kOn as a filler.
struct Instr {
  Op op;
  Label label;
};
using Program = std::vector<Instr>;

// A recursive-descent parser with one token of look-ahead in token_. Expr joins terms with "or",
// Term joins factors with "and", and Factor is a label, a "not" or a bracketed Expr, so "not"
// binds tightest and "or" loosest. "Page and not Web or Edit" becomes Page, Web, not, and, Edit,
// or. The tokens are views, so the text must outlive the parser.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) { Next(); }

  // Good for one call, as it moves the program out. The error is left untouched on success; when
  // it is set, the program must not be run. A token left after a full expression is an error too:
  // "Page Web" stops at "Web". An empty text reports a missing label.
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
  // Only the space separates words, and a bracket is a token by itself even without spaces around
  // it, so "not(Web)" gives four tokens. At the end of the text the token is empty, which is how
  // the other methods see the end.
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
      // The operator is written after both of its operands, which is what lets Eval work with a
      // plain stack. Chains group from the left.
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
      // Calls itself and not Expr, so that "not Page and Web" negates Page alone.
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
    // The operator words are not in the list, so an "and" or "or" standing where a label should be
    // ends up as an unknown label.
    for (size_t i = 0; i < kLabelNames.size(); ++i) {
      if (kLabelNames[i] == token_) {
        out_.push_back({Op::kPush, static_cast<Label>(i)});
        Next();
        return;
      }
    }
    Fail(token_.empty() ? std::string("missing label") : "unknown label \"" + std::string(token_) + "\"");
    // Moves past the bad token so that parsing goes on. Fail keeps the first error, so what
    // follows from it does not hide the cause.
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

// Runs a parsed condition on a small stack. With Page true, Web false and Edit false, "Page and
// not Web or Edit" goes: true; true, false; true, true; true; true, false; true. Both operands are
// on the stack before their operator comes, so every label is read, even when the left side
// already decides. A condition may have at most 32 values pending; one without brackets never
// needs more than three.
bool Eval(std::span<const Instr> p, Context& ctx) {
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
  // An empty program yields false. RunSet therefore tests for a call without a condition before it
  // comes here.
  return top > 0 && stack[0];
}

// --- Procedures -------------------------------------------------------------

// A procedure is given the set's context, its condition's value and its
// numbers.
using Nums = std::span<const int>;
using ProcFn = void (*)(Context&, bool, Nums);
struct ProcRow {
  Proc id;
  ProcFn run;
};

// Lets a row leave out trailing numbers. kUpdateNoteTools without a number takes the set's own
// document, and kUpdateThumbnail without one passes -1.
int16_t NumOr(Nums n, size_t i, int16_t fallback) {
  return i < n.size() ? static_cast<int16_t>(n[i]) : fallback;
}

namespace procs {
// The mode bits are named in full: the labels above share their names.
using namespace StateModule;

// One row a procedure, in the order of Proc, so a call finds its row by its
// id.
constexpr ProcRow kRows[] = {
    {Proc::kEnableFormatCombos, [](Context& c, bool v, Nums) { c.m.EnableFormatCombos(v); }},
    {Proc::kEnableLanguageCombos, [](Context& c, bool v, Nums) { c.m.EnableLanguageCombos(v); }},
    {Proc::kSetImageFillUI, [](Context& c, bool, Nums) { c.m.SetImageFillUI(); }},
    {Proc::kBuildZoomCombos, [](Context& c, bool v, Nums) {
         // The services in Actions() may be null. The step then does nothing, which is not a
         // failure and does not touch the set's failure rule. The rows below follow the same
         // pattern.
         if (auto* view = c.m.Actions().view) view->BuildZoomCombos(v);
       }},
    {Proc::kEnablePageThumbnail, [](Context& c, bool v, Nums) { c.m.EnablePageThumbnail(v); }},
    {Proc::kEnableThumbnailView, [](Context& c, bool v, Nums) { c.m.EnableThumbnailView(v); }},
    {Proc::kAppBar, [](Context& c, bool, Nums n) {
         if (AppBar* bar = c.m.TheAppBar()) bar->Notify(NumOr(n, 0, 0), NumOr(n, 1, 0));
       }},
    {Proc::kEnableQuickPicks, [](Context& c, bool v, Nums) {
         if (auto* picks = c.m.Actions().quickPicks) picks->EnableQuickPicks(v);
       }},
    {Proc::kSetScanButtons, [](Context& c, bool v, Nums) { c.m.SetScanButtons(v); }},
    {Proc::kUpdateNoteTools, [](Context& c, bool, Nums n) { c.m.UpdateNoteTools(NumOr(n, 0, c.doc)); }},
    {Proc::kEnableCutMenus, [](Context& c, bool v, Nums) { c.m.EnableCutMenus(v); }},
    {Proc::kEnableCopyMenus, [](Context& c, bool v, Nums) { c.m.EnableCopyMenus(v); }},
    {Proc::kEnablePasteMenus, [](Context& c, bool v, Nums) { c.m.EnablePasteMenus(v); }},
    {Proc::kEnablePageNavigation, [](Context& c, bool v, Nums) { c.m.EnablePageNavigation(v); }},
    {Proc::kEnablePageControls, [](Context& c, bool v, Nums) { c.m.EnablePageControls(v); }},
    {Proc::kEnableRightButtonZoom, [](Context& c, bool v, Nums) { c.m.EnableRightButtonZoom(v); }},
    {Proc::kSetSilentReadingTools, [](Context& c, bool, Nums) { c.m.SetSilentReadingTools(); }},
    {Proc::kEnableBookmarkTools, [](Context& c, bool v, Nums) { c.m.EnableBookmarkTools(v); }},
    {Proc::kEnableHighlighterButtons, [](Context& c, bool v, Nums) { c.m.EnableHighlighterButtons(v); }},
    {Proc::kUpdateAnnotationTools, [](Context& c, bool v, Nums) { c.m.UpdateAnnotationTools(v); }},
    {Proc::kSetStateEditable, [](Context& c, bool, Nums) { c.m.SetStateEditable(c.doc); }},
    {Proc::kSetStateReadOnly, [](Context& c, bool, Nums) { c.m.SetStateReadOnly(c.doc); }},
    {Proc::kSetEditableBit, [](Context& c, bool v, Nums) { c.m.SetModeFlag(StateModule::kEditable, v); }},
    {Proc::kClearNoTextState, [](Context& c, bool, Nums) { c.m.ClearNoTextState(); }},
    // The image set's last step: a page without recognised words gets the
    // no-text refusals over the set just applied.
    {Proc::kTextLayerCheck, [](Context& c, bool, Nums) {
         StateFacts& f = c.m.Facts();
         if (f.HasCurrentPage(c.doc) && !f.PageHasTextLayer(c.doc)) c.m.SetNoTextState();
         // Asks the mode word again, so this also covers a no-text state that was there before the
         // step. The bit is taken down before SetNoTextState is called, so that call starts from a
         // cleared bit each time.
         if (c.m.IsNoTextState()) {
           c.m.SetModeFlag(StateModule::kNoText, false);
           c.m.SetNoTextState();
         }
       }},
    {Proc::kUpdateThumbnail, [](Context& c, bool, Nums n) {
         if (auto* view = c.m.Actions().view) view->UpdateThumbnail(NumOr(n, 0, -1));
       }},
    {Proc::kTurnOffWordPrediction, [](Context& c, bool, Nums) {
         if (auto* prediction = c.m.Actions().prediction) prediction->TurnOffWordPrediction();
       }},
    {Proc::kEnableBackColorButton, [](Context& c, bool v, Nums) {
         if (auto* button = c.m.Actions().backColor) button->EnableBackColorButton(v);
       }},
    {Proc::kLockTextBoxes, [](Context& c, bool, Nums) {
         if (auto* boxes = c.m.Actions().textBoxes) boxes->LockTextBoxes(c.doc);
       }},
    {Proc::kUnlockTextBoxes, [](Context& c, bool, Nums) {
         if (auto* boxes = c.m.Actions().textBoxes) boxes->UnlockTextBoxes(c.doc);
       }},
    {Proc::kShowEnabledRuler, [](Context& c, bool, Nums) {
         if (auto* w = c.m.Actions().windows) w->ShowEnabledRuler(c.doc);
       }},
    {Proc::kShowDisabledRuler, [](Context& c, bool, Nums) {
         if (auto* w = c.m.Actions().windows) w->ShowDisabledRuler(c.doc);
       }},
    {Proc::kHideRuler, [](Context& c, bool, Nums) {
         if (auto* w = c.m.Actions().windows) w->HideRuler(c.doc);
       }},
    {Proc::kCheckNoteEditingEnabled, [](Context& c, bool, Nums) {
         if (auto* w = c.m.Actions().windows) w->CheckNoteEditingEnabled(c.doc);
       }},
    {Proc::kRestorePendingSelection, [](Context& c, bool v, Nums) { c.m.RestorePendingSelection(c.doc, v); }},
    {Proc::kUpdateEditCommands, [](Context& c, bool, Nums) { c.m.UpdateEditCommands(c.doc); }},
    {Proc::kFocusDocument, [](Context& c, bool, Nums) {
         WindowActions* w = c.m.Actions().windows;
         // The focus goes to the current document, not to the one the set was run for, and nothing
         // happens when there is none.
         if (w && !c.m.Facts().NoCurrentDoc()) w->FocusDocument(c.m.Facts().CurrentDocTag());
       }},
    {Proc::kSendBrowserReading, [](Context& c, bool, Nums) {
         // Socket 0 stands for a document without a browser link, and it is also used when the set
         // has no document. Nothing is sent unless the number is positive.
         const int32_t socket = c.doc > 0 ? c.m.Facts().MozillaSocket(c.doc) : 0;
         BrowserSocket* browser = c.m.Actions().browser;
         if (browser && socket > 0) browser->MozSendData(static_cast<int16_t>(socket), "x21");
       }},
    {Proc::kSendBrowserNotReading, [](Context& c, bool, Nums) {
         const int32_t socket = c.doc > 0 ? c.m.Facts().MozillaSocket(c.doc) : 0;
         BrowserSocket* browser = c.m.Actions().browser;
         if (browser && socket > 0) browser->MozSendData(static_cast<int16_t>(socket), "x20");
       }},
    {Proc::kCloseFootnote, [](Context& c, bool, Nums) {
         if (auto* notes = c.m.Actions().footnotes) notes->CloseFootnote(c.doc);
       }},
    {Proc::kNoDocumentState, [](Context& c, bool, Nums) { c.m.SetDocumentState(c.doc, 0, false); }},
    {Proc::kSetDocumentActive, [](Context& c, bool v, Nums) { c.m.SetDocumentActiveFlag(v); }},
    {Proc::kSetStateForDocument, [](Context& c, bool, Nums) { c.m.SetStateForDocument(c.doc, false); }},
    {Proc::kEnableReadTheWeb, [](Context& c, bool v, Nums) { c.m.EnableReadTheWeb(v); }},
    {Proc::kStatusEditUnderlyingText, [](Context& c, bool, Nums) {
         if (FrameFace* status = c.m.Actions().status) status->SetStatusText("Edit Underlying Text mode");
       }},
    {Proc::kVLEnableHighlightMenu, [](Context& c, bool v, Nums) {
         if (auto* lists = c.m.Actions().lists) lists->VLEnableHighlightMenu(v);
       }},
};

}  // namespace procs

constexpr std::span<const ProcRow> kProcs = procs::kRows;
// Compile picks a procedure by using its id as an index into the table, without a search. This
// check and the next turn a missing, misplaced or empty row into a build error instead of a call
// to the wrong procedure.
static_assert(kProcs.size() == kProcCount, "a procedure without its row");
static_assert(
    [] {
      for (std::size_t i = 0; i < kProcs.size(); ++i) {
        if (static_cast<std::size_t>(kProcs[i].id) != i || !kProcs[i].run) return false;
      }
      return true;
    }(),
    "the procedure table's rows are out of order");

// --- Compiled sets ------------------------------------------------------------

enum class Kind : uint8_t { kCommand, kButton, kControl };
// One thing a step acts on. The id holds the word from the table for every kind; number is
// meaningful only for kButton and command only for kCommand.
struct Target {
  Kind kind;
  std::string_view id;  // a frame control's name, in the table's text
  int16_t number = 0;
  CommandId command{};
};
// A step, its targets, numbers and condition in the arrays of its set.
struct Compiled {
  // The verb decides which parts count: kCall uses proc and nums, kName uses text, kIf and kElse
  // use jump, and the verbs that change tools or controls use targets and cond.
  Verb verb;
  std::span<const Target> targets;
  ProcFn proc = nullptr;
  std::span<const int> nums;
  std::span<const Instr> cond;
  std::string_view text;  // a caption, in the table's text
  size_t jump = 0;        // if/else: where to go when the branch is not taken
};
// A compiled set: its steps and the arrays they point into, each of one
// piece, so that a run reads few places in memory.  Moved, never copied:
// a move keeps the arrays where they are.
struct CompiledSteps {
  std::vector<Compiled> steps;
  std::vector<Target> targets;
  std::vector<int> nums;
  std::vector<Instr> instrs;

  // The spans in steps point into the other three vectors. Moving a vector hands over its storage
  // and the spans stay good, whereas a copy's spans would still point into the object it was
  // copied from.
  CompiledSteps() = default;
  CompiledSteps(CompiledSteps&&) noexcept = default;
  CompiledSteps& operator=(CompiledSteps&&) noexcept = default;
  CompiledSteps(const CompiledSteps&) = delete;
  CompiledSteps& operator=(const CompiledSteps&) = delete;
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

// The whole word must be a number that fits an int, so "12a" is refused. A leading minus is
// accepted and a leading plus is not.
bool IsNumber(std::string_view w) {
  int v = 0;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  return ec == std::errc() && p == w.data() + w.size();
}

// Translates a set in two passes: the first fills the arrays and works out the jumps, the second
// lays the spans. For the steps if, enable, else, enable, end, numbered 0 to 4, the if gets jump
// 3, the first step of the other branch, and the else gets jump 5, just past the end.
CompiledSteps Compile(const CommandSet& set) {
  CompiledSteps out;
  // Where each step's parts begin in the arrays; the spans are laid once
  // the arrays have stopped growing.
  struct Parts {
    size_t targets, targetCount, nums, numCount, instrs, instrCount;
  };
  std::vector<Parts> parts;
  // The steps still waiting for their jump, innermost last, which is how nested branches find
  // their own else and end. Every if needs its end, since until then the jump of the open step is
  // 0, the start of the set.
  std::vector<size_t> open;
  for (const Step& s : set.steps) {
    Compiled c{s.verb, {}, nullptr, {}, {}, {}, 0};
    Parts at{out.targets.size(), 0, out.nums.size(), 0, out.instrs.size(), 0};
    const std::vector<std::string_view> words = Words(s.target ? s.target : "");
    if (s.verb == Verb::kCall) {
      c.proc = kProcs[static_cast<std::size_t>(s.proc)].run;
      // The numbers were checked as the tables compiled.
      for (std::string_view w : words) {
        int v = 0;
        std::from_chars(w.data(), w.data() + w.size(), v);
        out.nums.push_back(v);
      }
    } else {
      for (std::string_view w : words) {
        // Every word starts out as a frame control's name. The two tests below turn it into a
        // command or a button number when it looks like one, so a control's name must not begin
        // with "mnu".
        Target t{Kind::kControl, w};
        if (w.starts_with("mnu")) {
          // Checked against the catalogue as the tables compiled.
          t.kind = Kind::kCommand;
          t.command = *FindCommand(w);
        } else if (IsNumber(w)) {
          t.kind = Kind::kButton;
          int v = 0;
          std::from_chars(w.data(), w.data() + w.size(), v);
          t.number = static_cast<int16_t>(v);
        }
        out.targets.push_back(t);
      }
    }
    if (s.verb == Verb::kName) {
      // For a naming step the condition column holds the caption, so it must not go through the
      // parser.
      c.text = s.cond ? s.cond : "";
    } else if (s.cond && *s.cond) {
      std::string error;
      const Program cond = Parser(s.cond).Parse(error);
      if (!error.empty()) std::abort();  // the table tests keep this from happening
      out.instrs.insert(out.instrs.end(), cond.begin(), cond.end());
    }
    // Each count is what this step added to the array since its start was noted above.
    at.targetCount = out.targets.size() - at.targets;
    at.numCount = out.nums.size() - at.nums;
    at.instrCount = out.instrs.size() - at.instrs;
    parts.push_back(at);
    out.steps.push_back(c);
    const size_t step = out.steps.size() - 1;
    if (s.verb == Verb::kIf) open.push_back(step);
    if (s.verb == Verb::kElse && !open.empty()) {
      // A false condition lands on the step after the else. The else then takes the place of its
      // if on the stack, as it is now the one that needs to know where the end is.
      out.steps[open.back()].jump = step + 1;
      open.back() = step;
    }
    if (s.verb == Verb::kEnd && !open.empty()) {
      out.steps[open.back()].jump = step + 1;
      open.pop_back();
    }
  }
  // Laying the spans earlier would not do: a vector that grows may move its storage and leave the
  // spans of earlier steps pointing at freed memory.
  for (size_t i = 0; i < out.steps.size(); ++i) {
    const Parts& at = parts[i];
    out.steps[i].targets = std::span<const Target>(out.targets).subspan(at.targets, at.targetCount);
    out.steps[i].nums = std::span<const int>(out.nums).subspan(at.nums, at.numCount);
    out.steps[i].cond = std::span<const Instr>(out.instrs).subspan(at.instrs, at.instrCount);
  }
  return out;
}

// A set's name as a short key: its length and its first eight bytes, so
// that finding a set by its name reads one small array and compares in
// full only the name that matches.
struct NameKey {
  // Two names of the same length that agree in their first eight bytes have equal keys, so an
  // equal key is only a reason to compare the names in full.
  std::size_t size = 0;
  uint64_t head = 0;
  bool operator==(const NameKey&) const = default;
};
NameKey KeyOf(std::string_view name) {
  // The head starts at zero, so a name shorter than eight bytes leaves the rest zero and equal
  // names always give equal keys.
  NameKey key{name.size(), 0};
  std::memcpy(&key.head, name.data(), std::min(name.size(), sizeof key.head));
  return key;
}

// Every set of the tables compiled, once, and the keys of their names: a
// window's activation runs a few dozen sets by name.
struct CompiledTables {
  // Position i here, in keys and in AllSets() means the same set. Find and CompiledSet both rely
  // on that.
  std::vector<CompiledSteps> sets;  // in the order of AllSets()
  std::vector<NameKey> keys;

  // The first set of that name, as FindSet finds it; null when none.
  const CommandSet* Find(std::string_view name) const {
    const NameKey key = KeyOf(name);
    const std::span<const CommandSet> all = AllSets();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == key && all[i].name == name) return &all[i];
    }
    return nullptr;
  }
};
const CompiledTables& Tables() {
  // A local static, so the first caller compiles every set and the language makes any other thread
  // wait until that is done. After that the tables are only read.
  static const CompiledTables tables = [] {
    CompiledTables t;
    const std::span<const CommandSet> all = AllSets();
    t.sets.reserve(all.size());
    for (const CommandSet& set : all) {
      t.sets.push_back(Compile(set));
      t.keys.push_back(KeyOf(set.name));
    }
    return t;
  }();
  return tables;
}

// Finds the steps by the address of the set and not by its name. A set inside the table's array
// has its index as the distance from the array's start, so it needs no lock and no search.
const CompiledSteps& CompiledSet(const CommandSet& set) {
  const std::span<const CommandSet> all = AllSets();
  // Comparing pointers into different arrays with the built-in operator gives no specified result;
  // std::less orders all pointers, which makes the range test meaningful for a set from elsewhere.
  const std::less<const CommandSet*> before;
  if (!all.empty() && !before(&set, all.data()) && before(&set, all.data() + all.size()))
    return Tables().sets[static_cast<std::size_t>(&set - all.data())];
  // A set of no table is compiled once too.
  static std::mutex lock;
  // The key is an address, so such a set must stay in place and unchanged for as long as it may be
  // run. Entries are never removed, so the returned reference remains good after the lock is
  // released.
  static std::map<const CommandSet*, std::unique_ptr<CompiledSteps>> cache;
  std::lock_guard<std::mutex> hold(lock);
  auto& slot = cache[&set];
  // If compiling throws, the slot stays empty and the next run tries again.
  if (!slot) slot = std::make_unique<CompiledSteps>(Compile(set));
  return *slot;
}

// Gives every target of the step the same value. Frame controls take part in enabling only;
// showing and checking pass over them. An exception from one target leaves the targets after it as
// they were.
void Apply(Modes& m, const Compiled& c, bool value) {
  for (const Target& t : c.targets) {
    switch (c.verb) {
      case Verb::kEnable:
        if (t.kind == Kind::kCommand) {
          m.EnableTool(t.command, value);
        } else if (t.kind == Kind::kButton) {
          m.EnableToolbarButton(t.number, value);
        } else if (FrameControls* fc = m.Controls()) {
          fc->SetEnabled(t.id, value);
        }
        break;
      case Verb::kShow:
        if (t.kind == Kind::kCommand) {
          m.ShowTool(t.command, value);
        } else if (t.kind == Kind::kButton) {
          m.ShowToolbarButton(t.number, value);
        }
        break;
      case Verb::kCheck:
        if (t.kind == Kind::kCommand) {
          m.CheckTool(t.command, value);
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

// An empty result means the condition parses. An empty condition is reported as a missing label
// here, although Compile takes it to mean that a step has no condition.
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
  // A name that is in no table does nothing and reports nothing.
  if (const sets::CommandSet* set = sets::Tables().Find(name)) RunSet(*set, doc, arg);
}

// Walks the compiled steps with an index that the branches can move. Facts are remembered for the
// whole walk, so a row sees the same answer as the rows before it unless the label is live.
void Modes::RunSet(const sets::CommandSet& set, int16_t doc, bool arg) {
  using namespace sets;
  const std::vector<Compiled>& steps = CompiledSet(set).steps;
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
            // Jumps go straight to their step; continue is needed to skip the increment at the
            // bottom of the loop.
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
          // Ends the whole set, not just the branch it stands in.
          if (Eval(c.cond, ctx)) return;
          break;
        case Verb::kCall:
          // The condition does not decide whether the procedure runs: it always runs and receives
          // the value, and several procedures ignore it. To make such a call conditional, put it
          // inside an if. A call without a condition passes true.
          c.proc(ctx, c.cond.empty() || Eval(c.cond, ctx), c.nums);
          break;
        case Verb::kName:
          for (const Target& t : c.targets) {
            // Without an active command bar the caption is dropped, and targets that are not
            // commands are passed over.
            zt::commandbar::Tavrix* bar = ActiveTB();
            if (bar && t.kind == Kind::kCommand)
              bar->Tools(CommandName(t.command))->SetName(std::string(c.text));
          }
          break;
        default:
          // Evaluated once for the step, before any target changes, so that all its targets get
          // the same value. Without a condition the value is false.
          Apply(*this, c, Eval(c.cond, ctx));
          break;
      }
    } catch (...) {
      // The try block covers one step, so for the other two rules the walk goes on with the next
      // step after a failure. Steps that already ran are not undone under any of the rules.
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
