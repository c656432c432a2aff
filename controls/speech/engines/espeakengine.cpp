// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/espeakengine.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "controls/speech/engines/espeakfunctions.h"
#include "controls/speech/engines/espeakruntime.h"
#include "controls/speech/ssmltranslator.h"
#include "platform/audio/soundfile.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/text.h"
#include "platform/core/thread.h"

namespace vocalon {
namespace {

using Kind = SpeechEvent::Kind;

// The device is given at most this much audio beyond what has been
// played, so a stop or a pause acts at once.  Synthesis itself never waits
// for playback: it holds espeak-ng's process-wide state, and a paused
// reading must not silence every other voice.
constexpr int kAheadSeconds = 4;
// How often the dispatcher looks at the played position; bounds the lag
// of an event behind its audio.
constexpr int64_t kDispatchTickMs = 3;
constexpr int32_t kFileError = 75;
// espeak-ng's pauses are digital silence; a sample this loud or louder is
// sound (about -66 dB, below the quietest onset of a voice at low volume).
constexpr int kSoundLevel = 16;

// Audio for a file is gathered into blocks this long (about 12 seconds at
// espeak-ng's rate) before it is written.
constexpr std::size_t kFileBlockFrames = std::size_t{1} << 18;

// A WAV file being written.  Only the worker writes, a block at a time;
// the header is brought up to date when a request's audio is all written,
// so the file is valid between requests.
class WavFile {
 public:
  WavFile(const std::string& path, int rate) : path_(path) {
    std::string why;
    file_ = zt::audio::SoundFile::CreateWav(path, rate, 1, why);
    if (file_ == nullptr)
      throw zt::Error(kFileError, "The sound file \"" + path + "\" could not be created (" + why + ").");
    block_.reserve(kFileBlockFrames);
  }
  ~WavFile() { Close(); }
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  // Takes the frames, writing a block when one is full (then *wrote is
  // set).  False once audio could not be written (or it was closed).
  bool Write(const short* samples, int frames, bool* wrote) {
    std::lock_guard lock(mutex_);
    if (file_ == nullptr || !error_.empty()) return false;
    block_.insert(block_.end(), samples, samples + frames);
    frames_ += frames;
    if (block_.size() < kFileBlockFrames) return true;
    *wrote = true;
    return WriteBlock();
  }
  // Writes what is gathered and the header for it.
  bool Finish() {
    std::lock_guard lock(mutex_);
    if (file_ == nullptr) return false;
    const bool ok = WriteBlock();
    file_->UpdateHeader();
    return ok;
  }
  // Why audio went missing from the file; empty when none did.
  std::string WriteError() const {
    std::lock_guard lock(mutex_);
    return error_;
  }
  void Close() {
    std::lock_guard lock(mutex_);
    if (file_ == nullptr) return;
    WriteBlock();
    file_.reset();
  }
  // Frames taken, and of them those in the file.
  int64_t Frames() const { return frames_.load(); }
  int64_t Written() const { return written_.load(); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  mutable std::mutex mutex_;
  std::unique_ptr<zt::audio::SoundFile> file_;
  std::string error_;
  std::vector<short> block_;
  std::atomic<int64_t> frames_{0};
  std::atomic<int64_t> written_{0};

  // mutex_ held.  After a failed write only what reached the file counts.
  bool WriteBlock() {
    if (block_.empty() || !error_.empty()) {
      block_.clear();
      return error_.empty();
    }
    const auto frames = static_cast<int64_t>(block_.size());
    const int64_t done = file_->WriteFrames(block_.data(), frames);
    block_.clear();
    if (done > 0) written_ += done;
    if (done == frames) return true;
    error_ = file_->Error();
    frames_ = written_.load();
    return false;
  }
};

struct Request {
  uint64_t id = 0;
  SsmlText ssml;
  std::u32string ssmlChars;  // the SSML as espeak-ng counts its positions
  int64_t lastWord = -1;
  EspeakProsody prosody;
  std::shared_ptr<WavFile> file;  // null: the sound device
  int64_t start = -1;  // frame of its first sample; -1 until it reaches the output
  int64_t end = -1;
  std::vector<int16_t> pcm;  // device audio synthesised, not yet all given to it
  std::size_t fed = 0;       // frames of pcm given to the device
  bool synthStarted = false;
  bool synthDone = false;
  bool cancelled = false;
  bool started = false;
  std::vector<SpeechEvent> events;  // in audio order
  // Of each event: its sample since the request's first; its frame and
  // time follow from that once the request has a start.
  std::vector<int64_t> eventSamples;
  std::size_t settled = 0;   // events whose sound has been found
  int64_t samples = 0;       // samples synthesised so far
  std::size_t nextMark = 0;  // the first of the text's marks not yet reported
  std::size_t next = 0;
};

}  // namespace

struct EspeakEngine::Impl {
  zt::EventLoop& loop;
  std::shared_ptr<Sink> sink;
  EspeakOptions options;
  int rate = 0;
  std::unique_ptr<zt::audio::AudioOutput> output;
  // Guarded by mutex.
  EspeakProsody prosody;
  SsmlOptions ssmlOptions;
  std::shared_ptr<WavFile> file;

  mutable std::mutex mutex;
  std::condition_variable work;      // worker: a request came, or quit
  std::condition_variable dispatch;  // dispatcher: something changed, or quit
  std::deque<std::shared_ptr<Request>> requests;  // in Speak order, until kStopped
  uint64_t lastId = 0;
  bool quit = false;
  // Counts the changes the dispatcher is told of, so its wait ends at one.
  std::atomic<uint64_t> changes{0};
  zt::Thread worker;
  zt::Thread dispatcher;

  // The count moves under the mutex, so a dispatcher between its look and
  // its wait cannot miss it.
  void ChangedLocked() {
    ++changes;
    dispatch.notify_all();
  }
  void Changed() {
    {
      std::lock_guard lock(mutex);
      ++changes;
    }
    dispatch.notify_all();
  }

  Impl(zt::EventLoop& l, Sink s, EspeakOptions o)
      : loop(l), sink(std::make_shared<Sink>(std::move(s))), options(std::move(o)) {}

  // Mutex held.  Events go to the loop together, one post per dispatch.
  std::vector<SpeechEvent> outbox;
  void Post(const SpeechEvent& event) { outbox.push_back(event); }
  void SendOutbox() {
    if (outbox.empty()) return;
    loop.Post([sink = sink, events = std::move(outbox)] {
      for (const SpeechEvent& event : events)
        if (*sink) (*sink)(event);
    }, "SpeechEvent");
    outbox.clear();
  }

  struct SynthContext {
    Impl* impl;
    Request* request;
  };

  // The synthesis running on this thread; espeak-ng calls back on the
  // thread that called espeak_Synth.
  static thread_local SynthContext* current;

  static int Callback(short* wav, int frames, espeak_EVENT* events) {
    SynthContext* ctx = current;
    if (ctx == nullptr || events == nullptr) return 1;
    return ctx->impl->OnAudio(*ctx->request, wav, frames, events);
  }

  // How far the listener (or the file) has got with the request's audio.
  int64_t HeardPosition(const Request& request) const {
    return request.file ? request.file->Written() : output->Played();
  }

  // Mutex held.  Reports the text's marks from the next one up to (not
  // including) mark index end, at the sample given.
  static void ReportMarks(Request& request, std::size_t end, int64_t sample) {
    const auto& marks = request.ssml.Marks();
    for (; request.nextMark < end && request.nextMark < marks.size(); ++request.nextMark) {
      SpeechEvent event;
      event.kind = Kind::kBookmark;
      event.request = request.id;
      event.value = marks[request.nextMark].number;
      request.events.push_back(event);
      request.eventSamples.push_back(sample);
    }
  }

  // Mutex held.  Moves each unsettled event to the first sound at or after
  // it, so a word is shown as it is heard and not at the start of the
  // pause before it; the rest wait for more audio.
  static void SettleEvents(Request& request, const short* wav, int frames) {
    const int64_t first = request.samples;
    const int64_t last = first + std::max(frames, 0);
    int64_t sound = -1;  // the first sound of this audio at or after the event
    for (; request.settled < request.events.size(); ++request.settled) {
      int64_t& at = request.eventSamples[request.settled];
      if (sound < 0 || sound < at) {
        sound = -1;
        for (int64_t i = std::max(at, first); i < last; ++i)
          if (std::abs(static_cast<int>(wav[i - first])) >= kSoundLevel) {
            sound = i;
            break;
          }
        if (sound < 0) return;
      }
      at = std::max(at, sound);
    }
  }

  int OnAudio(Request& request, short* wav, int frames, espeak_EVENT* events) {
    std::unique_lock lock(mutex);
    if (request.cancelled || quit) return 1;
    const auto& marks = request.ssml.Marks();
    for (espeak_EVENT* e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
      SpeechEvent event;
      event.request = request.id;
      const int64_t sample = std::max(e->sample, 0);
      if (e->type == espeakEVENT_MARK && e->id.name != nullptr) {
        // Only the numbered marks are the text's.
        char* end = nullptr;
        const long long number = std::strtoll(e->id.name, &end, 10);
        if (end == e->id.name || *end != '\0') continue;
        // espeak-ng drops the first mark after a sentence's end: the ones
        // it skipped are reported with this one, in the text's order.
        std::size_t i = request.nextMark;
        while (i < marks.size() && marks[i].number != number) ++i;
        // Already reported with the word behind it (espeak-ng can give a
        // mark after a sentence's end late): nothing more is due now.
        if (i == marks.size()) continue;
        ReportMarks(request, i + 1, sample);
        continue;
      } else if (e->type == espeakEVENT_WORD) {
        // espeak-ng also reports a full stop and the end of the text as
        // words: only real words, once each, are kept.
        const std::size_t at = e->text_position > 0 ? e->text_position - 1 : 0;
        if (e->length <= 0 || at >= request.ssmlChars.size() ||
            !(zt::text::IsLetter(request.ssmlChars[at]) || zt::text::IsDigit(request.ssmlChars[at])))
          continue;
        event.kind = Kind::kWord;
        event.value = static_cast<int64_t>(request.ssml.SourceOffset(at));
        if (event.value == request.lastWord) continue;
        request.lastWord = event.value;
        // The marks before this word that espeak-ng did not report.
        std::size_t i = request.nextMark;
        while (i < marks.size() && marks[i].afterOffset <= static_cast<std::size_t>(event.value))
          ++i;
        ReportMarks(request, i, sample);
      } else {
        continue;
      }
      request.events.push_back(event);
      request.eventSamples.push_back(sample);
    }
    if (wav != nullptr) SettleEvents(request, wav, frames);
    request.samples += std::max(frames, 0);
    if (request.file) {
      // As fast as it comes; the events above become due as their block
      // is written, and only then is the dispatcher told.
      lock.unlock();
      bool wrote = false;
      const bool written =
          frames <= 0 || wav == nullptr || request.file->Write(wav, frames, &wrote);
      if (wrote) Changed();
      return written ? 0 : 1;  // a full disk ends the request
    }
    // Kept for the dispatcher, which gives it to the device at its pace.
    if (frames > 0 && wav != nullptr) request.pcm.insert(request.pcm.end(), wav, wav + frames);
    ChangedLocked();
    return 0;
  }

  void RunWorker() {
    for (;;) {
      std::shared_ptr<Request> request;
      {
        std::unique_lock lock(mutex);
        work.wait(lock, [&] {
          if (quit) return true;
          for (auto& r : requests)
            if (!r->synthStarted && !r->cancelled) return true;
          return false;
        });
        if (quit) return;
        for (auto& r : requests)
          if (!r->synthStarted && !r->cancelled) {
            request = r;
            break;
          }
        request->synthStarted = true;
      }
      Synthesise(*request);
      {
        // Marks espeak-ng never reported (after the last word), and events
        // after the last sound, stand at the end of the audio.
        std::lock_guard lock(mutex);
        if (!request->cancelled)
          ReportMarks(*request, request->ssml.Marks().size(), request->samples);
        for (; request->settled < request->events.size(); ++request->settled)
          request->eventSamples[request->settled] = request->samples;
      }
      if (request->file) request->file->Finish();
      {
        std::lock_guard lock(mutex);
        // A file request ends where its audio does; a device request when
        // the dispatcher has given the device all of it.
        if (request->file) request->end = request->file->Frames();
        request->synthDone = true;
      }
      Changed();
    }
  }

  void Synthesise(Request& request) {
    auto& runtime = EspeakRuntime::Get();
    auto espeak = runtime.Lock();
    {
      std::lock_guard lock(mutex);
      if (request.file) request.start = request.file->Frames();
      if (request.cancelled) return;
    }
    try {
      runtime.SelectVoice(options.voice);
    } catch (const zt::Error&) {
      return;  // checked when it was chosen; ends the request without audio
    }
    Espeak().setParameter(espeakRATE, request.prosody.rate, 0);
    Espeak().setParameter(espeakPITCH, request.prosody.pitch, 0);
    Espeak().setParameter(espeakVOLUME, request.prosody.volume, 0);
    Espeak().setSynthCallback(&Impl::Callback);
    SynthContext ctx{this, &request};
    const std::string& ssml = request.ssml.Ssml();
    unsigned int uid = 0;
    current = &ctx;
    Espeak().synth(ssml.c_str(), ssml.size() + 1, 0, POS_CHARACTER, 0,
                 espeakSSML | espeakCHARS_UTF8 | espeakPHONEMES, &uid, nullptr);
    current = nullptr;
  }

  void RunDispatcher() {
    std::unique_lock lock(mutex);
    while (!quit) {
      const uint64_t seen = changes;
      Feed();
      DispatchDue();
      SendOutbox();
      // While the device has a request it is watched on a tick (on the
      // process clock, as a silent device's playing is); files and an idle
      // engine tell of each change.
      const bool device = std::any_of(requests.begin(), requests.end(),
                                      [](const auto& r) { return !r->file; });
      zt::WaitFor(lock, dispatch, device ? kDispatchTickMs : zt::kNoLimit,
                  [&] { return quit || changes != seen; });
    }
  }

  // Mutex held.  Gives the device the next audio, request after request,
  // up to kAheadSeconds beyond what it has played.
  void Feed() {
    const int64_t ahead = static_cast<int64_t>(kAheadSeconds) * rate;
    for (auto& r : requests) {
      if (r->file || r->cancelled || r->end >= 0) continue;
      if (!r->synthStarted) return;
      if (r->start < 0) r->start = output->Written();
      const int64_t room = ahead - output->Queued();
      const std::size_t left = r->pcm.size() - r->fed;
      if (room > 0 && left > 0) {
        const std::size_t n = std::min<std::size_t>(left, static_cast<std::size_t>(room));
        output->Write(r->pcm.data() + r->fed, n);
        r->fed += n;
      }
      if (!r->synthDone || r->fed < r->pcm.size()) return;
      r->end = r->start + static_cast<int64_t>(r->pcm.size());
      std::vector<int16_t>().swap(r->pcm);
      r->fed = 0;
    }
  }

  // Mutex held.  Posts the request's next event, placed in its audio.
  void PostEvent(Request& r) {
    SpeechEvent event = r.events[r.next];
    const int64_t sample = r.eventSamples[r.next++];
    event.frame = r.start + sample;
    event.timeMs = static_cast<int32_t>(sample * 1000 / rate);
    Post(event);
  }

  // Mutex held.  Posts what playback has reached, front request first.
  void DispatchDue() {
    while (!requests.empty()) {
      Request& r = *requests.front();
      if (!r.cancelled && r.start < 0) return;
      int64_t played = HeardPosition(r);
      if (!r.cancelled) {
        if (!r.started && played > r.start) {
          r.started = true;
          Post({Kind::kStarted, r.id, 0, r.start, 0});
        }
        // Nothing is heard before the first sample plays.
        if (!r.started && !(r.synthDone && r.end == r.start)) return;
        while (r.next < r.settled && r.start + r.eventSamples[r.next] <= played) PostEvent(r);
        if (!r.synthDone || r.end < 0 || played < r.end) return;
        // Marks after the last sample (a mark at the very end) are due now.
        while (r.next < r.events.size()) PostEvent(r);
      }
      int64_t endFrame = r.end < 0 ? played : r.end;
      Post({Kind::kStopped, r.id, 0, endFrame,
            static_cast<int32_t>((endFrame - std::max<int64_t>(r.start, 0)) * 1000 / rate)});
      requests.pop_front();
      work.notify_all();
    }
  }
};

thread_local EspeakEngine::Impl::SynthContext* EspeakEngine::Impl::current = nullptr;

EspeakEngine::EspeakEngine(zt::EventLoop& loop, Sink sink, EspeakOptions options)
    : d_(std::make_unique<Impl>(loop, std::move(sink), std::move(options))) {
  auto& runtime = EspeakRuntime::Get();
  {
    auto espeak = runtime.Lock();
    d_->rate = runtime.Initialise(d_->options.dataPath);
    runtime.SelectVoice(d_->options.voice);
  }
  d_->output = zt::audio::AudioOutput::Open(d_->rate, 1, d_->options.device);
  d_->worker = zt::Thread([this] { d_->RunWorker(); });
  d_->dispatcher = zt::Thread([this] { d_->RunDispatcher(); });
}

EspeakEngine::~EspeakEngine() {
  *d_->sink = nullptr;  // posted events still queued find no one
  {
    std::lock_guard lock(d_->mutex);
    d_->quit = true;
    for (auto& r : d_->requests) r->cancelled = true;
  }
  d_->work.notify_all();
  d_->Changed();
  d_->worker.Join();
  d_->dispatcher.Join();
}

uint64_t EspeakEngine::Speak(std::string_view taggedText) {
  auto request = std::make_shared<Request>();
  SsmlOptions ssmlOptions;
  {
    std::lock_guard lock(d_->mutex);
    ssmlOptions = d_->ssmlOptions;
    request->prosody = d_->prosody;
    request->file = d_->file;
  }
  request->ssml = TranslateToSsml(taggedText, ssmlOptions);
  request->ssmlChars = zt::text::Decode(request->ssml.Ssml());
  std::lock_guard lock(d_->mutex);
  request->id = ++d_->lastId;
  d_->requests.push_back(std::move(request));
  d_->work.notify_all();
  return d_->lastId;
}

void EspeakEngine::ShutUp() {
  {
    std::lock_guard lock(d_->mutex);
    for (auto& r : d_->requests) r->cancelled = true;
    d_->output->Flush();
  }
  d_->work.notify_all();
  d_->Changed();
}

void EspeakEngine::Pause() { d_->output->Pause(); }

void EspeakEngine::Resume() {
  d_->output->Resume();
  d_->Changed();
}

bool EspeakEngine::IsPaused() const { return d_->output->IsPaused(); }

void EspeakEngine::SetProsody(const EspeakProsody& prosody) {
  EspeakProsody p;
  p.rate = std::clamp(prosody.rate, 80, 1000);
  p.pitch = std::clamp(prosody.pitch, 0, 100);
  p.volume = std::clamp(prosody.volume, 0, 200);
  std::lock_guard lock(d_->mutex);
  d_->prosody = p;
}

EspeakProsody EspeakEngine::Prosody() const {
  std::lock_guard lock(d_->mutex);
  return d_->prosody;
}

void EspeakEngine::SetEmphasisTexts(std::string begin, std::string end) {
  std::lock_guard lock(d_->mutex);
  d_->ssmlOptions.emphasisBegin = std::move(begin);
  d_->ssmlOptions.emphasisEnd = std::move(end);
}

void EspeakEngine::SetDestinationFile(const std::string& path) {
  std::shared_ptr<WavFile> old;
  {
    std::lock_guard lock(d_->mutex);
    old = std::move(d_->file);
    d_->file = nullptr;
  }
  // Closed now, even while a request still holds it.
  std::string lost;
  if (old) {
    old->Close();
    lost = old->WriteError();
  }
  if (!path.empty()) {
    auto file = std::make_shared<WavFile>(path, d_->rate);
    std::lock_guard lock(d_->mutex);
    d_->file = std::move(file);
  }
  // The requests ended early and said nothing; the file must not pass for
  // complete.
  if (!lost.empty())
    throw zt::Error(kFileError, "The sound file \"" + old->Path() +
                                    "\" could not be written completely (" + lost + ").");
}

std::string EspeakEngine::DestinationFile() const {
  std::lock_guard lock(d_->mutex);
  return d_->file ? d_->file->Path() : std::string();
}

const std::string& EspeakEngine::Voice() const { return d_->options.voice; }

bool EspeakEngine::IsSpeaking() const {
  std::lock_guard lock(d_->mutex);
  return !d_->requests.empty();
}

int EspeakEngine::SampleRate() const { return d_->rate; }

int64_t EspeakEngine::PlayedFrames() const { return d_->output->Played(); }

std::vector<EspeakVoice> EspeakEngine::ListVoices(const std::string& dataPath) {
  static std::mutex cacheMutex;
  static std::string cachedPath;
  static std::vector<EspeakVoice> cached;
  static bool haveCache = false;
  {
    std::lock_guard cache(cacheMutex);
    if (haveCache && cachedPath == dataPath) return cached;
  }
  auto& runtime = EspeakRuntime::Get();
  auto espeak = runtime.Lock();
  runtime.InitialisePath(dataPath);
  std::vector<EspeakVoice> voices;
  const espeak_VOICE** list = Espeak().listVoices(nullptr);
  for (; list != nullptr && *list != nullptr; ++list) {
    const espeak_VOICE* v = *list;
    EspeakVoice voice;
    voice.name = v->name != nullptr ? v->name : "";
    voice.identifier = v->identifier != nullptr ? v->identifier : "";
    // languages: for each a priority byte and a name, ended by a zero
    // byte; the list ends with a zero priority.
    for (const char* l = v->languages; l != nullptr && l[0] != 0;) {
      std::string language(l + 1);
      l += language.size() + 2;
      if (!language.empty()) voice.languages.push_back(std::move(language));
    }
    if (!voice.languages.empty()) voice.language = voice.languages.front();
    voice.gender = v->gender;
    voice.age = v->age;
    voices.push_back(std::move(voice));
  }
  std::lock_guard cache(cacheMutex);
  cachedPath = dataPath;
  cached = voices;
  haveCache = true;
  return voices;
}

}  // namespace vocalon
