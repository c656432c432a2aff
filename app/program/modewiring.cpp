// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/modewiring.h"

#include <string>

#include "app/core/help.h"
#include "app/core/registrysettings.h"
#include "app/core/users.h"
#include "app/docwindow/documentwindows.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/frameface.h"
#include "app/frameface/framestate.h"
#include "app/modes/featurelocks.h"
#include "app/online/front/onlinebooks.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/viewermodule.h"
#include "app/prediction/wpmodule.h"
#include "app/program/highlightswiring.h"
#include "app/program/linkwiring.h"
#include "app/docwindow/windownotes.h"
#include "app/program/noteswiring.h"
#include "app/program/onlinewiring.h"
#include "app/program/predictionwiring.h"
#include "app/program/scanwiring.h"
#include "app/scanocr/capture.h"
#include "app/program/spellingwiring.h"
#include "app/textedit/textboxmodule.h"
#include "app/program/toolbarswiring.h"
#include "app/program/vocabularywiring.h"
#include "app/program/voicenoteswiring.h"
#include "app/program/writingwiring.h"
#include "app/reading/voices/programvoices.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/voices.h"
#include "app/spelling/autospell.h"
#include "app/toolbars/quickpicks.h"

namespace program {

// Answers what the modes ask about the program and carries out what they want done, mostly by
// passing the call to the part that owns the matter. Facts and actions each hold their own copy of
// ModeParts, but that is a struct of references, so both reach the same live parts. Some answers
// come from program-wide flags instead, such as silent reading and the browser mode. The mode
// ports cover help, spelling and the reading language. Nothing is cached here, so an answer is as
// fresh as the part or flag behind it.
bool ProgramStateFacts::IsFootnoteWindow(int16_t doc) {
  return p_.highlights.IsFootnoteWindow(doc);
}
bool ProgramStateFacts::SelectedFootnoteIsBubbleNote(int16_t doc) {
  return p_.notes.Windows().SelectedFootnoteIsBubbleNote(doc);
}
// Takes no document, unlike the bubble-note question above: the notes' windows keep the id, and it
// is returned as they give it.
int32_t ProgramStateFacts::SelectedFootnote() { return p_.notes.Windows().SelectedFootnoteId(); }
int32_t ProgramStateFacts::SelectedVoiceNote() { return p_.voiceNotes.Notes().SelectedVoiceNote(); }
bool ProgramStateFacts::EditOCRActive() { return p_.windows.EditUnderlyingTextOn(); }
int16_t ProgramStateFacts::ZoneEditorDocTag() { return p_.windows.ZoneEditorDocTag(); }
int16_t ProgramStateFacts::HFEditorDocTag() { return p_.windows.HFEditorDocTag(); }
// The page view is the one part used during construction, through Windows(), so it must already
// exist. The other parts are only stored as references here and may be made later.
ProgramStateFacts::ProgramStateFacts(const ModeParts& parts, app::Documents& documents)
    : DocumentStateFacts(parts.pageView.Windows(), documents), p_(parts) {}

// Hands out the capture part itself, not a snapshot, so the caller sees scanning change as it
// happens.
app::ScanningFacts& ProgramStateFacts::Scanning() { return p_.scanning.Capture(); }
// The same flag that ProgramLink::BrowserLinkActive reads: the add-on mode, not a count of
// connected pages.
bool ProgramStateFacts::BrowserAttached() { return mainframe::BrowserAddOnMode; }
bool ProgramStateFacts::SilentReadingOn() { return app::SilentReading; }
bool ProgramStateFacts::ChangeUserAllowed() { return varModule::ChangeUserAllowed(); }

void ProgramModeActions::LockTextBoxes(int16_t doc) { p_.textWindows.LockTextBoxes(doc); }
void ProgramModeActions::UnlockTextBoxes(int16_t doc) {
  p_.textWindows.UnlockTextBoxes(doc);
}
void ProgramModeActions::UpdateLanguageControl(int16_t doc) {
  p_.writing.UpdateLanguageControl(doc);
}
void ProgramModeActions::BuildZoomCombos(bool forImage) {
  viewerModule::BuildZoomCombos(p_.pageView, forImage);
}
// The tag is settled before any lookup: 0 or -1 goes to ActiveWindow(), while 4 goes to
// WindowOf(4).
void ProgramModeActions::UpdateThumbnail(int16_t doc) {
  Imaging::UpdateThumbnail(p_.pageView,
                           doc <= 0 ? p_.pageView.ActiveWindow() : p_.pageView.WindowOf(doc));
}
void ProgramModeActions::EnableQuickPicks(bool enable) {
  p_.toolbars.RecentFiles().EnableQuickPicks(enable);
}
void ProgramModeActions::EnableBackColorButton(bool enable) {
  p_.toolbars.EnableBackColorButton(enable);
}
void ProgramModeActions::TweakBackColorButton() { p_.toolbars.TweakBackColorButton(); }
void ProgramModeActions::TurnOffWordPrediction() { p_.prediction.Module().TurnOffWordPrediction(); }
void ProgramModeActions::CloseFootnote(int16_t doc) { p_.notes.Windows().CloseFootnote(doc); }
void ProgramModeActions::SelectSound(int16_t doc, int32_t id) {
  p_.voiceNotes.Notes().SelectSound(doc, id, false);
}
void ProgramModeActions::SelectFootnote(int16_t doc, int32_t id) {
  p_.notes.Windows().SelectFootnote(doc, id, false);
}
// Addressed by socket, not by document, and the link's MozSendData does not test the number, so
// the caller must pass a real one. It is narrowed to 16 bits and must therefore fit in them: 7
// stays 7. The text is copied because the link wants a std::string.
void ProgramModeActions::SendToBrowser(int32_t socket, std::string_view text) {
  p_.link.MozSendData(static_cast<int16_t>(socket), std::string(text));
}
void ProgramModeActions::VLEnableHighlightMenu(bool enable) {
  p_.vocabulary.EnableListMenus(enable);
}
void ProgramModeActions::EnableOnlineMenus(bool enable) {
  p_.online.Books().EnableOnlineMenus(enable);
}
void ProgramModeActions::SetStatusText(std::string_view text) {
  p_.side.Face().SetStatusText(std::string(text));
}
// Clearing is simply setting an empty text, so both calls take the same path through the frame's
// face.
void ProgramModeActions::ClearStatusText() { p_.side.Face().SetStatusText(""); }

void ProgramModePorts::ShowHelpTopic(std::string_view topic) {
  HelpModule::ShowHelpTopic(std::string(topic));
}

// Only the low 16 bits go on: 0x10005 would arrive as 5. A lock meant for the help companion must
// have its bit within that range.
void ProgramModePorts::PostHelpCompanionLocks(int32_t bits) {
  varModule::PostHelpCompanionLocks(static_cast<int16_t>(bits));
}

void ProgramModePorts::PostHelpCompanionSettings() { varModule::PostHelpCompanionSettings(); }

int ProgramModePorts::LockHashCost() { return app::kLockHashCost; }

// The frame's side serves as the modes' frame directly, with no adapter between them.
app::ModeFrame& ProgramModePorts::Frame() { return side_; }

// Reaches spelling only when called, since the spelling part is made after this object; a call
// during start-up would come too early.
void ProgramModePorts::SetSpellAsYouType(bool on) { spelling_.AutoSpell().SwitchEverywhere(on); }

void ProgramModePorts::ChangeReadingLanguage(int32_t language) {
  voices_.Engine().ChangeReadingLanguage(language);
}

}  // namespace program
