// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/toolbarswiring.h"

#include "app/core/apppaths.h"
#include "app/core/usersettings.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docwindows.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "app/pageview/viewermodule.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/voices/voicesface.h"
#include "app/toolbars/toolbarsubsystem.h"
#include "outside/docstore/document.h"
#include "outside/gamepad/eventsoundplayer.h"
#include "outside/gamepad/gamepad.h"
#include "outside/richtext/atx45.h"
#include "platform/core/eventloop.h"

namespace program {
namespace {

class Documents final : public Toolbars::ToolbarDocuments {
 public:
  Documents(docwindow::FrameDocuments& windows, Reading::FrameReading& reading)
      : windows_(windows), reading_(reading) {}
  int16_t ActiveDocTag() override { return windows_.ActiveDocTag(); }
  bool HasDocumentObject(int16_t doc) override {
    app::DocModel* m = app::Docs().Doc(doc);
    return m && m->ZNDLFile() != nullptr;
  }
  std::string DocumentTag(int16_t doc) override {
    app::DocModel* m = app::Docs().Doc(doc);
    return m && m->ZNDLFile() ? m->ZNDLFile()->Tag() : std::string();
  }
  void SetDocumentTag(int16_t doc, const std::string& tag) override {
    app::DocModel* m = app::Docs().Doc(doc);
    if (m && m->ZNDLFile()) m->ZNDLFile()->SetTag(tag);
  }
  void MarkDirty(int16_t doc) override { windows_.MarkDirty(doc); }
  bool IsDisplayingPicture(int16_t doc) override { return windows_.IsDisplayingPicture(doc); }
  std::vector<int16_t> OpenDocs() override {
    std::vector<int16_t> tags;
    for (const docwindow::WindowEntry& w : windows_.OpenWindows()) tags.push_back(w.docTag);
    return tags;
  }
  void SetTextBackColor(int16_t doc, int16_t colourNumber) override {
    if (frmChildDoc* w = docwindow::Window(doc)) {
      w->TextBox().SetBackColor(static_cast<int32_t>(viewerModule::ColorNumberToRGB(colourNumber)));
    }
  }
  void SetImageBackgroundColor(int16_t colourNumber) override {
    app::Settings.ImageBackgroundColor = colourNumber;
    captureModule::SetImageBackgroundColor(colourNumber);
  }
  int16_t OpenRecentFile(const std::string& path) override { return windows_.OpenFile(path); }
  std::string UserFolder() override { return app::Paths.UserDocumentFolder; }
  bool IsReading() override { return reading_.IsReading(); }

 private:
  docwindow::FrameDocuments& windows_;
  Reading::FrameReading& reading_;
};

// The game pad's commands run as the menu commands of the same names.
class PadActions final : public DirectInputModule::GamePadActions {
 public:
  PadActions(mainframe::FrameSide& side, docwindow::FrameDocuments& windows, Reading::FrameReading& reading,
             vocalonModule::FrameVoices& voices)
      : side_(side), windows_(windows), reading_(reading), voices_(voices) {}
  int16_t ActiveDocTag() override { return windows_.ActiveDocTag(); }
  bool CommandEnabled(const std::string& id) override { return side_.CommandTools().Enabled(id); }
  bool ReadingAllowed() override { return StateModule::ReadingAllowed(); }
  bool DictionaryAllowed() override { return app::FeatureLocks.DictionaryEnabled; }
  bool IsReading() override { return reading_.IsReading(); }
  bool ThumbView(int16_t doc) override { return app::Facts().ThumbView(doc); }
  void ThumbnailButton(int16_t, int, bool) override {}
  void ThumbnailDirection(int16_t, int) override {}
  void PauseOrResumeReading() override {
    Run(CommandEnabled("mnuReadStartReading") ? "mnuReadStartReading" : "mnuPauseReading");
  }
  void NextPage(int16_t doc) override { windows_.GoToNextPage(doc); }
  void PreviousPage(int16_t doc) override { windows_.GoToPreviousPage(doc); }
  void ScanNew() override { Run("mnuScanNew"); }
  void CancelScan() override { Run("mnuScanCancelScanning"); }
  void ToggleThumbnailView(int16_t) override { Run("mnuThumbnailView"); }
  void LookUpDefinition() override { Run("mnuGetDefinition"); }
  void ActivateNextDocument() override { viewerModule::ActivateNextDocument(); }
  void MoveSelectionUpDown(bool) override {}
  void MoveSelectionRight() override {}
  void MoveSelectionLeft() override {}
  void StopSpeech() override { voices_.ShutUpAll(); }

 private:
  void Run(const char* id) {
    if (mainframe::frmMDI* frame = side_.Frame()) frame->Dispatcher().HandleMenuItem(id, "", 0, true);
  }
  mainframe::FrameSide& side_;
  docwindow::FrameDocuments& windows_;
  Reading::FrameReading& reading_;
  vocalonModule::FrameVoices& voices_;
};

// The desktop's sound service is asked for on the first sound only.
class LazySounds final : public zt::gamepad::EventSoundPlayer {
 public:
  bool Play(const std::string& sound) override {
    if (!player_) player_ = zt::gamepad::MakeDesktopSoundPlayer();
    return player_->Play(sound);
  }

 private:
  std::unique_ptr<zt::gamepad::EventSoundPlayer> player_;
};

}  // namespace

struct ProgramToolbars::Impl {
  Impl(mainframe::FrameSide& side, docwindow::FrameDocuments& windows, Reading::FrameReading& reading,
       vocalonModule::FrameVoices& voices, Toolbars::ToolbarSetServer* classroom)
      : documents(windows, reading),
        padActions(side, windows, reading, voices),
        pad(zt::gamepad::OpenSystemGamePads()),
        subsystem(Toolbars::ToolbarPorts{side.ToolbarFrame(), side.CommandTools(), documents,
                                         classroom ? *classroom : server},
                  padActions,
                  *pad, sounds, zt::EventLoop::Ui()) {}
  Documents documents;
  Toolbars::ToolbarSetServer server;
  PadActions padActions;
  LazySounds sounds;
  std::unique_ptr<zt::gamepad::GamePad> pad;
  Toolbars::ToolbarSubsystem subsystem;
};

ProgramToolbars::ProgramToolbars(mainframe::FrameSide& side, docwindow::FrameDocuments& documents,
                                 Reading::FrameReading& reading, vocalonModule::FrameVoices& voices,
                                 Toolbars::ToolbarSetServer* server)
    : d_(std::make_unique<Impl>(side, documents, reading, voices, server)) {}

ProgramToolbars::~ProgramToolbars() = default;

void ProgramToolbars::AddRecentFile(const std::string& path) { d_->subsystem.RecentFiles().AddQuickPick(path); }
void ProgramToolbars::ApplyDocToolbar(int16_t tag) { d_->subsystem.Module().ApplyDocToolbar(tag); }
bool ProgramToolbars::DocContainsToolbarInfo(int16_t tag) {
  return d_->subsystem.Module().DocContainsToolbarInfo(tag);
}

void ProgramToolbars::SaveTBToDoc(int16_t tag, bool include) {
  d_->subsystem.Module().SaveTBToDoc(tag, include);
}

void ProgramToolbars::SaveDocToolbar(int16_t tag) {
  if (d_->subsystem.Module().DocContainsToolbarInfo(tag)) d_->subsystem.Module().SaveTBToDoc(tag, true);
}

Toolbars::ToolbarsFace& ProgramToolbars::Face() { return d_->subsystem; }
QuickPicks::QuickPickList& ProgramToolbars::RecentFiles() { return d_->subsystem.RecentFiles(); }
void ProgramToolbars::TweakBackColorButton() { d_->subsystem.TweakBackColorButton(); }

}  // namespace program
