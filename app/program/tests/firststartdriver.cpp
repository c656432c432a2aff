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
//   dispatch=<state> once the main window is up, run every command of
//                 the menus and toolbars, each from the same state: "none"
//                 (every document closed), "text" (the open= file active,
//                 the caret at its second line) or "page" (a picture of
//                 three lines of words drawn in the home folder,
//                 recognised, saved in the program's own format and
//                 opened again, the caret on its third word); before
//                 each command the documents are closed unsaved and the
//                 state's file opened again.  For each write what it did:
//                 "command
//                 <menu|toolbar> <id>: boxes=<n> windows=<n> log=<n>" and
//                 the boxes' texts and the new lines of the program log,
//                 then "  changed <what>" for each thing the user could
//                 see that the command changed (the windows shown, the
//                 focus, the status bar, the commands' states and check
//                 marks, the clipboard, the frame's place and bars, the
//                 open documents, the active document's text, selection,
//                 page and changed flag, reading); a command whose menu
//                 entry is disabled or hidden is "not offered" and not
//                 run.  The last line says how many ran from the state:
//                 "state <state>: <n> of <m> commands ran with it active"
//   open=<file>   the file of the dispatch's state
// The arguments after "--" are the program's own.  Every message box is
// written to standard error as "box: <text>", so the test sees what the
// user would have read.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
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
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/combobars.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/dispatchtable.h"
#include "app/frame/framebars.h"
#include "app/frame/framecommandbar.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "outside/commandbar/tavrix.h"
#include "app/modes/statemodule.h"
#include "app/program/program.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "outside/ocr/tests/testpictures.h"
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
  // Where the document windows are and how they show (cascaded, tiled,
  // minimised, maximised).
  std::string places;
  for (zt::forms::Form* child : frame.Children())
    places += std::to_string(child->Left()) + "," + std::to_string(child->Top()) + "," +
              std::to_string(child->Width()) + "," + std::to_string(child->Height()) + "," +
              std::to_string(static_cast<int>(zt::forms::GetWindowState(*child))) + "|";
  seen["document windows"] = places;
  const int16_t doc = docs.ActiveDocTag();
  seen["active"] = std::to_string(doc);
  if (doc > 0) {
    seen["page"] = std::to_string(docs.CurrentPageNumber(doc));
    seen["changed flag"] = std::to_string(docs.IsDirty(doc));
    if (frmChildDoc* w = docwindow::Window(table, doc)) {
      ATX45Lib::ATX45& box = w->Text().TextBox();
      seen["text"] = std::to_string(std::hash<std::string>{}(box.Text()));
      seen["selection"] = std::to_string(box.SelStart()) + "+" + std::to_string(box.SelLength());
      if (docs.IsDisplayingPicture(doc))
        seen["word selection"] = std::to_string(w->Ports().PageView().SelectStartWord(doc)) + "+" +
                                 std::to_string(w->Ports().PageView().SelectLength(doc));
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

// Runs the program's events until done() holds (bounded only so that a
// fault cannot hang the run); false when it never did.
bool WaitFor(const std::function<bool()>& done) {
  zt::Clock& real = zt::RealClock();
  const int64_t until = real.NowMs() + 120000;
  while (!done()) {
    if (real.NowMs() > until) return false;
    zt::forms::Runtime::DoEvents();
    zt::SleepFor(1, real);
  }
  return true;
}

// The state every command of the dispatch starts from.
class DispatchState {
 public:
  DispatchState(mainframe::frmMDI& frame, app::Documents& table, zt::forms::DialogScript& script,
                std::string name, std::string file)
      : frame_(frame), table_(table), script_(script), name_(std::move(name)), file_(std::move(file)) {}

  const std::string& Name() const { return name_; }

  // A page picture is recognised once, then kept in the program's own
  // format: opened again, its words come with it.
  bool Prepare() {
    if (name_ != "page") return true;
    const std::string home = std::getenv("HOME");
    file_ = zt::ocr::testing::RenderTextPage(home + "/Scan.png", {"Rivers carry water to the sea.",
                                                                 "Rain falls on the hills.",
                                                                 "Snow melts in the spring."})
                .path;
    const int16_t doc = OpenAndWait(file_);
    if (doc <= 0) return false;
    std::string saved = home + "/State.znd";
    if (fileModule::SaveFileAs(table_, doc, saved, true) != fileModule::kSaved) return false;
    file_ = saved;
    return true;
  }

  // Every document closed unsaved, as by its close box with No to the
  // save question (which is not asked), and the state's file opened again
  // with the caret placed.
  void Restore() {
    docwindow::FrameDocuments& docs = frame_.Ports().documents;
    // The editors a command left open are left first, as the user must
    // before a window closes.
    if (docs.ZoneEditorDocTag() > 0) Run("mnuZoneEditor");
    if (docs.HFEditorDocTag() > 0) Run("mnuHFEditor");
    if (docs.EditUnderlyingTextOn()) Run("mnuEditUnderlyingText");
    for (const docwindow::WindowEntry& w : docs.OpenWindows()) {
      table_.SkipSaveQuestion = true;
      if (!docs.QueryUnload(w.docTag))
        std::fprintf(stderr, "driver: %s would not close\n", w.caption.c_str());
      table_.SkipSaveQuestion = false;
      zt::forms::Runtime::DoEvents();
    }
    if (!file_.empty()) OpenAndWait(file_);
    const int16_t doc = docs.ActiveDocTag();
    if (frmChildDoc* w = doc > 0 ? docwindow::Window(table_, doc) : nullptr) {
      if (name_ == "text") {
        w->Text().TextBox().SetSelStart(w->Text().TextBox().Text().find('\n') + 1);
        w->Text().TextBox().SetSelLength(0);
      } else if (name_ == "page") {
        w->Ports().PageView().SetImageSelection(doc, 3, 0);
      }
    }
    zt::forms::Runtime::DoEvents();
  }

  void Run(const std::string& id) {
    frame_.Dispatcher().HandleMenuItem(id, "", 0, false);
    zt::forms::Runtime::DoEvents();
  }

  // What the state is not, or "" when it holds.
  std::string Lost() {
    docwindow::FrameDocuments& docs = frame_.Ports().documents;
    if (Active()) return {};
    std::string what = "active " + std::to_string(docs.ActiveDocTag()) + ", windows";
    for (const docwindow::WindowEntry& w : docs.OpenWindows()) what += " " + w.caption;
    return what;
  }

  // The state holds: no document, the text, or the recognised page.
  bool Active() {
    docwindow::FrameDocuments& docs = frame_.Ports().documents;
    const int16_t doc = docs.ActiveDocTag();
    if (name_ == "none") return doc <= 0 && docs.OpenWindows().empty();
    if (doc <= 0 || docs.OpenWindows().size() != 1) return false;
    if (name_ == "text") return docs.IsTextDocument(doc);
    frmChildDoc* w = docwindow::Window(table_, doc);
    return w && docs.IsDisplayingPicture(doc) && w->Ports().PageView().WordCount(doc) > 2;
  }

 private:
  // As the user does, the commands wait for the page to be in its
  // document and recognised.
  int16_t OpenAndWait(const std::string& path) {
    docwindow::FrameDocuments& docs = frame_.Ports().documents;
    if (docs.OpenFile(path) <= 0) {
      std::fprintf(stderr, "driver: %s did not open\n", path.c_str());
      return 0;
    }
    zt::forms::Runtime::DoEvents();
    const int16_t doc = docs.ActiveDocTag();
    if (doc <= 0) return 0;
    WaitFor([&] {
      if (fileModule::GetNumPages(table_, doc) < 1 && !docs.IsTextDocument(doc)) return false;
      if (table_.Recognition().ImageQueueBusy()) return false;
      if (name_ != "page") return true;
      frmChildDoc* w = docwindow::Window(table_, doc);
      return w && w->Ports().PageView().WordCount(doc) > 0;
    });
    return doc;
  }

  mainframe::frmMDI& frame_;
  app::Documents& table_;
  zt::forms::DialogScript& script_;
  const std::string name_;
  std::string file_;
};

void DispatchEveryCommand(mainframe::frmMDI& frame, app::Documents& table,
                          zt::forms::DialogScript& script, DispatchState& state) {
  if (!state.Prepare()) std::fprintf(stderr, "driver: the %s state was not made\n", state.Name().c_str());
  int ran = 0, active = 0;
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
      state.Restore();
      // What the user cannot reach (a disabled or hidden menu entry) is
      // not run.
      const std::string& tool = kind.menu || row.menuId.empty() ? row.key : row.menuId;
      // The user reaches a menu entry with its menu open, which brings the
      // menus up to date.
      if (kind.menu) {
        frame.CommandBar()->Bar().UserMenuOpening();
        frame.CommandBar()->Bar().UserMenuClosed();
      }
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
      ++ran;
      const std::string lost = state.Lost();
      if (lost.empty()) ++active;
      if (kind.menu) {
        frame.Dispatcher().HandleMenuItem(row.key, "", 0, false);
      } else {
        frame.Dispatcher().HandleToolbarButton(row.key);
      }
      // What the command left for the page queue (a turned page is
      // recognised again) is done before the user looks.
      WaitFor([&] { return !table.Recognition().ImageQueueBusy(); });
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
      if (!lost.empty()) std::printf("  state lost: %s\n", lost.c_str());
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
  // The program ends from the state: no editor a last command opened
  // keeps its window.
  state.Restore();
  std::printf("state %s: %d of %d commands ran with it active\n", state.Name().c_str(), active, ran);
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
  std::string dispatch;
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
    } else if (answer.rfind("dispatch=", 0) == 0) {
      dispatch = answer.substr(9);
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
  hooks.frameShown = [&tools, writeBars, &dispatch, &open, &script,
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
    if (!dispatch.empty()) {
      DispatchState state(frame, *table, script, dispatch, open);
      DispatchEveryCommand(frame, *table, script, state);
    }
    frame.Dispatcher().ExitCommand();
  };
  const int rc = program::RunProgram(programArgc, program.data(), hooks);
  for (const auto& m : script.Messages()) std::fprintf(stderr, "box: %s\n", m.text.c_str());
  if (script.PendingModalActions() > 0 || script.PendingMessageAnswers() > 0)
    std::fprintf(stderr, "driver: answers left over\n");
  return rc;
}
