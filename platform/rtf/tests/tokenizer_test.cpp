// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/rtf/tokenizer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtf/parser.h"
#include "platform/testing/rtfcases.h"

namespace zt::rtf {
namespace {

// Tokens as one text: W:name[param] for control words and symbols, {, },
// T"text", B<n>, BAD.
std::string Tokens(std::string_view rtf) {
  Tokenizer tok(rtf);
  Token t;
  std::string out;
  while (tok.Next(t)) {
    if (!out.empty()) out += ' ';
    switch (t.Type) {
      case TokenType::ControlWord:
        out += "W:" + t.Text;
        if (t.HasParameter) out += "[" + std::to_string(t.Parameter) + "]";
        break;
      case TokenType::Group: out += t.Text; break;
      case TokenType::Text: out += "T\"" + t.Text + "\""; break;
      case TokenType::Binary: out += "B<" + t.Data + ">"; break;
      case TokenType::BadToken: out += "BAD"; break;
    }
  }
  return out;
}

TEST(RtfTokenizer, TableOfInputs) {
  struct Case {
    const char* rtf;
    const char* tokens;
  };
  const Case cases[] = {
      {"{\\rtf1 hi}", "{ W:rtf[1] T\"hi\" }"},
      {"\\b0\\i-5 x", "W:b[0] W:i[-5] T\"x\""},
      {"\\par\r\nnext", "W:par T\"next\""},
      {"\\\r\n", "W:\r"},
      {"\\*\\| \\:", "W:* W:| T\" \" W::"},
      {"a\\\\b\\{c\\}", "T\"a\\b{c}\""},
      {"\\'e9t\\'E9", "T\"\u00e9t\u00e9\""},
      {"\\'93q\\'94", "T\"\u201Cq\u201D\""},
      // "\\~" and "\\_" begin a text of their own.
      {"\\~\\_", "T\" \" T\"-\""},
      {"a\\~b\\_c", "T\"a\" T\" b\" T\"-c\""},
      {"\\u8217?\\~x", "T\"\u2019\" T\" x\""},
      {"\\uc1\\u8217\\~x", "W:uc[1] T\"\u2019x\""},
      {"x\r\ny", "T\"xy\""},
      // Unicode escapes drop their fallback characters and go on the text.
      {"\\u8217\\'92s", "T\"\u2019s\""},
      {"\\u8217?s", "T\"\u2019s\""},
      {"\\uc2\\u8217??s", "W:uc[2] T\"\u2019s\""},
      {"\\uc0\\u8217?", "W:uc[0] T\"\u2019?\""},
      {"\\u8217\\{", "T\"\u2019\""},
      // A control word ends a fallback that came short, and is kept.
      {"\\u8217\\par x", "T\"\u2019\" W:par T\"x\""},
      {"\\u20013?\\u25991?", "T\"\u4E2D\u6587\""},
      {"\\u-10179?\\u-8704?", "T\"\U0001F600\""},
      {"\\u-10179?x", "T\"\uFFFDx\""},
      // The fallback count belongs to its group; a brace ends a fallback.
      {"{\\uc0 }\\u8217?", "{ W:uc[0] } T\"\u2019\""},
      {"\\uc3\\u8217?}x", "W:uc[3] T\"\u2019\" } T\"x\""},
      {"\\uc99999999\\u8217 x", "W:uc[99999999] T\"\u2019\""},
      {"\\bin3 {}\\x", "B<{}\\> T\"x\""},
      {"\\bin9 ab", "BAD T\"ab\""},
      // A letter glued to a parameter goes with the bad token.
      {"\\li5x", "BAD"},
      {"a \\fs24x b", "T\"a \" BAD T\" b\""},
      {"\\fs99999999999 x", "W:fs[2147483647] T\"x\""},
      {"\\", "W:"},
      // Raw UTF-8 in a Western document is read as such; a lone high byte
      // as Windows-1252.
      {"caf\xc3\xa9 \xe9", "T\"caf\u00e9 \u00e9\""},
      // Other code pages read their raw and escaped bytes alike.
      {"\\ansicpg1251 \xe4\\'e4", "W:ansicpg[1251] T\"\u0434\u0434\""},
      {"\\ansicpg932 \x82\xa0\\'82\\'a0", "W:ansicpg[932] T\"\u3042\u3042\""},
      {"\\mac \\'8e", "W:mac T\"\u00e9\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.rtf), c.tokens) << c.rtf;
}

// The text of the body, with every run of non-text between words one blank.
class TextOf : public Parser {
 public:
  std::string text;

 protected:
  bool OnText(std::string_view t) override {
    if (Destination() == "rtf") text += t;
    return true;
  }
};

TEST(RtfParser, ReadsTheSharedCasesAlike) {
  for (const auto& c : zt::testing::kRtfTextCases) {
    TextOf p;
    ASSERT_TRUE(p.Open(c.rtf));
    EXPECT_TRUE(p.Parse(-1)) << c.rtf;
    EXPECT_EQ(p.text, c.text) << c.rtf;
  }
}

TEST(RtfParser, DestinationsFollowTheGroups) {
  struct Seen : Parser {
    std::string log;
    bool OnDestinationChange(std::string_view d) override {
      log += "[" + std::string(d) + "]";
      return true;
    }
    bool OnText(std::string_view t) override {
      log += std::string(t) + "@" + EnclosingDestination() + "/" + Destination() + " ";
      return true;
    }
  } p;
  ASSERT_TRUE(p.Open("{\\rtf1{\\*\\mine a}{\\fonttbl b}c}"));
  EXPECT_TRUE(p.Parse(-1));
  EXPECT_EQ(p.log, "[rtf][mine]a@rtf/mine [rtf][fonttbl]b@rtf/fonttbl [rtf]c@/rtf []");
  Parser unbalanced;
  ASSERT_TRUE(unbalanced.Open("a}b"));
  EXPECT_FALSE(unbalanced.Parse(-1));
}

}  // namespace
}  // namespace zt::rtf
