// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/browserlink/jsonstring.h"

#include <gtest/gtest.h>

namespace zt::browserlink {
namespace {

// Checks the JSON string coding and the UTF-8 cutting through tables of input and expected result,
// plus one round trip. An expected nullopt means the whole message is refused, with no partial
// text given back.
TEST(JsonStringTest, MessagesDecodeOrAreRefused) {
  struct Case {
    const char* json;
    std::optional<std::string> text;
  } cases[] = {
      {R"("a")", "a"},
      {" \"t5,hello\" \n", "t5,hello"},
      {R"("c0,3;\u0041\n\t\"\\\/")", "c0,3;A\n\t\"\\/"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},       // a pair of surrogates is one character
      {R"("\ud83d!")", "\xEF\xBF\xBD!"},                // a lone one is U+FFFD
      {"\"caf\xC3\xA9\"", "caf\xC3\xA9"},
      {"\"caf\xC3\"", std::nullopt},                    // invalid UTF-8
      {"\"a\x01\"", std::nullopt},                      // a raw control character
      {R"("\x41")", std::nullopt},
      {R"("\u12")", std::nullopt},
      {R"("open)", std::nullopt},
      {R"("a" "b")", std::nullopt},
      {R"({"a":1})", std::nullopt},
      {"", std::nullopt},
  };
  // The failing input is printed, since the cases share this one line.
  for (const Case& c : cases) EXPECT_EQ(DecodeJsonString(c.json), c.text) << c.json;
}

TEST(JsonStringTest, EncodedTextDecodesToItself) {
  const std::string text = "hA0,5,#FF0000;\r\n\"quoted\" \\ \x01 \xE2\x82\xAC";
  const std::string json = EncodeJsonString(text);
  EXPECT_EQ(json.find('\x01'), std::string::npos);
  EXPECT_EQ(DecodeJsonString(json), text);
}

// A tail counts as cut only while it can still become a character: C3 at the end is kept in rest,
// but C3 before '(' is replaced at once.
TEST(JsonStringTest, WholeCharactersAreTakenAndTheCutTailKept) {
  struct Case {
    const char* bytes;
    const char* whole;
    const char* rest;
  } cases[] = {
      {"abc", "abc", ""},
      {"ab\xC3", "ab", "\xC3"},
      {"\xE2\x82", "", "\xE2\x82"},
      {"\xE2\x82\xAC" "x", "\xE2\x82\xAC" "x", ""},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b", ""},
      {"\xC3(", "\xEF\xBF\xBD(", ""},
  };
  for (const Case& c : cases) {
    std::string rest;
    EXPECT_EQ(TakeWholeUtf8(c.bytes, &rest), c.whole) << c.bytes;
    EXPECT_EQ(rest, c.rest) << c.bytes;
  }
}

}  // namespace
}  // namespace zt::browserlink
