// Zandrel Tessaly - GPL-3.0-or-later
// The reading cursor and reading aloud: the cursor and its blinking, the
// word and sentence highlight, the reading voice and its notifications.
//
// A reading, as the voice reports it:
//   Read()                  the cursor is hidden; the reading text goes to
//                           the voice ("\Mrk=1\ The \Mrk=2\ cat ...")
//   AudioStart              the cursor stays hidden while the voice speaks
//   BookMark(1), (2), ...   the highlight moves to word 1, 2, ...
//   AudioStop               the highlight goes, the cursor lands on the last
//                           word spoken, SpeechStopped is fired
#include "controls/speech/refereedvoice.h"
#include "controls/speech/voice.h"
#include "controls/pageimage/docuvantctrl_p.h"

namespace Docuvant {

// The voice's notifications; they reach the control on its own thread and
// are dropped once the control is gone.
struct CDocuvantCtrl::Impl::SpeechSinks final : vocalon::TtsNotifySink, vocalon::TtsBufNotifySink {
  // Weak, so a notification still waiting in the loop does not keep the control alive.
  std::weak_ptr<Impl> owner;
  zt::EventLoop* loop = nullptr;

  template <class F>
  void OnControlThread(const char* name, F f) {
    // With no loop, or already on its thread, the call runs at once.
    if (loop == nullptr || loop->IsLoopThread()) {
      if (auto c = owner.lock()) zt::Guard(name, [&] { f(*c); });
      return;
    }
    // The posted task carries copies of the weak pointer and the function rather than this, so it
    // does not depend on the sink still existing when it runs.
    loop->Post(
        [weak = owner, f] {
          if (auto c = weak.lock()) f(*c);
        },
        name);
  }
  void AudioStart(uint64_t) override {
    OnControlThread("CNotifySink::AudioStart", [](Impl& c) { c.OnAudioStart(); });
  }
  void AudioStop(uint64_t) override {
    OnControlThread("CNotifySink::AudioStop", [](Impl& c) { c.OnAudioStop(); });
  }
  // The mark numbers in the reading text are word numbers, so a mark can be used directly as the
  // word to highlight.
  void BookMark(uint64_t, int32_t mark) override {
    OnControlThread("CBufNotifySink::BookMark", [mark](Impl& c) { c.SetHighlight(mark); });
  }
};

// Moves the cursor to a word, or hides it with -1. Setting the same word again skips the redraw,
// scrolling and timer, but still ends keyboard annotation and informs the master.
void CDocuvantCtrl::Impl::SetCursor(int32_t word) {
  if (word != cursorPos) {
    // Must come before the assignment, while cursorPos still names the old word.
    if (cursorPos != -1) InvalidateCursorArea();
    cursorPos = word;
    if (word >= 0) {
      ScrollWordIntoView(word);
      // Without this, each move would leave another timer running and the blinking would become
      // irregular.
      if (blinkTimer != 0) loop->StopTimer(blinkTimer);
      std::weak_ptr<Impl> weak = weak_from_this();
      blinkTimer = loop->StartTimer(
          500, true,
          [weak] {
            if (auto c = weak.lock()) c->BlinkTick();
          },
          "CDocuvantCtrl::OnTimer");
      // BlinkTick flips the phase, so starting from false makes it true at once instead of after
      // the first 500 ms.
      blinkPhase = false;
      BlinkTick();
    }
  }
  EndKeyboardAnnotation();
  master->SetCursorWord(word);
}

void CDocuvantCtrl::Impl::BlinkTick() {
  // Hiding the cursor does not stop the timer itself; the next tick finds -1 and stops it here.
  if (cursorPos == -1) {
    if (blinkTimer != 0) loop->StopTimer(blinkTimer);
    blinkTimer = 0;
    return;
  }
  blinkPhase = !blinkPhase;
  InvalidateCursorArea();
  master->SetCursorPhase(blinkPhase);
}

void CDocuvantCtrl::Impl::SetHighlight(int32_t word) {
  const int32_t last = words ? words->GetLastWord() : 0;
  // A mark past the last word takes the highlight off.
  if (word > last) word = -1;
  const int32_t oldSentence = IsWord(highlighted) ? words->GetWordSentence(highlighted) : -1;
  const int32_t newSentence = IsWord(word) ? words->GetWordSentence(word) : -1;
  if (word >= 0) ScrollWordIntoView(word);
  // Within one sentence only the old and new words are redrawn. If word 5 ends a sentence and word
  // 6 begins the next, moving from 5 to 6 redraws both sentences.
  if (oldSentence == newSentence) {
    InvalidateWordArea(highlighted);
    highlighted = word;
    InvalidateWordArea(word);
  } else {
    InvalidateSentenceArea(oldSentence);
    highlighted = word;
    InvalidateSentenceArea(newSentence);
  }
  master->SetHighlightWord(word);
}

void CDocuvantCtrl::Impl::OnAudioStart() { SetCursor(-1); }

void CDocuvantCtrl::Impl::OnAudioStop() {
  // Saved first, because SetHighlight(-1) clears it. If no word was highlighted this is -1 and the
  // cursor stays hidden.
  const int32_t spoken = highlighted;
  SetHighlight(-1);
  if (cursorAfterStop) {
    SetCursor(spoken);
  } else {
    // A false flag holds back the cursor for one stop only.
    cursorAfterStop = true;
  }
  // Fired last, so a handler already sees the highlight gone and the cursor in its final place.
  Fire([](DocuvantEvents& e) { e.SpeechStopped(); });
}

void CDocuvantCtrl::Impl::DetachVoice() {
  if (!voice) return;
  auto v = std::move(voice);
  voice.reset();
  // The sinks come off before ShutUp, so the stop it causes is not reported to this control as the
  // end of a reading.
  v->SetExtraNotifySinks(nullptr, nullptr);
  if (v->IsSpeaking()) v->ShutUp();
}

// The old voice is detached first, and a null referee leaves the control without one. The sinks
// are made once and reused for later voices.
HRESULT CDocuvantCtrl::SetReadingReferee(std::shared_ptr<vocalon::CRefereedVoice> referee) {
  return Invoke("CDocuvantCtrl::SetReadingReferee", [&] {
    d_->DetachVoice();
    if (!referee) return;
    if (!d_->speechSinks) {
      d_->speechSinks = std::make_shared<Impl::SpeechSinks>();
      d_->speechSinks->owner = d_;
      d_->speechSinks->loop = d_->loop;
    }
    d_->voice = std::move(referee);
    // Both pointers share ownership of the one sink object, each seen through a different base
    // class.
    d_->voice->SetExtraNotifySinks(
        std::shared_ptr<vocalon::TtsNotifySink>(d_->speechSinks, d_->speechSinks.get()),
        std::shared_ptr<vocalon::TtsBufNotifySink>(d_->speechSinks, d_->speechSinks.get()));
  });
}

HRESULT CDocuvantCtrl::Read() {
  return Invoke("CDocuvantCtrl::Read", [&] {
    // Done before the voice is checked, so the cursor is hidden even when the call fails for lack
    // of a voice.
    d_->SetCursor(-1);
    if (!d_->voice) Fail(CtlError::kNoReadingVoice);
    if (d_->window) d_->window->UpdateWindow();
    d_->voice->Speak(d_->readingText);
  });
}

HRESULT CDocuvantCtrl::ReadFromCursor() {
  return Invoke("CDocuvantCtrl::ReadFromCursor", [&] {
    if (!d_->voice) Fail(CtlError::kNoReadingVoice);
    std::string text = d_->readingText;
    if (d_->cursorPos != -1) {
      const std::string mark = "\\Mrk=" + std::to_string(d_->cursorPos) + "\\";
      const auto at = text.find(mark);
      if (at != std::string::npos) text.erase(0, at);
    }
    if (d_->window) d_->window->UpdateWindow();
    d_->voice->Speak(text);
  });
}

HRESULT CDocuvantCtrl::ShutUp() {
  return Invoke("CDocuvantCtrl::ShutUp", [&] {
    if (!d_->voice) return;
    // Set before stopping, so that OnAudioStop puts the cursor on the last word spoken.
    d_->cursorAfterStop = true;
    d_->voice->ShutUp();
  });
}

HRESULT CDocuvantCtrl::get_CursorPos(int32_t& word) const {
  return Invoke("CDocuvantCtrl::get_CursorPos", [&] {
    d_->RequireUserMode();
    word = d_->cursorPos;
  });
}

HRESULT CDocuvantCtrl::put_CursorPos(int32_t word) {
  return Invoke("CDocuvantCtrl::put_CursorPos", [&] {
    d_->RequireUserMode();
    // -1 is accepted and hides the cursor; another value must be an existing word, or the call
    // fails with the cursor unchanged.
    if (word != -1 && !d_->IsWord(word)) Fail(CtlError::kCursorOutOfRange);
    d_->SetCursor(word);
  });
}

// Gives -1 once the highlight has been taken off. Unlike get_CursorPos, it does not require user
// mode.
int32_t CDocuvantCtrl::HighlightedWord() const { return d_->highlighted; }

}  // namespace Docuvant
