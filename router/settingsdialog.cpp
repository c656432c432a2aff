// Zandrel Tessaly - GPL-3.0-or-later
#include "router/settingsdialog.h"

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/timer.h"
#include "router/router.h"
#include "router/routercommand.h"
#include "router/routerdesktop.h"
#include "router/routermessages.h"
#include "router/routersettings.h"

namespace router {
namespace {

constexpr int kKeyPollMs = 250;
constexpr int kBrowseAfterMs = 4999;  // Control held longer than this

// Works on its own copy of the model taken before showing. Nothing is stored until OkPressed calls
// Save, so Cancel only has to unload. The click and tick handlers capture this, so the form must
// stay where it was built while they can run.
class SettingsForm final : public zt::forms::Form {
 public:
  SettingsForm(RouterDesktop& desktop, RouterSettingsModel model)
      : Form("frmRouterSettings"), desktop_(desktop), model_(std::move(model)) {
    using namespace zt::forms;
    SetBorderStyle(BorderStyle::FixedDialog);
    SetStartUpPosition(StartUpPosition::CenterScreen);
    SetCaption(messages::kSettingsCaption);
    auto& appLabel = Add<Label>("lblApplication");
    appLabel.SetCaption(messages::kDefaultApplication);
    appLabel.Move(120, 120, 2000, 300);
    apps_ = &Add<ComboBox>("cboApplication", nullptr, ComboStyle::DropDownList);
    apps_->Move(2200, 90, 3000, 315);
    auto& reductionLabel = Add<Label>("lblColorReduction");
    reductionLabel.SetCaption(messages::kColorReduction);
    reductionLabel.Move(120, 600, 2000, 300);
    reduction_ = &Add<ComboBox>("cboColorReduction", nullptr, ComboStyle::DropDownList);
    reduction_->Move(2200, 570, 3000, 315);
    ok_ = &Add<CommandButton>("cmdOK");
    ok_->SetCaption(messages::kOk);
    ok_->SetDefault(true);
    ok_->Move(2200, 1110, 1400, 375);
    ok_->Click = [this] { OkPressed(); };
    auto& cancel = Add<CommandButton>("cmdCancel");
    cancel.SetCaption(messages::kCancel);
    cancel.SetCancel(true);
    cancel.Move(3800, 1110, 1400, 375);
    cancel.Click = [this] { Unload(); };
    timer_ = &Add<Timer>("tmrControlKey");
    timer_->SetInterval(kKeyPollMs);
    timer_->Tick = [this] { PollControlKey(); };
    Resize(5400, 1650);
  }

  void OnLoad() override {
    for (const InstalledApplication& app : model_.installed) apps_->AddItem(app.displayName);
    // A list takes its first item when it is filled: a command of no
    // listed program must show, and save, no selection.
    apps_->SetListIndex(model_.selected);
    reduction_->AddItem(messages::kFast);
    reduction_->AddItem(messages::kThorough);
    // Row numbers equal the stored values, Fast 0 and Thorough 1, so the two AddItem calls must
    // keep this order.
    reduction_->SetListIndex(model_.colorReduction ? 1 : 0);
  }

 private:
  void PollControlKey() {
    // Once reached, browse mode stays for the life of the form, even after Control is released.
    if (browse_) return;
    if (!desktop_.ControlKeyDown()) {
      // The hold must be unbroken: one poll that finds the key up starts the count again.
      heldMs_ = 0;
      return;
    }
    heldMs_ += kKeyPollMs;
    // Nineteen polls give 4750, which is not enough; the twentieth gives 5000, the first sum above
    // 4999.
    if (heldMs_ > kBrowseAfterMs) {
      browse_ = true;
      ok_->SetCaption(messages::kBrowse);
    }
  }

  void OkPressed() {
    std::string command;
    if (browse_) {
      const auto program = desktop_.AskProgramPath();
      if (!program) {
        Unload();  // closed without saving
        return;
      }
      // The %s is where CommandForFile puts the printout's path, and a command without it is not
      // usable. Quoting keeps a program path with blanks one word.
      command = QuoteWord(*program) + " %s";
    } else {
      command = model_.CommandFor(apps_->ListIndex());
    }
    RouterSettingsModel::Save(command, reduction_->ListIndex() == 1 ? 1 : 0);
    Unload();
  }

  RouterDesktop& desktop_;
  RouterSettingsModel model_;
  zt::forms::ComboBox* apps_ = nullptr;
  zt::forms::ComboBox* reduction_ = nullptr;
  zt::forms::CommandButton* ok_ = nullptr;
  zt::forms::Timer* timer_ = nullptr;
  int heldMs_ = 0;
  bool browse_ = false;
};

}  // namespace

RouterSettingsModel RouterSettingsModel::Read() {
  RouterSettingsModel m;
  std::string command = RouterSettings::RouterCommand(Scope::kMachine);
  const std::string user = RouterSettings::RouterCommand(Scope::kUser);
  // The user's command replaces the machine's before the usability check, so an unusable user
  // command leaves the model's command empty even if the machine has a usable one.
  if (!user.empty()) command = user;
  m.colorReduction = RouterSettings::ColorReduction(Scope::kMachine).value_or(0);
  // The test is for presence, not value: a user's stored 0 still overrides a machine's 1.
  if (auto v = RouterSettings::ColorReduction(Scope::kUser)) m.colorReduction = *v;
  m.colorReduction = m.colorReduction != 0 ? 1 : 0;
  m.command = IsUsableCommand(command) ? command : std::string();
  const std::string program = ProgramFileOf(m.command);
  for (const KnownApplication& app : KnownApplications()) {
    const std::string path = ApplicationPath(app);
    if (path.empty()) continue;
    // The match is by program file name, so a copy in another folder also counts. The size before
    // push_back is the index this entry gets: if the first known program is absent and the second
    // is found, the second gets 0.
    if (!program.empty() && program == app.programFile) m.selected = static_cast<int>(m.installed.size());
    m.installed.push_back({app.displayName, path, app.programFile, app.arguments});
  }
  return m;
}

std::string RouterSettingsModel::CommandFor(int index) const {
  // The list's -1 for no selection ends here as an empty command, which Save turns into a
  // deletion.
  if (index < 0 || index >= static_cast<int>(installed.size())) return std::string();
  const InstalledApplication& app = installed[static_cast<std::size_t>(index)];
  return QuoteWord(app.path) + " " + app.arguments;
}

bool RouterSettingsModel::Save(const std::string& command, int colorReduction) {
  const bool ok = command.empty() ? RouterSettings::DeleteRouterCommand(Scope::kUser)
                                  : RouterSettings::SetRouterCommand(Scope::kUser, command);
  // SetColorReduction stands first so that && cannot skip it when the command could not be stored.
  return RouterSettings::SetColorReduction(Scope::kUser, colorReduction) && ok;
}

bool RouterSettingsModel::InstallDefaultCommand(const RouterSettingsModel& model) {
  if (!model.command.empty()) return true;
  if (model.installed.empty()) return false;
  const std::string command = model.CommandFor(0);
  // The machine's value is tried first; the user's scope is the fallback when that write is
  // refused.
  if (!RouterSettings::SetRouterCommand(Scope::kMachine, command))
    RouterSettings::SetRouterCommand(Scope::kUser, command);
  return true;
}

void RouterSettingsModel::RemoveDefaultCommand(Scope scope) {
  const std::string command = RouterSettings::RouterCommand(scope);
  const std::vector<std::string> words = SplitCommandLine(command);
  // An unset or blank command has no words, and words[0] is read below.
  if (words.empty()) return;
  for (const KnownApplication& app : KnownApplications()) {
    if (ProgramFileOf(command) != app.programFile) continue;
    // The command is rebuilt from its own first word and the known arguments, so the program need
    // not be installed any more. With arguments "%s -d", "/old/zandrel-tessaly %s -d" is removed,
    // while the same command without -d stays.
    if (command == QuoteWord(words[0]) + " " + app.arguments) {
      RouterSettings::DeleteRouterCommand(scope);
      return;
    }
  }
}

void ShowSettingsDialog(RouterDesktop& desktop) {
  // Without a screen the settings are not even read.
  if (!desktop.HasScreen()) return;
  SettingsForm form(desktop, RouterSettingsModel::Read());
  form.Show(true);
}

}  // namespace router
