// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/docpropswiring.h"

#include "app/core/help.h"
#include "app/core/speechhook.h"
#include "app/docprops/frmdocprops.h"
#include "app/docprops/frmfilejoin.h"
#include "app/docprops/frmsaverange.h"
#include "app/docprops/frmpictureprops.h"
#include "app/frame/frameside.h"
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
