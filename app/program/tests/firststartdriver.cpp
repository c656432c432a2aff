// Zandrel Tessaly - GPL-3.0-or-later
// The whole program with the user's answers given in advance: each
// argument before "--" is one answer, in the order the program asks:
//   name=<text>   type the text into the user-name window and press OK
//   cancel        close the user-name window with Cancel
//   network=<text> type the text into the network log-on window and
//                 press OK
//   box=<n>       answer a message box with button n (6 Yes, 7 No, 1 OK)
//   tools=<ids>   when the main window is up, write "tool <id>: on" or
//                 "off" for each command-bar tool of the comma-separated ids
//   bars          once the main window is up, write its two button bars
//                 to standard output ("bar <name> <buttons>" and
//                 "button <bar> <key> <enabled>"), then the same after the
//                 state of a window without a document is set and after
//                 the Save button is switched on and off by number
//   dispatch      once the main window is up, run every command of the
//                 menus and toolbars and write what each did: "command
//                 <menu|toolbar> <id>: boxes=<n> windows=<n> log=<n>" and
//                 the boxes' texts and the new lines of the program log;
//                 a command whose menu entry is disabled or hidden is
//                 "not offered" and not run
//   open=<file>   before dispatch, open the file into a document window
// The arguments after "--" are the program's own.  Every message box is
// written to standard error as "box: <text>", so the test sees what the
// user would have read.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "app/core/errorlog.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/dispatchtable.h"
#include "app/frame/framebars.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/modes/statemodule.h"
#include "app/program/program.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/runtime.h"
#include "platform/forms/toolbar.h"
#include "platform/core/files.h"
#include "platform/forms/userinput.h"

namespace {

void WriteBars(mainframe::frmMDI& frame, const char* when) {
  std::printf("when %s\n", when);
  for (zt::forms::ToolBar* bar : {&frame.tlbTB0Large, &frame.tlbTB1Large}) {
    int buttons = 0;
    for (int b = 1; b <= bar->ButtonCount(); ++b) {
      zt::forms::ToolButton& button = bar->ButtonAt(b);
      if (button.Style() == zt::forms::ButtonStyle::Separator) continue;
      ++buttons;
      std::printf("button %s %s %d\n", bar->Name().c_str(), button.Key().c_str(), button.Enabled() ? 1 : 0);
    }
    std::printf("bar %s %d\n", bar->Name().c_str(), buttons);
  }
}

// The commands that end the run or hand the screen to another program.
const std::set<std::string> kNotDispatched = {
    "mnuExit", "mnuChangeUser", "mnuHelpTopics", "mnuHelpTutorial", "mnuOpenWithWord",
    "mnuOpenWithWordPad", "mnuReadTheWeb"};

std::string LogText() {
  return zt::files::ReadFile(LexicalModule::GetLogFilePath()).value_or(std::string());
}

void DispatchEveryCommand(mainframe::frmMDI& frame, zt::forms::DialogScript& script,
                          const std::string& open) {
  if (!open.empty() && frame.Neighbours().documents.OpenFile(open) <= 0)
    std::fprintf(stderr, "driver: %s did not open\n", open.c_str());
  zt::forms::Runtime::DoEvents();
  struct Kind {
    const char* name;
    const std::vector<mainframe::CommandRow>* rows;
    bool menu;
  };
  for (const Kind& kind : {Kind{"menu", &mainframe::MenuRows(), true},
                           Kind{"toolbar", &mainframe::ToolbarRows(), false}}) {
    for (const mainframe::CommandRow& row : *kind.rows) {
      if (row.exits || row.key.find('*') != std::string::npos) continue;
      if (kNotDispatched.count(row.key) || kNotDispatched.count(row.menuId)) continue;
      // What the user cannot reach (a disabled or hidden menu entry) is
      // not run.
      const std::string& tool = kind.menu || row.menuId.empty() ? row.key : row.menuId;
      if (!frame.BarParts().Enabled(tool)) {
        std::printf("command %s %s: not offered\n", kind.name, row.key.c_str());
        continue;
      }
      // A window the command opens is closed as by its close box.
      while (script.PendingModalActions() < 3) script.OnModal([](zt::forms::Form&) {});
      const std::size_t boxes = script.Messages().size(), windows = script.ModalForms().size();
      const std::string log = LogText();
      if (kind.menu) {
        frame.Dispatcher().HandleMenuItem(row.key, "", 0, false);
      } else {
        frame.Dispatcher().HandleToolbarButton(row.key);
      }
      zt::forms::Runtime::DoEvents();
      const std::string after = LogText();
      std::vector<std::string> lines;
      for (std::size_t at = std::min(log.size(), after.size()); at < after.size();) {
        std::size_t end = after.find('\n', at);
        if (end == std::string::npos) end = after.size();
        if (end > at) lines.push_back(after.substr(at, end - at));
        at = end + 1;
      }
      std::printf("command %s %s: boxes=%zu windows=%zu log=%zu\n", kind.name, row.key.c_str(),
                  script.Messages().size() - boxes, script.ModalForms().size() - windows, lines.size());
      for (std::size_t i = boxes; i < script.Messages().size(); ++i)
        std::printf("  box %s\n", script.Messages()[i].text.c_str());
      for (const std::string& line : lines) std::printf("  log %s\n", line.c_str());
    }
  }
  std::fflush(stdout);
  // The changes the commands made are not kept: the exit's questions are
  // answered No.
  for (int i = 0; i < 4; ++i) script.AnswerMessage(7);
}

}  // namespace

int main(int argc, char** argv) {
  zt::forms::DialogScript script;
  std::vector<std::string> tools;
  bool writeBars = false;
  bool dispatch = false;
  std::string open;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    const std::string answer = argv[i];
    if (answer.rfind("name=", 0) == 0) {
      const std::string name = answer.substr(5);
      script.OnModal([name](zt::forms::Form& form) {
        auto* box = dynamic_cast<zt::forms::ComboBox*>(form.FindControl("txtUserName"));
        auto* ok = dynamic_cast<zt::forms::CommandButton*>(form.FindControl("cmdUserNameOK"));
        if (box == nullptr || ok == nullptr) {
          std::fprintf(stderr, "driver: %s is not the user-name window\n", form.Name().c_str());
          return;
        }
        zt::forms::user::Type(*box, name);
        zt::forms::user::Press(*ok);
      });
    } else if (answer.rfind("network=", 0) == 0) {
      const std::string name = answer.substr(8);
      script.OnModal([name](zt::forms::Form& form) {
        auto* box = dynamic_cast<zt::forms::ComboBox*>(form.FindControl("comboUserName"));
        auto* ok = dynamic_cast<zt::forms::CommandButton*>(form.FindControl("cmdOK"));
        if (box == nullptr || ok == nullptr) {
          std::fprintf(stderr, "driver: %s is not the network log-on window\n", form.Name().c_str());
          return;
        }
        zt::forms::user::Type(*box, name);
        zt::forms::user::Press(*ok);
      });
    } else if (answer == "cancel") {
      script.OnModal([](zt::forms::Form& form) {
        if (auto* c = dynamic_cast<zt::forms::CommandButton*>(form.FindControl("cmdUserNameCancel")))
          zt::forms::user::Press(*c);
      });
    } else if (answer.rfind("tools=", 0) == 0) {
      std::string list = answer.substr(6);
      for (std::size_t at = 0; at <= list.size();) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        if (comma > at) tools.push_back(list.substr(at, comma - at));
        at = comma + 1;
      }
    } else if (answer == "bars") {
      writeBars = true;
    } else if (answer == "dispatch") {
      dispatch = true;
    } else if (answer.rfind("open=", 0) == 0) {
      open = answer.substr(5);
    } else if (answer.rfind("box=", 0) == 0) {
      script.AnswerMessage(std::stoi(answer.substr(4)));
    } else {
      std::fprintf(stderr, "driver: unknown answer %s\n", answer.c_str());
      return 2;
    }
  }
  std::vector<char*> program{argv[0]};
  for (++i; i < argc; ++i) program.push_back(argv[i]);
  program.push_back(nullptr);
  int programArgc = static_cast<int>(program.size()) - 1;
  // The main window closes as soon as it is up, as a user choosing Exit
  // at once would.
  program::RunHooks hooks;
  hooks.frameShown = [&tools, writeBars, dispatch, &open, &script](mainframe::frmMDI& frame) {
    zt::forms::Runtime::DoEvents();
    for (const std::string& id : tools)
      std::fprintf(stderr, "tool %s: %s\n", id.c_str(), frame.BarParts().Enabled(id) ? "on" : "off");
    if (writeBars) {
      WriteBars(frame, "shown");
      StateModule::SetDocumentState(0, 0, true);
      WriteBars(frame, "nodocument");
      StateModule::EnableToolbarButton(3, true);
      WriteBars(frame, "saveon");
      StateModule::EnableToolbarButton(3, false);
      WriteBars(frame, "saveoff");
    }
    if (dispatch) DispatchEveryCommand(frame, script, open);
    frame.Dispatcher().ExitCommand();
  };
  const int rc = program::RunProgram(programArgc, program.data(), hooks);
  for (const auto& m : script.Messages()) std::fprintf(stderr, "box: %s\n", m.text.c_str());
  if (script.PendingModalActions() > 0 || script.PendingMessageAnswers() > 0)
    std::fprintf(stderr, "driver: answers left over\n");
  return rc;
}
