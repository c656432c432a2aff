// Zandrel Tessaly - GPL-3.0-or-later
// Text escaped into RTF reads back as the same characters through the one
// reader, with every choice of code page and fallback count.
#include "platform/rtf/escape.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtf/parser.h"

namespace zt::rtf {
namespace {

// Checks AppendEscaped from two sides. One test wraps its output in a small document and compares
// what the parser gives back through TextOf, which joins the text pieces in order, so different
// spellings of a character pass alike. The other compares the escaped bytes themselves and never
// parses them.
class TextOf : public Parser {
 public:
  std::string text;

 protected:
  bool OnText(std::string_view t) override {
    text += t;
    return true;
  }
};

std::string ReadBack(const std::string& rtf) {
  TextOf reader;
  reader.Open(rtf);
  reader.Parse(-1);
  return reader.text;
}

TEST(Escape, EveryCharacterReadsBackAsItWas) {
  const char* texts[] = {"plain words",     "{braces} and \\back\\slash", "caf\u00e9 na\u00efve",
                         "\u201cquoted\u201d \u20ac", "\u03b1\u03b2 \u0434\u0430 \u3042",
                         "\U0001F600 face", "bell\x07 and del\x7f", "\u00a0\u2028",
                         "\u3042 1 \u30422\\u3"};
  for (const bool codePage : {true, false}) {
    for (const int fallbacks : {0, 1, 2}) {
      for (const char* t : texts) {
        std::string rtf = "{\\rtf1\\ansi\\uc" + std::to_string(fallbacks) + " ";
        AppendEscaped(rtf, std::string_view(t), {.codePage = codePage, .fallbackChars = fallbacks});
        rtf += "}";
        for (const char ch : rtf) ASSERT_LT(static_cast<unsigned char>(ch), 0x80u) << rtf;
        EXPECT_EQ(ReadBack(rtf), t) << rtf;
      }
    }
  }
}

TEST(Escape, TheShapesWordProcessorsExpect) {
  struct Case {
    char32_t c;
    EscapeOptions options;
    const char* rtf;
  } cases[] = {
      {U'{', {}, "\\{"},
      {U'\u00e9', {}, "\\'e9"},
      {U'\u201c', {}, "\\'93"},
      {U'\u00e9', {.codePage = false}, "\\u233?"},
      {U'\u00e9', {.codePage = false, .fallbackChars = 0}, "\\u233"},
      {U'\u3042', {.fallbackChars = 2}, "\\u12354??"},
      {U'\uFFFD', {}, "\\u-3?"},
      {U'\U0001F600', {}, "\\u-10179?\\u-8704?"},
      {U'\x01', {}, "\\'01"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendEscaped(out, c.c, c.options);
    EXPECT_EQ(out, c.rtf) << static_cast<uint32_t>(c.c);
  }
}

}  // namespace
}  // namespace zt::rtf
