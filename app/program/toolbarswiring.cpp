// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/toolbarswiring.h"

#include "app/core/apppaths.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/selection.h"
#include "app/pageview/viewermodule.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/voices/voicesface.h"
#include "app/spelling/autospell.h"
#include "app/thumbnails/thumbnailsite.h"
#include "app/toolbars/toolbarsubsystem.h"
#include "outside/gamepad/eventsoundplayer.h"
#include "outside/gamepad/gamepad.h"
#include "outside/thumbnails/miniara.h"
#include "platform/core/eventloop.h"

namespace program {
namespace {

// The page images' background, the active view, the spelling check and
// the user's folder, as the bars' commands ask them.
class Documents final : public Toolbars::ToolbarDocuments {
 public:
  Documents(pageview::PageViewSite& site, mainframe::FrameSide& side, Spelling::AutoSpell& autoSpell)
      : side_(side), autoSpell_(autoSpell), site_(site) {}
  void SetImageBackgroundColor(int16_t colourNumber) override {
    app::Settings.ImageBackgroundColor = colourNumber;
    captureModule::SetImageBackgroundColor(site_, colourNumber);
  }
  void UpdateActiveView() override { side_.PrepareForCommand(); }
  void QueueSpellCheck(int16_t doc) override { autoSpell_.autoSpellQueueCheck(doc); }
  std::string UserFolder() override { return app::Paths.UserDocumentFolder; }

 private:
  mainframe::FrameSide& side_;
  Spelling::AutoSpell& autoSpell_;
  pageview::PageViewSite& site_;
};

// The game pad's commands run as the menu commands of the same names.
class PadActions final : public DirectInputModule::GamePadActions {
 public:
  PadActions(app::Documents& docs, pageview::PageViewSite& site, mainframe::FrameSide& side,
             docwindow::FrameDocuments& windows, Reading::FrameReading& reading,
             vocalonModule::FrameVoices& voices, app::Modes& modes)
      : docs_(docs),
        side_(side),
        windows_(windows),
        reading_(reading),
        voices_(voices),
        site_(site),
        modes_(modes) {}
  bool CommandEnabled(app::CommandId id) override {
    return side_.CommandTools().Enabled(std::string(app::CommandName(id)));
  }
  bool ReadingAllowed() override { return StateModule::ReadingAllowed(); }
  bool DictionaryAllowed() override { return app::FeatureLocks.DictionaryEnabled; }
  bool IsReading() override { return reading_.IsReading(); }
  bool ThumbView(int16_t doc) override { return modes_.Facts().ThumbView(doc); }
  void ThumbnailButton(int16_t doc, int button, bool pressed) override {
    int32_t number = button;
    if (zt::thumbnails::Miniara* view = ThumbnailModule::ThumbnailView(docs_, doc))
      view->GamePadButton(number, pressed);
  }
  void ThumbnailDirection(int16_t doc, int direction) override {
    int32_t code = direction;
    if (zt::thumbnails::Miniara* view = ThumbnailModule::ThumbnailView(docs_, doc))
      view->GamePadDirection(true, code);
  }
  void PauseOrResumeReading() override {
    using Cmd = app::CommandId;
    Run(CommandEnabled(Cmd::mnuReadStartReading) ? Cmd::mnuReadStartReading : Cmd::mnuPauseReading);
  }
  void ScanNew() override { Run(app::CommandId::mnuScanNew); }
  void CancelScan() override { Run(app::CommandId::mnuScanCancelScanning); }
  void ToggleThumbnailView(int16_t) override { Run(app::CommandId::mnuThumbnailView); }
  void LookUpDefinition() override { Run(app::CommandId::mnuGetDefinition); }
  void ActivateNextDocument() override { viewerModule::ActivateNextDocument(site_); }
  // The arrow keys' moves on the active window's page, none extending.
  void MoveSelectionUpDown(bool up) override {
    if (pageview::PageWindow* w = site_.WindowOf(windows_.ActiveDocTag()))
      Selection::LeadUpDownArrowKey(site_, *w, up, 0);
  }
  void MoveSelectionRight() override {
    if (pageview::PageWindow* w = site_.WindowOf(windows_.ActiveDocTag()))
      Selection::LeadRightArrowKey(site_, *w, 0);
  }
  void MoveSelectionLeft() override {
    if (pageview::PageWindow* w = site_.WindowOf(windows_.ActiveDocTag()))
      Selection::LeadLeftArrowKey(site_, *w, 0);
  }
  void StopSpeech() override { voices_.ShutUpAll(); }

 private:
  void Run(app::CommandId id) { side_.RunMenuCommand(id, 0, true); }
  app::Documents& docs_;
  mainframe::FrameSide& side_;
  docwindow::FrameDocuments& windows_;
  Reading::FrameReading& reading_;
  vocalonModule::FrameVoices& voices_;
  pageview::PageViewSite& site_;
  app::Modes& modes_;
};

}  // namespace

struct ProgramToolbars::Impl {
  pageview::PageViewSite& site;
  Impl(app::Documents& docs, pageview::PageViewSite& pv, mainframe::FrameSide& side,
       docwindow::FrameDocuments& windows, Reading::FrameReading& reading,
       vocalonModule::FrameVoices& voices, Toolbars::ToolbarSetServer& classroom,
       Spelling::AutoSpell& autoSpell, std::unique_ptr<zt::gamepad::GamePad> pads,
       app::Modes& modes, app::SpeechPorts& feedback, PrefFileModule::PrefFiles& prefs)
      : site(pv),
        documents(pv, side, autoSpell),
        padActions(docs, pv, side, windows, reading, voices, modes),
        sounds(zt::gamepad::MakeDesktopSoundPlayerOnFirstSound()),
        pad(std::move(pads)),
        subsystem(Toolbars::ToolbarPorts{side.ToolbarFrame(), side.CommandTools(), windows, documents,
                                         classroom, modes, feedback, docs.Dialogs(),
                                         prefs},
                  padActions, *pad, *sounds, zt::EventLoop::Ui()) {}
  Documents documents;
  PadActions padActions;
  std::unique_ptr<zt::gamepad::EventSoundPlayer> sounds;
  std::unique_ptr<zt::gamepad::GamePad> pad;
  Toolbars::ToolbarSubsystem subsystem;
};

ProgramToolbars::ProgramToolbars(app::Documents& docs, pageview::PageViewSite& site,
                                 mainframe::FrameSide& side,
                                 docwindow::FrameDocuments& documents,
                                 Reading::FrameReading& reading, vocalonModule::FrameVoices& voices,
                                 Toolbars::ToolbarSetServer& server, Spelling::AutoSpell& autoSpell,
                                 std::unique_ptr<zt::gamepad::GamePad> pads, app::Modes& modes,
                                 app::SpeechPorts& feedback, PrefFileModule::PrefFiles& prefs)
    : d_(std::make_unique<Impl>(docs, site, side, documents, reading, voices, server, autoSpell,
                                std::move(pads), modes, feedback, prefs)) {}

ProgramToolbars::~ProgramToolbars() = default;

Toolbars::ToolbarsFace& ProgramToolbars::Face() { return d_->subsystem; }
Toolbars::ToolbarModule& ProgramToolbars::Module() { return d_->subsystem.Module(); }
QuickPicks::QuickPickList& ProgramToolbars::RecentFiles() { return d_->subsystem.RecentFiles(); }
BackColorModule::BackColorButton& ProgramToolbars::BackColor() { return d_->subsystem.BackColor(); }
void ProgramToolbars::TweakBackColorButton() { d_->subsystem.TweakBackColorButton(); }

}  // namespace program
