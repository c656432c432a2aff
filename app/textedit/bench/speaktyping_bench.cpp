// Zandrel Tessaly - GPL-3.0-or-later
// A typed character echoed by speak-as-you-type to its first audio on the
// silent device (espeak-ng, one fresh voice): the hook, the proofreading
// form and the voice's first frame played.
#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/core/preffilemodule.h"
#include "app/frameface/modalneighbours.h"
#include "app/frameface/tests/nullvoice.h"
#include "app/textedit/speaktyping.h"
#include "app/textedit/selectionformatting.h"
#include "controls/speech/engines/espeakengine.h"
#include "controls/speech/engines/espeakspeechengine.h"
#include "controls/speech/engines/espeakvoices.h"
#include "controls/speech/refereedvoice.h"
#include "controls/speech/vocalonctrl.h"
#include "controls/speech/voice.h"
#include "controls/speech/voicecollection.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/eventloop.h"
#include "platform/core/thread.h"

namespace {

// Document 1 active; characters echoed through the refereed voice.
struct Echo final : SpeakTyping::TypingLanguages,
                    TextBoxModule::FormattingWindows,
                    SpeakTyping::TypingSentences,
                    app::DocumentFocus,
                    app::testing::NullVoice {
  int16_t ActiveDocTag() override { return 1; }
  void FocusDocument(int16_t) override {}
  ATX45Lib::TextDocument* TextBox(int16_t) override { return &box; }
  void MarkDirty(int16_t) override {}
  void MarkComplexText(int16_t) override {}
  // No language is marked in this box, so the caller's fallback always stands.
  int32_t LanguageAtCaret(int16_t, int32_t fallback) override { return fallback; }
  int32_t LanguageAt(int16_t, int32_t, int32_t fallback) override { return fallback; }
  void SpeakCharacter(const std::string& c) override { refereed->Speak(voice->Proofread(c)); }
  void SpeakText(const std::string& text, app::Speaker) override { refereed->Speak(text); }
  int32_t SentenceBegin(int16_t, int32_t) override { return 1; }
  ATX45Lib::TextDocument box;
  std::shared_ptr<vocalon::CVoice> voice;
  std::shared_ptr<vocalon::CRefereedVoice> refereed;
};

// Times the span from the typing hook to the first change in the engine's count of played frames.
// Silencing the previous character is kept out of the measurement.
void BM_TypedCharacterToFirstAudio(benchmark::State& state) {
  // Set before the engine is registered and a voice activated; the last argument replaces a value
  // already in the environment.
  setenv("ZT_AUDIO", "silent", 1);
  // The engine's thread may post to the loop until the process ends, so
  // the loop is never destroyed.
  static zt::EventLoop& loop = *new zt::EventLoop;
  zt::EventLoop::InstallUi(&loop);
  vocalon::RegisterEspeakEngine();
  {
    // The control and the echo live in this inner block so that both are gone before the last run
    // of the loop below.
    vocalon::CVocalonCtrl control;
    Echo echo;
    auto voices = control.Voices();
    if (!voices || voices->Count() < 1) {
      state.SkipWithError("no espeak-ng voice");
    } else {
      // The espeak-ng voice, as the reading benchmark picks it.
      int32_t pick = 1;
      // Voices count from 1. The last voice that matches wins, and the first voice stays picked
      // when none does.
      for (int32_t i = 1; i <= voices->Count(); ++i) {
        auto v = voices->Item(i);
        if (v && (v->SpeakerName() == "English (America)" || v->ModeName() == "English (America)")) pick = i;
      }
      echo.voice = voices->Item(pick);
      echo.voice->Activate();
      echo.refereed = echo.voice->Referee(vocalon::VOCALONPR_Reading);
      PrefFileModule::PrefFiles prefs;
      SpeakTyping::SpeakTyping typing(echo, echo, echo, echo, echo, prefs);
      typing.LoadSpeakTypingSettings({true, false, false});
      // The cast is unchecked, so the picked voice must belong to the espeak-ng engine.
      auto& espeak = static_cast<vocalon::CEspeakSpeechEngine*>(echo.voice->Engine())->Engine();
      int c = 0;
      for (auto _ : state) {
        state.PauseTiming();
        echo.refereed->ShutUpAll();
        // Waits, for at most 3000 rounds, until the last character is silent, so that its
        // remaining frames are not taken for the next one's. The loop runs meanwhile to handle
        // what the engine's thread posts.
        for (int i = 0; i < 3000 && echo.voice->IsSpeaking(); ++i) {
          loop.RunPending();
          zt::SleepFor(1);
        }
        // The count runs on from round to round, so only a change from this value matters: with
        // 4800 before, any other number ends the wait.
        const int64_t before = espeak.PlayedFrames();
        state.ResumeTiming();
        // Runs through a to z and begins again: c = 25 gives z, c = 26 gives a.
        typing.SpeakTypingHook('a' + (c++ % 26));
        while (espeak.PlayedFrames() == before) {
          loop.RunPending();
          // Yields rather than sleeps, as a sleep's length would be added to the measured time.
          std::this_thread::yield();
        }
      }
      // The voice goes only once it has stopped.
      echo.refereed->ShutUpAll();
      for (int i = 0; i < 3000 && echo.voice->IsSpeaking(); ++i) {
        loop.RunPending();
        zt::SleepFor(1);
      }
      // Work already posted runs while the voice still exists; only then is the refereed voice
      // released, ahead of the voice and the control.
      loop.RunPending();
      echo.refereed.reset();
    }
    loop.RunPending();
  }
}
// Real time is used because the wait depends on the engine's thread, which this thread's processor
// time would not show.
BENCHMARK(BM_TypedCharacterToFirstAudio)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(20))->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
