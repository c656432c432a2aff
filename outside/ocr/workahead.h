// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_WORKAHEAD_H
#define OUTSIDE_OCR_WORKAHEAD_H

// Recognition ahead of the pages of a file: while the program adds one page
// after the other, engines of their own on the other cores (one engine a
// thread, at most one thread a core besides the control's worker) run the
// tasks of the next pages, read straight from the file.  When a page's
// tasks are then asked for on an OCR page, the control looks for a result
// made for the same picture with the same tasks and settings: it hands
// that one over (at once, or when it is done) in place of running the
// engine again.  Anything that does not match exactly (another picture,
// another setting) runs as it always does, so working ahead changes when a
// result is ready, never what it is.
//
// The control's thread asks, takes and stops; the threads only read the
// file, run the engine and post back through the control's channel.
//
// An engine is given back (and the memory it freed returned to the
// system) as soon as no page is left to work on, and its thread ends when
// no work has come for kIdleLimitMs; the next Ask starts threads again.
// Threads start only as far as half the machine's available memory holds
// another engine (at least one thread); the threads share one copy of the
// file they read.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "outside/ocr/controlcore.h"
#include "outside/ocr/imageaccess.h"
#include "platform/core/thread.h"

namespace zt::ocr::detail {

// What the tasks of a page depend on besides its picture.
struct AheadSettings {
  uint16_t tasks = 0;  // the whole set, as TasksToDo reads before the first call
  bool singleColumn = false;
  std::vector<std::string> languages;
  std::string illegibleText;
  std::shared_ptr<RecognitionBackend> engine;  // the selected engine
};

class WorkAhead {
 public:
  // How long a thread with nothing queued waits for work before it ends.
  static constexpr int64_t kIdleLimitMs = 2000;

  // threads: how many engines work ahead at most (at least 1); memory:
  // what bounds them further (null: nothing).
  WorkAhead(int threads, std::shared_ptr<CallChannel> events,
            std::shared_ptr<MachineMemory> memory = nullptr);
  ~WorkAhead();
  WorkAhead(const WorkAhead&) = delete;
  WorkAhead& operator=(const WorkAhead&) = delete;

  // The pages after current (1-based) of the file, up to last, two for
  // each engine: those not yet under way are queued; work on pages before
  // current or of another file is dropped.
  void Ask(const std::string& path, int32_t current, int32_t last, AheadSettings settings);
  // Page (1-based) of the file decoded ahead on its own, its picture and
  // words only, for the LoadImage that will ask for it (TakePicture); work
  // on another file is dropped.
  void AskPicture(const std::string& path, int32_t page);
  // Gives up drawing page (1-based) of the PDF at path, for why (it takes
  // too long): its taker learns why, and no one draws it again; a drawing
  // under way goes on to its end, unseen.  False when the page is not
  // drawn ahead or is drawn already.
  bool GiveUp(const std::string& path, int32_t page, const std::string& why);
  // Drops all work, cancelling what runs; results waited for come back
  // cancelled.
  void Stop();
  // True when a result for the job's picture, tasks and settings is done or
  // under way: finish is then posted once it is in the job.
  bool Take(const std::shared_ptr<TaskJob>& job, std::function<void()> finish);
  // Page (1-based) of the file at path, decoded ahead from the same bytes:
  // true when it gave the picture and its words (a PDF page's text layer),
  // a PDF page's picture with it encoded as SaveImage writes it (the file
  // queue saves each).  A PDF page being drawn or encoded ahead is waited
  // for; one not yet begun is left to the caller.  A PDF page whose drawing
  // failed or was given up raises why, so that no one draws it again.
  bool TakePicture(const FileData& file, const std::string& path, int32_t page,
                   ImageAccess::Decoded& decoded);
  // True when page (1-based) of the PDF at path is to be drawn ahead, or is
  // being drawn or encoded: ready is posted through the control's channel
  // once that has ended, or the work was dropped, so that its taker need
  // not block its thread in TakePicture meanwhile.  A later call for the
  // page replaces ready.
  bool WhenDrawn(const std::string& path, int32_t page, std::function<void()> ready);
  // The job's tasks were cancelled while it waited for a result here: it
  // is finished cancelled at once.  False when it was not waiting.
  bool Cancel(const std::shared_ptr<TaskJob>& job);

  // Pages asked for and not yet handed over or dropped; of them, those
  // decoded (and a PDF page's encoded) and not yet loaded.
  int32_t PagesAhead() const;
  int32_t PicturesAhead() const;
  static int32_t ThreadsFor(int32_t cores);
  // How many engines may run at once when running are running already and
  // each new one costs cost bytes, with available bytes free (-1: unknown):
  // new ones take at most half of what is free, and one always may.
  static int32_t EnginesFor(int32_t most, int32_t running, int64_t available, int64_t cost);

  struct Entry;

 private:
  struct Worker {
    Thread thread;
    bool ended = false;     // under the mutex: it takes no more work
    bool returned = false;  // under the mutex: its body is over
  };
  void Run(StopToken stop, Worker& self);
  void Drop(const std::shared_ptr<Entry>& e);
  void Ready(Entry& e);
  // Starts threads until wanted run (not ended), joining those that
  // returned; on the control's thread.
  void StartThreads(int32_t wanted);
  // The file at path as the threads share it, read once.
  std::shared_ptr<const FileData> SharedFile(const std::string& path);

  const int threads_;
  std::shared_ptr<CallChannel> events_;
  std::shared_ptr<MachineMemory> memory_;
  std::mutex fileMutex_;
  std::string sharedPath_;                  // under fileMutex_
  std::weak_ptr<const FileData> shared_;    // under fileMutex_
  int32_t running_ = 0;                     // threads not ended; under the mutex
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable decoded_;              // a page's decode ended
  int32_t oneAtATimeDecoding_ = 0;               // PDF pages being drawn now
  std::vector<std::shared_ptr<Entry>> entries_;  // in page order
  std::deque<std::shared_ptr<Entry>> waiting_;   // not yet started
  std::vector<std::unique_ptr<Worker>> pool_;  // the control's thread only
};

// The cores this process may run on.
int32_t UsableCores();

}  // namespace zt::ocr::detail

#endif  // OUTSIDE_OCR_WORKAHEAD_H
