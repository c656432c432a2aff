// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/mp3encoder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "controls/mp3/diagnosticlog.h"
#include "controls/mp3/fileconverter.h"
#include "controls/mp3/lameconfig.h"
#include "controls/mp3/lameencdll.h"
#include "controls/mp3/mp3encoderimpl.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace sonavra {

// Runs conversion jobs on a worker thread and reports on them through the creator's event loop.
// InitInstance chooses the encoder once: the LAME library if it loads and is recent enough,
// otherwise the converter if it has formats. Encode posts a job, RunJob takes it through the
// chosen path, and Notify posts each status back. The two threads share atomic flags and, under
// pathMutex, the names of the current files. Cancelling only sets a flag, which RunJob reads
// before a job and the converter's callback returns during one.
CMp3Encoder::Impl::Impl(zt::EventLoop* loop, std::string library)
    : zt::WorkerThread(loop), creator(loop), libraryName(std::move(library)), log(SonavraLog()) {}

// Waits for the thread here, while the members it works with and the overrides it calls still
// exist; in the base destructor both would be gone.
CMp3Encoder::Impl::~Impl() { zt::WorkerThread::Shutdown(zt::kInfinite); }

std::unique_ptr<CMp3Encoder> CMp3Encoder::Begin(zt::EventLoop* creator, std::string lameLibrary) {
  std::unique_ptr<CMp3Encoder> encoder(
      new CMp3Encoder(creator ? creator : &zt::EventLoop::Ui(), std::move(lameLibrary)));
  // Binding the library is quick; a thread that does not answer in this
  // time leaves the encoder not ready, and every job unrun.
  constexpr int kReadyTimeoutMs = 10000;
  // The result is not looked at; clients learn the outcome from IsReady and Initialized.
  encoder->d_->Start(kReadyTimeoutMs);
  return encoder;
}

CMp3Encoder::CMp3Encoder(zt::EventLoop* creator, std::string lameLibrary)
    : d_(std::make_unique<Impl>(creator, std::move(lameLibrary))) {}

CMp3Encoder::~CMp3Encoder() {
  // Cleared before the wait, so notifications that are already queued, or that the remaining jobs
  // still post, no longer touch their sinks.
  d_->alive->store(false);
  Shutdown(true);
}

bool CMp3Encoder::Impl::InitInstance() {
  lame.reset();
  converter.reset();
  auto dll = std::make_unique<CLameEncDLL>(libraryName);
  if (dll->IsLoaded()) {
    BeVersion version;
    if (dll->beVersion(version) == 0 && RecentEnough(version)) {
      lame = std::move(dll);
    } else {
      log->LogLine("CMp3Encoder::InitInstance: the LAME library is too old");
    }
  } else {
    log->LogLine("CMp3Encoder::InitInstance: no LAME library: " + dll->LoadError());
  }
  if (!lame) {
    auto conv = std::make_unique<CFileConverter>(libraryName);
    conv->CollectFormats();
    int pcm = 0, mp3 = 0;
    conv->GetNumConverters(&pcm, &mp3);
    // Both lists are needed, because this path first converts to PCM and then encodes that to MP3.
    if (pcm > 0 && mp3 > 0) converter = std::move(conv);
  }
  // Stored before ready, so a client that has seen IsReady return true reads the final answer from
  // Initialized.
  initialized = lame || converter;
  ready = true;
  // True even without an encoder: the thread keeps running, and RunJob answers its jobs with
  // MP3S_NO_ENCODER.
  return true;
}

int CMp3Encoder::Impl::ExitInstance() {
  lame.reset();
  converter.reset();
  // Set after both encoders are released, so HasEnded never reports true while one is still held.
  ended = true;
  return 0;
}

bool CMp3Encoder::IsReady() const { return d_->ready; }

bool CMp3Encoder::Initialized() const { return d_->initialized; }

void CMp3Encoder::DeleteSrc(bool deleteSource) { d_->deleteSrc = deleteSource; }

void CMp3Encoder::Encode(const std::string& source, const std::string& target, long quality,
                         const CMp3EncoderNotifySink* sink) {
  Impl::Job job;
  job.source = source;
  job.target = target;
  job.quality = quality;
  job.sink = sink;
  Impl* d = d_.get();
  // The job is captured by value because the caller's strings may be gone when it runs. The bare
  // pointer d stays valid, since the destructor of Impl waits for the thread.
  d->PostToThread(zt::MakeFuncCall([d, job] {
    zt::Guard("CMp3Encoder::Encode", [&] { d->RunJob(job); });
    // Cleared here and not in RunJob, which returns early in several places.
    d->encoding = false;
  }));
}

void CMp3Encoder::Cancel(CANCELFLAG flag) {
  if (flag == CANCEL_CURRENT) {
    d_->cancel = CANCEL_CURRENT;
  } else if (flag == CANCEL_ALL) {
    // Set before the shutdown, so that queued jobs which still come up find the flag and return at
    // once.
    d_->cancel = CANCEL_ALL;
    Shutdown(false);
  }
}

void CMp3Encoder::Shutdown(bool wait) { d_->zt::WorkerThread::Shutdown(wait ? zt::kInfinite : 0); }

bool CMp3Encoder::HasEnded() const { return d_->ended; }

std::string CMp3Encoder::GetCurrentSourceFile() const {
  std::lock_guard<std::mutex> lock(d_->pathMutex);
  return d_->currentSource;
}

std::string CMp3Encoder::GetCurrentTargetFile() const {
  std::lock_guard<std::mutex> lock(d_->pathMutex);
  return d_->currentTarget;
}

double CMp3Encoder::GetCurrentPercent() const { return d_->percent; }
MP3STATUS CMp3Encoder::GetCurrentStatus() const { return MP3STATUS(d_->status.load()); }
bool CMp3Encoder::IsEncoding() const { return d_->encoding; }

void CMp3Encoder::Impl::Notify(const CMp3EncoderNotifySink* sink, MP3STATUS value) {
  // Stored even without a sink, so GetCurrentStatus works for clients that only poll.
  status = value;
  if (!sink) return;
  std::string source, target;
  {
    // The names are copied now, because the next job may have replaced them by the time the posted
    // call runs.
    std::lock_guard<std::mutex> lock(pathMutex);
    source = currentSource;
    target = currentTarget;
  }
  const double pct = percent;
  // The call holds its own share of the alive flag and no pointer to the encoder, so it can run
  // after the encoder is gone and then does nothing.
  creator->Post(
      [token = alive, sink, source, target, pct, value] {
        if (*token) sink->Notify(source, target, pct, value);
      },
      "CMp3Encoder::FireNotification");
}

CMp3Encoder::Impl::Outcome CMp3Encoder::Impl::Fail(MP3STATUS value, const std::string& logText) {
  log->LogLine(logText);
  if (currentSink) Notify(currentSink, value);
  return Outcome::kFailed;
}

CMp3Encoder::Impl::Outcome CMp3Encoder::Impl::ConvertWithConverter(long quality) {
  {
    std::lock_guard<std::mutex> lock(pathMutex);
    converter->SetSourceFile(currentSource);
    converter->SetTargetFile(currentTarget);
  }
  converter->SetReady(true);
  // A quality of 3, which BitrateForQuality turns into 32 kbit/s, is refused on this path.
  if (!converter->SetQuality(int(quality))) {
    return Fail(MP3S_NO_ENCODER, "CMp3Encoder::Encode: the second encoder takes qualities 0 to 2");
  }
  // Progress and failures come back here; the result asks for a stop.
  const bool completed = converter->Wave2Mp3([this](CFileConverter& c) -> long {
    if (currentSink) {
      percent = c.GetPercent();
      Notify(currentSink, c.GetStatus());
    }
    return cancel;
  });
  if (completed) return Outcome::kDone;
  // Wave2Mp3 returns false for a stop as well as for a failure; the cancel flag tells them apart.
  return cancel != CANCEL_NONE ? Outcome::kCancelled : Outcome::kFailed;
}

void CMp3Encoder::Impl::RunJob(const Job& job) {
  log->LogLineF("CMp3Encoder::Encode(%s, %s, %ld, ...)", job.source.c_str(), job.target.c_str(),
                job.quality);
  encoding = true;
  {
    std::lock_guard<std::mutex> lock(pathMutex);
    currentSource = job.source;
    currentTarget = job.target;
  }
  int32_t expected = CANCEL_CURRENT;
  // A failed exchange puts the flag's real value into expected, which the second test then reads.
  // CANCEL_CURRENT is used up by this one job, while CANCEL_ALL stays set for the jobs behind it.
  if (cancel.compare_exchange_strong(expected, CANCEL_NONE) || expected == CANCEL_ALL) {
    log->LogLine("CMp3Encoder::Encode canceled");
    return;
  }
  if (!lame && !converter) {
    Notify(job.sink, MP3S_NO_ENCODER);
    log->LogLine("CMp3Encoder::Encode failed; no encoder");
    return;
  }
  if (job.source.empty() || job.target.empty()) {
    Notify(job.sink, job.source.empty() ? MP3S_NO_SOURCE : MP3S_NO_TARGET);
    log->LogLine("CMp3Encoder::Encode failed; no file name");
    return;
  }
  log->LogLine("CMp3Encoder::Encode setting up");
  percent = 0.0;
  currentSink = job.sink;
  const Outcome outcome = lame ? ConvertWithDLL(job.quality) : ConvertWithConverter(job.quality);
  currentSink = nullptr;
  // Drops a CANCEL_CURRENT that came during this job, so it cannot hit the next one. expected
  // needs setting again because the first exchange overwrote it; CANCEL_ALL does not match and
  // survives.
  expected = CANCEL_CURRENT;
  cancel.compare_exchange_strong(expected, CANCEL_NONE);
  // A cancelled job gets no closing notification here, only a log line.
  if (outcome == Outcome::kCancelled) {
    log->LogLine("CMp3Encoder::Encode canceled");
    return;
  }
  if (outcome == Outcome::kFailed) {
    log->LogLine("CMp3Encoder::Encode failed");
    return;
  }
  // The source goes before the client hears "done", so that what it then
  // finds on the disk is the finished state.
  if (deleteSrc && unlink(job.source.c_str()) != 0) {
    log->LogLine("CMp3Encoder::Encode cannot delete " + job.source + ": " + std::strerror(errno));
  }
  Notify(job.sink, MP3S_DONE);
  log->LogLine("CMp3Encoder::Encode succeeded");
}

}  // namespace sonavra
