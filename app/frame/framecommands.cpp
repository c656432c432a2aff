// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/framecommands.h"

#include <functional>
#include <initializer_list>

#include "app/core/application.h"
#include "app/core/help.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usagelog.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/dispatchtable.h"
#include "app/frame/frameports.h"
#include "app/frame/frmabout.h"
#include "app/frame/frmmdi.h"
#include "app/frame/frmuserlogoptions.h"
#include "app/frame/helpcommands.h"
#include "app/frame/usercommands.h"
#include "app/frameface/framestate.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statemodule.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/voices/voicesface.h"
#include "app/toolbars/toolbarsface.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/core/errors.h"
#include "platform/forms/mdiform.h"

namespace mainframe {
namespace {

using Body = std::function<void(const CommandCall&)>;

// The procedure of a command.
void Fill(CommandDispatcher& d, app::Procedure id, Body body) { d.Fill(id, std::move(body)); }

void Speak(FramePorts& n, const std::string& text) { n.speech.SpeakButtonName(text); }

// What the about box asks: the classroom server's (none without a network
// client) and the voices'.
class AboutQueries final : public frmAbout::Queries {
 public:
  explicit AboutQueries(FramePorts& n) : n_(n) {}
  // The network client is optional, so a null one answers false here and below.
  bool IsConnectedToServer() override { return n_.network && n_.network->IsConnectedToServer(); }
  bool GetNetworkAccountListOption() override {
    return n_.network && n_.network->GetNetworkAccountListOption();
  }
  int GetVoicePackageVersion() override { return n_.voices.GetVoicePackageVersion(); }

 private:
  FramePorts& n_;
};

// The handlers keep a reference to the dispatcher's ports, not a copy, so the ports must live as
// long as the handlers can be called.
void FillFileCommands(CommandDispatcher& d) {
  FramePorts& n = d.Ports();
  Fill(d, Cmd::mnuOpen, [&n](const CommandCall&) {
    Speak(n, "Open file dialog");
    // The files last downloaded are offered first.
    if (n.online && n.online->OfferDownloadedFiles()) return;
    // Reached only when there is no online part or it reports that it offered nothing; no file
    // name is passed on.
    n.documents.OpenFile("");
  });
  Fill(d, Cmd::mnuSaveAs, [&n](const CommandCall&) {
    Speak(n, "Save file as dialog");
    // Reading is reset before the save procedure starts.
    n.reading.ResetReading();
    n.documents.FileSaveAsCommand();
  });
}

void FillEditCommands(frmMDI& frame, CommandDispatcher& d) {
  FramePorts& n = d.Ports();
  docwindow::FrameDocuments& docs = n.documents;
  Fill(d, Cmd::mnuUndo, [&n, &docs](const CommandCall&) {
    // Comes first because the tag of the active document is asked for just below.
    if (docs.NoActiveDoc()) return;
    Speak(n, "Undoing last action");
    const int16_t t = docs.ActiveDocTag();
    // A window showing a picture, or one with nothing to undo, leaves here with its reading string
    // and dirty mark untouched.
    if (docs.IsDisplayingPicture(t)) return;
    if (!docs.CanUndo(t)) return;
    docs.Undo(t);
    n.reading.ResetReadingString(true);
    docs.MarkDirty(t);
  });
  Fill(d, Cmd::mnuSearch, [&frame, &docs](const CommandCall&) {
    zt::Guard("frmMDI::mnuReplace_Click()", [&frame, &docs] {
      // The command works as a toggle. Closing comes before the other checks, so a visible find
      // bar can be closed even in replace mode or with no document open.
      if (frame.FindBarVisible()) {
        frame.HideFindBar();
        return;
      }
      if (ReplaceMode || docs.NoActiveDoc()) return;
      // An open sticky or text note edit is closed before the find bar appears.
      docs.ForceCloseStickyOrTextNoteEdit(docs.ActiveDocTag());
      frame.PrepareForCommand();
      frame.ShowFindBar();
    });
  });
}

void FillWindowAndHelpCommands(frmMDI& frame, CommandDispatcher& d) {
  FramePorts& n = d.Ports();
  using zt::forms::Arrange;
  // One row for each arranging command. The relayout flag marks the two tilings, after which the
  // controls inside the document windows are sized again.
  struct ArrangeRow {
    Cmd id;
    const char* speech;
    Arrange how;
    bool relayout;
  };
  for (const ArrangeRow& a :
       {ArrangeRow{Cmd::mnuCascade, "Cascading windows", Arrange::Cascade, false},
        ArrangeRow{Cmd::mnuTileHorizontal, "Tiling windows horizontally", Arrange::TileHorizontal,
                   true},
        ArrangeRow{Cmd::mnuTileVertical, "Tiling windows vertically", Arrange::TileVertical, true},
        ArrangeRow{Cmd::mnuArrangeIcons, "Arranging icons", Arrange::ArrangeIcons, false}}) {
    // The row is captured by value because the list it comes from ends with the loop, while the
    // handler stays in the dispatcher. Its speech pointer stays good, as it points to a string
    // literal.
    Fill(d, a.id, [a, &frame, &n](const CommandCall&) {
      // Capturing by reference is enough here, since the body runs before the handler returns.
      auto body = [&] {
        Speak(n, a.speech);
        frame.ArrangeChildren(a.how);
        if (a.relayout) {
          zt::Guard("frmMDI::UpdateAllDocuments()", [&n] {
            for (const docwindow::WindowEntry& doc : n.documents.OpenWindows()) {
              n.documents.SizeDocControls(doc.docTag);
            }
          });
        }
      };
      if (a.relayout) {
        zt::Guard("frmMDI::mnuTileHorizontal_Click()", body);
      } else {
        body();
      }
    });
  }
  Fill(d, Cmd::mnuHelpTopics, [&n](const CommandCall&) {
    // Reading aloud stops before the confirmation is spoken.
    n.reading.StopReading();
    Speak(n, "Showing help topics");
    HelpModule::ShowHelpContents();
  });
  Fill(d, Cmd::mnuUsageLogOptions, [&n](const CommandCall&) {
    // Declared before the form, so it is released only after the form has been destroyed.
    app::ModalDialogGuard modal;
    frmUserLogOptions options(n.usageLog, n.dialogs, n.prefs);
    options.Show(true);
  });
  Fill(d, Cmd::mnuAbout, [&n](const CommandCall&) {
    Speak(n, "Showing about box");
    // The voice command set is off while the about box is open and is refreshed once it has
    // closed.
    n.voices.DeactivateCommandSet();
    {
      // The inner block ends the box, then its queries, then the modal guard, all before the
      // command set is refreshed.
      app::ModalDialogGuard modal;
      AboutQueries queries(n);
      frmAbout about(queries);
      about.Show(true);
    }
    n.voices.RefreshASRCommandSet();
  });
}

}  // namespace

// The toolbars subsystem answers when there is one; otherwise the name comes from the preference
// file. Bar 2, for example, reads ToolbarName in ComboBarTwoCustomization's neighbour
// ComboBarOneCustomization, with "Reading" as the default. A bar outside 0 to 3 gives an empty
// string.
std::string ToolbarName(frmMDI& frame, int16_t bar) {
  static const char* const kSections[] = {"ButtonBarOneCustomization", "ButtonBarTwoCustomization",
                                          "ComboBarOneCustomization", "ComboBarTwoCustomization"};
  static const char* const kDefaults[] = {"Main Toolbar", "Study Skills", "Reading", "Writing"};
  if (bar < 0 || bar > 3) return {};
  if (Toolbars::ToolbarsFace* toolbars = frame.Ports().toolbars) return toolbars->ToolbarName(bar);
  return frame.Ports().prefs.GetFromPrefFile(kSections[bar], "ToolbarName", kDefaults[bar]);
}

// The flag, the tool's check mark and the saved setting change even when there is no active
// command bar; only the switch between the two named menu bars needs one.
void SetMainMenu(app::Modes& modes, PrefFileModule::PrefFiles& prefs, bool visible,
                 PrefFileModule::PendingWrites* pending) {
  zt::Guard("frmMDI::SetMainMenu()", [&modes, &prefs, visible, pending] {
    Bars.mainMenuVisible = visible;
    modes.CheckTool(app::CommandId::mnuMainMenu, visible);
    if (auto* bar = modes.ActiveTB()) bar->SetMenuBar(visible ? "Main Menu" : "Null Menu");
    prefs.SaveToPrefFile(varModule::SettingsKey("View"), "MainMenuVisible",
                         visible ? "True" : "False", pending);
  });
}

// Button 2 is the right button. The preference is asked with a default of true, and a catalogue
// without the pop-up tool opens nothing.
void ShowToolbarPopup(PrefFileModule::PrefFiles& prefs, zt::commandbar::Tavrix* bar,
                      int16_t button) {
  zt::Guard("frmMDI::ShowToolbarPopup()", [&prefs, bar, button] {
    if (button != 2) return;
    if (!prefs.GetBoolFromPrefFile(varModule::SettingsKey("User"), "RMBEnabled", true)) {
      return;
    }
    if (!bar) return;
    if (auto tool = bar->Tools().Find(app::CommandName(app::CommandId::mnuToolbarPopup)))
      bar->PopUp(*tool);
  });
}

// Does nothing while customizable toolbars are locked. The order of the flags must match the bar
// numbers and the name tables in ToolbarName.
void ToolbarToggleClicked(frmMDI& frame, int16_t bar) {
  zt::Guard("frmMDI::ToolbarToggleClicked()", [&frame, bar] {
    if (!app::FeatureLocks.CustomizableToolbarsEnabled) return;
    bool* flags[] = {&Bars.buttonBarOneVisible, &Bars.buttonBarTwoVisible, &Bars.comboBarOneVisible,
                     &Bars.comboBarTwoVisible};
    if (bar < 0 || bar > 3) return;
    *flags[bar] = !*flags[bar];
    zt::Guard("frmMDI::ToolbarToggleClicked()", [&] {
      // The flag has already been flipped, so the words tell the new state: hiding bar 0 under its
      // default name says "Hiding Main Toolbar".
      Speak(frame.Ports(), (*flags[bar] ? "Showing " : "Hiding ") + ToolbarName(frame, bar));
    });
    // Runs last, once the flag holds the new state.
    frame.ApplyToolbarLayout();
  });
}

// Several handlers keep a reference to the frame, so it must outlive any call made through its
// dispatcher.
void FillFrameCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FillFileCommands(d);
  FillEditCommands(frame, d);
  FillWindowAndHelpCommands(frame, d);
  FillUserCommands(frame);
  FillHelpCommands(frame);
}

}  // namespace mainframe
