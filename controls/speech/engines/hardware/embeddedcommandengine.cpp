// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/embeddedcommandengine.h"

#include <algorithm>

#include "controls/speech/speakinfo.h"
#include "controls/speech/voice.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace vocalon {

// Runs speech as a queue of sections, one of them with the device at a time. Speak fills
// incoming_, StartNext moves the front entry to current_ and sends it, and a -1 given to
// OnDeviceProgress retires it. While a section is out, a pause, a purge or a setting change leaves
// current_ in place: it notes the work in pending_, which runs once the device reports its end.
// stopPending_ marks that wait, so a second request does not stop the device again.
std::string ReplaceEmphasisTags(std::string_view text, const std::string& begin, const std::string& end) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // The tag is seven characters long, so the test on i + 6 keeps every index in range.
    // "a\EMP=1\b" with begin "<" gives "a<b", i going from 1 to 8.
    if (text[i] == '\\' && i + 6 < text.size() && (text[i + 1] | 0x20) == 'e' &&
        (text[i + 2] | 0x20) == 'm' && (text[i + 3] | 0x20) == 'p' && text[i + 4] == '=' &&
        (text[i + 5] == '0' || text[i + 5] == '1') && text[i + 6] == '\\') {
      out += text[i + 5] == '1' ? begin : end;
      i += 7;
      continue;
    }
    // A doubled backslash is one literal backslash: it never starts a tag.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      // Both backslashes are kept, so a later reader still sees the pair.
      out += "\\\\";
      i += 2;
      continue;
    }
    out += text[i++];
  }
  return out;
}

std::string DeviceBytes(std::string_view utf8) { return zt::text::ToCp1252(utf8); }

bool HasSpeakableByte(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x21 && b <= 0x7F;
  });
}

template <class T>
CEmbeddedCommandEngine<T>::CEmbeddedCommandEngine(CVoice& owner, const CVocalonInfo& info)
    : CSpeechEngine(owner), info_(info) {}

template <class T>
CEmbeddedCommandEngine<T>::~CEmbeddedCommandEngine() = default;

// With a section out, the text just waits its turn. Otherwise startPending_ makes the next device
// report announce the start; while paused it stays set until AudioResume sends the text.
template <class T>
void CEmbeddedCommandEngine<T>::Speak(const std::string& text) {
  QueueText(ReplaceEmphasisTags(text, GetEmphasisBeginTag(), GetEmphasisEndTag()));
  if (!current_) {
    startPending_ = true;
    if (!paused_) StartNext();
  }
}

template <class T>
void CEmbeddedCommandEngine<T>::QueueText(const std::string& text) {
  incoming_.push_back(std::make_unique<T>(text));
}

// Setting commands go out in one section with the text behind them: prefixes A and B and text T
// become A, B, T. With no text waiting, the prefixes stay queued.
template <class T>
void CEmbeddedCommandEngine<T>::StartNext() {
  if (!incoming_.empty()) {
    if (!prefix_.empty()) {
      std::unique_ptr<T> command = std::move(prefix_.front());
      command->MakeCommand();
      for (std::size_t i = 1; i < prefix_.size(); ++i) {
        prefix_[i]->MakeCommand();
        command->Append(*prefix_[i]);
      }
      prefix_.clear();
      command->Append(*incoming_.front());
      incoming_.front() = std::move(command);
    }
    current_ = std::move(incoming_.front());
    incoming_.pop_front();
  }
  if (current_) SendCurrent();
}

template <class T>
void CEmbeddedCommandEngine<T>::RemovePending(EngineCommand command) {
  pending_.erase(std::remove(pending_.begin(), pending_.end(), command), pending_.end());
}

// A failure is reported with the step it reached and passed on; no box is
// shown (this may be the voice thread).
template <class T>
void CEmbeddedCommandEngine<T>::ShutUp() {
  int step = 40;
  try {
    // The queue is kept until the device reports the end, which runs kPurge. With no section out
    // no report will come, so the paused branch clears up by itself.
    if (current_) {
      if (!stopPending_) {
        stopPending_ = true;
        if (current_->HasSpeech()) StopDevice();
      }
      step = 50;
      pending_.push_back(EngineCommand::kPurge);
    } else if (paused_) {
      step = 70;
      incoming_.clear();
      paused_ = false;
      step = 80;
      OnPositionReached(-1);
      // Texts queued while paused were never announced; each Speak still
      // ends with its stopped event.
      if (startPending_ || speaking_) {
        startPending_ = false;
        speaking_ = false;
        Owner().NotifySpeechStopped(0);
      }
    }
    step = 90;
    // In kRequeue, kNextSection, kPurge the middle command would send the rest again before the
    // purge emptied the queue.
    RemovePending(EngineCommand::kNextSection);
  } catch (...) {
    zt::CaptureCurrentException();
    zt::Report(false, "Exception in ShutUp: Error occurred at location " + std::to_string(step));
    zt::ClearPendingError();
    throw;
  }
}

// A kNextSection ahead of kRequeue would release current_ as finished before its rest could be
// saved.
template <class T>
void CEmbeddedCommandEngine<T>::AudioPause() {
  if (current_) {
    if (!stopPending_) {
      stopPending_ = true;
      StopDevice();
    }
    RemovePending(EngineCommand::kNextSection);
    pending_.push_back(EngineCommand::kRequeue);
  }
  paused_ = true;
}

template <class T>
void CEmbeddedCommandEngine<T>::AudioResume() {
  paused_ = false;
  // current_ is still set when the stop has not been reported yet; kNextSection then runs behind
  // the kRequeue of the pause and sends the saved rest.
  if (current_)
    pending_.push_back(EngineCommand::kNextSection);
  else
    StartNext();
}

template <class T>
void CEmbeddedCommandEngine<T>::OnDeviceProgress(int32_t time, int64_t position) {
  if (startPending_) {
    Owner().NotifySpeechStarted();
    startPending_ = false;
    totalSpoken_ = 0;
    speaking_ = true;
  }
  // A -1 during a pending stop means cut off, not finished, so OnPositionReached is not told.
  if (position != -1 || !stopPending_) {
    OnPositionReached(position);
    if (position != -1) {
      if (current_) {
        current_->SetSpokenTo(position);
        // totalSpoken_ carries positions on across sections: at 20, a mapped position of 3 is
        // reported as 23.
        if ((info_.ModeInfo.dwFeatures & kFeatureWordPosition) != 0)
          Owner().NotifyWordPosition(
              static_cast<int32_t>(current_->MapDevicePosition(position) + totalSpoken_));
      }
      return;
    }
  }
  stopPending_ = false;
  if (pending_.empty()) pending_.push_back(EngineCommand::kNextSection);
  // Commands queued while these run (a send that fails at once) wait for
  // the next report.
  std::vector<EngineCommand> commands;
  commands.swap(pending_);
  for (EngineCommand command : commands) {
    switch (command) {
      case EngineCommand::kNextSection:
        // After a kRequeue current_ is null, so nothing is counted twice and the rest is just
        // started.
        if (current_) {
          current_->SetSpokenTo(-1);
          totalSpoken_ += current_->GetSpokenLength();
          current_.reset();
        }
        if (!paused_) StartNext();
        break;
      case EngineCommand::kPurge:
        incoming_.clear();
        current_.reset();
        break;
      case EngineCommand::kRequeue:
        if (current_) {
          totalSpoken_ += current_->GetSpokenLength();
          incoming_.push_front(std::move(current_));
        }
        break;
    }
  }
  // Texts spoken back to back share one stopped event. A paused rest sits in incoming_ and so
  // keeps speech open.
  if (!current_ && incoming_.empty() && speaking_) {
    speaking_ = false;
    Owner().NotifySpeechStopped(time);
  }
}

template <class T>
void CEmbeddedCommandEngine<T>::QueueSettingCommand(const std::string& command, std::string_view keyword) {
  if (!keyword.empty()) {
    const std::u32string key = zt::text::Decode(keyword);
    prefix_.erase(std::remove_if(prefix_.begin(), prefix_.end(),
                                 [&](const std::unique_ptr<T>& p) { return p->Text().rfind(key, 0) == 0; }),
                  prefix_.end());
  }
  prefix_.push_back(std::make_unique<T>(command));
  // kRequeue must come first, so that kNextSection finds the rest in incoming_ and StartNext puts
  // the setting before it.
  if (current_ && current_->HasSpeech() && !stopPending_) {
    pending_.push_back(EngineCommand::kRequeue);
    pending_.push_back(EngineCommand::kNextSection);
    stopPending_ = true;
    StopDevice();
  }
}

template <class T>
void CEmbeddedCommandEngine<T>::AbandonSpeech(int32_t time) {
  // Read before the fields are cleared. prefix_ is kept, so waiting settings still precede the
  // next text.
  const bool announced = speaking_ || startPending_ || current_ != nullptr || !incoming_.empty();
  incoming_.clear();
  current_.reset();
  pending_.clear();
  stopPending_ = false;
  startPending_ = false;
  paused_ = false;
  if (announced) {
    speaking_ = false;
    Owner().NotifySpeechStopped(time);
  }
}

// The method bodies are in this .cpp and the header declares these extern, so a new T needs a line
// in both.
template class CEmbeddedCommandEngine<CDAPISpeakInfo>;
template class CEmbeddedCommandEngine<CDECTalkExpressSpeakInfo>;
template class CEmbeddedCommandEngine<CDoubleTalkSpeakInfo>;

}  // namespace vocalon
