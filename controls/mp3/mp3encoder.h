// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_MP3_MP3ENCODER_H
#define CONTROLS_MP3_MP3ENCODER_H

// The MP3 encoder: a thread of its own that turns WAV files into MP3 files,
// one job at a time in call order.  Clients (the speech control's voices,
// the Sonavra control) call it from their own thread:
//
//   auto encoder = CMp3Encoder::Begin();        // notifies on this thread
//   while (!encoder->IsReady()) sleep 1 ms;
//   if (!encoder->Initialized()) -> MP3 output is not available
//   encoder->Encode("speech.wav", "speech.mp3", 2, &sink);
//
// The sink hears, on the creating thread's event loop: MP3S_PROGRESS now
// and then, then MP3S_DONE, or a failure status instead.  The MP3 file
// appears only when the job is done; a failed or cancelled job leaves no
// file and keeps the source.  The source is deleted after a finished job
// only when DeleteSrc(true) asked for it.
//
// At start the thread binds the LAME library (kLameLibraryName unless
// Begin names another); without it every job ends with MP3S_NO_ENCODER.

#include <memory>
#include <string>

#include "controls/mp3/mp3types.h"

namespace zt {
class EventLoop;
}

namespace sonavra {

class CMp3Encoder {
 public:
  // Starts the encoder thread, which binds lameLibrary.  Notifications run
  // on creator (the UI loop when null), which must outlive the encoder.
  static std::unique_ptr<CMp3Encoder> Begin(zt::EventLoop* creator = nullptr,
                                            std::string lameLibrary = kLameLibraryName);

  // Shuts the thread down: the jobs queued so far still run, but their
  // notifications are dropped.  Waits for the thread.
  ~CMp3Encoder();
  CMp3Encoder(const CMp3Encoder&) = delete;
  CMp3Encoder& operator=(const CMp3Encoder&) = delete;

  // The thread has bound its encoder and takes jobs.
  bool IsReady() const;
  // An encoder is available.
  bool Initialized() const;
  void DeleteSrc(bool deleteSource);

  // Queues one job.  quality 0, 1, other: 16, 24, 32 kbit/s.  sink may be
  // null; it must stay alive while the encoder exists.  Ignored once the
  // thread is ending.
  void Encode(const std::string& source, const std::string& target, long quality,
              const CMp3EncoderNotifySink* sink);
  // CANCEL_CURRENT ends the running job (or the next one) early;
  // CANCEL_ALL skips every queued job and ends the thread.
  void Cancel(CANCELFLAG flag);

  // Lets the queued jobs run, then ends the thread; wait blocks until then.
  void Shutdown(bool wait);
  // The thread has ended (after CANCEL_ALL or Shutdown).
  bool HasEnded() const;

  std::string GetCurrentSourceFile() const;
  std::string GetCurrentTargetFile() const;
  double GetCurrentPercent() const;
  MP3STATUS GetCurrentStatus() const;
  bool IsEncoding() const;

 private:
  CMp3Encoder(zt::EventLoop* creator, std::string lameLibrary);
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace sonavra

#endif  // CONTROLS_MP3_MP3ENCODER_H
