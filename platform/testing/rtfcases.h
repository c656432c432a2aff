// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_TESTING_RTFCASES_H
#define PLATFORM_TESTING_RTFCASES_H

// RTF inputs that every reader of RTF in the program must read alike: the
// tokenizer, the page text layer and the speech control's massager each
// check that they find the same text in them.

namespace zt::testing {

struct RtfTextCase {
  const char* rtf;
  const char* text;  // the document's text, words split by one blank
};

inline constexpr RtfTextCase kRtfTextCases[] = {
    {"{\\rtf1\\ansi caf\\'e9 ok}", "caf\u00e9 ok"},
    {"{\\rtf1\\ansi caf\\u233? ok}", "caf\u00e9 ok"},
    {"{\\rtf1\\ansi caf\\u233\\'e9 ok}", "caf\u00e9 ok"},
    {"{\\rtf1\\ansi\\uc0 caf\\u233  ok}", "caf\u00e9 ok"},
    {"{\\rtf1\\ansi\\uc2 caf\\u233\\'3f\\'3f ok}", "caf\u00e9 ok"},
    {"{\\rtf1\\ansi caf\\u233\r\n? ok}", "caf\u00e9 ok"},
    {"{\\rtf1\\ansi\\ansicpg1251 \\'e4\\'e0 ok}", "\u0434\u0430 ok"},
    {"{\\rtf1\\ansi\\ansicpg1253 \\'e1\\'e2 ok}", "\u03b1\u03b2 ok"},
    {"{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0 ok}", "\u3042 ok"},
    {"{\\rtf1\\ansi \\u-10179?\\u-8704? ok}", "\U0001F600 ok"},
    {"{\\rtf1\\ansi \\'93quoted\\'94 ok}", "\u201cquoted\u201d ok"},
    {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}na\\'efve ok}", "na\u00efve ok"},
};

}  // namespace zt::testing

#endif  // PLATFORM_TESTING_RTFCASES_H
