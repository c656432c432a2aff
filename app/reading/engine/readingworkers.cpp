// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/engine/readingworkers.h"

#include <string>

#include "app/mainframe/frameworkers.h"
#include "app/reading/engine/reading.h"

namespace Reading {
namespace {

// Ties the engine's free functions to names the main frame can call, through the frame's worker
// table. Plain wraps a function that takes and returns nothing, adds the "Reading." prefix and
// answers 0. It captures the function pointer by value, so the worker does not depend on Plain's
// arguments once registered. Functions that need an argument or give a result get their own
// lambda, which moves values between the call's number, flag and text fields and the function.
void Plain(const std::string& procedure, void (*call)()) {
  mainframe::SetWorker("Reading." + procedure, [call](mainframe::WorkerCall&) {
    call();
    return 0;
  });
}

}  // namespace

// The strings are what callers look up, so renaming a function must leave its string alone.
void RegisterReadingWorkers() {
  using mainframe::SetWorker;
  using mainframe::WorkerCall;
  Plain("PauseOrResumeReadingCommand", &PauseOrResumeReadingCommand);
  Plain("StartReading", &StartReading);
  Plain("StopReading", &StopReading);
  Plain("StopReadingIfActive", &StopReadingIfActive);
  Plain("StopReadingKeepSelection", &StopReadingKeepSelection);
  Plain("StopReadingNoSelect", &StopReadingNoSelect);
  Plain("StopReadingOnUserAction", &StopReadingOnUserAction);
  Plain("StopReadingAndClear", &StopReadingAndClear);
  Plain("ResetReading", &ResetReading);
  Plain("RestartReading", &RestartReading);
  Plain("SpeechStoppedEvent", &SpeechStoppedEvent);
  Plain("ContinueAfterSound", &ContinueAfterSound);
  Plain("readOneWord", &readOneWord);
  Plain("ReadNextUnit", &ReadNextUnit);
  Plain("ReadPreviousUnit", &ReadPreviousUnit);
  SetWorker("Reading.BookmarkEvent", [](WorkerCall& c) {
    BookmarkEvent(c.number);
    return 0;
  });
  SetWorker("Reading.ResetReadingString", [](WorkerCall& c) {
    ResetReadingString(c.flag);
    return 0;
  });
  SetWorker("Reading.ReadingMouseDown", [](WorkerCall& c) {
    ReadingMouseDown(static_cast<int16_t>(c.number));
    return 0;
  });
  SetWorker("Reading.ReadingMouseUp", [](WorkerCall& c) {
    ReadingMouseUp(static_cast<int16_t>(c.number));
    return 0;
  });
  // Without an engine the answer is 0, the same as for an idle one.
  SetWorker("Reading.IsReading", [](WorkerCall&) {
    ReadingEngine* e = Engine();
    return e && e->IsReading() ? 1 : 0;
  });
  SetWorker("Reading.GetCurrentReadingWord", [](WorkerCall& c) {
    c.text = GetCurrentReadingWord();
    return 0;
  });
}

}  // namespace Reading
