// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/frmuserlogoptions.h"

#include <string>

#include "app/core/help.h"
#include "app/core/usagelog.h"
#include "app/frameface/messagebox.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"

using namespace zt::forms;

frmUserLogOptions::frmUserLogOptions(app::UsageLogPorts& reports, app::Dialogs& dialogs,
                                     PrefFileModule::PrefFiles& prefs)
    : Form("frmUserLogOptions"),
      fraLog(Add<Frame>("fraLog")),
      fraLogOptions(Add<Frame>("fraLogOptions")),
      checkEnableLog(Add<CheckBox>("checkEnableLog", &fraLog)),
      cmdViewLog(Add<CommandButton>("cmdViewLog", &fraLog)),
      cmdViewWordHelp(Add<CommandButton>("cmdViewWordHelp", &fraLog)),
      checkLimitSize(Add<CheckBox>("checkLimitSize", &fraLogOptions)),
      lblSave(Add<Label>("lblSave", &fraLogOptions)),
      textLogDays(Add<TextBox>("textLogDays", &fraLogOptions)),
      lblDays(Add<Label>("lblDays", &fraLogOptions)),
      cmdDeleteLog(Add<CommandButton>("cmdDeleteLog", &fraLogOptions)),
      cmdOk(Add<CommandButton>("cmdOk")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      reports_(reports),
      dialogs_(dialogs),
      prefs_(prefs) {
  SetCaption("Usage");
  SetBorderStyle(BorderStyle::FixedDialog);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  Resize(5400, 4200);
  fraLog.SetCaption("Log");
  fraLog.Move(120, 120, 5040, 1500);
  checkEnableLog.SetCaption("&Enable Logging");
  checkEnableLog.Move(240, 300, 2400, 315);
  cmdViewLog.SetCaption("V&iew Complete Log");
  cmdViewLog.Move(240, 780, 2200, 435);
  cmdViewWordHelp.SetCaption("&View Word Help Log");
  cmdViewWordHelp.Move(2580, 780, 2200, 435);
  fraLogOptions.SetCaption("Log Options");
  fraLogOptions.Move(120, 1740, 5040, 1260);
  checkLimitSize.SetCaption("&Limit log size");
  checkLimitSize.Move(240, 300, 2000, 315);
  lblSave.SetCaption("&Save");
  lblSave.Move(2400, 330, 500, 285);
  textLogDays.SetMaxLength(2);
  textLogDays.Move(2940, 270, 500, 315);
  lblDays.SetCaption("days");
  lblDays.Move(3540, 330, 600, 285);
  cmdDeleteLog.SetCaption("&Delete Log");
  cmdDeleteLog.Move(240, 720, 1500, 435);
  cmdOk.SetCaption("&OK");
  cmdOk.SetDefault(true);
  cmdOk.Move(1500, 3180, 1140, 435);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdCancel.Move(2760, 3180, 1140, 435);
  cmdHelp.SetCaption("&Help");
  cmdHelp.Move(4020, 3180, 1140, 435);

  cmdViewLog.Click = [this] {
    zt::Guard("frmUserLogOptions: cmdViewLog_Click", [this] {
      cmdViewLog.SetEnabled(false);
      UserLog::openUserLog(reports_);
    });
  };
  cmdViewWordHelp.Click = [this] {
    zt::Guard("frmUserLogOptions: cmdViewWordHelp_Click", [this] {
      cmdViewWordHelp.SetEnabled(false);
      UserLog::openUserWordHelpLog(reports_);
    });
  };
  checkLimitSize.Click = [this] {
    zt::Guard("frmUserLogOptions: checkLimitSize_Click",
              [this] { EnableDays(checkLimitSize.Value() == 1); });
  };
  cmdDeleteLog.Click = [this] {
    zt::Guard("frmUserLogOptions: cmdDeleteLog_Click", [this] {
      const int16_t answer =
          dialogs_.ZNDLBox(std::string("Are you sure you want to delete the log?"), nullptr,
                           zt::mb::kYesNoCancel, zt::mb::kCritical, 0, this);
      if (answer == zt::mb::kAnswerYes) UserLog::DeleteLogFromOptions();
    });
  };
  cmdOk.Click = [this] {
    zt::Guard("frmUserLogOptions: cmdOk_Click", [this] {
      UserLog::ApplyLogOptions(checkEnableLog.Value() == 1, checkLimitSize.Value() == 1,
                               textLogDays.Text(), prefs_);
    });
    Unload();
  };
  cmdCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [] {
    HelpModule::ShowHelpTopic("dboxes/tools_menu/db_usage_log");
  };
}

void frmUserLogOptions::EnableDays(bool on) {
  textLogDays.SetEnabled(on);
  lblSave.SetEnabled(on);
  lblDays.SetEnabled(on);
}

void frmUserLogOptions::OnLoad() {
  zt::Guard("frmUserLogOptions: Form_Load", [this] {
    checkEnableLog.SetValue(app::LogEvents ? 1 : 0);
    const bool limited = app::LogMaxDays > 0;
    checkLimitSize.SetValue(limited ? 1 : 0);
    textLogDays.SetText(std::to_string(limited ? app::LogMaxDays : -app::LogMaxDays));
    EnableDays(limited);
  });
}
