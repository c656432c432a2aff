// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/autobackup.h"

#include <filesystem>
#include <system_error>

#include "app/frameface/statusline.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace TextBoxModule {

// The names held by open windows are gathered first, then numbers are tried from 1 upwards. With
// Z~T1.zbt on disk and Z~T2.zbt held by a window that has not written yet, the result is Z~T3.zbt.
std::string TextAutoBackup::GetTextBackupFileName() {
  std::set<std::string> held;
  zt::Guard("TextBoxModule::GetTextBackupFileName()", [&] {
    for (int16_t doc : windows_.OpenDocs())
      if (BackupWindow* w = windows_.BackupWindowOf(doc)) held.insert(w->BackupFileName());
  });
  const std::string folder = windows_.UserFolder();
  for (int n = 1;; ++n) {
    std::string name = folder + "/Z~T" + std::to_string(n) + ".zbt";
    bool free = false;
    zt::Guard("TextBoxModule::GetTextBackupFileName()", [&] {
      // Two windows made before either wrote a backup keep apart by the
      // names the open windows hold.
      std::error_code ec;
      free = !held.count(name) && !std::filesystem::exists(name, ec);
      if (ec) {
        // Set ahead of the throw so that the loop ends with this name; a folder that cannot be
        // examined would fail the same way for every number.
        free = true;
        throw zt::Error(53, ec.message());
      }
    });
    if (free) return name;
  }
}

void TextAutoBackup::AutoBackupTextFile(int16_t doc) {
  BackupWindow* w = windows_.BackupWindowOf(doc);
  if (!w) return;
  // Stays false when one of the questions throws, so a window that cannot answer has its timer
  // switched off too.
  bool qualifies = false;
  zt::Guard("TextBoxModule::AutoBackupTextFile()", [&] {
    qualifies = w->CopyAllowed() && w->ShowsText() && w->IsEditable() && ports_.AutoBackupText();
  });
  if (!qualifies) {
    zt::Guard("TextBoxModule::AutoBackupTextFile()", [&] { w->SetBackupTimer(false); });
    return;
  }
  Write(*w);
}

void TextAutoBackup::Write(BackupWindow& w) {
  // Each step is guarded on its own: a save that throws leaves saved false, and the status text
  // and pointer are still put back.
  auto step = [](auto&& body) { zt::Guard("TextBoxModule::AutoBackupTextFile()", body); };
  const std::string path = w.BackupFileName();
  if (path.empty()) return;
  // The backup never goes over the document itself, whatever its name.
  const std::string own = w.DocumentFile();
  if (!own.empty() && (own == path || zt::files::SameFile(own, path))) return;
  step([&] { ports_.SetBusyPointer(true); });
  step([&] { status_.SetStatusText(kBackupStatus); });
  bool saved = false;
  step([&] { saved = w.SaveMainText(path); });
  step([&] { status_.SetStatusText(""); });
  step([&] { ports_.SetBusyPointer(false); });
  if (saved) {
    failed_.erase(path);
  } else if (failed_.insert(path).second) {
    // Reached only when the path is newly inserted: of failure, failure, success, failure, the
    // first and the last are reported.
    ports_.ReportBackupFailure("The automatic backup of a text document could not be written to " +
                               path + ".");
  }
}

void TextAutoBackup::UpdateAutoBackupTextOptions() {
  for (int16_t doc : windows_.OpenDocs()) {
    zt::Guard("TextBoxModule::UpdateAutoBackupTextOptions()", [&] {
      BackupWindow* w = windows_.BackupWindowOf(doc);
      // Only the text view is checked here; a window that fails the other conditions has its timer
      // switched off at its next tick.
      if (w && w->ShowsText()) w->SetBackupTimer(ports_.AutoBackupText());
    });
  }
}

}  // namespace TextBoxModule
