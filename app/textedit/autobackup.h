// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_AUTOBACKUP_H
#define APP_TEXTEDIT_AUTOBACKUP_H

// The timed backups of text windows: each window gets a file
// "Z~T<n>.zbt" in the user folder when it is made, its timer writes the
// main text there as RTF every few minutes, and the window deletes it when
// it closes normally.  Backups a crash leaves behind are offered at the
// next start.  A backup is written whole or not at all and never goes over
// the window's own document; a failed write is reported once per window
// until a backup succeeds again.  UI thread only.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/options/optionsports.h"

namespace app {
class StatusLine;
}

namespace TextBoxModule {

// One document window as its backup sees it.
class BackupWindow {
 public:
  virtual ~BackupWindow() = default;
  // The document's permissions allow copying.
  virtual bool CopyAllowed() = 0;
  // The main text box is shown (a text document).
  virtual bool ShowsText() = 0;
  // Editing enabled, not read-only, no help file, no dictionary window.
  virtual bool IsEditable() = 0;
  virtual std::string BackupFileName() = 0;
  // The file the document was opened from or saved to; "" when untitled.
  virtual std::string DocumentFile() = 0;
  virtual void SetBackupTimer(bool on) = 0;
  // Saves the main text box (whatever pane is in use) as RTF, leaving
  // its selection, scroll position and protection as they were.
  virtual bool SaveMainText(const std::string& path) = 0;
};

// The program's document windows as the backups ask them.
class BackupDocuments {
 public:
  virtual ~BackupDocuments() = default;
  // Null for a free slot.
  virtual BackupWindow* BackupWindowOf(int16_t doc) = 0;
  // The tags of the open documents.
  virtual std::vector<int16_t> OpenDocs() = 0;
  // The user's document folder, where the backups are written.
  virtual std::string UserFolder() = 0;
};

class BackupPorts {
 public:
  virtual ~BackupPorts() = default;
  // The setting "AutoBackupText".
  virtual bool AutoBackupText() = 0;
  virtual void SetBusyPointer(bool busy) = 0;
  // A failed backup, said once.
  virtual void ReportBackupFailure(const std::string& text) = 0;
};

// A text window's timed backup as the window asks it.
class WindowBackups {
 public:
  virtual ~WindowBackups() = default;
  // The file chosen as the window is made ("": no backups).
  virtual std::string GetTextBackupFileName() = 0;
  // A due tick of the window's timer.
  virtual void AutoBackupTextFile(int16_t doc) = 0;
};

inline constexpr const char* kBackupStatus = "Auto-backup of text file in progress, please wait...";

class TextAutoBackup final : public Options::OptionsTextBackup, public WindowBackups {
 public:
  // All outlive this object; status: the status bar's panel, which says
  // while a backup is written.
  TextAutoBackup(BackupDocuments& windows, BackupPorts& ports, app::StatusLine& status)
      : windows_(windows), ports_(ports), status_(status) {}

  // A name no file and no open window holds: Z~T1.zbt, Z~T2.zbt, ...
  std::string GetTextBackupFileName() override;
  // A due tick of the window's timer: the backup, or the timer off when
  // the window does not qualify.
  void AutoBackupTextFile(int16_t doc) override;
  // The setting on every open text window's timer.
  void UpdateAutoBackupTextOptions() override;

 private:
  void Write(BackupWindow& w);

  BackupDocuments& windows_;
  BackupPorts& ports_;
  app::StatusLine& status_;
  // Backup files whose last write failed and was reported.
  std::set<std::string> failed_;
};

}  // namespace TextBoxModule

#endif  // APP_TEXTEDIT_AUTOBACKUP_H
