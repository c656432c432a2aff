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
//                 the boxes' texts and the new lines of the program log,
//                 then "  changed <what>" for each thing the user could
//                 see that the command changed (the windows shown, the
//                 focus, the status bar, the commands' states and check
//                 marks, the clipboard, the frame's place and bars, the
//                 open documents, the active document's text, selection,
//                 page and changed flag, reading); a command whose menu
//                 entry is disabled or hidden is "not offered" and not
//                 run
//   open=<file>   before dispatch, open the file into a document window
// The arguments after "--" are the program's own.  Every message box is
// written to standard error as "box: <text>", so the test sees what the
// user would have read.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/core/errorlog.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "platform/core/clock.h"
#include "platform/core/thread.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/combobars.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/dispatchtable.h"
#include "app/frame/framebars.h"
#include "app/frame/framecommandbar.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/modes/statemodule.h"
#include "app/program/program.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "outside/richtext/atx45.h"
#include "platform/gdi/clipboard.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"
#include "platform/forms/framewindow.h"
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

// What the user could see of the program, by name: a command that
// changes none of it did nothing visible.
std::map<std::string, std::string> Observe(mainframe::frmMDI& frame, app::Documents& table) {
  std::map<std::string, std::string> seen;
  std::string windows;
  std::vector<std::string> shown = zt::forms::user::ShownWindows();
  std::sort(shown.begin(), shown.end());
  for (const std::string& w : shown) windows += w + "|";
  seen["windows"] = windows;
  seen["focus"] = zt::forms::user::FocusedControl();
  seen["status"] = frame.StatusText();
  seen["find bar"] = std::to_string(frame.FindBarVisible());
  if (mainframe::FrameCommandBar* bar = frame.CommandBar()) {
    zt::commandbar::ToolCollection& tools = bar->Bar().Tools();
    for (int32_t i = 1; i <= tools.Count(); ++i) {
      const auto tool = tools.Item(i);
      seen["tool " + tool->ID()] = std::to_string(tool->Enabled()) + std::to_string(tool->Visible()) +
                                   std::to_string(tool->State()) + tool->Name();
    }
  }
  seen["clipboard"] = zt::gdi::ClipboardText() + (zt::gdi::ClipboardBitmap() ? "+picture" : "");
  seen["frame"] = std::to_string(frame.Left()) + "," + std::to_string(frame.Top()) + "," +
                  std::to_string(frame.Width()) + "," + std::to_string(frame.Height()) + "," +
                  std::to_string(static_cast<int>(zt::forms::GetWindowState(frame))) + " bars " + std::to_string(frame.GetToolbarAreaHeight());
  docwindow::FrameDocuments& docs = frame.Ports().documents;
  std::string open;
  for (const docwindow::WindowEntry& w : docs.OpenWindows()) open += w.caption + "|";
  seen["documents"] = open;
  const int16_t doc = docs.ActiveDocTag();
  seen["active"] = std::to_string(doc);
  if (doc > 0) {
    seen["page"] = std::to_string(docs.CurrentPageNumber(doc));
    seen["changed flag"] = std::to_string(docs.IsDirty(doc));
    if (frmChildDoc* w = docwindow::Window(table, doc)) {
      ATX45Lib::ATX45& box = w->TextBox();
      seen["text"] = std::to_string(std::hash<std::string>{}(box.Text()));
      seen["selection"] = std::to_string(box.SelStart()) + "+" + std::to_string(box.SelLength());
    }
  }
  if (mainframe::ComboBars* combos = frame.Combos()) {
    seen["zoom"] = combos->ZoomText();
    seen["speed"] = combos->SpeedText();
    seen["page box"] = combos->PageText();
  }
  seen["reading"] = std::to_string(frame.Ports().modes.IsReadingState());
  return seen;
}

std::string LogText() {
  return zt::files::ReadFile(LexicalModule::GetLogFilePath()).value_or(std::string());
}

void DispatchEveryCommand(mainframe::frmMDI& frame, app::Documents& table,
                          zt::forms::DialogScript& script, const std::string& open) {
  if (!open.empty() && frame.Ports().documents.OpenFile(open) <= 0)
    std::fprintf(stderr, "driver: %s did not open\n", open.c_str());
  zt::forms::Runtime::DoEvents();
  // As the user does, the commands wait for the page to be in its
  // document and recognised (bounded only so that a fault cannot hang).
  if (const int16_t doc = table.ActiveDocTag(); doc > 0 && !open.empty()) {
    zt::Clock& real = zt::RealClock();
    const int64_t until = real.NowMs() + 120000;
    auto busy = [&] {
      return fileModule::GetNumPages(table, doc) < 1 || table.Ports().ImageQueueBusy();
    };
    while (busy() && real.NowMs() < until) {
      zt::forms::Runtime::DoEvents();
      zt::SleepFor(1, real);
    }
  }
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
      const std::size_t boxes = script.Messages().size(),
                        windows = script.ModalForms().size() + script.Inputs().size();
      const std::string log = LogText();
      const std::map<std::string, std::string> seenBefore = Observe(frame, table);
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
                  script.Messages().size() - boxes, script.ModalForms().size() + script.Inputs().size() - windows,
                  lines.size());
      for (std::size_t i = boxes; i < script.Messages().size(); ++i)
        std::printf("  box %s\n", script.Messages()[i].text.c_str());
      for (const std::string& line : lines) std::printf("  log %s\n", line.c_str());
      const std::map<std::string, std::string> seenAfter = Observe(frame, table);
      for (const auto& [what, value] : seenAfter) {
        const auto was = seenBefore.find(what);
        if (was == seenBefore.end() || was->second != value) std::printf("  changed %s\n", what.c_str());
      }
      for (const auto& [what, value] : seenBefore)
        if (!seenAfter.count(what)) std::printf("  changed %s\n", what.c_str());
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
  app::Documents* table = nullptr;
  hooks.partsMade = [&table](program::ProgramParts parts) { table = &parts.documents; };
  hooks.frameShown = [&tools, writeBars, dispatch, &open, &script,
                      &table](mainframe::frmMDI& frame) {
    zt::forms::Runtime::DoEvents();
    for (const std::string& id : tools)
      std::fprintf(stderr, "tool %s: %s\n", id.c_str(), frame.BarParts().Enabled(id) ? "on" : "off");
    if (writeBars) {
      WriteBars(frame, "shown");
      app::Modes& modes = frame.Ports().modes;
      modes.SetDocumentState(0, 0, true);
      WriteBars(frame, "nodocument");
      modes.EnableToolbarButton(3, true);
      WriteBars(frame, "saveon");
      modes.EnableToolbarButton(3, false);
      WriteBars(frame, "saveoff");
    }
    if (dispatch) DispatchEveryCommand(frame, *table, script, open);
    frame.Dispatcher().ExitCommand();
  };
  const int rc = program::RunProgram(programArgc, program.data(), hooks);
  for (const auto& m : script.Messages()) std::fprintf(stderr, "box: %s\n", m.text.c_str());
  if (script.PendingModalActions() > 0 || script.PendingMessageAnswers() > 0)
    std::fprintf(stderr, "driver: answers left over\n");
  return rc;
}
