// Zandrel Tessaly - GPL-3.0-or-later
#include "app/toolbars/toolbarcommands.h"

#include <cstdint>
#include <string>

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/framestate.h"
#include "app/prediction/predictionface.h"
#include "app/toolbars/toolbarsface.h"

namespace Toolbars {
namespace {

using Cmd = app::CommandId;
using mainframe::Bars;

// The toolbar pop-up's entries: the button bars' sizes, the combo bars'
// switches, the main menu.
void AddLayoutCommands(app::CommandRegistry& commands, ToolbarsFace* t) {
  // The closures below run long after this function has returned, so they hold copies of pointers
  // instead of references to its locals.
  app::SpeechPorts* speech = &commands.Speech();
  struct Size {
    Cmd id;
    int16_t bar;
    int16_t size;  // -1: hide
  };
  // Size 0 is large with captions, 1 small, and 2 large without captions, since BuildButtonBar
  // asks for captions at size 0 only. Each closure copies its entry, because this list is gone
  // once the loop ends.
  for (const Size& s :
       {Size{Cmd::mnuToolbarPopupTB0Large, 0, 0}, Size{Cmd::mnuToolbarPopupTB0LargeNC, 0, 2},
        Size{Cmd::mnuToolbarPopupTB0Small, 0, 1}, Size{Cmd::mnuToolbarPopupTB0None, 0, -1},
        Size{Cmd::mnuToolbarPopupTB1Large, 1, 0}, Size{Cmd::mnuToolbarPopupTB1LargeNC, 1, 2},
        Size{Cmd::mnuToolbarPopupTB1Small, 1, 1}, Size{Cmd::mnuToolbarPopupTB1None, 1, -1}}) {
    commands.Add(s.id, [s, t, speech](const app::CommandCall&) {
      bool& visible = s.bar == 0 ? Bars.buttonBarOneVisible : Bars.buttonBarTwoVisible;
      int16_t& size = s.bar == 0 ? Bars.buttonBarOneButtonSize : Bars.buttonBarTwoButtonSize;
      const std::string name = t->ToolbarName(s.bar);
      if (s.size < 0) {
        speech->SpeakButtonName("Hiding " + name);
        // Hiding leaves the stored size and the bar's built buttons alone, so no rebuild is marked
        // here; the layout call below is enough.
        visible = false;
      } else {
        speech->SpeakButtonName((s.size == 1 ? "Showing small " : "Showing large ") + name);
        visible = true;
        size = s.size;
        // Captions come and go only with a rebuild.
        t->SetTBDirty(s.bar);
      }
      t->ApplyToolbarLayout(true);
    });
  }
  for (int16_t bar : {int16_t{2}, int16_t{3}}) {
    commands.Add(
        bar == 2 ? Cmd::mnuToolbarPopupTB2 : Cmd::mnuToolbarPopupTB3,
        [bar, t, speech](const app::CommandCall&) {
          bool& visible = bar == 2 ? Bars.comboBarOneVisible : Bars.comboBarTwoVisible;
          // Spoken before the flip, so visible still holds the old state: a bar now shown gives
          // "Hiding ".
          speech->SpeakButtonName((visible ? "Hiding " : "Showing ") + t->ToolbarName(bar));
          // The bar's items stay the same, so the bar is not marked for a rebuild.
          visible = !visible;
          t->ApplyToolbarLayout(true);
        });
  }
  commands.Add(Cmd::mnuMainMenu, [t, speech](const app::CommandCall&) {
    // The toggle comes first because it may leave the menu as it was:
    // ToolbarModule::ToggleMainMenu keeps a shown menu while no bar shows. The words then tell the
    // resulting state, in that case "Showing Main Menu".
    t->ToggleMainMenu();
    speech->SpeakButtonName(Bars.mainMenuVisible ? "Showing Main Menu" : "Hiding Main Menu");
  });
}

// Word prediction is off while the bars are customised or rebuilt from a
// set, and on again afterwards when it was on (as noted before the work's
// first step).
template <typename Work>
void WithPredictionOff(WPModule::PredictionSwitch& p, bool predicting, Work&& work) {
  if (predicting) p.ToggleWordPrediction();
  work();
  if (predicting) p.ToggleWordPrediction();
}

}  // namespace

void AddToolbarCommands(app::CommandRegistry& commands, ToolbarsFace& toolbars,
                        ToolbarCommandFrame& frame, WPModule::PredictionSwitch& prediction) {
  ToolbarsFace* t = &toolbars;
  app::SpeechPorts* s = &commands.Speech();
  ToolbarCommandFrame* f = &frame;
  WPModule::PredictionSwitch* p = &prediction;
  commands.Add(app::CommandId::mnuCustomizeToolbars, [t, s, p](const app::CommandCall&) {
    s->SpeakButtonName("Showing customize toolbars dialog");
    WithPredictionOff(*p, p->WordPredictionOn(), [t] { t->CustomizeToolbars(); });
  });
  commands.Add(app::CommandId::mnuCustomizeRMB, [t, s](const app::CommandCall&) {
    s->SpeakButtonName("Showing customize right mouse button dialog");
    t->CustomizeRightMouseButton();
  });
  commands.Add(app::RunTimeCommand::kApplyToolbarSet, [t, s, f, p](const app::CommandCall& call) {
    const bool predicting = p->WordPredictionOn();
    f->PrepareForCommand();
    s->SpeakButtonName("Loading toolbar set " + call.text);
    WithPredictionOff(*p, predicting, [t, &call] { t->ApplyToolbarSet(call.text); });
  });
  commands.Add(app::RunTimeCommand::kQuickPick,
               [t](const app::CommandCall& call) { t->OpenQuickPick(call.number); });
  commands.Add(app::RunTimeCommand::kBackColor,
               [t](const app::CommandCall&) { t->CycleBackColor(); });
  AddLayoutCommands(commands, t);
}

}  // namespace Toolbars
