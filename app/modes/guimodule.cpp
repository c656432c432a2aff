// Zandrel Tessaly - GPL-3.0-or-later
// The entry points of the command sets (their guards: the closing main
// window, the frozen command state, the document they apply to) and the
// procedures that compute more than a table says.
#include <cstdlib>
#include <string>

#include "app/core/language.h"
#include "app/core/usersettings.h"
#include "app/modes/commandsets.h"
#include "app/modes/commandstate.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"

namespace StateModule {
namespace {

using app::sets::Run;

bool Suspended() { return StateUpdatesSuspended(); }
int16_t Current() { return app::Facts().CurrentDocTag(); }
int16_t Active() { return app::Facts().ActiveDocTag(); }

}  // namespace

void SetStateImageFile(int16_t doc) {
  if (app::MainWindowClosing) return;
  Run("SetStateImageFile", doc);
}

void SetStateTextFile(int16_t doc) {
  if (app::MainWindowClosing) return;
  Run("SetStateTextFile", doc);
}

void SetStateNoFile() {
  if (app::MainWindowClosing) return;
  Run("SetStateNoFile", Current());
}

void EnableRightButtonZoom(bool enable) { Run("EnableRightButtonZoom", 0, enable); }

void SetStateScanning() { Run("SetStateScanning", Current()); }
void SetStateReading() { Run("SetStateReading", Active()); }

void SetStateNotReading() {
  Run("SetStateNotReading", Current());
  // The not-reading set restores only some of what the reading set turned
  // off; the document's own set puts back the rest.
  if (GetDocumentState() != 0 && !IsZoneEditorState() && !IsHFEditorState()) RefreshState();
}

void SetStateZoneEditor() { Run("SetStateZoneEditor", Current()); }
void SetStateHFEditor() { Run("SetStateHFEditor", Current()); }
void SetStateNoEditor() { Run("SetStateNoEditor", Current()); }

void UpdateAnnotationTools(bool enable) {
  if (Suspended()) return;
  Run("UpdateAnnotationTools", app::Facts().NoCurrentDoc() ? 0 : Current(), enable);
}

void EnableBookmarkTools(bool enable) { Run("EnableBookmarkTools", 0, enable); }

void SetStateEditable(int16_t doc) {
  if (Suspended() || doc < 1) return;
  Run("SetStateEditable", doc);
}

void SetStateReadOnly(int16_t doc) {
  if (Suspended()) return;
  Run("SetStateReadOnly", doc);
}

void SetStateNoText(bool noText) {
  if (app::MainWindowClosing) return;
  const int16_t doc = Current();
  if (doc < 1) return;
  bool image = false;
  zt::Guard("SetStateNoText", [&] { image = app::Facts().ImageControlVisible(doc); });
  if (!image) return;
  Run("SetStateNoText", doc, !noText);
}

// --- Reading ----------------------------------------------------------------

namespace {
constexpr const char* kReadByCommands[7] = {"mnuReadByWord",      "mnuReadByPhrase",
                                             "mnuReadByLine",      "mnuReadBySentence",
                                             "mnuReadByParagraph", "mnuReadByHeading",
                                             "mnuReadByHighlight"};
constexpr const char* kReadByCodes[7] = {"z21", "z22", "z23", "z24", "z25", "z26", "z27"};

struct ReadMode {
  std::string_view caption;
  const char* command;
  int32_t index;
  const char* code;
  bool* flag;
};
const ReadMode kReadModes[5] = {
    {"Continuous", "mnuReadContinuous", 0, "z11", nullptr},
    {"Self-paced", "mnuReadSelfPaced", 1, "z12", nullptr},
    {"Word by word", "mnuReadWordbyWord", 2, "z13", nullptr},
    {"Reading Test", "mnuReadBackMode", 3, "z11", &app::ReadingTestMode},
    {"Listen and Read", "mnuReadBackAfter", 4, "z11", &app::ListenAndReadMode}};

void SetBothLists(const char* control, int32_t index) {
  if (app::FrameControls* c = app::Controls()) {
    c->SetListIndex(control, index);
    c->SetListIndex(std::string(control) + "2", index);
  }
}

void SendToBrowser(int16_t doc, std::string_view code) {
  app::StateFacts& f = app::Facts();
  if (!f.BrowserAttached() || doc < 1) return;
  app::Actions().SendToBrowser(f.MozillaSocket(doc), code);
}
}  // namespace

int16_t ReadUnitToComboIndex(int16_t unit) {
  if (app::InterfaceLanguage == 9) return unit;
  return unit > 0 ? static_cast<int16_t>(unit - 1) : unit;
}

int16_t ComboIndexToReadUnit(int16_t index) {
  if (app::InterfaceLanguage == 9) return index;
  return index > 0 ? static_cast<int16_t>(index + 1) : index;
}

void SetReadByMenu(int16_t unit) {
  if (Suspended()) return;
  for (const char* id : kReadByCommands) CheckTool(id, false);
  SetBothLists("comboReadBy", ReadUnitToComboIndex(unit));
  const bool known = unit >= 0 && unit <= 6;
  SendToBrowser(Current(), known ? kReadByCodes[unit] : "");
  // A unit outside the table checks nothing; the attempt is logged.
  CheckTool(known ? kReadByCommands[unit] : "mnuReadBy" + std::to_string(unit), true);
}

void SetReadModeMenu(std::string_view caption) {
  if (Suspended()) return;
  for (const char* id : {"mnuReadContinuous", "mnuReadWordbyWord", "mnuReadSelfPaced"}) {
    CheckTool(id, false);
  }
  app::ReadingTestMode = false;
  app::ListenAndReadMode = false;
  const ReadMode* mode = nullptr;
  for (const ReadMode& m : kReadModes) {
    if (m.caption == caption) mode = &m;
  }
  if (mode && mode->flag) *mode->flag = true;
  SendToBrowser(Active(), mode ? mode->code : "z11");
  CheckTool(mode ? mode->command : "mnuReadMode " + std::string(caption), true);
  SetBothLists("comboReadMode", mode ? mode->index : 0);
}

void CheckReadLanguageMenu() {
  const int32_t reading = app::Settings.ReadingLanguage_v8;
  for (int n = 1; n <= Language::SpeakerLanguageCount(); ++n) {
    zt::Guard("CheckReadLanguageMenu", [&] {
      const std::string id = Language::nSpeakerLanguageListItem(n);
      CheckTool("mnuLangChoice" + id, Language::SamePrimaryLanguage(std::atoi(id.c_str()), reading));
    });
  }
}

void SetReadLanguage(int32_t language) {
  app::TheModeHost().ChangeReadingLanguage(language);
  CheckReadLanguageMenu();
}

void SetSilentReadingTools() {
  if (Suspended()) return;
  Run("SetSilentReadingTools", 0);
}

void EnableReadingSpeed(bool enable) {
  if (app::FrameControls* c = app::Controls()) {
    for (const char* name : {"spnWPMDown", "spnWPMUp", "txtWPM", "spnWPMDown2", "spnWPMUp2", "txtWPM2"}) {
      c->SetEnabled(name, enable);
    }
    const std::pair<const char*, const char*> tips[3] = {{"spnWPMDown", "Decrease reading speed"},
                                                         {"spnWPMUp", "Increase reading speed"},
                                                         {"txtWPM", "Words per minute"}};
    for (const auto& [name, tip] : tips) {
      c->SetToolTip(name, tip);
      c->SetToolTip(std::string(name) + "2", tip);
    }
  }
  EnableTool("mnuReadIncreaseReadingSpeed", enable);
  EnableTool("mnuReadDecreaseReadingSpeed", enable);
}

void EnableFormatCombos(bool enable) {
  if (Suspended()) return;
  Run("EnableFormatCombos", 0, enable);
}

void EnableLanguageCombos(bool enable) {
  if (Suspended()) return;
  Run("EnableLanguageCombos", 0, enable);
}

// --- Scanning, pages, views -------------------------------------------------

void SetScanButtons(bool scanning) { Run("SetScanButtons", Current(), scanning); }
void EnableScanCancel(bool enable) { Run("EnableScanCancel", 0, enable); }
void EnablePageControls(bool enable) { Run("EnablePageControls", 0, enable); }
void EnablePageNavigation(bool enable) { Run("EnablePageNavigation", 0, enable); }
void EnablePageThumbnail(bool enable) { Run("EnablePageThumbnail", 0, enable); }
void EnableThumbnailView(bool enable) { Run("EnableThumbnailView", 0, enable); }
void EnableToolbarPopups() { Run("EnableToolbarPopups", 0); }

void InitSendTo(bool mailAvailable) {
  if (mailAvailable) return;
  // Hidden with their menu: neither can be reached, nor picked by any
  // other way in.
  for (const char* id : {"mnuSendTo", "mnuMailRecipText", "mnuMailRecipAttach"}) ShowTool(id, false);
}

// --- Notes and selection ----------------------------------------------------

void UpdateNoteTools(int16_t doc) {
  if (Suspended()) return;
  if (doc < 1) doc = Current();
  Run("UpdateNoteTools", doc);
}

void RestorePendingSelection(int16_t doc, bool force) {
  if (doc < 1) return;
  app::StateFacts& f = app::Facts();
  zt::Guard("RestorePendingSelection", [&] {
    const int32_t voice = f.SelectedVoiceNote();
    if (voice > 0) {
      app::Actions().SelectSound(doc, voice);
      UpdateNoteTools(doc);
    }
    const int32_t note = f.SelectedFootnote();
    if (note >= 1 && (!f.FootnotePaneVisible(doc) || force)) {
      app::Actions().SelectFootnote(doc, note);
      UpdateNoteTools(doc);
    }
  });
}

void SetDocumentStateAndNotes(int16_t doc, int16_t kind, bool notesState) {
  if (kind != GetDocumentState()) SetDocumentState(doc, kind, false);
  zt::commandbar::Tavrix* bar = app::ActiveTB();
  if (!bar) return;
  auto note = bar->Tools().Find("mnuNote");
  if (note && note->Enabled() == notesState) UpdateAnnotationTools(!notesState);
}

void EnableHighlighterButtons(bool enable) {
  if (Suspended()) return;
  Run("EnableHighlighterButtons", Active(), enable);
}

void SetCutCopyEnabled(int16_t doc) {
  zt::Guard("SetCutCopyEnabled", [doc] {
    const bool copyAllowed = GUIModule::DocCopyAllowed(doc);
    if (IsReadingState() || doc < 1) return;
    app::StateFacts& f = app::Facts();
    if (f.IsDisplayingPicture(doc)) {
      GUIModule::EnableCutMenus(false);
      GUIModule::EnableCopyMenus(copyAllowed && (f.RubberBandState() == 3
                                                     ? true
                                                     : f.SelectedWordCount(doc) > 0));
    } else {
      const bool sel = f.TextSelLength(doc) > 0;
      GUIModule::EnableCutMenus(f.IsEditable(doc) && sel && copyAllowed);
      GUIModule::EnableCopyMenus(sel && copyAllowed);
    }
  });
}

void UpdateSelectionTools(int16_t doc) {
  CheckTool("mnuImageSelector", false);
  CheckTool("mnuImageSelectorPopup", false);
  if (doc < 1) return;
  zt::Guard("UpdateSelectionTools", [doc] {
    app::StateFacts& f = app::Facts();
    bool sel = f.IsDisplayingPicture(doc) ? f.SelectedWordCount(doc) > 0 : f.TextSelLength(doc) > 0;
    sel = sel && !f.ThumbView(doc) && GUIModule::DocCopyAllowed(doc);
    GUIModule::EnableCopyMenus(sel);
    GUIModule::EnableCutMenus(sel);
  });
}

void SetImageFillUI() { Run("SetImageFillUI", Active()); }

}  // namespace StateModule

namespace GUIModule {

using app::sets::Run;

void EnableCutMenus(bool enable) { Run("EnableCutMenus", 0, enable); }
void EnableCopyMenus(bool enable) { Run("EnableCopyMenus", 0, enable); }
void EnablePasteMenus(bool enable) { Run("EnablePasteMenus", 0, enable); }
void SetPasteEnabled(bool enable) { EnablePasteMenus(enable); }

bool DocCopyAllowed(int16_t doc) {
  if (doc < 1) doc = app::Facts().CurrentDocTag();
  if (doc < 1) return true;
  return !app::Facts().CopyProtected(doc);
}

bool DocPrintAllowed(int16_t doc) {
  if (doc < 1) doc = app::Facts().CurrentDocTag();
  if (doc < 1) return true;
  return !app::Facts().NoPrinting(doc);
}

int16_t UpdateCurrentDocTag() {
  app::WorkingDocTag = app::Facts().CurrentDocTag();
  return app::WorkingDocTag;
}

int16_t ApplyActiveDocumentState() {
  const int16_t doc = app::Facts().CurrentDocTag();
  StateModule::SetStateForDocument(doc, false);
  StateModule::SetDocumentActiveFlag(true);
  app::WorkingDocTag = doc;
  return doc;
}

void ApplyNoDocumentState() {
  StateModule::SetDocumentState(app::Facts().CurrentDocTag(), 0, false);
  app::Actions().ClearStatusText();
  StateModule::SetDocumentActiveFlag(false);
}

void UpdateEditCommands(int16_t doc) {
  app::StateFacts& f = app::Facts();
  if (doc < 1) {
    StateModule::SetStateReadOnly(doc);
    return;
  }
  if (doc == f.ZoneEditorDocTag() || doc == f.HFEditorDocTag()) return;
  zt::Guard("UpdateEditCommands", [&] {
    const bool editable = f.IsEditable(doc);
    if (editable) {
      StateModule::SetStateEditable(doc);
    } else {
      StateModule::SetStateReadOnly(doc);
    }
    StateModule::CheckTool("mnuEnableEditing", editable);
    const bool note = f.NoteAnnotationSelected(doc);
    if (note) {
      app::Actions().CheckStickyOrTextNoteEditOptions(doc);
      if (zt::commandbar::Tavrix* bar = app::ActiveTB()) {
        auto enabled = [bar](const char* id) {
          auto t = bar->Tools().Find(id);
          return t && t->Enabled();
        };
        EnableCutMenus(enabled("mnuAnnPopupCut"));
        EnableCopyMenus(enabled("mnuAnnPopupCopy"));
        EnablePasteMenus(enabled("mnuAnnPopupPaste"));
      }
    }
    app::Actions().UpdateLanguageControl(doc);
    bool clip = false;
    try {
      clip = f.ClipboardHasPasteable();
    } catch (...) {
      clip = false;  // a clipboard that cannot be read holds nothing to paste
    }
    SetPasteEnabled((note || f.IsDisplayingText(doc)) && editable && clip);
  });
}

void NoOperation(int32_t) {}

}  // namespace GUIModule
