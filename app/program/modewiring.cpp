// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/modewiring.h"

#include <string>

#include "app/core/help.h"
#include "app/core/registrysettings.h"
#include "app/core/users.h"
#include "app/docwindow/documentwindows.h"
#include "app/frame/frameside.h"
#include "app/modes/featurelocks.h"
#include "app/pageview/pageviewports.h"
#include "app/program/highlightswiring.h"
#include "app/docwindow/windownotes.h"
#include "app/program/noteswiring.h"
#include "app/program/scanwiring.h"
#include "app/scanocr/capture.h"
#include "app/program/voicenoteswiring.h"

namespace program {

bool ProgramStateFacts::IsFootnoteWindow(int16_t doc) {
  return p_.highlights.IsFootnoteWindow(doc);
}
bool ProgramStateFacts::SelectedFootnoteIsBubbleNote(int16_t doc) {
  return p_.notes.Windows().SelectedFootnoteIsBubbleNote(doc);
}
int32_t ProgramStateFacts::SelectedFootnote() { return p_.notes.Windows().SelectedFootnoteId(); }
int32_t ProgramStateFacts::SelectedVoiceNote() { return p_.voiceNotes.Notes().SelectedVoiceNote(); }
bool ProgramStateFacts::EditOCRActive() { return p_.windows.EditUnderlyingTextOn(); }
int16_t ProgramStateFacts::ZoneEditorDocTag() { return p_.windows.ZoneEditorDocTag(); }
int16_t ProgramStateFacts::HFEditorDocTag() { return p_.windows.HFEditorDocTag(); }
ProgramStateFacts::ProgramStateFacts(const ModeParts& parts, app::Documents& documents)
    : DocumentStateFacts(parts.pageView.Windows(), documents), p_(parts) {}

app::ScanningFacts& ProgramStateFacts::Scanning() { return p_.scanning.Capture(); }

void ProgramModePorts::ShowHelpTopic(std::string_view topic) {
  HelpModule::ShowHelpTopic(std::string(topic));
}

void ProgramModePorts::PostHelpCompanionLocks(int32_t bits) {
  varModule::PostHelpCompanionLocks(static_cast<int16_t>(bits));
}

void ProgramModePorts::PostHelpCompanionSettings() { varModule::PostHelpCompanionSettings(); }

int ProgramModePorts::LockHashCost() { return app::kLockHashCost; }

app::ModeFrame& ProgramModePorts::Frame() { return side_; }

}  // namespace program
