// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/refereedvoice.h"

#include <algorithm>
#include <array>
#include <deque>

#include "controls/speech/voice.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace vocalon {
namespace {

struct SpeechQueueItem {
  CRefereedVoice* speaker;  // no reference: removed when the speaker goes
  std::string text;
  int32_t tag;
};

struct Referee {
  std::array<std::deque<SpeechQueueItem>, 4> queues;
  CRefereedVoice* current = nullptr;
  bool awaitingAudioStart = false;
  bool deferredShutUp = false;
  // The voice of a current speaker destroyed before its audio stopped: it
  // is kept, shut up, until its stop comes or the wait runs out, and
  // nothing else starts over it meanwhile.
  std::shared_ptr<CVoice> leaving;
  bool leavingAwaitsStart = false;
  zt::EventLoop* leavingLoop = nullptr;
  zt::TimerId leavingTimer = 0;
};

Referee& State() {
  static Referee referee;
  return referee;
}

void RemoveItemsOf(const CRefereedVoice* speaker) {
  for (auto& queue : State().queues)
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [speaker](const SpeechQueueItem& i) { return i.speaker == speaker; }),
                queue.end());
}

void EmptyQueuesFrom(int32_t priority) {
  for (int32_t p = priority; p < 4; ++p) State().queues[p].clear();
}

// An engine that never reports its audio start or stop must not keep the
// other speakers silent for good.
constexpr int64_t kLeavingWaitMs = 3000;

void ShutUpQuietly(CVoice& voice, const char* procName) {
  zt::Guard(procName, [&] { voice.ShutUp(); });
}

}  // namespace

// The referee's ears on a leaving voice.
struct CRefereedVoice::LeavingSink : TtsNotifySink {
  void AudioStart(uint64_t) override {
    Referee& r = State();
    if (!r.leaving || !r.leavingAwaitsStart) return;
    r.leavingAwaitsStart = false;
    ShutUpQuietly(*r.leaving, "CRefereedVoice::OnAudioStart");
  }
  void AudioStop(uint64_t) override { FinishLeaving(); }
};

void CRefereedVoice::FinishLeaving() {
  Referee& r = State();
  if (!r.leaving) return;
  if (r.leavingLoop) r.leavingLoop->StopTimer(r.leavingTimer);
  r.leaving->SetExtraNotifySinks(nullptr, nullptr);
  r.leaving.reset();
  r.leavingAwaitsStart = false;
  SpeakNext(false);
}

struct CRefereedVoice::NotifySink : TtsNotifySink {
  CRefereedVoice* owner;
  explicit NotifySink(CRefereedVoice* o) : owner(o) {}
  void AudioStart(uint64_t) override {
    if (owner) owner->OnAudioStart();
  }
  void AudioStop(uint64_t) override {
    if (owner) owner->OnAudioStop();
  }
};

struct CRefereedVoice::BufNotifySink : TtsBufNotifySink {
  CRefereedVoice* owner;
  explicit BufNotifySink(CRefereedVoice* o) : owner(o) {}
  void BookMark(uint64_t, int32_t mark) override {
    if (owner && owner->extraBufNotifySink_) owner->extraBufNotifySink_->BookMark(0, mark);
  }
  void WordPosition(uint64_t, int32_t position) override {
    if (owner && owner->extraBufNotifySink_) owner->extraBufNotifySink_->WordPosition(0, position);
  }
};

std::shared_ptr<CRefereedVoice> CRefereedVoice::Create(std::shared_ptr<CVoice> voice,
                                                       int32_t priority) {
  return std::shared_ptr<CRefereedVoice>(new CRefereedVoice(std::move(voice), priority));
}

CRefereedVoice::CRefereedVoice(std::shared_ptr<CVoice> voice, int32_t priority)
    : voice_(std::move(voice)),
      priority_(std::clamp<int32_t>(priority, VOCALONPR_Interactive, VOCALONPR_Information)),
      notifySink_(std::make_shared<NotifySink>(this)),
      bufNotifySink_(std::make_shared<BufNotifySink>(this)) {}

CRefereedVoice::~CRefereedVoice() {
  Referee& r = State();
  RemoveItemsOf(this);
  if (r.current == this) {
    // No waiting here: the voice leaves in the background.  A shut-up
    // before its audio started is carried out when it starts, as for a
    // living speaker; driver voices stop at once.
    static const auto sink = std::make_shared<LeavingSink>();
    r.current = nullptr;
    r.leaving = voice_;
    r.leavingAwaitsStart = r.awaitingAudioStart && voice_->Info().szSetVoice.empty();
    r.awaitingAudioStart = r.deferredShutUp = false;
    voice_->SetExtraNotifySinks(sink, nullptr);
    if (!r.leavingAwaitsStart) ShutUpQuietly(*voice_, "CRefereedVoice::~CRefereedVoice");
    r.leavingLoop = &voice_->CreatingLoop();
    r.leavingTimer = r.leavingLoop->StartTimer(kLeavingWaitMs, false, [] { FinishLeaving(); },
                                               "CRefereedVoice::LeavingTimeOut");
  }
  // The voice may keep the sinks a while longer; they must not reach back.
  notifySink_->owner = nullptr;
  bufNotifySink_->owner = nullptr;
}

void CRefereedVoice::SetExtraNotifySinks(std::shared_ptr<TtsNotifySink> notifySink,
                                         std::shared_ptr<TtsBufNotifySink> bufNotifySink) {
  extraNotifySink_ = std::move(notifySink);
  extraBufNotifySink_ = std::move(bufNotifySink);
}

void CRefereedVoice::Speak(const std::string& text, int32_t tag) {
  Referee& r = State();
  r.deferredShutUp = false;
  if (r.leaving) {
    // The leaving voice is shut up already: this text is next.
    EmptyQueuesFrom(priority_);
    r.queues[priority_].push_back({this, text, tag});
  } else if (r.current == nullptr) {
    r.queues[priority_].push_back({this, text, tag});
    SpeakNext(true);
  } else if (r.current->priority_ >= priority_) {
    EmptyQueuesFrom(priority_);
    ShutUpSpeaker(*r.current);
    r.queues[priority_].push_back({this, text, tag});
  }
}

void CRefereedVoice::Queue(const std::string& text, int32_t tag) {
  Referee& r = State();
  r.deferredShutUp = false;
  if (r.leaving) {
    r.queues[priority_].push_back({this, text, tag});
  } else if (r.current == nullptr) {
    r.queues[priority_].push_back({this, text, tag});
    SpeakNext(true);
  } else if (r.current->priority_ > priority_) {
    EmptyQueuesFrom(priority_);
    ShutUpSpeaker(*r.current);
    r.queues[priority_].push_back({this, text, tag});
  } else if (r.current->priority_ == priority_) {
    r.queues[priority_].push_back({this, text, tag});
  }
}

void CRefereedVoice::ShutUpAll() {
  Referee& r = State();
  for (auto& queue : r.queues) queue.clear();
  if (r.current != nullptr) ShutUpSpeaker(*r.current);
}

void CRefereedVoice::ShutUp() {
  if (State().current == this) ShutUpSpeaker(*this);
}

bool CRefereedVoice::IsSpeaking() const { return State().current == this; }

int32_t CRefereedVoice::QueuedCount(int32_t priority) {
  if (priority < 0 || priority > 3) return 0;
  return static_cast<int32_t>(State().queues[priority].size());
}

// A shut-up that comes before the audio started is carried out when it
// starts: an engine asked to stop before it began could otherwise still
// start afterwards.  Driver voices stop at once.
void CRefereedVoice::ShutUpSpeaker(CRefereedVoice& speaker) {
  Referee& r = State();
  if (r.current != &speaker) return;
  RemoveItemsOf(&speaker);
  if (!r.awaitingAudioStart || !speaker.voice_->Info().szSetVoice.empty()) {
    r.deferredShutUp = false;
    speaker.voice_->ShutUp();
  } else {
    r.deferredShutUp = true;
  }
}

void CRefereedVoice::SpeakNext(bool raise) {
  Referee& r = State();
  if (r.leaving) return;  // its stop calls again
  for (;;) {
    auto queue = std::find_if(r.queues.begin(), r.queues.end(),
                              [](const auto& q) { return !q.empty(); });
    if (queue == r.queues.end()) return;
    SpeechQueueItem item = std::move(queue->front());
    queue->pop_front();
    CRefereedVoice& speaker = *item.speaker;
    speaker.voice_->SetExtraNotifySinks(speaker.notifySink_, speaker.bufNotifySink_);
    r.current = &speaker;
    try {
      speaker.voice_->Speak(item.text, item.tag);
      r.awaitingAudioStart = true;
      return;
    } catch (...) {
      r.awaitingAudioStart = false;
      r.current = nullptr;
      speaker.voice_->SetExtraNotifySinks(nullptr, nullptr);
      if (raise) throw;
      // Nobody to tell at an audio stop: the text is dropped and the next
      // one tried.
    }
  }
}

void CRefereedVoice::OnAudioStart() {
  Referee& r = State();
  r.awaitingAudioStart = false;
  if (r.deferredShutUp) {
    r.deferredShutUp = false;
    ShutUpQuietly(*voice_, "CRefereedVoice::OnAudioStart");
  }
  if (extraNotifySink_) extraNotifySink_->AudioStart(0);
}

void CRefereedVoice::OnAudioStop() {
  Referee& r = State();
  r.deferredShutUp = false;
  if (extraNotifySink_) extraNotifySink_->AudioStop(0);
  voice_->SetExtraNotifySinks(nullptr, nullptr);
  r.current = nullptr;
  SpeakNext(false);
}

}  // namespace vocalon
