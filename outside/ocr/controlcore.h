// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_CONTROLCORE_H
#define OUTSIDE_OCR_CONTROLCORE_H

// The OCR control's shared state and the tasks of one AsyncMultipleTasks
// call.  The state lives on the control's thread; a task's job is handed
// whole to the worker (an image copy, the template, the languages, the
// engine) and comes back through the control's channel with its result,
// which the page takes on its own thread.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "outside/ocr/glyphor.h"
#include "outside/ocr/imagefiles.h"
#include "outside/ocr/leptonica.h"
#include "platform/core/callchannel.h"
#include "platform/core/workerthread.h"

namespace zt::ocr::detail {

struct TaskResult {
  uint16_t bits = 0;  // the tasks that ran
  bool failed = false;
  bool cancelled = false;
  std::string errorText;
  PixPtr image;  // the prepared image, when preparation ran
  double rotation = 0;
  bool orientationRan = false;
  int32_t orientation = 0;
  bool layoutRan = false;
  std::vector<ZoneData> zones;
  bool recognitionRan = false;
  std::vector<RegionData> regions;
  int32_t characters = 0;
  int32_t illegible = 0;
  int32_t suspect = 0;
};

struct TaskJob {
  // Read by the worker only.
  PixPtr image;
  // The page's own words (a PDF page's text layer), read in place of the
  // engine's recognition; null to recognise the picture.
  std::shared_ptr<const TextBlocks> text;
  uint16_t bits = 0;
  bool singleColumn = false;
  std::vector<ZoneData> zones;
  std::vector<std::string> languages;
  std::string illegibleText;
  std::shared_ptr<RecognitionBackend> backend;
  std::shared_ptr<CallChannel> events;
  std::weak_ptr<ControlCore> core;
  std::weak_ptr<OcrPage> page;
  // Set from the control's thread; read by the worker.
  std::atomic<bool> cancelled{false};
  // Written by the worker, read on the control's thread once the result
  // has come back through the channel.
  TaskResult result;
};

// Runs the job's tasks on the calling thread (the worker); never throws.
void RunTasks(TaskJob& job);

// Bounded wait for the worker at shutdown.
inline constexpr int kShutdownWaitMs = 5000;

class WorkAhead;

struct ControlCore {
  explicit ControlCore(EventLoop& eventLoop);
  ~ControlCore();
  EventLoop* loop;
  std::shared_ptr<CallChannel> events;
  std::unique_ptr<WorkerThread> worker;
  EngineCollection engines;
  GlyphorEvents* sink = nullptr;
  std::string illegibleText;
  std::vector<std::shared_ptr<OcrPage>> pages;
  bool shutDown = false;
  // The engines working ahead on the pages of a file; null until asked.
  std::unique_ptr<WorkAhead> ahead;
  int32_t aheadEngines = 0;  // 0: one for each core besides the worker's
  std::shared_ptr<MachineMemory> memory;  // bounds the engines ahead; null: no bound

  int32_t PositionOf(const OcrPage* page) const;
  void Start(OcrPage& page, int16_t& tasks, bool noColumns);
  void Finish(const std::shared_ptr<TaskJob>& job);
  void Shutdown();
};

}  // namespace zt::ocr::detail

#endif  // OUTSIDE_OCR_CONTROLCORE_H
