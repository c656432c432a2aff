// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/framevoices.h"

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/frame/combobars.h"
#include "app/frame/frameports.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/framestate.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "app/options/optionsports.h"
#include "app/core/programstate.h"
#include "app/wordref/corestore.h"
#include "platform/forms/lists.h"

namespace mainframe {
namespace {

// A null box gives an empty list, so callers need to test only the bars. The strings are copies
// and do not follow the box.
std::vector<std::string> Items(const zt::forms::ComboBox* box) {
  std::vector<std::string> items;
  if (!box) return items;
  for (int i = 0; i < box->ListCount(); ++i) items.push_back(box->List(i));
  return items;
}

// Looked up afresh on each call, because the frame may be attached or its bars set after this
// object was made; the pointer is not to be kept.
ComboBars* BarsOf(FrameSide& side) {
  frmMDI* f = side.Frame();
  return f ? f->Combos() : nullptr;
}

}  // namespace

void FrameVoicePorts::SetStatusText(const std::string& text) {
  if (frmMDI* f = side_.Frame()) f->SetStatusText(text);
}

int16_t FrameVoicePorts::MessageBox(const std::string& text, int buttons, int icon,
                                         bool noSpeech) {
  std::string prompt;
  // With noSpeech the box gets no prompt at all and 1 as its last argument; otherwise it gets the
  // local prompt and 0. The button chosen comes back as the box reports it.
  return docs_.Dialogs().ZNDLBox(text, noSpeech ? nullptr : &prompt, buttons, icon,
                                         noSpeech ? 1 : 0);
}

std::string FrameVoicePorts::WpmText() {
  ComboBars* b = BarsOf(side_);
  return b ? b->SpeedText() : std::string();
}

void FrameVoicePorts::SetWpmText(const std::string& text) {
  if (ComboBars* b = BarsOf(side_)) b->SetSpeedText(text);
}

// Without a frame, the boxes' own captions.
std::vector<std::string> FrameVoicePorts::ReadByItems() {
  ComboBars* b = BarsOf(side_);
  return b ? Items(b->Bar(0).comboReadBy) : vocalonModule::ReadByCaptions();
}

std::string FrameVoicePorts::ReadByText() {
  ComboBars* b = BarsOf(side_);
  // Bars can exist before their boxes do, so the box pointer is tested as well; either one missing
  // gives an empty text.
  return b && b->Bar(0).comboReadBy ? b->Bar(0).comboReadBy->Text() : std::string();
}

// Selecting runs the box's click procedure, which mirrors the other copy.
void FrameVoicePorts::SelectReadBy(int position) {
  if (ComboBars* b = BarsOf(side_); b && b->Bar(0).comboReadBy)
    b->Bar(0).comboReadBy->SetListIndex(position);
}

std::vector<std::string> FrameVoicePorts::ReadModeItems() {
  ComboBars* b = BarsOf(side_);
  // The module's captions stand in for missing bars alone. Bars whose box is null give an empty
  // list, through Items.
  return b ? Items(b->Bar(0).comboReadMode) : vocalonModule::ReadModeCaptions();
}

void FrameVoicePorts::SelectReadMode(int position) {
  if (ComboBars* b = BarsOf(side_); b && b->Bar(0).comboReadMode)
    b->Bar(0).comboReadMode->SetListIndex(position);
}

int32_t FrameVoicePorts::ActiveDocTag() { return modes_.Facts().ActiveDocTag(); }

std::string FrameVoicePorts::LocalPronFile(int32_t docTag) {
  // Tags count from 1, so 0 or less means no document and the table is not asked. The test comes
  // before the cast to 16 bits, and a tag without a document also gives an empty path.
  const app::DocModel* doc = docTag > 0 ? docs_.Doc(static_cast<int16_t>(docTag)) : nullptr;
  return doc ? doc->LocalPronFile : std::string();
}

void FrameVoicePorts::DictionaryMenusFollow(int32_t language) {
  // The menus are null until the frame has loaded its command bar; a language change before that
  // leaves the entries alone.
  if (app::CommandBarPorts* menus = side_.Menus())
    varModule::EnableDictMenus(*menus, LexicalModule::ChosenDictionary(language), language);
}

bool FrameVoicePorts::SpeechTestRunning() {
  frmMDI* f = side_.Frame();
  // The Options port may be absent from a frame; no port counts as no test running.
  return f && f->Ports().options && f->Ports().options->SpeechTestRunning();
}

bool FrameVoicePorts::BrowserAddOn() { return BrowserAddOnMode; }

void FrameVoicePorts::SendToBrowser(int32_t doc, const std::string& text) {
  if (frmMDI* f = side_.Frame(); f && f->Ports().web)
    f->Ports().web->SendToBrowser(static_cast<int16_t>(doc), text);
}

}  // namespace mainframe
