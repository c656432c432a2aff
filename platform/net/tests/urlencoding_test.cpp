// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/net/urlencoding.h"

#include <gtest/gtest.h>

#include "platform/net/testserver/testserver.h"

namespace zt::net {
namespace {

// Pins the exact text of encoded query values and forms, and decodes the plus form again to show
// that nothing is lost. Text outside ASCII is escaped byte by byte from its UTF-8.
TEST(UrlEncoding, QueryValuesKeepWhatTheUserTyped) {
  struct Case {
    const char* text;
    const char* plus;
    const char* percent;
  };
  const Case cases[] = {
      {"AT&T", "AT%26T", "AT%26T"},
      {"two words", "two+words", "two%20words"},
      {"#1 = 100%", "%231+%3D+100%25", "%231%20%3D%20100%25"},
      {"line\r\nbreak", "line%0D%0Abreak", "line%0D%0Abreak"},
      {"caf\xC3\xA9", "caf%C3%A9", "caf%C3%A9"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "%E6%97%A5%E6%9C%AC", "%E6%97%A5%E6%9C%AC"},
      {"a+b/c?d", "a%2Bb%2Fc%3Fd", "a%2Bb%2Fc%3Fd"},
      {"safe-._~AZaz09", "safe-._~AZaz09", "safe-._~AZaz09"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeQueryValue(c.text), c.plus) << c.text;
    EXPECT_EQ(EncodeQueryValue(c.text, false), c.percent) << c.text;
    // What the server decodes is what was typed.
    EXPECT_EQ(testing::DecodeFormValue(EncodeQueryValue(c.text)), c.text);
  }
}

TEST(UrlEncoding, FormsAndSchemes) {
  EXPECT_EQ(EncodeForm({{"username", "a&b"}, {"password", "p w="}, {"x", "5"}}),
            "username=a%26b&password=p+w%3D&x=5");
  // The scheme comes back in lower case, and empty where there is none: a scheme cannot start with
  // a digit.
  EXPECT_EQ(UrlScheme("HTTPS://host/"), "https");
  EXPECT_EQ(UrlScheme("file:///etc/passwd"), "file");
  EXPECT_EQ(UrlScheme("/relative"), "");
  EXPECT_EQ(UrlScheme("1http://x"), "");
  EXPECT_EQ(UrlScheme("no scheme"), "");
}

}  // namespace
}  // namespace zt::net
