// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/docpropswiring.h"

#include "app/core/help.h"
#include "app/core/speechhook.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/combobars.h"
#include "app/frame/frameside.h"
#include "app/frameface/frmuserwarning.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/frameface.h"
#include "app/modes/statemodule.h"
#include "app/pageview/pagenumbers.h"
#include "platform/forms/lists.h"

namespace program {

// Connects the document properties dialogs to the frame, the modes, the open documents and the
// preference files, mostly by passing each request on to its owner. The dialogs are given this
// object as their ports while it is still being constructed; dialogs_ is the last member, so the
// references those ports use are bound by then. Per-document requests look the window up by tag at
// each call and keep no pointer to it.
ProgramDocProps::ProgramDocProps(mainframe::FrameSide& side, Toolbars::DocumentToolbarSet& toolbars,
                                 app::Modes& modes, app::Documents& documents,
                                 app::SpeechPorts& feedback, PrefFileModule::PrefFiles& prefs)
    : side_(side),
      modes_(modes),
      documents_(documents),
      feedback_(feedback),
      prefs_(prefs),
      dialogs_(*this, side.Face(), feedback, toolbars, side) {}

void ProgramDocProps::AddCommands(app::CommandRegistry& commands) {
  DocProps::AddDocPropsCommands(commands, dialogs_, side_);
}
app::Dialogs& ProgramDocProps::Dialogs() { return documents_.Dialogs(); }

std::string ProgramDocProps::PageBoxText(int32_t page, int32_t offset) {
  return vocalonModule::PageBoxText(page, offset);
}
// The offset is narrowed to 16 bits on the way, so it must lie between -32768 and 32767; 40000
// would arrive as -25536.
bool ProgramDocProps::ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) {
  return vocalonModule::ConvertPageNum(text, value, static_cast<int16_t>(offset));
}

// Null when the tag has no window or the window has no data, so callers test the result. The
// pointer leads into the window's own data and must not be kept beyond it.
app::DocumentNoteOptions* ProgramDocProps::NoteOptions(int16_t doc) {
  frmChildDoc* w = docwindow::Window(documents_, doc);
  return w && w->Data() ? &w->Data()->NoteOptions() : nullptr;
}

// The note options just saved reach the sticky and text notes on the page.
void ProgramDocProps::UpdateStickyOrTextNoteFontAndColor(int16_t doc) {
  if (frmChildDoc* w = docwindow::Window(documents_, doc)) w->Notes().UpdateStickyOrTextNoteFontAndColor();
}

std::vector<std::string> ProgramDocProps::WritingFonts() { return side_.WritingFontNames(0); }

bool ProgramDocProps::WritingSizesListed() { return !side_.WritingFontSizes(0).empty(); }

void ProgramDocProps::ShowNoteOptionsNotice() {
  // The box is made afresh for each notice and lives only for this call. The adjacent literals
  // below join into one message, so each piece but the last keeps its closing space. The value
  // name and the caption follow the message.
  frmUserWarning notice(feedback_, prefs_);
  notice.DisplayWarning(
      "     Sticky and Text Note Settings will be saved in the current document only.  To change your "
      "default settings for Sticky and Text Notes, go to the \"Tools\" menu, select \"Note\", then "
      "\"Default Note Options...\".",
      "DocPropsNoteOptionsWarningDisabled", "Document Properties");
}

void ProgramDocProps::ShowHelpTopic(const std::string& topic) { HelpModule::ShowHelpTopic(topic); }
void ProgramDocProps::RefreshState() { modes_.RefreshState(); }

}  // namespace program
