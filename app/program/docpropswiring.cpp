// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/docpropswiring.h"

#include "app/core/help.h"
#include "app/core/speechhook.h"
#include "app/docprops/frmdocprops.h"
#include "app/docprops/frmfilejoin.h"
#include "app/docprops/frmsaverange.h"
#include "app/docprops/frmpictureprops.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/combobars.h"
#include "app/frame/frameside.h"
#include "app/frame/frmuserwarning.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/frameface.h"
#include "app/modes/statemodule.h"
#include "app/pageview/pagenumbers.h"
#include "app/program/toolbarswiring.h"
#include "app/reading/voices/voicesface.h"

namespace program {

ProgramDocProps::ProgramDocProps(mainframe::FrameSide& side, vocalonModule::FrameVoices& voices,
                                 ProgramToolbars& toolbars)
    : side_(side), voices_(voices), toolbars_(toolbars) {}

void ProgramDocProps::ShowFileProps() {
  if (showing_) return;
  showing_ = true;
  frmDocProps dialog(*this);
  dialog.Show(true, side_.Frame());
  showing_ = false;
}

bool ProgramDocProps::ShowPictureProps() {
  if (showing_) return true;
  if (!DocProps::SinglePictureSelected()) return false;
  showing_ = true;
  frmPictureProps dialog(*this);
  dialog.Show(true, side_.Frame());
  showing_ = false;
  return true;
}

void ProgramDocProps::ShowFileJoin() {
  if (showing_) return;
  showing_ = true;
  frmFileJoin dialog(*this);
  dialog.Show(true, side_.Frame());
  showing_ = false;
}

void ProgramDocProps::SavePageRange() {
  if (showing_) return;
  showing_ = true;
  DocProps::SavePageRange(*this, side_.Frame());
  showing_ = false;
}

std::string ProgramDocProps::PageBoxText(int32_t page, int32_t offset) {
  return vocalonModule::PageBoxText(page, offset);
}
bool ProgramDocProps::ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) {
  return vocalonModule::ConvertPageNum(text, value, static_cast<int16_t>(offset));
}
void ProgramDocProps::SetStatusText(const std::string& text) { side_.Face().SetStatusText(text); }

app::DocumentNoteOptions* ProgramDocProps::NoteOptions(int16_t doc) {
  frmChildDoc* w = docwindow::Window(doc);
  return w && w->Data() ? &w->Data()->NoteOptions() : nullptr;
}

// The note options just saved reach the sticky and text notes on the page.
void ProgramDocProps::UpdateStickyOrTextNoteFontAndColor(int16_t doc) {
  if (frmChildDoc* w = docwindow::Window(doc)) w->UpdateStickyOrTextNoteFontAndColor();
}

namespace {
zt::forms::ComboBox* WritingCombo(mainframe::FrameSide& side, bool sizes) {
  mainframe::frmMDI* frame = side.Frame();
  if (!frame || !frame->Combos()) return nullptr;
  mainframe::ComboBarControls& bar = frame->Combos()->Bar(0);
  return sizes ? bar.comboWritingFontSize : bar.comboWritingFont;
}
}  // namespace

std::vector<std::string> ProgramDocProps::WritingFonts() {
  std::vector<std::string> out;
  if (zt::forms::ComboBox* c = WritingCombo(side_, false))
    for (int i = 0; i < c->ListCount(); ++i) out.push_back(c->List(i));
  return out;
}

bool ProgramDocProps::WritingSizesListed() {
  zt::forms::ComboBox* c = WritingCombo(side_, true);
  return c && c->ListCount() > 0;
}

void ProgramDocProps::ShowNoteOptionsNotice() {
  frmUserWarning notice;
  notice.DisplayWarning(
      "     Sticky and Text Note Settings will be saved in the current document only.  To change your "
      "default settings for Sticky and Text Notes, go to the \"Tools\" menu, select \"Note\", then "
      "\"Default Note Options...\".",
      "DocPropsNoteOptionsWarningDisabled", "Document Properties");
}

void ProgramDocProps::SpeakButtonName(const std::string& text) {
  vocalonModule::SpeakButtonName(text);
}
void ProgramDocProps::ShutUpAll() { voices_.ShutUpAll(); }
void ProgramDocProps::ClearStatusText() { side_.Face().SetStatusText(""); }
void ProgramDocProps::ShowHelpTopic(const std::string& topic) { HelpModule::ShowHelpTopic(topic); }
void ProgramDocProps::RefreshState() { StateModule::RefreshState(); }
bool ProgramDocProps::DocContainsToolbarInfo(int16_t doc) {
  return toolbars_.DocContainsToolbarInfo(doc);
}
void ProgramDocProps::SaveTBToDoc(int16_t doc, bool include) { toolbars_.SaveTBToDoc(doc, include); }

}  // namespace program
