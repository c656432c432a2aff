// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/commanddispatch.h"

#include <optional>
#include <string_view>

#include "app/core/application.h"
#include "app/core/errorlog.h"
#include "app/core/messagehook.h"
#include "app/mainframe/dispatchseam.h"
#include "app/mainframe/dispatchtable.h"
#include "app/modes/commandstate.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

namespace mainframe {
namespace {

using zt::text::EqualsNoCase;
using zt::text::StartsWithNoCase;

// Turns a command id from a tool click, a browser command or a toolbar button into a call of its
// registered target. Menu ids go through Dispatch, which tries Families (a prefix plus a number or
// name) and then FixedId, which looks up a row; toolbar keys have their own lookup. The target
// runs first and reading is stopped afterwards, unless the outcome says otherwise. Failures are
// caught around the target, so that later step still happens. The browser filter is one shared
// function that HandleBrowserCommand asks before it dispatches.
std::function<bool(const std::string&)>& BrowserFilter() {
  static std::function<bool(const std::string&)> filter;
  return filter;
}

// The number after the first prefixChars characters; none unless the
// rest is all digits (and fits).
std::optional<int32_t> SuffixNumber(const std::string& id, std::size_t prefixChars) {
  // Mid counts from 1: for "mnuQuickPick7" with 12 prefix characters it starts at 13 and gives
  // "7".
  const std::string rest = zt::text::Mid(id, prefixChars + 1);
  // Nine digits reach 999999999, which int32_t holds; ten could overflow the sum below.
  if (rest.empty() || rest.size() > 9) return std::nullopt;
  int32_t n = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// A caption as the user reads it: access marks out, a closing "..." off.
std::string ShownCaption(std::string_view caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      out += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      // A doubled mark stands for one real "&", so "Cut && Paste" reads "Cut & Paste"; skipping
      // the second keeps it from being taken as a mark of its own.
      out += '&';
      ++i;
    }
  }
  if (out.size() >= 3 && out.compare(out.size() - 3, 3, "...") == 0) out.resize(out.size() - 3);
  return zt::text::Trim(out);
}

// A row whose procedure is not there yet: the user is told, and the log.
void NotAvailable(const std::string& caption, const std::string& id) {
  std::string name = ShownCaption(caption);
  if (name.empty()) {
    // Toolbar buttons and browser commands come with an empty caption, so the name is looked up on
    // the bar; the bare id is the last resort.
    if (zt::commandbar::Tavrix* bar = app::ActiveTB(); bar && !id.empty()) {
      if (auto tool = bar->Tools().Find(id)) name = ShownCaption(tool->Name());
    }
  }
  if (name.empty()) name = id;
  const std::string text = name + ": not available yet";
  // Without a message box the core's message goes to the log by itself.
  if (zt::GetNoticeSink()) OCR::WriteLogLine(text);
  app::ShowCoreMessage(text, app::kMbOk | app::kMbInformation);
}

// Counts the vocabulary search as a modal dialog, on every way out.
class ModalDepth {
 public:
  ModalDepth() { ++app::ModalDialogDepth; }
  ~ModalDepth() { --app::ModalDialogDepth; }
  // A copy would lower the depth a second time when it is destroyed.
  ModalDepth(const ModalDepth&) = delete;
  ModalDepth& operator=(const ModalDepth&) = delete;
};

// kNotAFamily sends Dispatch on to the fixed ids, kStopStep means the id is dealt with but reading
// is still stopped, and kReturn ends dispatch with reading left alone.
enum class After { kNotAFamily, kStopStep, kReturn };

// How a failure of a family's procedure is handled.
enum class OnFailure { kReport, kDrop };

// A missing target tells the user and leaves reading alone; a target that throws still counts as
// run, so reading is stopped.
After RunRow(const CommandRow& row, CommandCall call, OnFailure onFailure) {
  const CommandTarget* target = FindCommandTarget(row.target);
  if (!target) {
    NotAvailable(call.caption, call.id);
    return After::kReturn;
  }
  try {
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

After WindowFamily(const std::string& id, int16_t tag) {
  DispatchSeam& seam = Seam();
  const int16_t active = seam.CurrentDocTag();
  const char* refusal = nullptr;
  std::string text;
  const int16_t zone = seam.ZoneEditorDocTag();
  const int16_t hf = seam.HFEditorDocTag();
  // Tag 0 means no document has the editor open; without that test it would match an active tag of
  // 0.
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
  // An entry without a positive tag moves no focus, yet still ends in the stop step.
  if (tag > 0) {
    try {
      seam.FocusDocument(tag);
    } catch (...) {
      zt::ReportCurrentException("HandleMenuItem: " + id);
    }
  }
  return After::kStopStep;
}

After Families(const std::string& id, const std::string& caption, int16_t tag) {
  // Rows are picked by position, so the table's order must match the numbers used below. Row 6 is
  // not read here: window entries go to WindowFamily, which needs no row.
  const std::vector<CommandRow>& rows = FamilyRowTable();
  CommandCall call{id, caption, tag, 0, ""};
  if (StartsWithNoCase(id, "mnuDictChoice")) {
    const auto n = SuffixNumber(id, 13);
    // A suffix that is no number runs nothing, but reading is stopped all the same.
    if (!n) return After::kStopStep;
    call.number = *n;
    return RunRow(rows[0], call, OnFailure::kDrop);
  }
  if (StartsWithNoCase(id, "mnuPictDictChoice_")) {
    call.text = id;
    return RunRow(rows[1], call, OnFailure::kReport);
  }
  if (StartsWithNoCase(id, "mnuLangChoice")) {
    const auto n = SuffixNumber(id, 13);
    if (!n) return After::kStopStep;
    call.number = *n;
    return RunRow(rows[2], call, OnFailure::kDrop);
  }
  // The bare id is excluded so that it falls through to the fixed rows; the button set and window
  // families do the same.
  if (StartsWithNoCase(id, "mnuQuickPick") && !EqualsNoCase(id, "mnuQuickPick")) {
    const auto n = SuffixNumber(id, 12);
    if (!n) return After::kStopStep;
    call.number = *n;
    return RunRow(rows[3], call, OnFailure::kDrop);
  }
  const bool buttonSet = StartsWithNoCase(id, "mnuButtonSet") && !EqualsNoCase(id, "mnuButtonSet");
  const bool popupSet = StartsWithNoCase(id, "mnuToolbarPopupApplySet") &&
                        !EqualsNoCase(id, "mnuToolbarPopupApplySet");
  if (buttonSet || popupSet) {
    // The entries are the family and a number; the "<empty>" placeholders
    // ("mnuButtonSetEmpty") apply nothing.
    const auto n = SuffixNumber(id, buttonSet ? 12 : 23);
    if (!n) return After::kStopStep;
    call.number = *n;
    // The set's name follows the first blank: "3 My Tools" gives "My Tools", and a caption without
    // a blank is used whole.
    const std::size_t blank = caption.find(' ');
    call.text = blank == std::string::npos ? caption : caption.substr(blank + 1);
    return RunRow(rows[buttonSet ? 4 : 5], call, OnFailure::kDrop);
  }
  if (StartsWithNoCase(id, "mnuWindow") && !EqualsNoCase(id, "mnuWindow")) {
    return WindowFamily(id, tag);
  }
  if (StartsWithNoCase(id, "VLSearch_")) {
    call.text = id;
    // Lives until RunRow has returned, so the depth covers the whole search.
    ModalDepth depth;
    return RunRow(rows[7], call, OnFailure::kReport);
  }
  if (StartsWithNoCase(id, "VLHighlight_")) {
    call.text = id;
    return RunRow(rows[8], call, OnFailure::kReport);
  }
  return After::kNotAFamily;
}

// The fixed ids: false when dispatch ends here (an exit, a target still
// missing); clears stopReading for a reading-safe command.
bool FixedId(const std::string& id, const std::string& caption, int16_t tag, bool& stopReading) {
  const CommandRow* row = FindMenuRow(id);
  // An unknown id runs nothing but leaves stopReading true, so reading is stopped.
  if (!row) return true;  // runs nothing
  // While the underlying text is being edited the command is skipped, and stopReading stays true.
  if (row->edit == EditRule::kOnlyWhileEditingOff && Seam().EditUnderlyingTextOn()) return true;
  const CommandTarget* target = FindCommandTarget(row->target);
  if (!target) {
    NotAvailable(caption, id);
    return false;
  }
  try {
    (*target)(CommandCall{id, caption, tag, row->argument, ""});
  } catch (...) {
    zt::ReportCurrentException("HandleMenuItem: " + id);
  }
  // Tested after the call and whether or not it threw, so an exit command does not go on to the
  // stop step.
  if (row->exits) return false;
  if (row->readingSafe || row->edit == EditRule::kOnlyWhileEditingOff) stopReading = false;
  return true;
}

// Has its own catch, so a failure here is reported under the command's name and does not reach the
// caller.
void StopReadingStep(const std::string& reportName) {
  try {
    DispatchSeam& seam = Seam();
    if (seam.IsReading()) seam.StopReading();
  } catch (...) {
    zt::ReportCurrentException(reportName);
  }
}

void Dispatch(const std::string& id, const std::string& caption, int16_t tag, bool setFocus) {
  // While the flag is set commands are dropped. The first cut, copy or paste clears it but is
  // dropped too, so the command after that is the first to run.
  if (app::CommandEchoSuppressed) {
    if (EqualsNoCase(id, "mnuCut") || EqualsNoCase(id, "mnuCopy") || EqualsNoCase(id, "mnuPaste")) {
      app::CommandEchoSuppressed = false;
    }
    return;
  }
  bool stopReading = true;
  const After family = Families(id, caption, tag);
  if (family == After::kReturn) return;
  if (family == After::kNotAFamily) {
    // Family commands never get here, so the focus moves just for fixed ids, and before the
    // command runs.
    if (setFocus) {
      try {
        DispatchSeam& seam = Seam();
        if (!seam.NoActiveDoc() && !seam.ActiveDocHasSelectedNote()) seam.FocusActiveDocument();
      } catch (...) {
        // Taking the focus is a courtesy; the command runs without it.
        zt::ClearPendingError();
      }
    }
    if (!FixedId(id, caption, tag, stopReading)) return;
  }
  if (stopReading) StopReadingStep("HandleMenuItem: " + id);
}

}  // namespace

void TellNotAvailable(const std::string& caption, const std::string& id) {
  NotAvailable(caption, id);
}

void HandleToolClick(zt::commandbar::Tool& tool) {
  // Clicks during startup are dropped, not kept for later.
  if (app::StartupInProgress) return;
  zt::Guard("HandleToolClick", [&] {
    // Copies: the command may rename or remove the tool.
    const std::string id = tool.ID();
    const std::string caption = tool.Name();
    HandleMenuItem(id, caption, tool.Tag(), true);
  });
}

// The outer catch takes what the inner ones do not, such as a failure while the rows are looked
// up. Tool clicks come in with setFocus true, browser commands with false.
void HandleMenuItem(const std::string& id, const std::string& caption, int16_t tag, bool setFocus) {
  try {
    Dispatch(id, caption, tag, setFocus);
  } catch (...) {
    zt::ReportCurrentException("HandleMenuItem: " + id);
  }
}

void HandleToolbarButton(const std::string& key) {
  zt::Guard("HandleToolbarButton", [&] {
    bool stopReading = true;
    // An unknown key runs nothing and still stops reading. Unlike FixedId, this path does not
    // consult the row's edit or exits fields.
    if (const CommandRow* row = FindToolbarRow(key)) {
      const CommandTarget* target = FindCommandTarget(row->target);
      if (!target) {
        // Passing the row's menu id lets NotAvailable find the matching tool's caption; the key is
        // used when the row has none.
        NotAvailable("", row->menuId.empty() ? key : row->menuId);
        return;
      }
      try {
        (*target)(CommandCall{key, "", 0, row->argument, ""});
      } catch (...) {
        zt::ReportCurrentException("HandleToolbarButton: " + key);
      }
      if (row->readingSafe) stopReading = false;
    }
    if (stopReading) StopReadingStep("HandleToolbarButton: " + key);
  });
}

void HandleBrowserCommand(const std::string& id, int16_t docTag) {
  zt::Guard("HandleBrowserCommand", [&] {
    const auto& filter = BrowserFilter();
    // With no filter set commands pass; a refusal returns before dispatch, so reading goes on.
    if (filter && !filter(id)) return;
    HandleMenuItem(id, "", docTag, false);
  });
}

// Replaces the earlier filter; an empty function takes the filtering away.
void SetBrowserCommandFilter(std::function<bool(const std::string& id)> filter) {
  BrowserFilter() = std::move(filter);
}

}  // namespace mainframe
