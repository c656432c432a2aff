// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/secrets.h"

#include <gtest/gtest.h>

namespace zt::secrets {
namespace {

// Registers one secret at a time and compares what Redact makes of a line with the expected text.
TEST(Secrets, EveryRegisteredPasswordIsRedactedShortOnesAsWholeWords) {
  struct Case {
    const char* secret;
    const char* line;
    const char* redacted;
  } cases[] = {
      {"open-sesame", "typed open-sesame twice", "typed **** twice"},
      {"abc", "xabcx", "x****x"},
      // Short passwords: where they stand alone, never inside a word.
      {"q7", "password=q7;", "password=****;"},
      {"q7", "login q7", "login ****"},
      {"q7", "q7aq7 mq7", "q7aq7 mq7"},
      {"x", "user x, box x", "user ****, box ****"},
      {"é", "é café", "**** café"},
  };
  for (const Case& c : cases) {
    Register(c.secret);
    EXPECT_EQ(Redact(c.line), c.redacted) << c.secret;
    // Secrets add up until forgotten, so each case clears its own before the next line is
    // redacted.
    ForgetAll();
  }
  // An empty text occurs at every position, so registering it must have no effect.
  Register("");
  EXPECT_EQ(Redact("nothing to hide"), "nothing to hide");
}

}  // namespace
}  // namespace zt::secrets
