// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/keylayer.h"

#include <string>

#include "app/core/application.h"
#include "app/core/preffilemodule.h"
#include "app/core/programstate.h"
#include "app/core/registrysettings.h"
#include "app/docwindow/docwindowface.h"
#include "app/extraction/extractionface.h"
#include "app/frame/framecommands.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/frame/hostforms.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "app/highlights/windowhighlights.h"
#include "app/online/browserlink/webface.h"
#include "app/modes/commandsets.h"
#include "app/modes/commandstate.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "app/options/optionsports.h"
#include "app/pageview/pageviewface.h"
#include "app/docwindow/docwindowface.h"
#include "app/prediction/predictionface.h"
#include "app/reading/engine/readingface.h"
#include "app/scanocr/scancommands.h"
#include "app/spelling/spellingface.h"
#include "app/underlying/underlyingface.h"
#include "app/vocabulary/vocabularyface.h"
#include "app/wordref/wordrefface.h"
#include "app/zones/zonesface.h"
#include "platform/core/errors.h"
#include "platform/forms/buttons.h"

namespace mainframe {
namespace {

// Routes the key capture control's events to program actions. A key press passes through an
// ordered chain of guarded rules: dialogs and global keys first, then the open document's editors,
// zoom, reading and formatting, then Esc, the special modes and the page image. Swallowing a key
// and ending the chain are separate decisions, so a rule may do either, both or neither. A release
// takes a shorter path that depends on which editing mode is on. Hot keys are matched by the ids
// stored at registration, and the last modifier state is shared through app::State.
constexpr int16_t kShift = 1, kCtrl = 2, kAlt = 4;
constexpr int16_t kBackspace = 8, kTab = 9, kShiftKey = 16, kEsc = 27, kDelete = 46;
constexpr int16_t kContextMenuKey = 93, kKeypadMinus = 109;
constexpr int16_t kF2 = 113, kF4 = 115, kF6 = 117, kF9 = 120, kF12 = 123;
constexpr int16_t kEquals = 187, kOpenBracket = 219, kCloseBracket = 221;

bool Has(int16_t flags, int16_t flag) { return (flags & flag) != 0; }

// One rule of a handler: a failure is reported under the handler's name
// and the next rule runs.  True when the rule ends the handler.
template <typename Body>
bool Rule(const char* handler, Body&& body) {
  // When the body throws, the assignment never happens and stop stays false, so a rule that fails
  // can't end the handler.
  bool stop = false;
  zt::Guard(handler, [&] { stop = body(); });
  return stop;
}

void Inform(app::Dialogs& dialogs, const std::string& text) {
  std::string prompt;
  dialogs.ZNDLBox(text, &prompt, 0, 64);
}

}  // namespace

KeyLayer::KeyLayer(frmMDI& frame, zt::keycapture::KeyCaptureControl& control,
                   const KeyNeighbours& keys)
    : frame_(frame), control_(control), n_(keys) {
  control_.Advise(this);
}

// The hot keys are let go while the control is still advised. Ids already released are 0 and are
// skipped, so an earlier UnregisterHotKeys does no harm.
KeyLayer::~KeyLayer() {
  UnregisterHotKeys();
  control_.Advise(nullptr);
}

// Only slots holding 0 are registered, so a second call retries the ones that failed and never
// registers a key twice. Each slot has its own guard, so one refused key doesn't cost the others.
void KeyLayer::RegisterHotKeys() {
  for (std::size_t i = 0; i < kHotKeys.size(); ++i) {
    if (hotKeyIds_[i] != 0) continue;
    const HotKeyRow& r = kHotKeys[i];
    zt::Guard("MDIForm.Load step: 350", [&] {
      hotKeyIds_[i] = control_.RegisterHotKey(r.flag1, r.flag2, r.flag3, r.key);
    });
  }
}

void KeyLayer::UnregisterHotKeys() {
  for (int32_t& id : hotKeyIds_) {
    if (id == 0) continue;
    zt::Guard("Unloading frmMDI", [&] { control_.UnregisterHotKey(id); });
    // Cleared even when the control failed to unregister, so the slot counts as free for the next
    // RegisterHotKeys.
    id = 0;
  }
}

void KeyLayer::HotKey(int32_t id) {
  zt::Guard("KeyCap_HotKey", [&] {
    if (id == 0 || frame_.Ports().modes.IsScanningState()) return;
    if (id == hotKeyIds_[0]) {
      n_.scanning.ScanCommand(-1, -1);  // a new scan, as the new-scan command
    } else if (id == hotKeyIds_[1]) {
      n_.selection.ExtractAndReadCommand(false);
    } else if (id == hotKeyIds_[2]) {
      n_.selection.ExtractAndReadCommand(true);
    }
  });
}

void KeyLayer::KeyDown(int16_t& key, int16_t& flags) {
  // Stored before the rules run, because many of them return early. The key goes on by reference,
  // so a rule can change what the control sees; the flags go on by value.
  app::State.LastKeyShiftState = flags;
  KeyDownRules(key, flags);
}

// The rules in their order; a rule that stops ends the handler.
void KeyLayer::KeyDownRules(int16_t& key, int16_t flags) {
  constexpr const char* kName = "KeyCap_KeyDown";
  FramePorts& n = frame_.Ports();
  const bool ctrl = Has(flags, kCtrl);
  auto swallow = [this] { control_.SwallowKey(); };

  // 1, 2: the dialogs that turn their panes.
  for (app::PanedWindow* paned : {static_cast<app::PanedWindow*>(n.options), n.lockFeatures}) {
    if (Rule(kName, [&] {
          if (!paned || !paned->Showing() || !(ctrl && key == kTab)) return false;
          paned->TurnTab(Has(flags, kShift));
          swallow();
          return true;
        }))
      return;
  }
  // 3: the find bar's buttons ("Find &Next", "&Hide", "&Advanced...") from
  // wherever the focus is.
  if (Rule(kName, [&] {
        if (!frame_.FindBarVisible() || !Has(flags, kAlt)) return false;
        const char* button = key == 'N'   ? "cmdFindNext"
                             : key == 'H' ? "cmdFindCancel"
                             : key == 'A' ? "cmdFindAdvanced"
                                          : nullptr;
        if (!button) return false;
        swallow();
        if (auto* b = dynamic_cast<zt::forms::CommandButton*>(frame_.FindControl(button))) b->SetValue(true);
        return true;
      }))
    return;
  // 4: Ctrl+F4 closes no document window.
  if (ctrl && key == kF4) {
    swallow();
    return;
  }
  // 5.
  bool disabled = false;
  Rule(kName, [&] {
    const frmStartUpControls* host = frame_.StartUpControls();
    disabled = host && host->KeyCapDisabled();
    return false;
  });
  if (disabled) return;
  // 6: the bar toggles (the key goes on to the window).
  Rule(kName, [&] {
    if (!(ctrl && Has(flags, kShift)) || key < kF9 || key > kF12) return false;
    if (app::ModalDialogDepth() >= 1) return false;
    const std::string view = varModule::SettingsKey("View");
    if (!frame_.Ports().prefs.GetBoolFromPrefFile(view, "ToolbarTogglesVisible", true)) {
      return false;
    }
    static constexpr int16_t kBarOfKey[] = {0, 2, 1, 3};  // F9, F10, F11, F12
    ToolbarToggleClicked(frame_, kBarOfKey[key - kF9]);
    return false;
  });
  // 7.
  int16_t doc = 0;
  Rule(kName, [&] {
    doc = n.documents.ActiveDocTag();
    return false;
  });
  if (doc == 0) return;
  // 8: copying a protected document; its other keys go on.
  if (Rule(kName, [&] {
        if (!(ctrl && (key == 'C' || key == 'X')) || !n.documents.CopyProtected(doc)) return false;
        swallow();
        return true;
      }))
    return;
  // 9, 10: the editors' own keys.
  if (Rule(kName, [&] {
        if (!n_.editors.ZoneKeyCapHandler(key, flags)) return false;
        swallow();
        return true;
      }))
    return;
  if (Rule(kName, [&] {
        if (!n_.editors.HFKeyCapHandler(key, flags)) return false;
        swallow();
        return true;
      }))
    return;
  // 11: my zoom.
  if (Rule(kName, [&] {
        if (!(ctrl && (key == 'M' || key == kKeypadMinus))) return false;
        swallow();
        n.view.ZoomToMyZoom();
        return true;
      }))
    return;
  // 12: to the next document, unless an editor holds this one.
  if (Rule(kName, [&] {
        if (!(ctrl && (key == kTab || key == kF6))) return false;
        swallow();
        LeaveDocumentRefused(doc);
        return true;
      }))
    return;
  // 13: Shift+F4 and Shift+F2 step through the reading (and go on).
  Rule(kName, [&] {
    if (flags != kShift || (key != kF4 && key != kF2)) return false;
    swallow();
    if (key == kF4)
      n.reading.ReadNextUnit();
    else
      n.reading.ReadPreviousUnit();
    return false;
  });
  // 14: the format keys of a text document (and go on).
  Rule(kName, [&] {
    if (ctrl) TextFormatKey(doc, key, flags);
    return false;
  });
  // 15: Esc asks a running operation to stop.
  if (Rule(kName, [&] {
        if (key != kEsc) return false;
        if (EscapeInterrupts(key)) return true;
        return app::MenuOpenDepth > 0;
      }))
    return;
  // 16, 17: dialogs and the prediction window keep their keys.
  if (Rule(kName, [&] {
        return (n.options && n.options->Showing()) || app::ModalDialogDepth() > 0 ||
               n_.highlights.FindObjectActive();
      }))
    return;
  if (Rule(kName, [&] {
        WPModule::FramePrediction* prediction = n.prediction;
        return prediction && prediction->WordPredictionOn() && prediction->PredictionWindowHasFocus();
      }))
    return;
  // 18: Esc in the document.
  if (Rule(kName, [&] {
        if (key != kEsc) return false;
        if (app::MenuOpenDepth > 0) return true;
        // The highlighter goes first.
        if (n_.highlights.HighlighterActive()) n_.highlights.CancelHighlighter(doc);
        n_.view.EscapeKeyCommand();
        return false;
      }))
    return;
  // 19, 20: the underlying-text mode takes F9 to F12 on their release;
  // their press goes nowhere else.
  if (Rule(kName, [&] {
        if (!n.documents.EditUnderlyingTextOn()) return false;
        if (flags == 0 && key >= kF9 && key <= kF12) swallow();
        return true;
      }))
    return;
  if (Rule(kName, [&] {
        app::WorkingDocTag = doc;
        return doc <= 0;
      }))
    return;
  // 21: Ctrl+Shift+Z pauses or resumes reading.
  if (Rule(kName, [&] {
        if (key != 'Z' || flags != (kShift | kCtrl)) return false;
        if (!app::FeatureLocks.ReadingEnabled) return true;
        // Read finds its handler as the active window has it.
        const app::CommandTarget* read = n.commands ? n.commands->Find(app::CommandId::mnuReadStartReading) : nullptr;
        if (read)
          (*read)(app::CommandCall{});
        else
          n.reading.PauseOrResumeReadingCommand();
        return true;
      }))
    return;
  // 22: the page image's keys.
  if (Rule(kName, [&] {
        if (!n.documents.IsDisplayingPicture(doc)) return false;
        // The zone and header/footer editors keep the selection's keys.
        const bool editor = n.documents.ZoneEditorDocTag() != 0 || n.documents.HFEditorDocTag() != 0;
        if (!editor && !n_.facts.ThumbView(doc) && n_.view.ImageKeyDown(doc, key, flags)) swallow();
        if (!n_.facts.IsEditable(doc) && n.documents.ActiveDocHasSelectedNote()) swallow();
        return true;
      }))
    return;
  // 23: an edit of the text changes what is read.
  Rule(kName, [&] {
    if ((key == kBackspace || key == kDelete) && n.documents.IsTextDocument(doc))
      n.reading.ResetReadingString(true);
    return false;
  });
}

bool KeyLayer::TextFormatKey(int16_t doc, int16_t key, int16_t flags) {
  using Change = TextBoxModule::FontChange;
  Change change;
  bool refresh = true;
  switch (key) {
    case 'B': change = Change::kBold; break;
    case 'I': change = Change::kItalic; break;
    case 'U': change = Change::kUnderline; break;
    case kEquals:
      change = Has(flags, kShift) ? Change::kSuperscript : Change::kSubscript;
      refresh = false;
      break;
    case kOpenBracket: change = Change::kLarger; break;
    case kCloseBracket: change = Change::kSmaller; break;
    default: return false;
  }
  control_.SwallowKey();
  docwindow::FrameDocuments& docs = frame_.Ports().documents;
  if (!docs.IsTextDocument(doc) || !n_.windows.FormatText(doc, change)) return true;
  docs.MarkDirty(doc);
  if (FrameWriting* writing = frame_.Ports().writing; refresh && writing)
    writing->controls.UpdateWritingControls(doc);
  return true;
}

// The running operations, in order; true when one was running.  A find
// that stops takes the key with it.
bool KeyLayer::EscapeInterrupts(int16_t& key) {
  // A marking run stops at its next pause.
  if (n_.vocabulary.vocabularyHighlightInterrupt(true)) return true;
  if (n_.spelling.IsSpellCheckRunning(true)) return true;
  if (n_.view.InterruptSearch()) {
    key = 0;
    return true;
  }
  if (LexicalModule::FrameWordRef* wordRef = frame_.Ports().wordRef;
      wordRef && wordRef->InterruptPictureLookup())
    return true;
  // A highlight extraction ends after the highlight in hand.
  return n_.extraction.ExtractionRunning(true);
}

void KeyLayer::LeaveDocumentRefused(int16_t doc) {
  docwindow::FrameDocuments& docs = frame_.Ports().documents;
  if (doc == docs.ZoneEditorDocTag()) {
    Inform(frame_.Ports().dialogs,
           "You must exit the Zone Editor before you can leave this document.");
  } else if (doc == docs.HFEditorDocTag()) {
    Inform(frame_.Ports().dialogs,
           "You must exit the Header/Footer Editor before you can leave this document.");
  } else if (docs.EditUnderlyingTextOn()) {
    Inform(frame_.Ports().dialogs,
           "You must exit Edit Underlying Text before you can leave this document.\r\n"
           "(You can use CTRL F10.)");
  } else {
    n_.view.ActivateNextDocument();
  }
}

void KeyLayer::KeyUp(int16_t& key, int16_t& flags) {
  constexpr const char* kName = "KeyCap_KeyUp";
  FramePorts& n = frame_.Ports();
  bool underlying = false, restoring = false;
  Rule(kName, [&] {
    underlying = n.documents.EditUnderlyingTextOn();
    return false;
  });
  if (underlying) {
    Rule(kName, [&] {
      if (n_.underlying.EditOCRKeyPressed(key, flags)) control_.SwallowKey();
      return true;
    });
    return;
  }
  Rule(kName, [&] {
    restoring = n_.conflicts.ConflictDialogShowing();
    return false;
  });
  if (restoring) {
    Rule(kName, [&] {
      key = n_.conflicts.ConflictDialogKey(key);
      return true;
    });
    return;
  }
  if (key == kShiftKey) {
    Rule(kName, [&] {
      Highlight::WindowHighlights& h = n_.highlights;
      if (h.HighlighterActive())
        h.DoHighlight(n.documents.ActiveDocTag(), h.CurrentHighlighterColor(), h.HighlighterCircle());
      return false;
    });
  } else if (key == kContextMenuKey) {
    int16_t doc = 0;
    Rule(kName, [&] {
      doc = n.documents.ActiveDocTag();
      return false;
    });
    if (doc == 0) return;
    Rule(kName, [&] {
      if (!n.documents.ActiveDocHasSelectedNote())
        n_.windows.RightButtonPopup(doc);
      else
        n_.windows.SelectedNotePopup(doc);
      return false;
    });
  }
  app::State.LastKeyShiftState = flags;
}

}  // namespace mainframe
