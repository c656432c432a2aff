// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/commanddispatch.h"

#include <optional>
#include <string_view>

#include "app/core/application.h"
#include "app/core/lexicalmodule.h"
#include "app/core/errorlog.h"
#include "app/core/messagehook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/frameports.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/voices/voicesface.h"
#include "app/core/speechhook.h"
#include "app/modes/statemodule.h"
#include "app/frame/dispatchtable.h"
#include "app/modes/commandstate.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

namespace mainframe {
namespace {

// A caption as the user reads it: access marks out, a closing "..." off.
std::string ShownCaption(std::string_view caption) {
  // A lone "&" is dropped and "&&" gives one "&": "&Save && Close..." becomes "Save & Close".
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      out += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      out += '&';
      ++i;
    }
  }
  // The dots go before the trim, so "Open ..." loses the blank in front of them too.
  if (out.size() >= 3 && out.compare(out.size() - 3, 3, "...") == 0) out.resize(out.size() - 3);
  return zt::text::Trim(out);
}

// A row whose procedure the program does not have: the user is told, and
// the log.
void NotAvailable(zt::commandbar::Tavrix* bar, const std::string& caption, const std::string& id) {
  // The name comes from the caller's caption, then from the bar's tool of that id, and last from
  // the id itself, so the message has a subject even when a caller passes no caption.
  std::string name = ShownCaption(caption);
  if (name.empty()) {
    if (bar && !id.empty()) {
      if (auto tool = bar->Tools().Find(id)) name = ShownCaption(tool->Name());
    }
  }
  if (name.empty()) name = id;
  const std::string text = name + ": not available yet";
  // Without a message box the core's message goes to the log by itself.
  if (zt::GetNoticeSink()) OCR::WriteLogLine(text);
  app::ShowCoreMessage(text, app::kMbOk | app::kMbInformation);
}

bool Contains(const std::string& text, std::string_view part) {
  // InStr counts positions from 1, so 0 means the part does not occur.
  return zt::text::InStr(text, part, true) != 0;
}

}  // namespace

// Uses the neighbours' command registry when they bring one and makes its own otherwise. registry_
// is bound to *ownRegistry_ in the second case, so ownRegistry_ must be declared ahead of it in
// the class.
CommandDispatcher::CommandDispatcher(FramePorts& neighbours, DispatchFrame& frame)
    : n_(neighbours),
      frame_(frame),
      ownRegistry_(neighbours.commands ? nullptr
                                       : std::make_unique<app::CommandRegistry>(
                                             neighbours.speech, neighbours.dialogs)),
      registry_(neighbours.commands ? *neighbours.commands : *ownRegistry_) {
  // The exit command is the one procedure the dispatcher supplies itself; others are added through
  // Fill or stand in the shared registry.
  Fill(kExitCommand, [this](const CommandCall&) { ExitCommand(); });
}

CommandDispatcher::~CommandDispatcher() {
  // The registry may outlive the frame: the frame's procedures go with it.
  for (app::Procedure target : filled_) registry_.Remove(target);
}

// The target is also noted in filled_, from which the destructor takes the procedures out again. A
// procedure put straight into the registry would not be removed with this object.
void CommandDispatcher::Fill(app::Procedure target, CommandTarget procedure) {
  registry_.Add(target, std::move(procedure));
  filled_.push_back(target);
}

const CommandTarget* CommandDispatcher::Find(app::Procedure target) const {
  return registry_.Find(target);
}

std::vector<app::Procedure> CommandDispatcher::FilledTargets() const { return registry_.Filled(); }

// Runs a family row's procedure. kReturn means that nothing ran and Dispatch leaves reading alone;
// kStopStep lets Dispatch go on to stop reading, and is also the answer after a procedure that
// threw.
CommandDispatcher::After CommandDispatcher::RunRow(const CommandRow& row, const CommandCall& call,
                                                   OnFailure onFailure) {
  const CommandTarget* target = row.target ? Find(*row.target) : nullptr;
  if (!target) {
    NotAvailable(n_.modes.ActiveTB(), call.caption, call.id);
    return After::kReturn;
  }
  try {
    // The preparation stands inside the try: if it throws, the command is not run and the failure
    // is handled as the command's own.
    if (row.prepares) frame_.PrepareForCommand();
    (*target)(call);
  } catch (...) {
    if (onFailure == OnFailure::kReport) {
      zt::ReportCurrentException("HandleMenuItem: " + call.id);
    } else {
      // These families abandon a failing command without a word: a stale
      // entry (a dictionary, language, file or set gone since the menu was
      // built) is simply not there any more.
      zt::ClearPendingError();
    }
  }
  return After::kStopStep;
}

// Brings the window with this tag to the front, unless an editor still open in the active document
// forbids leaving it. The checks run in order and the first that applies gives the message.
CommandDispatcher::After CommandDispatcher::WindowFamily(const std::string& id, int16_t tag) {
  docwindow::FrameDocuments& seam = n_.documents;
  const int16_t active = seam.ActiveDocTag();
  const char* refusal = nullptr;
  std::string text;
  const int16_t zone = seam.ZoneEditorDocTag();
  const int16_t hf = seam.HFEditorDocTag();
  // 0 stands for no such editor. Without that test, an active tag of 0 would match it and the
  // switch would be refused.
  if (zone != 0 && zone == active) {
    refusal = "You must exit the Zone Editor before you can leave this document.";
  } else if (hf != 0 && hf == active) {
    refusal = "You must exit the Header/Footer Editor before you can leave this document.";
  } else if (seam.EditUnderlyingTextOn()) {
    text = "You must exit Edit Underlying Text before you can leave this document.\r\n"
           "(You can use CTRL F10.)";
  }
  if (refusal) text = refusal;
  if (!text.empty()) {
    app::ShowCoreMessage(text, app::kMbOk | app::kMbInformation);
    return After::kReturn;  // the window stays, and so does reading
  }
  // A tag of 0 or less names no window: nothing gets the focus, but reading still stops.
  if (tag > 0) {
    try {
      seam.FocusDocument(tag);
    } catch (...) {
      zt::ReportCurrentException("HandleMenuItem: " + id);
    }
  }
  return After::kStopStep;
}

CommandDispatcher::After CommandDispatcher::RunFamily(const CommandRow& row, int32_t number,
                                                     const std::string& id,
                                                     const std::string& caption, int16_t tag) {
  CommandCall call{id, caption, tag, number, ""};
  switch (*row.family) {
    case Family::kDictChoice:
    case Family::kLangChoice:
    case Family::kQuickPick:
      // An id of the group that carries no number picks no entry, so no procedure runs.
      if (number == kNoNumber) return After::kStopStep;
      return RunRow(row, call, OnFailure::kDrop);
    case Family::kToolbarSet: {
      if (number == kNoNumber) return After::kStopStep;
      // The name follows the caption's first blank; its ampersands are
      // doubled there so that none becomes an access key.
      const std::size_t blank = caption.find(' ');
      // "&1 Black && White" gives "Black && White" here, and the loop turns that into "Black &
      // White" for call.text. A caption without a blank is taken whole.
      const std::string shown = blank == std::string::npos ? caption : caption.substr(blank + 1);
      for (std::size_t i = 0; i < shown.size(); ++i) {
        call.text += shown[i];
        // Skips the second of a doubled pair; a single "&" is kept, unlike in ShownCaption.
        if (shown[i] == '&' && i + 1 < shown.size() && shown[i + 1] == '&') ++i;
      }
      return RunRow(row, call, OnFailure::kDrop);
    }
    case Family::kWindow:
      return WindowFamily(id, tag);
    case Family::kVocabularySearch: {
      call.text = id;
      // The guard lives until RunRow has returned, so it covers the whole run of the procedure.
      app::ModalDialogGuard modal;
      return RunRow(row, call, OnFailure::kReport);
    }
    case Family::kPictDictChoice:
    case Family::kVocabularyHighlight:
      call.text = id;
      return RunRow(row, call, OnFailure::kReport);
  }
  return After::kStopStep;
}

// The fixed ids: false when dispatch ends here (an exit, a target still
// missing); clears stopReading for a reading-safe command.  A null row
// runs nothing.
bool CommandDispatcher::FixedId(const CommandRow* row, const std::string& id,
                                const std::string& caption, int16_t tag, bool& stopReading) {
  if (!row) return true;  // runs nothing
  // The command is skipped while Edit Underlying Text is on. True with stopReading unchanged means
  // that Dispatch still stops reading.
  if (row->edit == EditRule::kOnlyWhileEditingOff && n_.documents.EditUnderlyingTextOn()) return true;
  // A row that gets here must have a target. Rows with a family may lack one, but Dispatch sends
  // those to RunFamily.
  const CommandTarget* target = Find(*row->target);
  if (!target) {
    NotAvailable(n_.modes.ActiveTB(), caption, id);
    return false;
  }
  try {
    if (row->prepares) frame_.PrepareForCommand();
    (*target)(CommandCall{id, caption, tag, row->argument, ""});
  } catch (...) {
    zt::ReportCurrentException("HandleMenuItem: " + id);
  }
  // An exiting row ends dispatch even when its procedure threw; ExitCommand stops reading by
  // itself.
  if (row->exits) return false;
  if (row->readingSafe || row->edit == EditRule::kOnlyWhileEditingOff) stopReading = false;
  return true;
}

// Catches its own failures, so trouble in stopping reading is reported under the command's name
// and goes no further.
void CommandDispatcher::StopReadingStep(const std::string& reportName) {
  try {
    if (n_.reading.IsReading()) n_.reading.StopReading();
  } catch (...) {
    zt::ReportCurrentException(reportName);
  }
}

void CommandDispatcher::Dispatch(const CommandBinding& command, const std::string& id,
                                 const std::string& caption, int16_t tag, bool setFocus) {
  // While the flag is up no command runs. A cut, copy or paste is swallowed as well but lowers the
  // flag, so the command after it runs again.
  if (app::CommandEchoSuppressed) {
    const auto is = [&](Cmd c) { return command.procedure == app::Procedure(c); };
    if (is(Cmd::mnuCut) || is(Cmd::mnuCopy) || is(Cmd::mnuPaste)) {
      app::CommandEchoSuppressed = false;
    }
    return;
  }
  bool stopReading = true;
  // A command with no procedure has no row; it goes through FixedId, runs nothing, and still stops
  // reading.
  const CommandRow* row = command.procedure ? FindRow(*command.procedure) : nullptr;
  if (row && row->family) {
    if (RunFamily(*row, command.number, id, caption, tag) == After::kReturn) return;
  } else {
    if (setFocus) {
      try {
        docwindow::FrameDocuments& docs = n_.documents;
        // The active document gets the focus back before the command runs, except when a note is
        // selected in it.
        if (!docs.NoActiveDoc() && !docs.ActiveDocHasSelectedNote()) docs.FocusDocument(docs.ActiveDocTag());
      } catch (...) {
        // Taking the focus is a courtesy; the command runs without it.
        zt::ClearPendingError();
      }
    }
    if (!FixedId(row, id, caption, tag, stopReading)) return;
  }
  if (stopReading) StopReadingStep("HandleMenuItem: " + id);
}

void CommandDispatcher::HandleToolClick(zt::commandbar::Tool& tool) {
  // Clicks that arrive during startup are dropped, not kept for later.
  if (app::StartupInProgress) return;
  zt::Guard("HandleToolClick", [&] {
    // Copies: the command may rename or remove the tool.
    const std::string id = tool.ID();
    const std::string caption = tool.Name();
    // Uses the binding that CommandBinder stored on the tool, so a click needs no lookup by id as
    // HandleMenuItem does.
    Run(BindingOf(tool.Command(), tool.Argument()), id, caption, tool.Tag(), true);
  });
}

void CommandDispatcher::HandleMenuItem(const std::string& id, const std::string& caption,
                                       int16_t tag, bool setFocus) {
  Run(BindCommand(id), id, caption, tag, setFocus);
}

void CommandDispatcher::HandleCommand(app::CommandId id, int16_t tag, bool setFocus) {
  // No caption is known here, so a message about an absent procedure takes its name from the bar's
  // tool.
  Run(BindCommand(id), std::string(app::CommandName(id)), "", tag, setFocus);
}

void CommandDispatcher::Run(const CommandBinding& command, const std::string& id,
                            const std::string& caption, int16_t tag, bool setFocus) {
  try {
    Dispatch(command, id, caption, tag, setFocus);
  } catch (...) {
    zt::ReportCurrentException("HandleMenuItem: " + id);
  }
}

void CommandDispatcher::HandleToolbarButton(const std::string& key) {
  HandleToolbarButton(ToolbarRowIndex(key), key);
}

// An index without a row runs nothing but still stops reading. A procedure that throws is
// reported, and its row's readingSafe mark counts all the same.
void CommandDispatcher::HandleToolbarButton(int32_t rowIndex, const std::string& key) {
  zt::Guard("HandleToolbarButton", [&] {
    bool stopReading = true;
    if (const CommandRow* row = ToolbarRowAt(rowIndex)) {
      const CommandTarget* target = Find(*row->target);
      if (!target) {
        // The menu id is preferred to the button's key because NotAvailable can find that menu
        // tool on the bar and show its caption.
        NotAvailable(n_.modes.ActiveTB(), "", row->menuId.empty() ? key : row->menuId);
        return;
      }
      try {
        if (row->prepares) frame_.PrepareForCommand();
        (*target)(CommandCall{key, "", 0, row->argument, ""});
      } catch (...) {
        zt::ReportCurrentException("HandleToolbarButton: " + key);
      }
      if (row->readingSafe) stopReading = false;
    }
    if (stopReading) StopReadingStep("HandleToolbarButton: " + key);
  });
}

void CommandDispatcher::HandleBrowserCommand(const std::string& id, int16_t docTag) {
  zt::Guard("HandleBrowserCommand", [&] {
    // The false keeps Dispatch from moving the focus to the active document first.
    HandleMenuItem(id, "", docTag, false);
  });
}

void CommandDispatcher::ExitCommand() {
  zt::Guard("frmMDI::ExitCommand()", [this] {
    // Reading stops before the shutdown timer starts; the shutdown is left to that timer, and this
    // call returns first.
    n_.reading.StopReading();
    frame_.ShowHourglass();
    app::ReadTheWebSessionEnded = false;
    frame_.StartShutdownTimer(500);
  });
}

void CommandDispatcher::InitSendToOnce() {
  if (sendToKnown_) return;
  // Set before the guarded step, so a failing mail check is not tried again at every menu opening.
  sendToKnown_ = true;
  zt::Guard("StateModule.InitSendTo", [this] {
    n_.modes.InitSendTo(n_.mail && n_.mail->MailAvailable());
  });
}

void CommandDispatcher::RebuildWindowMenu() {
  const auto& entries = app::numbered::mnuWindow;
  // All entries are hidden first, so those of windows closed since the last opening do not linger;
  // the loop shows again the ones it fills.
  for (Cmd id : entries) n_.modes.ShowTool(id, false);
  const int16_t current = n_.documents.ActiveDocTag();
  bool anyWindow = false;
  bool dictionary = false;
  int i = 0;
  zt::commandbar::Tavrix* bar = n_.modes.ActiveTB();
  for (const docwindow::WindowEntry& w : n_.documents.OpenWindows()) {
    anyWindow = true;
    ++i;
    dictionary = dictionary || w.dictionary;
    if (i > static_cast<int>(entries.size()))
      break;  // the eleventh counted for the test above only
    // i counts from 1 for the caption and the array from 0: the third window uses entries[2] and
    // reads "&3 " and its caption.
    const Cmd id = entries[static_cast<std::size_t>(i - 1)];
    if (auto tool = bar ? bar->Tools().Find(app::CommandName(id)) : nullptr) {
      tool->SetName("&" + std::to_string(i) + " " + w.caption);
      // A click hands this tag back through HandleToolClick to WindowFamily, which focuses the
      // document it names.
      tool->SetTag(w.docTag);
    }
    n_.modes.CheckTool(id, w.docTag == current);
    n_.modes.ShowTool(id, true);
  }
  n_.modes.ShowTool(Cmd::mnuWindowSeparator, anyWindow);
  n_.modes.EnableTool(Cmd::mnuCloseAll, anyWindow);
  n_.modes.EnableTool(Cmd::mnuCloseAllLexical, dictionary);
  n_.documents.UpdateEditCommands(current);
}

// Makes a caption speakable, shortcut included. "Copy (Ctrl+C)" loses its ")", is split after
// "Ctrl+", and becomes "Copy (, Control " followed by the spelled form of "C".
std::string CommandDispatcher::SpeakKeyName(const std::string& text) {
  std::string s = text;
  // Mid counts from 1, so "Decrease" keeps "crease" and is spoken as "Deecrease".
  if (zt::text::StartsWithNoCase(s, "Decrease")) s = "Dee" + zt::text::Mid(s, 3);
  if (Contains(s, "...")) s = LexicalModule::ReplaceFirst(s, "...", ", dot, dot, dot, ");
  if (Contains(s, "&")) s = LexicalModule::ReplaceFirst(s, "&", "");
  if (Contains(s, "ADF")) s = LexicalModule::ReplaceFirst(s, "ADF", "eh d f");
  // Must come before the split, or the bracket would be spelled out as part of the key.
  if (!s.empty() && s.back() == ')') s.pop_back();
  const std::size_t p = zt::text::InStr(s, "Ctrl+", true);
  if (p == 0) return s;
  // p is the 1-based start of "Ctrl+", five characters long. In "Copy (Ctrl+C" p is 7, so the head
  // is the first 11 characters and the tail starts at the 12th.
  const std::string head = zt::text::Left(s, p - 1 + 5);
  const std::string tail = zt::text::Mid(s, p + 5);
  return LexicalModule::ReplaceFirst(head, "Ctrl+", ", Control ") + n_.voices.GetSpelledText(tail);
}

// The check mark and the disabled state are added after SpeakKeyName, so its replacements do not
// touch those words.
void CommandDispatcher::SpeakHighlightedTool(const zt::commandbar::Tool& tool) {
  if (!app::SpeakButtonsOn) return;
  std::string text = SpeakKeyName(tool.Name());
  if (tool.State() == 1) text += ", checked";
  if (!tool.Enabled()) text += ", disabled";
  if (!zt::text::EqualsNoCase(tool.ID(), app::CommandName(Cmd::mnuReadPausePopup))) {
    n_.speech.SpeakButtonName(text);
  }
}

}  // namespace mainframe
