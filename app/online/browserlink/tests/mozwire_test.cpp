// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/mozwire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace browserlink {
namespace {

// A chunk's commands in one line: "c0,3 t[hello]5 m[mnuX]", a report as
// "!text", a text still to come as "t[he]5-".
std::string Render(const MozChunk& chunk) {
  // Tests compare this one string instead of the fields, so a failure shows the whole chunk at
  // once.
  std::string out;
  auto add = [&](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
  for (const MozCommand& m : chunk.commands) {
    // A report comes before the letter it belongs to. A command can carry both, as "tx,ab" does
    // with its length error and an empty "t[]0".
    if (!m.report.empty()) add("!" + m.report);
    switch (m.letter) {
      // No letter: the command is there only for its report.
      case 0: break;
      case 'c':
      case 'r':
        // Numbers that could not be read show as "c?" or "r?", so the start and length are not
        // compared then.
        add(m.numbersOk ? std::string(1, m.letter) + std::to_string(m.start) + "," + std::to_string(m.length)
                        : std::string(1, m.letter) + "?");
        break;
      case 't':
        // The number is the length the command announced and not the length of the text here.
        // "t10,hello" gives "t[hello]10-": five bytes have come and five are still due.
        add("t[" + m.text + "]" + std::to_string(m.textLength) + (m.textComplete ? "" : "-"));
        break;
      case 'd':
      case 'm':
      case 'W':
        add(std::string(1, m.letter) + "[" + m.text + "]");
        break;
      default:
        add(std::string(1, m.letter));
    }
  }
  // Comes last, since the commands ahead of the broken one are still delivered: "at99999999999,"
  // gives "a" and then the error.
  if (!chunk.broken.empty()) add("BROKEN " + chunk.broken);
  return out;
}

TEST(MozCommandParserTest, EachLetterWithItsArguments) {
  // A "d" command whose ";" never comes. The expected error quotes only its first 80 bytes, the
  // "d" and 79 x's.
  const std::string endless = "d" + std::string(5000, 'x');
  struct Case {
    std::string chunk;
    std::string commands;
    std::size_t consumed;  // npos: the whole chunk
  } cases[] = {
      {"a", "a", std::string::npos},
      {"c10,5;", "c10,5", std::string::npos},
      {"c0,3;r1,2;", "c0,3 r1,2", std::string::npos},
      {"c12.9,-1;", "c12,-1", std::string::npos},  // fractions dropped
      {"fsLpbwu", "f L p b", std::string::npos},   // s, w and u do nothing
      {"q?Z \r\n", "", std::string::npos},         // unknown bytes are skipped
      {"t5,hello", "t[hello]5", std::string::npos},
      {"t5,helloc0,3;", "t[hello]5 c0,3", std::string::npos},
      {"t0,f", "t[]0 f", std::string::npos},
      {"t10,hello", "t[hello]10-", std::string::npos},
      {"t5,c0,3;", "t[c0,3;]5", std::string::npos},  // text is never read as commands
      {"tx,ab", "!MozDoCommand: t length error t[]0 a b", std::string::npos},
      {"t" + std::string(21, '1') + "f", "!MozDoCommand: t missing length f", std::string::npos},
      {"dhello world;", "d[hello world]", std::string::npos},
      {"mmnuGetDefinition;", "m[mnuGetDefinition]", std::string::npos},
      {"W350;", "W[350]", std::string::npos},
      {"cx,2;", "!MozDoCommand: cx,2; c?", std::string::npos},
      // Arguments not all there yet: the command waits for the next arrival.
      {"fc1", "f", 1},
      {"c1,2", "", 0},
      {"mmnuGetDefinition", "", 0},
      {"t12", "", 0},
      {"aW35", "a", 1},
      // Never ending, or longer than any page: the connection is closed.
      {endless, "BROKEN MozDoCommand missing sep: d" + std::string(79, 'x'), 0},
      {"c1" + std::string(5000, '9'), "BROKEN MozDoCommand missing sep: c1" + std::string(78, '9'), 0},
      {"at99999999999,", "a BROKEN MozDoCommand: t length error", 1},
      // Twenty digits: more than the length can hold, and one that would
      // wrap to -5.
      {"at99999999999999999999,ab", "a BROKEN MozDoCommand: t length error", 1},
      {"at18446744073709551611,abcdef", "a BROKEN MozDoCommand: t length error", 1},
  };
  for (const Case& c : cases) {
    const MozChunk parsed = ParseMozChunk(c.chunk);
    EXPECT_EQ(Render(parsed), c.commands) << c.chunk.substr(0, 40);
    // consumed tells the caller how much of the chunk is done with. In "fc1" the "f" is complete
    // and "c1" still lacks its ";", so 1 byte is consumed and "c1" has to be offered again with
    // the next arrival.
    EXPECT_EQ(parsed.consumed, c.consumed == std::string::npos ? c.chunk.size() : c.consumed)
        << c.chunk.substr(0, 40);
  }
}

// Each arrival is checked for two things: the bytes that continue a text begun earlier, and the
// commands found after them.
TEST(MozFramerTest, ArrivalsAreJoinedIntoWholeCommandsAndStreamingText) {
  struct Arrival {
    std::string bytes;
    std::string text;      // page text continuing an earlier "t"; "+" marks its end
    std::string commands;  // "-" when no chunk is parsed at all
  };
  struct Case {
    const char* what;
    std::vector<Arrival> arrivals;
  } cases[] = {
      {"a word in one chunk", {{"t5,hello", "", "t[hello]5"}}},
      {"text cut by the chunk",
       {{"t10,hello", "", "t[hello]10-"}, {"worldc0,3;", "world+", "c0,3"}}},
      {"a chunk wholly of page text", {{"t10,hello", "", "t[hello]10-"}, {"world", "world+", "-"}}},
      {"text in three pieces",
       {{"t9,abc", "", "t[abc]9-"}, {"def", "def", "-"}, {"ghip", "ghi+", "p"}}},
      {"a command cut by the chunk", {{"fc1", "", "f"}, {"0,5;", "", "c10,5"}}},
      {"a command id cut twice",
       {{"mmnu", "", ""}, {"Get", "", ""}, {"Definition;b", "", "m[mnuGetDefinition] b"}}},
      {"a length cut before its comma", {{"t1", "", ""}, {"1,hello world", "", "t[hello world]11"}}},
  };
  for (const Case& c : cases) {
    // A new framer for each case, since it carries unfinished commands and the count of text still
    // due from one arrival to the next.
    MozFramer framer;
    for (std::size_t i = 0; i < c.arrivals.size(); ++i) {
      const Arrival& want = c.arrivals[i];
      // In the three-piece case "t9,abc" leaves six bytes due. "def" is all text and leaves three,
      // so no chunk is parsed; "ghip" gives "ghi", which ends the text, and then "p" is parsed as
      // a command.
      const MozArrival got = framer.Feed(want.bytes);
      EXPECT_EQ(got.text + (got.textCompletes ? "+" : ""), want.text) << c.what << ", arrival " << i;
      // An empty expectation accepts either outcome: no chunk was parsed, or one was parsed and
      // held no finished command. An expected "-" insists that nothing was parsed.
      EXPECT_EQ(got.hadCommands ? Render(got.parsed) : "-",
                want.commands.empty() && !got.hadCommands ? "-" : want.commands)
          << c.what << ", arrival " << i;
    }
  }
}

TEST(MozFramerTest, WhatIsHeldBackStaysBounded) {
  MozFramer framer;
  framer.Feed("d");
  for (int i = 0; i < 40; ++i) {
    const MozArrival a = framer.Feed(std::string(100, 'x'));
    EXPECT_TRUE(a.parsed.broken.empty());
  }
  // The "d" and 40 pieces of 100 bytes make 1 + 4000, all still held and not yet an error.
  EXPECT_EQ(framer.Held(), 4001u);
  // This piece would bring the total to 4101, which is over the limit. The command is reported as
  // broken and the held bytes are dropped.
  const MozArrival a = framer.Feed(std::string(100, 'x'));
  EXPECT_FALSE(a.parsed.broken.empty());
  EXPECT_EQ(framer.Held(), 0u);
}

// Bytes that can still become a character wait for the next piece, and so does a carriage return
// at the end, in case a line feed follows. Bytes that can never be valid UTF-8 become U+FFFD, one
// for each byte, and the text after them is kept.
TEST(PageTextTest, CharactersAndLineBreaksCutByChunksAreWhole) {
  struct Case {
    const char* what;
    // The two lists run side by side and must be equally long: shown[i] is what piece i gives.
    std::vector<std::string> pieces, shown;
  } cases[] = {
      {"a two-byte character", {"h\xC3", "\xA9llo"}, {"h", "\xC3\xA9llo"}},
      {"a three-byte character missing its last byte", {"\xE2\x82", "\xAC!"}, {"", "\xE2\x82\xAC!"}},
      {"a four-byte character", {"\xF0\x9F\x98", "\x80"}, {"", "\xF0\x9F\x98\x80"}},
      {"a carriage return at the end", {"line\r", "\nnext"}, {"line", "\r\nnext"}},
      {"invalid bytes", {"a\xFF" "b\xC0\xAF"}, {"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD"}},
      {"a surrogate's bytes", {"\xED\xA0\x80"}, {"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}},
      {"a lead byte followed by no continuation", {"\xC3(x"}, {"\xEF\xBF\xBD(x"}},
  };
  for (const Case& c : cases) {
    // Holds the unfinished bytes between pieces: after "h\xC3" only "h" is shown and \xC3 waits
    // here, until \xA9 completes the character in the next piece.
    std::string carry;
    for (std::size_t i = 0; i < c.pieces.size(); ++i)
      EXPECT_EQ(DecodePageText(carry, c.pieces[i]), c.shown[i]) << c.what << ", piece " << i;
    // Each case ends on a complete or invalid sequence, so nothing may be left waiting.
    EXPECT_TRUE(carry.empty()) << c.what;
  }
}

TEST(MozTextsTest, TextsSentToTheAddOn) {
  // The lowest byte is red, while the add-on is sent red first: 0x00123456 becomes "563412".
  const uint32_t red = 0x0000FF, blue = 0xFF0000;  // 0x00BBGGRR
  struct Case {
    std::string got, want;
  } cases[] = {
      {HighlightCommand(false, 10, 5, red), "hA9,5,#FF0000;"},
      {HighlightCommand(true, 1, 3, blue), "hB0,3,#0000FF;"},
      {HighlightCommand(false, 7, 0, 0), "hA6,0,#000000;"},
      {ColourHex(0x00123456), "563412"},
      {MessageCommand("No accessible text; sorry"), "SNo accessible text, sorry;"},
      {ShowFileCommand("/home/ann/my dict;x/result.htm"), "dFile:///home/ann/my%20dict%3Bx/result.htm;"},
      {ShowFileCommand("/tmp/caf\xC3\xA9#1.htm"), "dFile:///tmp/caf%C3%A9%231.htm;"},
  };
  // Highlight starts go from counting from 1 to counting from 0, so 10 is sent as 9. A ";" ends a
  // command, so inside a message it becomes "," and inside a file address %3B. Other special bytes
  // are escaped one by one, which makes the two bytes of an accented letter %C3%A9.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(MozTextsTest, NumbersOfTheProtocol) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } numbers[] = {{"12", true, 12},     {"12.7", true, 12}, {"-3", true, -3}, {" 4 ", true, 4},
                 {"", false, 0},       {"3x", false, 0},   {"-", false, 0},  {"99999999999", false, 0},
                 {"2147483647", true, 2147483647}};
  // Fractions are dropped and spaces around the number are allowed. Empty text, a lone sign,
  // trailing letters and values beyond 32 bits are refused; 2147483647 is the largest that fits.
  for (const Case& c : numbers) {
    int32_t v = 0;
    EXPECT_EQ(ParseMozNumber(c.text, &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  // Speeds are rounded where other numbers are cut, and a half goes to the even neighbour: 350.5
  // gives 350 but 351.5 gives 352. 40000 is refused because it does not fit in 16 bits.
  Case speeds[] = {{"350", true, 350},  {"350.5", true, 350}, {"351.5", true, 352}, {"120.4", true, 120},
                   {"abc", false, 0},   {"40000", false, 0},  {"", false, 0},       {"-5", true, -5}};
  for (const Case& c : speeds) {
    int16_t v = 0;
    EXPECT_EQ(ParseMozSpeed(c.text, &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace browserlink
