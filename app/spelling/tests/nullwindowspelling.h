// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_TESTS_NULLWINDOWSPELLING_H
#define APP_SPELLING_TESTS_NULLWINDOWSPELLING_H

// Spell-as-you-type as the windows meet it, switched off: no check runs
// and nothing is queued.  A test's fake derives from it and overrides what
// it watches.

#include <cstdint>

#include "app/spelling/windowspelling.h"

namespace Spelling::testing {

class NullWindowSpelling : public WindowSpelling {
 public:
  bool IsSpellCheckRunning() override { return false; }
  void autoSpellQueueCheck(int16_t) override {}
  void autoSpellStartDocument(int16_t) override {}
  void WindowCaretMoved(int16_t) override {}
  void WindowKeyUp(int16_t, int) override {}
  void WindowLostFocus(int16_t, int32_t) override {}
  void WindowRecheckRange(int16_t, int32_t, int32_t) override {}
  void WindowRecheckWordKeepSel(int16_t, int32_t) override {}
  void WindowCharacterTyped(int16_t, int32_t) override {}
};

}  // namespace Spelling::testing

#endif  // APP_SPELLING_TESTS_NULLWINDOWSPELLING_H
