// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/mp3encoder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "controls/mp3/diagnosticlog.h"
#include "controls/mp3/fileconverter.h"
#include "controls/mp3/lameencdll.h"
#include "controls/mp3/mp3encoderimpl.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace sonavra {

namespace {
std::mutex gNameMutex;
std::string gLameLibraryName = kLameLibraryName;

// Releases of the engine at or above 3.70 are taken; the minor number is
// compared by itself, as the version record carries it.
bool RecentEnough(const BeVersion& v) { return v.majorVersion >= 3 && v.minorVersion >= 70; }
}  // namespace

void CMp3Encoder::SetLameLibraryName(std::string name) {
  std::lock_guard<std::mutex> lock(gNameMutex);
  gLameLibraryName = std::move(name);
}

std::string CMp3Encoder::LameLibraryName() {
  std::lock_guard<std::mutex> lock(gNameMutex);
  return gLameLibraryName;
}

CMp3Encoder::Impl::Impl(zt::EventLoop* loop, std::string library)
    : creator(loop), libraryName(std::move(library)), log(SonavraLog()) {}

CMp3Encoder::Impl::~Impl() = default;

std::unique_ptr<CMp3Encoder> CMp3Encoder::Begin(zt::EventLoop* creator) {
  std::unique_ptr<CMp3Encoder> encoder(new CMp3Encoder(creator ? creator : &zt::EventLoop::Ui()));
  Impl* d = encoder->d_.get();
  d->thread = std::thread([d] { d->Run(); });
  return encoder;
}

CMp3Encoder::CMp3Encoder(zt::EventLoop* creator)
    : d_(std::make_unique<Impl>(creator, LameLibraryName())) {}

CMp3Encoder::~CMp3Encoder() {
  d_->alive->store(false);
  Shutdown(true);
}

void CMp3Encoder::Impl::Run() {
  zt::Guard("CMp3Encoder::InitInstance", [this] { InitInstance(); });
  ready = true;
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(queueMutex);
      queueCv.wait(lock, [this] { return !jobs.empty(); });
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    if (job.stop) break;
    zt::Guard("CMp3Encoder::Encode", [&] { RunJob(job); });
    encoding = false;
  }
  zt::Guard("CMp3Encoder::ExitInstance", [this] { ExitInstance(); });
  ended = true;
}

void CMp3Encoder::Impl::InitInstance() {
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
    if (pcm > 0 && mp3 > 0) converter = std::move(conv);
  }
  initialized = lame || converter;
}

void CMp3Encoder::Impl::ExitInstance() {
  lame.reset();
  converter.reset();
}

void CMp3Encoder::Impl::Queue(Job job) {
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    if (stopQueued) return;
    if (job.stop) stopQueued = true;
    jobs.push_back(std::move(job));
  }
  queueCv.notify_one();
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
  d_->Queue(std::move(job));
}

void CMp3Encoder::Cancel(CANCELFLAG flag) {
  if (flag == CANCEL_CURRENT) {
    d_->cancel = CANCEL_CURRENT;
  } else if (flag == CANCEL_ALL) {
    d_->cancel = CANCEL_ALL;
    Shutdown(false);
  }
}

void CMp3Encoder::Shutdown(bool wait) {
  Impl::Job stop;
  stop.stop = true;
  d_->Queue(std::move(stop));
  if (wait && d_->thread.joinable() && d_->thread.get_id() != std::this_thread::get_id()) {
    d_->thread.join();
  }
}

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
  status = value;
  if (!sink) return;
  std::string source, target;
  {
    std::lock_guard<std::mutex> lock(pathMutex);
    source = currentSource;
    target = currentTarget;
  }
  const double pct = percent;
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
  expected = CANCEL_CURRENT;
  cancel.compare_exchange_strong(expected, CANCEL_NONE);
  if (outcome == Outcome::kCancelled) {
    log->LogLine("CMp3Encoder::Encode canceled");
    return;
  }
  if (outcome == Outcome::kFailed) {
    log->LogLine("CMp3Encoder::Encode failed");
    return;
  }
  Notify(job.sink, MP3S_DONE);
  if (deleteSrc && unlink(job.source.c_str()) != 0) {
    log->LogLine("CMp3Encoder::Encode cannot delete " + job.source + ": " + std::strerror(errno));
  }
  log->LogLine("CMp3Encoder::Encode succeeded");
}

}  // namespace sonavra
