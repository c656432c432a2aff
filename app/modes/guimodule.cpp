// Zandrel Tessaly - GPL-3.0-or-later
// The entry points of the command sets (their guards: the closing main
// window, the frozen command state, the document they apply to) and the
// procedures that compute more than a table says.
#include <cstdlib>
#include <string>

#include "app/core/language.h"
#include "app/core/startup.h"
#include "app/core/usersettings.h"
#include "app/modes/commandsets.h"
#include "app/modes/commandstate.h"
#include "app/frameface/frameface.h"
#include "app/frameface/modeactions.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"

namespace StateModule {

// Maps a read unit to its row in the read-by list. With interface language 9 the two are equal.
// Otherwise the list has no row of its own for unit 1, so units above 0 move down by one: 2 gives
// 1, 6 gives 5, and both 0 and 1 give 0. Negative units pass through unchanged.
int16_t ReadUnitToComboIndex(int16_t unit) {
  if (app::InterfaceLanguageId == 9) return unit;
  return unit > 0 ? static_cast<int16_t>(unit - 1) : unit;
}

// The way back from a list row to a read unit. Outside interface language 9, row 0 stays 0 and
// later rows move up by one, so 1 gives 2 and 5 gives 6. Unit 1 is never returned there, so a
// round trip turns unit 1 into 0. Change both functions together.
int16_t ComboIndexToReadUnit(int16_t index) {
  if (app::InterfaceLanguageId == 9) return index;
  return index > 0 ? static_cast<int16_t>(index + 1) : index;
}

}  // namespace StateModule

namespace app {

// Once the main window is closing the call is dropped, so no command is touched during shutdown.
// The document tag is handed on unchecked.
void Modes::SetStateImageFile(int16_t doc) {
  if (app::MainWindowClosing) return;
  RunSet("SetStateImageFile", doc);
}

void Modes::SetStateTextFile(int16_t doc) {
  if (app::MainWindowClosing) return;
  RunSet("SetStateTextFile", doc);
}

void Modes::SetStateNoFile() {
  if (app::MainWindowClosing) return;
  RunSet("SetStateNoFile", Facts().CurrentDocTag());
}

// Not tied to a document, so 0 goes in place of a tag. It has no closing or suspended check of its
// own.
void Modes::EnableRightButtonZoom(bool enable) { RunSet("EnableRightButtonZoom", 0, enable); }

void Modes::SetStateScanning() { RunSet("SetStateScanning", Facts().CurrentDocTag()); }
void Modes::SetStateReading() { RunSet("SetStateReading", Facts().ActiveDocTag()); }

void Modes::SetStateNotReading() {
  RunSet("SetStateNotReading", Facts().CurrentDocTag());
  // The not-reading set restores only some of what the reading set turned
  // off; the document's own set puts back the rest.
  if (GetDocumentState() != 0 && !IsZoneEditorState() && !IsHFEditorState()) RefreshState();
}

void Modes::SetStateZoneEditor() { RunSet("SetStateZoneEditor", Facts().CurrentDocTag()); }
void Modes::SetStateHFEditor() { RunSet("SetStateHFEditor", Facts().CurrentDocTag()); }
void Modes::SetStateNoEditor() { RunSet("SetStateNoEditor", Facts().CurrentDocTag()); }

void Modes::UpdateAnnotationTools(bool enable) {
  if (StateUpdatesSuspended()) return;
  // With no current document the set still runs, with 0 as its document.
  RunSet("UpdateAnnotationTools", Facts().NoCurrentDoc() ? 0 : Facts().CurrentDocTag(), enable);
}

void Modes::EnableBookmarkTools(bool enable) { RunSet("EnableBookmarkTools", 0, enable); }

void Modes::SetStateEditable(int16_t doc) {
  // A tag below 1 is dropped here, while SetStateReadOnly lets it through: UpdateEditCommands
  // relies on that to go read-only without a document.
  if (StateUpdatesSuspended() || doc < 1) return;
  RunSet("SetStateEditable", doc);
}

void Modes::SetStateReadOnly(int16_t doc) {
  if (StateUpdatesSuspended()) return;
  RunSet("SetStateReadOnly", doc);
}

void Modes::SetStateNoText(bool noText) {
  if (app::MainWindowClosing) return;
  const int16_t doc = Facts().CurrentDocTag();
  if (doc < 1) return;
  // Starts false, so if the visibility query does not complete, the set is not run.
  bool image = false;
  zt::Guard("SetStateNoText", [&] { image = Facts().ImageControlVisible(doc); });
  if (!image) return;
  // The argument is turned round: the set takes whether there is text, so noText true runs it with
  // false.
  RunSet("SetStateNoText", doc, !noText);
}

// --- Reading ----------------------------------------------------------------

namespace {
using Cmd = app::CommandId;

// Indexed by read unit, 0 to 6. kReadByCodes runs parallel to it, so an entry added, removed or
// moved here needs the same change there.
constexpr Cmd kReadByCommands[7] = {
    Cmd::mnuReadByWord,      Cmd::mnuReadByPhrase,  Cmd::mnuReadByLine,     Cmd::mnuReadBySentence,
    Cmd::mnuReadByParagraph, Cmd::mnuReadByHeading, Cmd::mnuReadByHighlight};
constexpr const char* kReadByCodes[7] = {"z21", "z22", "z23", "z24", "z25", "z26", "z27"};

// One reading mode: the caption it is looked up by, the command to check, its row in the mode
// lists, the code sent to the browser, and the global flag it turns on, or null when it has none.
struct ReadMode {
  std::string_view caption;
  Cmd command;
  int32_t index;
  const char* code;
  bool* flag;
};
// The last two modes send the same code as Continuous, so the browser cannot tell the three apart
// by it; their flags make the difference inside the program.
const ReadMode kReadModes[5] = {
    {"Continuous", Cmd::mnuReadContinuous, 0, "z11", nullptr},
    {"Self-paced", Cmd::mnuReadSelfPaced, 1, "z12", nullptr},
    {"Word by word", Cmd::mnuReadWordbyWord, 2, "z13", nullptr},
    {"Reading Test", Cmd::mnuReadBackMode, 3, "z11", &app::ReadingTestMode},
    {"Listen and Read", Cmd::mnuReadBackAfter, 4, "z11", &app::ListenAndReadMode}};

}  // namespace

// Sets a list and its twin, whose name is the same with "2" added, so the two show the same row.
// Without frame controls it does nothing.
void Modes::SetBothLists(const char* control, int32_t index) {
  if (FrameControls* c = Controls()) {
    c->SetListIndex(control, index);
    c->SetListIndex(std::string(control) + "2", index);
  }
}

void Modes::SendToBrowser(int16_t doc, std::string_view code) {
  StateFacts& f = Facts();
  BrowserSocket* browser = Actions().browser;
  // Nothing is sent without a browser owner, an attached browser and a real document, since the
  // socket is looked up by document tag.
  if (!browser || !f.BrowserAttached() || doc < 1) return;
  browser->MozSendData(static_cast<int16_t>(f.MozillaSocket(doc)), std::string(code));
}

// Brings the menu, both lists and the browser to one read unit. For unit 3 outside interface
// language 9, the lists go to row 2, the browser gets "z24" and mnuReadBySentence is checked.
void Modes::SetReadByMenu(int16_t unit) {
  if (StateUpdatesSuspended()) return;
  // Cleared first, so that at most one unit is left checked.
  for (Cmd id : kReadByCommands) CheckTool(id, false);
  SetBothLists("comboReadBy", StateModule::ReadUnitToComboIndex(unit));
  // Guards both tables: a unit of -1 or 7 would read outside them.
  const bool known = unit >= 0 && unit <= 6;
  SendToBrowser(Facts().CurrentDocTag(), known ? kReadByCodes[unit] : "");
  // A unit outside the table checks nothing; the attempt is logged.
  if (known) {
    CheckTool(kReadByCommands[unit], true);
  } else {
    zt::Report(false, "CheckTool: no read unit " + std::to_string(unit));
  }
}

// Looks the mode up by its exact caption. "Self-paced" checks mnuReadSelfPaced, sends "z12" and
// puts the lists on row 1. An unknown caption falls back to the code and row of Continuous, with
// both mode flags off.
void Modes::SetReadModeMenu(std::string_view caption) {
  if (StateUpdatesSuspended()) return;
  for (Cmd id : {Cmd::mnuReadContinuous, Cmd::mnuReadWordbyWord, Cmd::mnuReadSelfPaced}) {
    CheckTool(id, false);
  }
  // Both flags are dropped before the lookup, so leaving a flagged mode for any other turns its
  // flag off and the two are never left on together.
  app::ReadingTestMode = false;
  app::ListenAndReadMode = false;
  const ReadMode* mode = nullptr;
  for (const ReadMode& m : kReadModes) {
    if (m.caption == caption) mode = &m;
  }
  if (mode && mode->flag) *mode->flag = true;
  SendToBrowser(Facts().ActiveDocTag(), mode ? mode->code : "z11");
  // A mode outside the table checks nothing; the attempt is logged.
  if (mode) {
    CheckTool(mode->command, true);
  } else {
    zt::Report(false, "CheckTool: no read mode " + std::string(caption));
  }
  SetBothLists("comboReadMode", mode ? mode->index : 0);
}

void Modes::CheckReadLanguageMenu() {
  const int32_t reading = app::Settings.ReadingLanguage_v8;
  // The language list is numbered from 1, so the count itself is a valid position.
  for (int n = 1; n <= Language::SpeakerLanguageCount(); ++n) {
    zt::Guard("CheckReadLanguageMenu", [&] {
      // The language entries are added as the menu is built, one for each
      // installed language, so the bar's id names them.
      const std::string id = Language::nSpeakerLanguageListItem(n);
      // The id serves twice: as the end of the command's name and, read as a number, as the
      // language compared. An id of "12" names mnuLangChoice12 and compares 12 with the reading
      // language.
      CheckAddedTool("mnuLangChoice" + id,
                     Language::SamePrimaryLanguage(std::atoi(id.c_str()), reading));
    });
  }
}

void Modes::SetReadLanguage(int32_t language) {
  // The change must come before the marks are redrawn: they are read from the settings, not from
  // the argument, so they show the language really in force afterwards.
  if (ReadingLanguageChoice* choice = Actions().readingLanguage) choice->ChangeReadingLanguage(language);
  CheckReadLanguageMenu();
}

void Modes::SetSilentReadingTools() {
  if (StateUpdatesSuspended()) return;
  RunSet("SetSilentReadingTools", 0);
}

// Switches the speed controls, their "2" twins and the two menu commands together. The menu
// commands follow even when there are no frame controls.
void Modes::EnableReadingSpeed(bool enable) {
  if (FrameControls* c = Controls()) {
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
  EnableTool(app::CommandId::mnuReadIncreaseReadingSpeed, enable);
  EnableTool(app::CommandId::mnuReadDecreaseReadingSpeed, enable);
}

void Modes::EnableFormatCombos(bool enable) {
  if (StateUpdatesSuspended()) return;
  RunSet("EnableFormatCombos", 0, enable);
}

void Modes::EnableLanguageCombos(bool enable) {
  if (StateUpdatesSuspended()) return;
  RunSet("EnableLanguageCombos", 0, enable);
}

// --- Scanning, pages, views -------------------------------------------------

void Modes::SetScanButtons(bool scanning) {
  RunSet("SetScanButtons", Facts().CurrentDocTag(), scanning);
}
void Modes::EnableScanCancel(bool enable) { RunSet("EnableScanCancel", 0, enable); }
void Modes::EnablePageControls(bool enable) { RunSet("EnablePageControls", 0, enable); }
void Modes::EnablePageNavigation(bool enable) { RunSet("EnablePageNavigation", 0, enable); }
void Modes::EnablePageThumbnail(bool enable) { RunSet("EnablePageThumbnail", 0, enable); }
void Modes::EnableThumbnailView(bool enable) { RunSet("EnableThumbnailView", 0, enable); }
void Modes::EnableToolbarPopups() { RunSet("EnableToolbarPopups", 0); }

void Modes::InitSendTo(bool mailAvailable) {
  // Only ever hides: with mail available nothing is changed, so a later call with true does not
  // bring the commands back.
  if (mailAvailable) return;
  // Hidden with their menu: neither can be reached, nor picked by any
  // other way in.
  for (Cmd id : {Cmd::mnuSendTo, Cmd::mnuMailRecipText, Cmd::mnuMailRecipAttach})
    ShowTool(id, false);
}

// --- Notes and selection ----------------------------------------------------

void Modes::UpdateNoteTools(int16_t doc) {
  if (StateUpdatesSuspended()) return;
  // A tag below 1 stands for the current document.
  if (doc < 1) doc = Facts().CurrentDocTag();
  RunSet("UpdateNoteTools", doc);
}

void Modes::RestorePendingSelection(int16_t doc, bool force) {
  if (doc < 1) return;
  StateFacts& f = Facts();
  zt::Guard("RestorePendingSelection", [&] {
    // Without an owner to ask, the id is 0, which counts as nothing selected; the footnote below
    // is treated alike.
    const int32_t voice = owners.voiceNotes ? owners.voiceNotes->SelectedVoiceNote() : 0;
    if (voice > 0) {
      if (SoundSelection* sounds = Actions().sounds) sounds->SelectSound(doc, voice, false);
      UpdateNoteTools(doc);
    }
    const int32_t note = owners.notes ? owners.notes->SelectedFootnoteId() : 0;
    // While the footnote pane is visible the footnote is left alone, unless force is given.
    if (note >= 1 && (!f.FootnotePaneVisible(doc) || force)) {
      if (FootnoteActions* notes = Actions().footnotes) notes->SelectFootnote(doc, note, false);
      UpdateNoteTools(doc);
    }
  });
}

// Here notesState true means the annotation tools should be off. The document state is set first,
// and only when the kind differs, so the Note command is judged as that state left it.
void Modes::SetDocumentStateAndNotes(int16_t doc, int16_t kind, bool notesState) {
  if (kind != GetDocumentState()) SetDocumentState(doc, kind, false);
  zt::commandbar::Tavrix* bar = ActiveTB();
  if (!bar) return;
  auto note = bar->Tools().Find(app::CommandName(Cmd::mnuNote));
  // Equal values mean the tools are the wrong way round. With notesState true and Note enabled,
  // they are turned off; with Note already disabled, nothing runs.
  if (note && note->Enabled() == notesState) UpdateAnnotationTools(!notesState);
}

void Modes::EnableHighlighterButtons(bool enable) {
  if (StateUpdatesSuspended()) return;
  RunSet("EnableHighlighterButtons", Facts().ActiveDocTag(), enable);
}

void Modes::SetCutCopyEnabled(int16_t doc) {
  zt::Guard("SetCutCopyEnabled", [this, doc] {
    const bool copyAllowed = DocCopyAllowed(doc);
    // While reading, or without a document, cut and copy keep the state they have.
    if (IsReadingState() || doc < 1) return;
    StateFacts& f = Facts();
    if (f.IsDisplayingPicture(doc)) {
      // A page shown as a picture can be copied from but never cut.
      EnableCutMenus(false);
      EnableCopyMenus(copyAllowed &&
                      (f.RubberBandState() == 3 ? true : f.SelectedWordCount(doc) > 0));
    } else {
      const bool sel = f.TextSelLength(doc) > 0;
      // Cut needs an editable document as well, so selected text in a read-only one can be copied
      // but not cut. Copy protection turns off both.
      EnableCutMenus(f.IsEditable(doc) && sel && copyAllowed);
      EnableCopyMenus(sel && copyAllowed);
    }
  });
}

void Modes::UpdateSelectionTools(int16_t doc) {
  // Done before the document test, so both selector commands are unchecked even when no document
  // is open.
  CheckTool(app::CommandId::mnuImageSelector, false);
  CheckTool(app::CommandId::mnuImageSelectorPopup, false);
  if (doc < 1) return;
  zt::Guard("UpdateSelectionTools", [this, doc] {
    StateFacts& f = Facts();
    bool sel = false;
    if (!f.IsDisplayingPicture(doc)) {
      sel = f.TextSelLength(doc) > 0;
    } else if (f.NoteAnnotationSelected(doc)) {
      sel = f.SelectedNoteSelLength(doc) > 0;  // the note's own text, not the page's words
    } else {
      sel = f.SelectedWordCount(doc) > 0;
    }
    // Thumbnail view and copy protection override any selection. Cut and copy then get the same
    // answer.
    sel = sel && !f.ThumbView(doc) && DocCopyAllowed(doc);
    EnableCopyMenus(sel);
    EnableCutMenus(sel);
  });
}

void Modes::SetImageFillUI() { RunSet("SetImageFillUI", Facts().ActiveDocTag()); }

void Modes::EnableCutMenus(bool enable) { RunSet("EnableCutMenus", 0, enable); }
void Modes::EnableCopyMenus(bool enable) { RunSet("EnableCopyMenus", 0, enable); }
void Modes::EnablePasteMenus(bool enable) { RunSet("EnablePasteMenus", 0, enable); }
void Modes::SetPasteEnabled(bool enable) { EnablePasteMenus(enable); }

bool Modes::DocCopyAllowed(int16_t doc) {
  if (doc < 1) doc = Facts().CurrentDocTag();
  // With no document there is nothing to forbid copying, so the answer is yes. DocPrintAllowed
  // follows the same rule.
  if (doc < 1) return true;
  return !Facts().CopyProtected(doc);
}

bool Modes::DocPrintAllowed(int16_t doc) {
  if (doc < 1) doc = Facts().CurrentDocTag();
  if (doc < 1) return true;
  return !Facts().NoPrinting(doc);
}

int16_t Modes::UpdateCurrentDocTag() {
  app::WorkingDocTag = Facts().CurrentDocTag();
  return app::WorkingDocTag;
}

int16_t Modes::ApplyActiveDocumentState() {
  // Read once, so that the state, WorkingDocTag and the returned tag all speak of the same
  // document.
  const int16_t doc = Facts().CurrentDocTag();
  SetStateForDocument(doc, false);
  SetDocumentActiveFlag(true);
  app::WorkingDocTag = doc;
  return doc;
}

void Modes::ApplyNoDocumentState() {
  // State 0 is the one without a document. WorkingDocTag is left as it was.
  SetDocumentState(Facts().CurrentDocTag(), 0, false);
  if (FrameFace* status = Actions().status) status->SetStatusText("");
  SetDocumentActiveFlag(false);
}

void Modes::UpdateEditCommands(int16_t doc) {
  StateFacts& f = Facts();
  if (doc < 1) {
    SetStateReadOnly(doc);
    return;
  }
  // A document open in the zone or HF editor keeps the commands that editor set.
  if (owners.editors && (doc == owners.editors->ZoneEditorDocTag() || doc == owners.editors->HFEditorDocTag())) {
    return;
  }
  zt::Guard("UpdateEditCommands", [&] {
    const bool editable = f.IsEditable(doc);
    if (editable) {
      SetStateEditable(doc);
    } else {
      SetStateReadOnly(doc);
    }
    CheckTool(app::CommandId::mnuEnableEditing, editable);
    const bool note = f.NoteAnnotationSelected(doc);
    if (note) {
      // Runs before the popup commands are read below, because their enabled state is what the
      // cut, copy and paste menus take over.
      if (WindowActions* w = Actions().windows) w->CheckStickyOrTextNoteEditOptions(doc);
      if (zt::commandbar::Tavrix* bar = ActiveTB()) {
        auto enabled = [bar](Cmd id) {
          auto t = bar->Tools().Find(app::CommandName(id));
          // A command missing from the bar counts as disabled.
          return t && t->Enabled();
        };
        EnableCutMenus(enabled(Cmd::mnuAnnPopupCut));
        EnableCopyMenus(enabled(Cmd::mnuAnnPopupCopy));
        EnablePasteMenus(enabled(Cmd::mnuAnnPopupPaste));
      }
    }
    if (LanguageControl* language = Actions().language) language->UpdateLanguageControl(doc);
    bool clip = false;
    // Caught here rather than by the guard around it, so that paste is still set below.
    try {
      clip = f.ClipboardHasPasteable();
    } catch (...) {
      clip = false;  // a clipboard that cannot be read holds nothing to paste
    }
    // Paste needs a selected note or a text view, an editable document and something to paste. It
    // comes last, so it replaces what the note's popup gave paste above.
    SetPasteEnabled((note || f.IsDisplayingText(doc)) && editable && clip);
  });
}

}  // namespace app

namespace GUIModule {

// Ignores its argument and changes nothing.
void NoOperation(int32_t) {}

}  // namespace GUIModule
