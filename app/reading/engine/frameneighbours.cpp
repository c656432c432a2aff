// Zandrel Tessaly - GPL-3.0-or-later
// What the speech services ask of the main frame: the status bar, the
// speed boxes and the reading-unit and read-mode boxes of the combo bars,
// and the reading engine's state.  Every call finds the frame anew, so the
// neighbours can be installed before the frame exists and outlive it.

#include <string>
#include <vector>

#include "app/mainframe/combobars.h"
#include "app/mainframe/frmmdi.h"
#include "app/modes/statefacts.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/voices/voiceneighbours.h"
#include "platform/forms/lists.h"

namespace Reading {
namespace {

using mainframe::ComboBars;

std::vector<std::string> Items(const zt::forms::ComboBox* box) {
  std::vector<std::string> items;
  if (!box) return items;
  for (int i = 0; i < box->ListCount(); ++i) items.push_back(box->List(i));
  return items;
}

class FrameVoiceNeighbours : public vocalonModule::VoiceNeighbours {
 public:
  void SetStatusText(const std::string& text) override {
    if (mainframe::frmMDI* f = mainframe::frmMDI::Current()) f->SetStatusText(text);
  }
  std::string WpmText() override {
    ComboBars* b = ComboBars::Current();
    return b ? b->SpeedText() : std::string();
  }
  void SetWpmText(const std::string& text) override {
    if (ComboBars* b = ComboBars::Current()) b->SetSpeedText(text);
  }
  std::vector<std::string> ReadByItems() override {
    ComboBars* b = ComboBars::Current();
    return b ? Items(b->Bar(0).comboReadBy) : VoiceNeighbours::ReadByItems();
  }
  std::string ReadByText() override {
    ComboBars* b = ComboBars::Current();
    return b && b->Bar(0).comboReadBy ? b->Bar(0).comboReadBy->Text() : std::string();
  }
  // Selecting runs the box's click procedure, which mirrors the other copy.
  void SelectReadBy(int position) override {
    if (ComboBars* b = ComboBars::Current(); b && b->Bar(0).comboReadBy)
      b->Bar(0).comboReadBy->SetListIndex(position);
  }
  std::vector<std::string> ReadModeItems() override {
    ComboBars* b = ComboBars::Current();
    return b ? Items(b->Bar(0).comboReadMode) : VoiceNeighbours::ReadModeItems();
  }
  void SelectReadMode(int position) override {
    if (ComboBars* b = ComboBars::Current(); b && b->Bar(0).comboReadMode)
      b->Bar(0).comboReadMode->SetListIndex(position);
  }
  bool ReadingActive() override {
    ReadingEngine* e = Engine();
    return e && e->State().ReadingActive;
  }
  void StopReadingIfActive() override { Reading::StopReadingIfActive(); }
  int32_t ActiveDocTag() override { return app::Facts().ActiveDocTag(); }
};

}  // namespace

void InstallFrameNeighbours() {
  static FrameVoiceNeighbours neighbours;
  vocalonModule::SetVoiceNeighbours(&neighbours);
}

}  // namespace Reading
