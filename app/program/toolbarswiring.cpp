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
#include "app/modes/statemodule.h"
#include "app/pageview/pageviewinstall.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/selection.h"
#include "app/pageview/viewermodule.h"
#include "app/reading/engine/readingface.h"
#include "app/spelling/autospell.h"
#include "app/thumbnails/thumbnailsite.h"
#include "app/toolbars/toolbarsubsystem.h"
#include "outside/gamepad/eventsoundplayer.h"
#include "outside/gamepad/gamepad.h"
#include "outside/thumbnails/miniara.h"
#include "platform/core/eventloop.h"

namespace program {
namespace {

// The game pad's commands run as the menu commands of the same names.
class PadActions final : public DirectInputModule::GamePadActions {
 public:
  PadActions(app::Documents& docs, pageview::PageViewSite& site, mainframe::FrameSide& side,
             docwindow::FrameDocuments& windows)
      : docs_(docs), side_(side), windows_(windows), site_(site) {}
  // The command tools look commands up by name, so the id is turned into its name first.
  bool CommandEnabled(app::CommandId id) override {
    return side_.CommandTools().Enabled(std::string(app::CommandName(id)));
  }
  bool ReadingAllowed() override { return StateModule::ReadingAllowed(); }
  bool DictionaryAllowed() override { return app::FeatureLocks.DictionaryEnabled; }
  // A document with no thumbnail view gives null here, and the button event is dropped.
  void ThumbnailButton(int16_t doc, int button, bool pressed) override {
    int32_t number = button;
    if (zt::thumbnails::Miniara* view = ThumbnailModule::ThumbnailView(docs_, doc))
      view->GamePadButton(number, pressed);
  }
  // Unlike a button, a direction comes without a pressed flag, so the view is told true each time.
  // As above, no thumbnail view means no action.
  void ThumbnailDirection(int16_t doc, int direction) override {
    int32_t code = direction;
    if (zt::thumbnails::Miniara* view = ThumbnailModule::ThumbnailView(docs_, doc))
      view->GamePadDirection(true, code);
  }
  void PauseOrResumeReading() override {
    using Cmd = app::CommandId;
    // One pad action serves two commands: if mnuReadStartReading is enabled it runs, otherwise
    // mnuPauseReading does. Whether mnuPauseReading is enabled is not asked here.
    Run(CommandEnabled(Cmd::mnuReadStartReading) ? Cmd::mnuReadStartReading : Cmd::mnuPauseReading);
  }
  void ScanNew() override { Run(app::CommandId::mnuScanNew); }
  void CancelScan() override { Run(app::CommandId::mnuScanCancelScanning); }
  // The document number is not passed on, as Run takes a command id and nothing else.
  void ToggleThumbnailView(int16_t) override { Run(app::CommandId::mnuThumbnailView); }
  void LookUpDefinition() override { Run(app::CommandId::mnuGetDefinition); }
  // Goes straight to the viewer module rather than through Run, so no command id is involved.
  void ActivateNextDocument() override { viewerModule::ActivateNextDocument(site_); }
  // The arrow keys' moves on the active window's page, none extending.
  void MoveSelectionUpDown(bool up) override {
    // The active tag is looked up at each press, so the move lands on whichever window is active
    // at that moment. If the site has no page window for that tag, nothing moves. The two methods
    // below follow the same rule.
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

 private:
  // The one way from a pad action to a menu command, so the two fixed arguments are the same for
  // reading, scanning, thumbnails and definitions.
  void Run(app::CommandId id) { side_.RunMenuCommand(id, 0, true); }
  app::Documents& docs_;
  mainframe::FrameSide& side_;
  docwindow::FrameDocuments& windows_;
  pageview::PageViewSite& site_;
};

}  // namespace

// Member order matters: subsystem is handed padActions, *pad and *sounds, so it is declared last,
// which makes it the last built and the first destroyed. Placed higher, it would be built from
// members that do not exist yet.
struct ProgramToolbars::Impl {
  // pads must not be null, because it is dereferenced for the subsystem. By then the parameter has
  // been moved from and is empty, so the member pad is used instead. ToolbarPorts is filled by
  // position: a new port has to go in at the place that type gives it.
  Impl(app::Documents& docs, pageview::ProgramPageView& pageView, mainframe::FrameSide& side,
       docwindow::FrameDocuments& windows, Reading::FrameReading& reading,
       app::NetworkToolbarSets& classroom, Spelling::AutoSpell& autoSpell,
       std::unique_ptr<zt::gamepad::GamePad> pads, app::Modes& modes,
       app::SpeechPorts& feedback, PrefFileModule::PrefFiles& prefs)
      : padActions(docs, pageView.Site(), side, windows),
        sounds(zt::gamepad::MakeDesktopSoundPlayerOnFirstSound()),
        pad(std::move(pads)),
        subsystem(Toolbars::ToolbarPorts{side.ToolbarFrame(), side.CommandTools(), windows,
                                         pageView, classroom, side, autoSpell, reading, modes,
                                         feedback, docs.Dialogs(), prefs,
                                         app::Paths.UserDocumentFolder},
                  padActions, *pad, *sounds, zt::EventLoop::Ui()) {}
  PadActions padActions;
  std::unique_ptr<zt::gamepad::EventSoundPlayer> sounds;
  std::unique_ptr<zt::gamepad::GamePad> pad;
  Toolbars::ToolbarSubsystem subsystem;
};

// Ownership of the game pads passes through here into Impl, while the other arguments travel on as
// references.
ProgramToolbars::ProgramToolbars(app::Documents& docs, pageview::ProgramPageView& pageView,
                                 mainframe::FrameSide& side,
                                 docwindow::FrameDocuments& documents,
                                 Reading::FrameReading& reading,
                                 app::NetworkToolbarSets& server, Spelling::AutoSpell& autoSpell,
                                 std::unique_ptr<zt::gamepad::GamePad> pads, app::Modes& modes,
                                 app::SpeechPorts& feedback, PrefFileModule::PrefFiles& prefs)
    : d_(std::make_unique<Impl>(docs, pageView, side, documents, reading, server, autoSpell,
                                std::move(pads), modes, feedback, prefs)) {}

// Impl is complete only in this file, so the destructor that deletes it has to be defined here.
ProgramToolbars::~ProgramToolbars() = default;

// The frame gets the subsystem itself, seen as a ToolbarsFace. Like the references returned below,
// it is good only while this object lives.
Toolbars::ToolbarsFace& ProgramToolbars::Face() { return d_->subsystem; }
Toolbars::ToolbarModule& ProgramToolbars::Module() { return d_->subsystem.Module(); }
QuickPicks::QuickPickList& ProgramToolbars::RecentFiles() { return d_->subsystem.RecentFiles(); }
BackColorModule::BackColorButton& ProgramToolbars::BackColor() { return d_->subsystem.BackColor(); }
void ProgramToolbars::TweakBackColorButton() { d_->subsystem.TweakBackColorButton(); }

}  // namespace program
