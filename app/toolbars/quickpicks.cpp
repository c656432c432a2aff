// Zandrel Tessaly - GPL-3.0-or-later
#include "app/toolbars/quickpicks.h"

#include <algorithm>

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/modes/statemodule.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace QuickPicks {
namespace {

using zt::text::Length;

// Keeps the list of recent files in memory, writes it to the preference file and mirrors it in
// numbered menu entries. LoadQuickPicks has to come first: it sizes the list to the number to
// save, which the other loops use as their bound. Adding a file then changes the list, stores it
// and brings the menu up to date. Nearly every call to the preferences or the menu is wrapped on
// its own, so one failure does not stop the rest.
constexpr std::size_t kShown = 30;

std::string Key() { return varModule::SettingsKey("QuickPicks"); }
std::string EntryName(int n) { return "QuickPick" + std::to_string(n); }
// The entries are added as the menu is built, one for each file kept, so
// the bar's id names them.
std::string ToolId(int n) { return "mnuQuickPick" + std::to_string(n); }

// Every step passes a failure over and goes on.
template <typename F>
void Step(F&& body) {
  // A throw skips the rest of this body only, and the caller's loop goes on with its next entry.
  // Exceptions not derived from std::exception still pass through.
  try {
    body();
  } catch (const std::exception&) {
    // The one item stays as it was.
  }
}

}  // namespace

std::string MangleFileName(const std::string& rawPath, const std::string& userFolder) {
  const std::string path = zt::text::Trim(rawPath);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || Length(path) <= kShown) return path;
  const std::string folder = path.substr(0, slash);
  const std::string file = path.substr(slash + 1);
  const std::size_t n = Length(file);
  if (!userFolder.empty() && folder == userFolder) {
    return n > kShown ? zt::text::Left(file, kShown) + "..." : file;
  }
  if (n >= kShown) return ".../" + zt::text::Left(file, kShown) + "...";
  // The folder's last characters, as many as the name leaves room for.
  const std::string withSlash = folder + "/";
  // n is below 30 here thanks to the return above; the subtraction is unsigned and would wrap
  // otherwise. For "/srv/projects/reports/archive/notes.txt" n is 9, the tail is the last 21
  // characters, "ects/reports/archive/", and the result is
  // ".../...ects/reports/archive/notes.txt".
  const std::string tail = zt::text::Right(withSlash, kShown - n);
  const std::size_t before = Length(withSlash) - Length(tail);
  std::string intro = ".../...";
  // The intro depends on where the cut falls: before a slash the tail brings its own, after a
  // slash the intro supplies it, and inside a folder name the second "..." marks the broken name.
  if (!tail.empty() && tail.front() == '/') {
    intro = "...";
  } else if (before > 0 && zt::text::Mid(withSlash, before, 1) == "/") {
    intro = ".../";
  }
  return intro + tail + file;
}

QuickPickList::QuickPickList(Toolbars::CommandTools& tools, Toolbars::ToolbarWindows& windows,
                             const std::string& userFolder,
                             Toolbars::ToolbarCommandFrame& frame,
                             Spelling::WindowSpelling& spelling, app::Modes& modes,
                             PrefFileModule::PrefFiles& prefs)
    : tools_(tools),
      windows_(windows),
      userFolder_(userFolder),
      frame_(frame),
      spelling_(spelling),
      modes_(modes),
      prefs_(prefs) {}

void QuickPickList::LoadQuickPicks() {
  Step([&] { use_ = prefs_.GetBoolFromPrefFile(Key(), "UseQuickPicks", true); });
  Step([&] {
    // A stored count outside what the menu can show is held to it.
    numberToSave_ = std::clamp<int16_t>(prefs_.GetIntFromPrefFile(Key(), "NumberToSave", 10), 0,
                                        kMaxEntries);
  });
  // Sized before reading, so an entry that cannot be read stays an empty slot.
  list_.assign(static_cast<std::size_t>(numberToSave_), "");
  for (int n = 1; n <= numberToSave_; ++n) {
    Step([&] { list_[static_cast<std::size_t>(n - 1)] = prefs_.GetFromPrefFile(Key(), EntryName(n), ""); });
  }
  BuildQuickPicksMenu();
}

// Counts up to the first empty slot: for "a", "", "c" the result is 1, and IsInQuickPicks does not
// look at "c" either.
int16_t QuickPickList::CountQuickPicks() const {
  int16_t count = 0;
  for (const std::string& e : list_) {
    if (e.empty()) break;
    ++count;
  }
  return count;
}

// Paths name files as the file system does: two names that differ only in
// letter case are two files.
bool QuickPickList::IsInQuickPicks(const std::string& path) const {
  const int16_t count = CountQuickPicks();
  for (int16_t i = 0; i < count; ++i) {
    if (list_[static_cast<std::size_t>(i)] == path) return true;
  }
  return false;
}

void QuickPickList::BuildQuickPicksMenu() {
  // Clears every possible id, not just those now in use, since the number to save may have shrunk.
  // With the list switched off the method ends soon after, leaving no entries.
  for (int n = 1; n <= kMaxEntries; ++n) Step([&] { tools_.RemoveTool(ToolId(n)); });
  Step([&] { modes_.ShowTool(app::CommandId::mnuQuickPicks, use_); });
  if (!use_) return;
  const int16_t count = CountQuickPicks();
  Step([&] { modes_.ShowTool(app::CommandId::mnuQuickPicksEmpty, count == 0); });
  if (count == 0) return;
  for (int n = 1; n <= kMaxEntries; ++n) {
    Step([&] {
      // The bound is tested first because list_ may be shorter than kMaxEntries. Entries without a
      // file are added too, but hidden and disabled.
      const bool filled = n <= numberToSave_ && !list_[static_cast<std::size_t>(n - 1)].empty();
      const std::string caption =
          filled ? "&" + std::to_string(n) + " " + MangleFileName(list_[static_cast<std::size_t>(n - 1)], "") : "";
      tools_.AddTool(ToolId(n), caption, "Quick Pick Menu");
      modes_.ShowAddedTool(ToolId(n), filled);
      modes_.EnableAddedTool(ToolId(n), filled);
    });
  }
  // The captions above were made without the user's folder; this pass sets them again with it.
  RefreshQuickPickCaptions();
}

void QuickPickList::SetQuickPickItem(const std::string& id, const std::string& path, const std::string& prefix) {
  if (!tools_.Exists(id)) return;
  modes_.ShowAddedTool(id, !path.empty());
  if (!path.empty()) tools_.SetName(id, prefix + MangleFileName(path, userFolder_));
}

void QuickPickList::RefreshQuickPickCaptions() {
  for (int n = 1; n <= numberToSave_; ++n) {
    Step([&] { SetQuickPickItem(ToolId(n), list_[static_cast<std::size_t>(n - 1)], "&" + std::to_string(n) + " "); });
  }
}

void QuickPickList::StoreEntries() {
  PrefFileModule::PendingWrites batch;
  for (int n = 1; n <= numberToSave_; ++n) {
    const std::string& e = list_[static_cast<std::size_t>(n - 1)];
    if (!e.empty()) Step([&] { prefs_.SaveToPrefFile(Key(), EntryName(n), e, &batch); });
  }
}

void QuickPickList::InsertQuickPick(const std::string& path) {
  // Runs from the bottom up so that no entry is overwritten before it has been copied. With three
  // slots, adding D to A, B, C gives D, A, B and drops C. AddQuickPick makes sure there is at
  // least one slot.
  for (int n = numberToSave_; n >= 2; --n) {
    if (!list_[static_cast<std::size_t>(n - 2)].empty()) {
      list_[static_cast<std::size_t>(n - 1)] = list_[static_cast<std::size_t>(n - 2)];
    }
  }
  list_[0] = path;
  StoreEntries();
  BuildQuickPicksMenu();
}

void QuickPickList::MoveQuickPickToTop(const std::string& path) {
  const int16_t count = CountQuickPicks();
  if (count < 2) return;
  int found = 0;
  for (int i = count; i >= 1; --i) {
    if (list_[static_cast<std::size_t>(i - 1)] == path) {
      found = i;
      break;
    }
  }
  // Moves down only the entries above the found one: C picked from A, B, C, D gives C, A, B, D.
  // AddQuickPick calls this only after IsInQuickPicks has found the path, so found is at least 1.
  for (int i = found; i >= 2; --i) list_[static_cast<std::size_t>(i - 1)] = list_[static_cast<std::size_t>(i - 2)];
  list_[0] = path;
  StoreEntries();
  // The number of files is unchanged, so new captions are enough and the menu need not be rebuilt.
  RefreshQuickPickCaptions();
}

void QuickPickList::AddQuickPick(const std::string& path) {
  // A count of 0 keeps no list: nothing is stored or shown.
  if (noRecordFlag || path.empty() || numberToSave_ <= 0) return;
  if (IsInQuickPicks(path)) {
    MoveQuickPickToTop(path);
  } else {
    InsertQuickPick(path);
  }
  RefreshQuickPickCaptions();
}

void QuickPickList::SetNumberToSave(int16_t count) {
  count = std::clamp<int16_t>(count, 0, kMaxEntries);
  PrefFileModule::PendingWrites batch;
  // A count of 0 also switches the list off, which makes BuildQuickPicksMenu take the entries
  // away.
  use_ = count != 0;
  Step([&] { prefs_.SaveToPrefFile(Key(), "UseQuickPicks", use_ ? "True" : "False", &batch); });
  // Deletes the stored entries beyond the new count; for a count of 4 these are 5 to 25.
  for (int n = count + 1; n <= kMaxEntries; ++n) Step([&] { prefs_.DelFromPrefFile(Key(), EntryName(n)); });
  numberToSave_ = count;
  Step([&] { prefs_.SaveToPrefFile(Key(), "NumberToSave", std::to_string(count), &batch); });
  if (count >= 1) list_.resize(static_cast<std::size_t>(count));
  BuildQuickPicksMenu();
}

void QuickPickList::EnableQuickPicks(bool enable) {
  const int16_t count = CountQuickPicks();
  for (int n = 1; n <= count; ++n) {
    Step([&] {
      if (tools_.Exists(ToolId(n))) modes_.EnableAddedTool(ToolId(n), enable);
    });
  }
}

void QuickPickList::OpenQuickPick(int n) {
  if (n < 1 || n > static_cast<int>(list_.size()) || list_[static_cast<std::size_t>(n - 1)].empty()) return;
  frame_.PrepareForCommand();
  const std::string path = list_[static_cast<std::size_t>(n - 1)];
  const int16_t result = windows_.OpenRecentFile(path);
  if (result > 0) spelling_.autoSpellQueueCheck(windows_.ActiveDocTag());
}

}  // namespace QuickPicks
