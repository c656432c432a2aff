// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/espeakengine.h"

#include <espeak-ng/speak_lib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "controls/speech/engines/espeakruntime.h"
#include "controls/speech/ssmltranslator.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace vocalon {
namespace {

using Kind = SpeechEvent::Kind;

// The synthesiser runs at most this far ahead of playback, so a long text
// does not sit in memory as audio and a stop drops little work.
constexpr int kAheadSeconds = 4;
// How often the dispatcher looks at the played position; bounds the lag
// of an event behind its audio.
constexpr auto kDispatchTick = std::chrono::milliseconds(3);

struct Request {
  uint64_t id = 0;
  SsmlText ssml;
  int64_t start = -1;  // frame of its first sample; -1 until synthesis begins
  int64_t end = -1;
  bool synthStarted = false;
  bool synthDone = false;
  bool cancelled = false;
  bool started = false;
  std::vector<SpeechEvent> events;  // in audio order
  std::size_t next = 0;
};

}  // namespace

struct EspeakEngine::Impl {
  zt::EventLoop& loop;
  std::shared_ptr<Sink> sink;
  EspeakOptions options;
  int rate = 0;
  std::unique_ptr<zt::audio::AudioOutput> output;

  mutable std::mutex mutex;
  std::condition_variable work;      // worker: a request came, or quit
  std::condition_variable dispatch;  // dispatcher: something changed, or quit
  std::deque<std::shared_ptr<Request>> requests;  // in Speak order, until kStopped
  uint64_t lastId = 0;
  bool quit = false;
  std::thread worker;
  std::thread dispatcher;

  Impl(zt::EventLoop& l, Sink s, EspeakOptions o)
      : loop(l), sink(std::make_shared<Sink>(std::move(s))), options(std::move(o)) {}

  void Post(const SpeechEvent& event) {
    loop.Post([sink = sink, event] {
      if (*sink) (*sink)(event);
    }, "SpeechEvent");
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

  int OnAudio(Request& request, short* wav, int frames, espeak_EVENT* events) {
    std::unique_lock lock(mutex);
    if (request.cancelled || quit) return 1;
    for (espeak_EVENT* e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
      SpeechEvent event;
      event.request = request.id;
      event.timeMs = e->audio_position;
      event.frame = request.start + static_cast<int64_t>(e->audio_position) * rate / 1000;
      if (e->type == espeakEVENT_MARK && e->id.name != nullptr) {
        event.kind = Kind::kBookmark;
        event.value = std::strtoll(e->id.name, nullptr, 10);
      } else if (e->type == espeakEVENT_WORD) {
        event.kind = Kind::kWord;
        event.value = static_cast<int64_t>(
            request.ssml.SourceOffset(e->text_position > 0 ? e->text_position - 1 : 0));
      } else {
        continue;
      }
      request.events.push_back(event);
    }
    // Wait while far ahead of playback; a stop ends the wait.
    while (output->Queued() > static_cast<int64_t>(kAheadSeconds) * rate) {
      work.wait_for(lock, std::chrono::milliseconds(10));
      if (request.cancelled || quit) return 1;
    }
    if (frames > 0 && wav != nullptr) output->Write(wav, static_cast<std::size_t>(frames));
    dispatch.notify_all();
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
        std::lock_guard lock(mutex);
        request->end = request->cancelled ? request->start : output->Written();
        request->synthDone = true;
      }
      dispatch.notify_all();
    }
  }

  void Synthesise(Request& request) {
    auto& runtime = EspeakRuntime::Get();
    auto espeak = runtime.Lock();
    {
      std::lock_guard lock(mutex);
      request.start = output->Written();
      if (request.cancelled) return;
    }
    try {
      runtime.SelectVoice(options.voice);
    } catch (const zt::Error&) {
      return;  // checked when it was chosen; ends the request without audio
    }
    espeak_SetSynthCallback(&Impl::Callback);
    SynthContext ctx{this, &request};
    const std::string& ssml = request.ssml.Ssml();
    unsigned int uid = 0;
    current = &ctx;
    espeak_Synth(ssml.c_str(), ssml.size() + 1, 0, POS_CHARACTER, 0,
                 espeakSSML | espeakCHARS_UTF8 | espeakPHONEMES, &uid, nullptr);
    current = nullptr;
  }

  void RunDispatcher() {
    std::unique_lock lock(mutex);
    while (!quit) {
      DispatchDue();
      dispatch.wait_for(lock, kDispatchTick);
    }
  }

  // Mutex held.  Posts what playback has reached, front request first.
  void DispatchDue() {
    while (!requests.empty()) {
      Request& r = *requests.front();
      if (!r.cancelled && r.start < 0) return;
      int64_t played = output->Played();
      if (!r.cancelled) {
        if (!r.started && played > r.start) {
          r.started = true;
          Post({Kind::kStarted, r.id, 0, r.start, 0});
        }
        // Nothing is heard before the first sample plays.
        if (!r.started && !(r.synthDone && r.end == r.start)) return;
        while (r.next < r.events.size() && r.events[r.next].frame <= played)
          Post(r.events[r.next++]);
        if (!r.synthDone || played < r.end) return;
        // Marks after the last sample (a mark at the very end) are due now.
        while (r.next < r.events.size()) Post(r.events[r.next++]);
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
  d_->worker = std::thread([this] { d_->RunWorker(); });
  d_->dispatcher = std::thread([this] { d_->RunDispatcher(); });
}

EspeakEngine::~EspeakEngine() {
  *d_->sink = nullptr;  // posted events still queued find no one
  {
    std::lock_guard lock(d_->mutex);
    d_->quit = true;
    for (auto& r : d_->requests) r->cancelled = true;
  }
  d_->work.notify_all();
  d_->dispatch.notify_all();
  d_->worker.join();
  d_->dispatcher.join();
}

uint64_t EspeakEngine::Speak(std::string_view taggedText) {
  auto request = std::make_shared<Request>();
  request->ssml = TranslateToSsml(taggedText);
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
  d_->dispatch.notify_all();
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
  runtime.Initialise(dataPath);
  std::vector<EspeakVoice> voices;
  const espeak_VOICE** list = espeak_ListVoices(nullptr);
  for (; list != nullptr && *list != nullptr; ++list) {
    const espeak_VOICE* v = *list;
    EspeakVoice voice;
    voice.name = v->name != nullptr ? v->name : "";
    voice.identifier = v->identifier != nullptr ? v->identifier : "";
    // languages: a priority byte, then the name, for each; the first wins.
    if (v->languages != nullptr && v->languages[0] != 0) voice.language = v->languages + 1;
    voices.push_back(std::move(voice));
  }
  std::lock_guard cache(cacheMutex);
  cachedPath = dataPath;
  cached = voices;
  haveCache = true;
  return voices;
}

}  // namespace vocalon
