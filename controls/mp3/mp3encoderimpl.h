// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_MP3_MP3ENCODERIMPL_H
#define CONTROLS_MP3_MP3ENCODERIMPL_H

// Private state of CMp3Encoder, shared by its thread and job files.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "controls/mp3/diagnosticlog.h"
#include "controls/mp3/mp3encoder.h"
#include "platform/core/workerthread.h"

namespace sonavra {

class CLameEncDLL;
class CFileConverter;

// The encoder thread is a worker of the platform core: jobs are calls
// posted to it, run one at a time in posting order.
struct CMp3Encoder::Impl : zt::WorkerThread {
  struct Job {
    std::string source;
    std::string target;
    long quality = 0;
    const CMp3EncoderNotifySink* sink = nullptr;
  };
  // How a conversion ended.
  enum class Outcome { kDone, kFailed, kCancelled };

  Impl(zt::EventLoop* loop, std::string library);
  ~Impl() override;

  bool InitInstance() override;  // binds the encoder
  int ExitInstance() override;
  void RunJob(const Job& job);
  Outcome ConvertWithDLL(long quality);
  Outcome ConvertWithConverter(long quality);

  // Sets the status and posts one notification to the creating thread.
  void Notify(const CMp3EncoderNotifySink* sink, MP3STATUS status);
  // Notifies the running job's sink of a failure and logs why.
  Outcome Fail(MP3STATUS status, const std::string& logText);

  zt::EventLoop* creator;
  std::string libraryName;
  DiagnosticLog* log;
  // Cleared when the encoder goes; notifications still queued then are
  // dropped on the creating thread.
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

  std::atomic<bool> ready{false};
  std::atomic<bool> initialized{false};
  std::atomic<bool> ended{false};
  std::atomic<bool> encoding{false};
  std::atomic<bool> deleteSrc{false};
  std::atomic<int32_t> cancel{CANCEL_NONE};
  std::atomic<int32_t> status{MP3S_DONE};
  std::atomic<double> percent{0.0};

  mutable std::mutex pathMutex;
  std::string currentSource;
  std::string currentTarget;

  // Encoder thread only.
  std::unique_ptr<CLameEncDLL> lame;
  std::unique_ptr<CFileConverter> converter;
  const CMp3EncoderNotifySink* currentSink = nullptr;
};

}  // namespace sonavra

#endif  // CONTROLS_MP3_MP3ENCODERIMPL_H
