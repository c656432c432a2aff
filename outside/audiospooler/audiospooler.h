// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_AUDIOSPOOLER_AUDIOSPOOLER_H
#define OUTSIDE_AUDIOSPOOLER_AUDIOSPOOLER_H

// The audio spooler: renders the queued jobs one after the other, in the
// order of PendingJobs.zms, into the completed folder, and records each in
// CompletedJobs.zms (audiojob.h, joblist.h).  One spooler runs
// per queue (it holds the queue's lock file while it works).
//
// A job is never lost or done twice, however the spooler ends:
//
//   1. its line goes to CurrentJob.zms, then leaves PendingJobs.zms;
//   2. the audio file is written beside its name and renamed over it;
//   3. the line, with the finish date and time, joins CompletedJobs.zms;
//   4. the job file is deleted, then CurrentJob.zms.
//
// A spooler started after a break finds the job in CurrentJob.zms: when
// CompletedJobs.zms already holds it, only 4 is left; otherwise the job is
// rendered again from its job file (its line taken out of the pending list
// if step 1 was cut short).  A job that cannot be rendered (a damaged job
// file, a voice that is not installed, a folder that takes no file) is
// recorded as failed: its finish date field says why and its flag field is
// "*".  The queue goes on.

#include <string>

namespace audiospooler {

struct AudioJob;

// Renders one job into output, a ".mp3" or ".wav" file that appears only
// whole.  Throws zt::Error with the reason the user reads.
class JobRenderer {
 public:
  virtual ~JobRenderer() = default;
  virtual void Render(const AudioJob& job, const std::string& output) = 0;
};

// Exit codes of the program.
enum SpoolerExit { kSpoolerDone = 0, kSpoolerNoQueue = 2, kSpoolerQueueBusy = 3 };

class AudioSpooler {
 public:
  // Folders with their trailing "/".
  AudioSpooler(std::string pendingFolder, std::string completedFolder, JobRenderer& renderer);

  // Works until no job is left, then ends; a second spooler of the same
  // queue ends at once (kSpoolerDone).
  int Run();
  // Takes (or takes up again) and finishes one job; false when none is
  // left or the lists cannot be used (then *exitCode says why).
  bool RunNextJob(int* exitCode = nullptr);

 private:
  bool HasPendingJobs();
  // The job's line (the interrupted one first); "" when none.
  std::string TakeJob(bool* recovered, int* exitCode);
  bool AlreadyCompleted(const std::string& line);
  bool Finish(const std::string& line, const std::string& completedLine);
  // "" when the job was rendered, else why not.
  std::string Render(const std::string& line);

  std::string pending_, completed_;
  JobRenderer& renderer_;
};

}  // namespace audiospooler

#endif  // OUTSIDE_AUDIOSPOOLER_AUDIOSPOOLER_H
