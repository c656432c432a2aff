// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/toolbarswiring.h"

#include "app/core/apppaths.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/frmchilddoc.h"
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
#include "outside/docstore/document.h"
#include "outside/gamepad/eventsoundplayer.h"
#include "outside/gamepad/gamepad.h"
#include "outside/richtext/atx45.h"
#include "outside/thumbnails/miniara.h"
#include "platform/core/eventloop.h"

namespace program {
namespace {

class Documents final : public Toolbars::ToolbarDocuments {
 public:
  Documents(app::Documents& docs, pageview::PageViewSite& site, mainframe::FrameSide& side,
            docwindow::FrameDocuments& windows, Reading::FrameReading& reading,
            Spelling::AutoSpell& autoSpell)
      : docs_(docs), side_(side), windows_(windows), reading_(reading), autoSpell_(autoSpell),
        site_(site) {}
  int16_t ActiveDocTag() override { return windows_.ActiveDocTag(); }
  bool HasDocumentObject(int16_t doc) override {
    app::DocModel* m = docs_.Doc(doc);
    return m && m->ZNDLFile() != nullptr;
  }
  std::string DocumentTag(int16_t doc) override {
    app::DocModel* m = docs_.Doc(doc);
    return m && m->ZNDLFile() ? m->ZNDLFile()->Tag() : std::string();
  }
  void SetDocumentTag(int16_t doc, const std::string& tag) override {
    app::DocModel* m = docs_.Doc(doc);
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
    if (frmChildDoc* w = docwindow::Window(docs_, doc)) {
      w->Text().TextBox().SetBackColor(static_cast<int32_t>(viewerModule::ColorNumberToRGB(colourNumber)));
    }
  }
  void SetImageBackgroundColor(int16_t colourNumber) override {
    app::Settings.ImageBackgroundColor = colourNumber;
    captureModule::SetImageBackgroundColor(site_, colourNumber);
  }
  void UpdateActiveView() override { side_.PrepareForCommand(); }
  int16_t OpenRecentFile(const std::string& path) override { return windows_.OpenRecentFile(path); }
  void QueueSpellCheck(int16_t doc) override { autoSpell_.autoSpellQueueCheck(doc); }
  std::string UserFolder() override { return app::Paths.UserDocumentFolder; }
  bool IsReading() override { return reading_.IsReading(); }

 private:
  app::Documents& docs_;
  mainframe::FrameSide& side_;
  docwindow::FrameDocuments& windows_;
  Reading::FrameReading& reading_;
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
  int16_t ActiveDocTag() override { return windows_.ActiveDocTag(); }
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
  void NextPage(int16_t doc) override { windows_.GoToNextPage(doc); }
  void PreviousPage(int16_t doc) override { windows_.GoToPreviousPage(doc); }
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
        documents(docs, pv, side, windows, reading, autoSpell),
        padActions(docs, pv, side, windows, reading, voices, modes),
        sounds(zt::gamepad::MakeDesktopSoundPlayerOnFirstSound()),
        pad(std::move(pads)),
        subsystem(Toolbars::ToolbarPorts{side.ToolbarFrame(), side.CommandTools(), documents,
                                         classroom, modes, feedback, docs.Ports().Dialogs(),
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
