// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/ocrglue/ocrglue.h"

namespace {

// A note's text as the word layer holds it: what sorts at or before the
// space becomes a no-break space; letters, digits and punctuation stay.
TEST(OcrSpacesTest, SpacesAndControlsBecomeNoBreakSpaces) {
  const std::string nbsp = "\xC2\xA0";
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", nbsp},
      {"word", "word"},
      {"two words", "two" + nbsp + "words"},
      {"tab\there\r\n", "tab" + nbsp + "here" + nbsp + nbsp},
      {"caf\xC3\xA9!", "caf\xC3\xA9!"},  // UTF-8 bytes are kept whole
  };
  for (const Case& c : cases) EXPECT_EQ(ocrglue::AddOcrSpaces(c.in), c.out) << c.in;
}

}  // namespace
