// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_TESTS_NULLTOOLBARPORTS_H
#define APP_TOOLBARS_TESTS_NULLTOOLBARPORTS_H

// The toolbars' neighbours that answer "none": no main window, no
// documents, no classroom server.  A test's fake derives from one and
// overrides what it watches.

#include <cstdint>
#include <string>
#include <vector>

#include "app/prediction/predictionface.h"
#include "app/toolbars/toolbarports.h"
#include "app/toolbars/toolbarcommands.h"
#include "app/toolbars/toolbarsface.h"

namespace Toolbars::testing {

// Each class here implements one or two of the toolbars' interfaces with the emptiest answer the
// return type allows: null, zero, false, an empty string or list, or a body that does nothing. A
// fake derives from one and overrides the calls its test cares about, and the rest keep these
// answers. Nothing here holds state, so a repeated call gets the same answer. A pure virtual
// function added to an interface needs an override here too, or the classes derived from it cannot
// be created.
class NullToolbarFrame : public ToolbarFrame {
 public:
  BarControl* ButtonBarControl(int, bool) override { return nullptr; }
  int32_t ComboItemWidth(int, int) override { return 0; }
  void HideComboItem(int, int) override {}
  void PlaceComboItem(int, int, int32_t, int32_t) override {}
  void SetComboStripHeight(int, int32_t) override {}
  void ApplyLayout(const ToolbarLayoutPlan&) override {}
  void SetMainMenu(bool, PrefFileModule::PendingWrites*) override {}
  void UpdateRulers() override {}
  void LetEventsRun() override {}
  void SetBusy(bool) override {}
  zt::forms::Form* Window() override { return nullptr; }
};

class NullToolbarWindows : public ToolbarWindows {
 public:
  int16_t ActiveDocTag() override { return 0; }
  bool HasDocumentObject(int16_t) override { return false; }
  std::string DocumentTag(int16_t) override { return {}; }
  void SetDocumentTag(int16_t, const std::string&) override {}
  void MarkDirty(int16_t) override {}
  bool IsDisplayingPicture(int16_t) override { return false; }
  std::vector<int16_t> OpenDocs() override { return {}; }
  void SetTextBackColor(int16_t, int16_t) override {}
  int16_t OpenRecentFile(const std::string&) override { return 0; }
  void GoToNextPage(int16_t) override {}
  void GoToPreviousPage(int16_t) override {}
};

class NullToolbarDocuments : public ToolbarDocuments {
 public:
  void SetImageBackgroundColor(int16_t) override {}
};

class NullBackColorFollower : public BackColorFollower {
 public:
  void TweakBackColorButton() override {}
};

class NullToolbarSetServer : public app::NetworkToolbarSets {
 public:
  bool IsConnected() override { return false; }
  bool NetworkButtonSetExists(const std::string&) override { return false; }
  void GetNetworkButtonSetList(std::vector<std::string>&) override {}
};

class NullToolbarsFace : public ToolbarsFace {
 public:
  void InitToolbars() override {}
  void ApplyToolbarLayout(bool) override {}
  void SetTBDirty(int) override {}
  void ToggleMainMenu() override {}
  std::string ToolbarName(int) override { return ""; }
  void CustomizeToolbars() override {}
  void CustomizeRightMouseButton() override {}
  void ApplyToolbarSet(const std::string&) override {}
  void OpenQuickPick(int) override {}
  void CycleBackColor() override {}
  void TweakBackColorButton() override {}
  bool RightMouseButtonEnabled() override { return false; }
};

// The frame and word prediction as applying a toolbar set meets them.
class NullToolbarCommandPorts : public ToolbarCommandFrame, public WPModule::PredictionSwitch {
 public:
  // One class covers both interfaces, so a test can pass a single object for both port arguments
  // of AddToolbarCommands.
  void PrepareForCommand() override {}
  // With false here, applying a set does not reach ToggleWordPrediction.
  bool WordPredictionOn() override { return false; }
  void ToggleWordPrediction() override {}
};

}  // namespace Toolbars::testing

#endif  // APP_TOOLBARS_TESTS_NULLTOOLBARPORTS_H
