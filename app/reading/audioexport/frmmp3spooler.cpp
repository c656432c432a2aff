// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/audioexport/frmmp3spooler.h"

#include <unistd.h>

#include <cerrno>

#include "app/frameface/messagebox.h"
#include "app/reading/audioexport/mp3module.h"
#include "outside/audiospooler/audiojob.h"
#include "outside/audiospooler/joblist.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

using namespace zt::forms;

namespace audioexport {
namespace {

// Shows the current, pending and completed job lists of the audio spooler and lets the user
// reorder, delete or clear entries. Each list file is read through JobList into a table that lives
// only while its view is filled, so the rows on screen are what later actions work from. A row
// action rebuilds the stored line from the selected row, passes it to JobList and then normally
// redraws all three lists. The paths must be loaded before the first redraw, and the row buttons
// stay off until a job row is clicked.
constexpr int kHourglass = 11;
constexpr const char* kNone = "<None>";
constexpr const char* kHelpTopic = "dboxes/file_menu/db_audio_mon";
constexpr const char* kUnableToAccess =
    "Unable to access the MP3 Spooler Queue.  Please try again in a few minutes.";

// Recognises the placeholder by its displayed text, so the first column of a real job must never
// read "<None>".
bool IsNoneRow(const ListView& view, int index) {
  return zt::text::EqualsNoCase(view.ItemText(index), kNone);
}

// The hourglass while a change runs, restored on every way out.
class BusyPointer {
 public:
  // Construct this after the question to the user, as the click handlers do, so that the hourglass
  // does not show while the message box waits.
  explicit BusyPointer(ExportWindow& frame) : frame_(frame) { frame_.SetMousePointer(kHourglass); }
  ~BusyPointer() { frame_.RestoreMousePointer(); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  ExportWindow& frame_;
};

}  // namespace

// As the members are references bound in declaration order, each frame has to be declared before
// the controls placed in it.
frmMP3Spooler::frmMP3Spooler(MP3Module& module)
    : Form("frmMP3Spooler"),
      fraCurrent(Add<Frame>("fraCurrent")),
      lvCurrent(Add<ListView>("lvCurrent", &fraCurrent)),
      fraPending(Add<Frame>("fraPending")),
      lvPending(Add<ListView>("lvPending", &fraPending)),
      cmdPendingTop(Add<CommandButton>("cmdPendingTop", &fraPending)),
      cmdPendingBottom(Add<CommandButton>("cmdPendingBottom", &fraPending)),
      cmdDelPending(Add<CommandButton>("cmdDelPending", &fraPending)),
      fraCompleted(Add<Frame>("fraCompleted")),
      lvCompleted(Add<ListView>("lvCompleted", &fraCompleted)),
      cmdDelCompleted(Add<CommandButton>("cmdDelCompleted", &fraCompleted)),
      cmdClearCompleted(Add<CommandButton>("cmdClearCompleted", &fraCompleted)),
      cmdRefresh(Add<CommandButton>("cmdRefresh")),
      cmdDone(Add<CommandButton>("cmdDone")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      module_(module) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Audio Spooler Monitor");
  Resize(10080, 7260);

  fraCurrent.SetCaption("Current Job");
  fraCurrent.Move(120, 120, 9840, 1140);
  lvCurrent.Move(120, 300, 8400, 720);
  lvCurrent.SetToolTipText("Current Job Information");

  fraPending.Move(120, 1380, 9840, 2520);
  lvPending.Move(120, 300, 8400, 2100);
  lvPending.SetToolTipText("Pending Job List");
  struct ButtonText {
    CommandButton* button;
    const char* caption;
    const char* tip;
    int32_t top;
  };
  // One position works for buttons of both frames because tops are relative to the parent: the two
  // 300s and two 780s belong to different frames.
  const ButtonText rowButtons[] = {
      {&cmdPendingTop, "&Top", "Move job to top of list", 300},
      {&cmdPendingBottom, "&Bottom", "Move job to bottom of list", 780},
      {&cmdDelPending, "De&lete", "Delete the pending job", 1260},
      {&cmdDelCompleted, "&Clear", "Delete the completed job information", 300},
      {&cmdClearCompleted, "Clear &All", "Clear all completed job information", 780},
  };
  for (const ButtonText& b : rowButtons) {
    b.button->SetCaption(b.caption);
    b.button->SetToolTipText(b.tip);
    b.button->Move(8640, b.top, 1080, 375);
  }

  fraCompleted.Move(120, 4020, 9840, 2520);
  lvCompleted.Move(120, 300, 8400, 2100);
  lvCompleted.SetToolTipText("Completed Job List");

  const ButtonText bottom[] = {{&cmdRefresh, "&Refresh", "Refresh", 6720},
                               {&cmdDone, "&Done", "Exit Audio Spooler Monitor", 6720},
                               {&cmdHelp, "&Help", "", 6720}};
  int32_t left = 6000;
  // Each button is 1200 wide and the step is 1320, leaving a gap of 120: the lefts are 6000, 7320
  // and 8640.
  for (const ButtonText& b : bottom) {
    b.button->SetCaption(b.caption);
    if (*b.tip) b.button->SetToolTipText(b.tip);
    b.button->Move(left, b.top, 1200, 375);
    left += 1320;
  }
  cmdDone.SetDefault(true);
  cmdDone.SetCancel(true);

  cmdRefresh.Click = [this] { RefreshDisplay(); };
  cmdDone.Click = [this] { Unload(); };
  cmdHelp.Click = [this] { module_.Ports().frame->ShowHelpTopic(kHelpTopic); };
  cmdDelPending.Click = [this] { cmdDelPending_Click(); };
  cmdPendingTop.Click = [this] { cmdPendingTop_Click(); };
  cmdPendingBottom.Click = [this] { cmdPendingBottom_Click(); };
  cmdDelCompleted.Click = [this] { cmdDelCompleted_Click(); };
  cmdClearCompleted.Click = [this] { cmdClearCompleted_Click(); };
  lvPending.ItemClick = [this](int i) { lvPending_ItemClick(i); };
  lvCurrent.ItemClick = [this](int i) { lvCurrent_ItemClick(i); };
  lvCompleted.ItemClick = [this](int i) { lvCompleted_ItemClick(i); };
}

// The current and pending lists lie in the pending folder, the completed list in the completed
// folder. Names are appended directly, so both folder paths must end in a separator.
void frmMP3Spooler::LoadQueuePaths() {
  pendingFolder_ = module_.GetPendingMP3PathName();
  completedFolder_ = module_.GetCompletedMP3PathName();
  currentList_ = pendingFolder_ + audiospooler::kCurrentJobFile;
  pendingList_ = pendingFolder_ + audiospooler::kPendingJobsFile;
  completedList_ = completedFolder_ + audiospooler::kCompletedJobsFile;
}

void frmMP3Spooler::OnLoad() {
  LoadQueuePaths();
  fraPending.SetCaption("Pending Jobs (in " + pendingFolder_ + ")");
  fraCompleted.SetCaption("Completed Jobs (in " + completedFolder_ + ")");
  InitListView(lvCurrent, false);
  InitListView(lvPending, false);
  InitListView(lvCompleted, true);
  RefreshDisplay();
}

// The column order is a contract with FillList and the two Selected...Line methods: the item text
// is column 0, and sub-items 1 to 6 follow in the order added here. Moving a column means changing
// all of them.
void frmMP3Spooler::InitListView(ListView& view, bool completed) {
  view.AddColumn("Queued", "QD", 900);
  view.AddColumn("At", "QT", 900);
  view.AddColumn("Input File", "IN", 2100);
  view.AddColumn("Output File", "OT", 2100);
  if (!completed) return;
  view.AddColumn("Finished", "FD", 900);
  view.AddColumn("At", "FT", 900);
  view.AddColumn("", "FL", 300);
}

// The table is emptied first, so a failed read leaves no rows of an earlier one. A list that does
// not exist counts as success with no jobs; false is returned only after the user has been told.
bool frmMP3Spooler::ReadInFileData(ListKind kind, const std::string& path) {
  std::vector<std::string>& table = tables_[kind];
  table.clear();
  audiospooler::JobList list(path);
  if (!list.Exists()) return true;
  BusyPointer busy(*module_.Ports().window);
  auto lines = list.Lines();
  if (!lines) {
    TellUnableToAccess();
    return false;
  }
  table = std::move(*lines);
  return true;
}

// Rebuilds one view from its list file. A missing, empty or unreadable list shows the placeholder
// row; in the unreadable case ReadInFileData has already told the user, so its result is not
// needed here.
void frmMP3Spooler::FillList(ListView& view, ListKind kind, const std::string& path) {
  view.Clear();
  if (!audiospooler::JobList(path).Exists()) {
    view.AddItem(kNone);
    return;
  }
  ReadInFileData(kind, path);
  if (tables_[kind].empty()) view.AddItem(kNone);
  for (const std::string& line : tables_[kind]) {
    // Blank lines carry no job and get no row.
    if (line.empty()) continue;
    const std::vector<std::string> f = audiospooler::LineFields(line);
    // Fields count from 1 but sub-items follow the item text, so field n lands in sub-item n - 1:
    // field 4, the output file, goes to sub-item 3.
    const int row = view.AddItem(audiospooler::FieldAt(f, 1));
    view.SetSubItem(row, 1, audiospooler::FieldAt(f, 2));
    // Only the file name is shown. The folder is dropped here and put back when the line is
    // rebuilt from the row.
    view.SetSubItem(row, 2, audiospooler::ParseFileName(audiospooler::FieldAt(f, 3)));
    view.SetSubItem(row, 3, audiospooler::ParseFileName(audiospooler::FieldAt(f, 4)));
    if (kind != kCompleted) continue;
    view.SetSubItem(row, 4, audiospooler::FieldAt(f, 5));
    view.SetSubItem(row, 5, audiospooler::FieldAt(f, 6));
    // Any text in field 7 is shown as "*", and SelectedCompletedLine turns that mark back into a
    // field.
    view.SetSubItem(row, 6, audiospooler::FieldAt(f, 7).empty() ? "" : "*");
  }
}

// Fills the views one after another and empties each table afterwards. Because of that, a list
// file that has vanished since the last call finds an empty table, which FillList does not clear
// itself in that case.
void frmMP3Spooler::RefreshDisplay() {
  FillList(lvPending, kPending, pendingList_);
  tables_[kPending].clear();
  FillList(lvCurrent, kCurrent, currentList_);
  tables_[kCurrent].clear();
  FillList(lvCompleted, kCompleted, completedList_);
  // Has to be read before the table is emptied on the next line, or Clear All would never be
  // enabled.
  const bool anyCompleted = !tables_[kCompleted].empty();
  tables_[kCompleted].clear();
  // Refilling the views discards the rows the buttons referred to, so a new click is needed to
  // enable them.
  RowButtonsOff();
  cmdClearCompleted.SetEnabled(anyCompleted);
}

void frmMP3Spooler::RowButtonsOff() {
  for (CommandButton* b : {&cmdDelPending, &cmdPendingTop, &cmdPendingBottom, &cmdDelCompleted})
    b->SetEnabled(false);
}

void frmMP3Spooler::TellUnableToAccess() {
  module_.Ports().boxes->MessageBox({kUnableToAccess, zt::mb::kInformation, this, ""});
}

// Any answer other than Yes counts as a refusal.
bool frmMP3Spooler::Ask(const std::string& question, const std::string& prompt) {
  return module_.Ports().boxes->MessageBox(
             {question, zt::mb::kYesNo + zt::mb::kQuestion, this, prompt}) == zt::mb::kAnswerYes;
}

// Rebuilds the stored line from the selected row, so that JobList can find it. With folders "/p/"
// and "/c/", a row of D, T, a.job, a.mp3 gives "D|T|/p/a.job|/c/a.mp3". Index 0 means no selection
// and yields an empty string, so callers test the index before using the line.
std::string frmMP3Spooler::SelectedPendingLine() const {
  const int i = lvPending.SelectedIndex();
  if (i == 0) return {};
  return audiospooler::JoinFields({lvPending.ItemText(i), lvPending.SubItem(i, 1),
                                   pendingFolder_ + lvPending.SubItem(i, 2),
                                   completedFolder_ + lvPending.SubItem(i, 3)});
}

std::string frmMP3Spooler::SelectedCompletedLine() const {
  const int i = lvCompleted.SelectedIndex();
  if (i == 0) return {};
  std::string line = audiospooler::JoinFields(
      {lvCompleted.ItemText(i), lvCompleted.SubItem(i, 1),
       pendingFolder_ + lvCompleted.SubItem(i, 2), completedFolder_ + lvCompleted.SubItem(i, 3),
       lvCompleted.SubItem(i, 4), lvCompleted.SubItem(i, 5)});
  // The seventh field is added only when marked. Without the mark the line ends after the sixth
  // field, with no trailing "|".
  if (lvCompleted.SubItem(i, 6) == "*") line += "|*";
  return line;
}

// Returns true only when JobList reports the line as removed; the wait for the list is limited by
// the module's listWaitMs. The user has been told of any other result.
bool frmMP3Spooler::DeleteEntry(const std::string& listPath, const std::string& line) {
  if (audiospooler::JobList(listPath).Remove(line, module_.listWaitMs) ==
      audiospooler::ListResult::kDone)
    return true;
  TellUnableToAccess();
  return false;
}

// The callers can ignore the result: a failure has already been reported here, and they redraw the
// lists either way.
bool frmMP3Spooler::MovePendingJob(const std::string& line, bool toBottom) {
  audiospooler::JobList pending(pendingList_);
  const audiospooler::ListResult r = toBottom ? pending.MoveToBottom(line, module_.listWaitMs)
                                              : pending.MoveToTop(line, module_.listWaitMs);
  if (r == audiospooler::ListResult::kDone) return true;
  TellUnableToAccess();
  return false;
}

bool frmMP3Spooler::TimedFileDelete(const std::string& path) {
  // A file that is already gone counts as deleted, since the aim is only that it no longer exists.
  // errno is read straight after the failed unlink, before another call can change it.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  TellUnableToAccess();
  return false;
}

void frmMP3Spooler::cmdDelPending_Click() {
  // Row buttons go off before the question. After a No they stay off until a row is clicked again.
  RowButtonsOff();
  if (!Ask("Are you sure you want to delete the selected pending job?",
           "Press Enter to delete the selected pending job"))
    return;
  BusyPointer busy(*module_.Ports().window);
  const int row = lvPending.SelectedIndex();
  // Must be read before any RefreshDisplay, which clears the rows this name comes from.
  const std::string jobFile = lvPending.SubItem(row, 2);
  // A line that could not be taken out (the spooler may have taken the
  // job meanwhile) keeps its job file.
  if (row == 0 || !DeleteEntry(pendingList_, SelectedPendingLine())) {
    RefreshDisplay();
    return;
  }
  // The name comes from the list file and is joined to the folder for unlink, so anything but a
  // plain file name skips the deletion and goes straight to the redraw.
  if (audiospooler::IsPlainFileName(jobFile) && !TimedFileDelete(pendingFolder_ + jobFile)) return;
  RefreshDisplay();
}

void frmMP3Spooler::cmdPendingTop_Click() {
  RowButtonsOff();
  if (!Ask("Are you sure you want to move the selected pending job to the top of the list?",
           "Press Enter to move the selected pending job to the top of the list"))
    return;
  BusyPointer busy(*module_.Ports().window);
  if (lvPending.SelectedIndex() != 0) MovePendingJob(SelectedPendingLine(), false);
  RefreshDisplay();
}

void frmMP3Spooler::cmdPendingBottom_Click() {
  RowButtonsOff();
  if (!Ask("Are you sure you want to move the selected pending job to the bottom of the list?",
           "Press Enter to move the selected pending job to the bottom of the list"))
    return;
  BusyPointer busy(*module_.Ports().window);
  if (lvPending.SelectedIndex() != 0) MovePendingJob(SelectedPendingLine(), true);
  RefreshDisplay();
}

void frmMP3Spooler::cmdDelCompleted_Click() {
  RowButtonsOff();
  if (!Ask("Are you sure you want to clear the completed job information for the selected job?  "
           "This will not delete the completed MP3 file.",
           "Press Enter to clear the selected job information"))
    return;
  BusyPointer busy(*module_.Ports().window);
  // Removes only the line in the completed list; no file name from the row is passed to a delete
  // here.
  if (lvCompleted.SelectedIndex() != 0) DeleteEntry(completedList_, SelectedCompletedLine());
  RefreshDisplay();
}

// Needs no selected row, so it leaves the row buttons alone until the redraw.
void frmMP3Spooler::cmdClearCompleted_Click() {
  if (!Ask("Are you sure you want to clear all the completed job information?  This will not "
           "delete any completed MP3 files.",
           "Press Enter to clear the completed job information"))
    return;
  BusyPointer busy(*module_.Ports().window);
  // Drops the list as a whole instead of line by line. On failure the rows stay on screen as they
  // were.
  if (audiospooler::JobList(completedList_).Delete(module_.listWaitMs) !=
      audiospooler::ListResult::kDone) {
    TellUnableToAccess();
    return;
  }
  RefreshDisplay();
}

// Enabling this list's buttons goes with disabling the completed list's button, so buttons for
// just one list are active at a time. The placeholder row enables none.
void frmMP3Spooler::lvPending_ItemClick(int index) {
  cmdDelCompleted.SetEnabled(false);
  const bool job = !IsNoneRow(lvPending, index);
  for (CommandButton* b : {&cmdDelPending, &cmdPendingTop, &cmdPendingBottom}) b->SetEnabled(job);
}

// The running job cannot be changed from here, so a click on it just withdraws the actions offered
// for the other lists.
void frmMP3Spooler::lvCurrent_ItemClick(int) { RowButtonsOff(); }

void frmMP3Spooler::lvCompleted_ItemClick(int index) {
  for (CommandButton* b : {&cmdDelPending, &cmdPendingTop, &cmdPendingBottom}) b->SetEnabled(false);
  cmdDelCompleted.SetEnabled(!IsNoneRow(lvCompleted, index));
}

}  // namespace audioexport
