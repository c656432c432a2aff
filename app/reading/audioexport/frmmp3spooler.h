// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_AUDIOEXPORT_FRMMP3SPOOLER_H
#define APP_READING_AUDIOEXPORT_FRMMP3SPOOLER_H

// "Audio Spooler Monitor": the spooler's queue as its three lists hold it
// (the job being rendered, the pending jobs in their order of work, the
// completed jobs).  A pending job can be deleted or moved to the top or
// the bottom, completed entries cleared one by one or all at once; the
// rendered audio files are never touched.  The display is a snapshot,
// read at load, after each change and on Refresh.

#include <string>
#include <vector>

#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/listview.h"

namespace audioexport {

class MP3Module;

class frmMP3Spooler : public zt::forms::Form {
 public:
  enum ListKind { kPending = 0, kCurrent = 1, kCompleted = 2 };

  explicit frmMP3Spooler(MP3Module& module);

  void OnLoad() override;

  void LoadQueuePaths();
  void RefreshDisplay();
  // The list's lines into its table; false (after telling the user) when
  // the file cannot be read.
  bool ReadInFileData(ListKind kind, const std::string& path);
  // The line operations; false after telling the user they failed.
  bool DeleteEntry(const std::string& listPath, const std::string& line);
  bool MovePendingJob(const std::string& line, bool toBottom);
  // Deletes a file; false after telling the user it is still there.
  bool TimedFileDelete(const std::string& path);

  void cmdDelPending_Click();
  void cmdPendingTop_Click();
  void cmdPendingBottom_Click();
  void cmdDelCompleted_Click();
  void cmdClearCompleted_Click();
  void lvPending_ItemClick(int index);
  void lvCurrent_ItemClick(int index);
  void lvCompleted_ItemClick(int index);

  // The line of the selected row, as its list holds it.
  std::string SelectedPendingLine() const;
  std::string SelectedCompletedLine() const;

  zt::forms::Frame& fraCurrent;
  zt::forms::ListView& lvCurrent;
  zt::forms::Frame& fraPending;
  zt::forms::ListView& lvPending;
  zt::forms::CommandButton& cmdPendingTop;
  zt::forms::CommandButton& cmdPendingBottom;
  zt::forms::CommandButton& cmdDelPending;
  zt::forms::Frame& fraCompleted;
  zt::forms::ListView& lvCompleted;
  zt::forms::CommandButton& cmdDelCompleted;
  zt::forms::CommandButton& cmdClearCompleted;
  zt::forms::CommandButton& cmdRefresh;
  zt::forms::CommandButton& cmdDone;
  zt::forms::CommandButton& cmdHelp;

  const std::string& PendingFolder() const { return pendingFolder_; }
  const std::string& CompletedFolder() const { return completedFolder_; }

 private:
  void InitListView(zt::forms::ListView& view, bool completed);
  void FillList(zt::forms::ListView& view, ListKind kind, const std::string& path);
  void RowButtonsOff();
  bool Ask(const std::string& question, const std::string& prompt);
  void TellUnableToAccess();

  MP3Module& module_;
  std::string pendingFolder_, completedFolder_;
  std::string currentList_, pendingList_, completedList_;
  std::vector<std::string> tables_[3];
};

}  // namespace audioexport

#endif  // APP_READING_AUDIOEXPORT_FRMMP3SPOOLER_H
