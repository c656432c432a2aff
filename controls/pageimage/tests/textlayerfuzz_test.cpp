// Zandrel Tessaly - GPL-3.0-or-later
// Random mutations and truncations of valid text layers, run briefly: the
// readers must neither crash nor read past their input.
#include "controls/pageimage/fuzz/textlayerprobe.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace Docuvant {
namespace {

// Feeds two valid layers, one RTF and one built from escape-coded tags, to ProbeTextLayer cut at
// every length and with random edits, then adds one deeply nested group. No result is checked, so
// trouble shows only as a crash or a sanitizer report. The generator has a constant seed, so each
// run repeats the same inputs.
TEST(TextLayerRobustness, MutatedLayersNeverCrash) {
  const std::string seeds[] = {
      "{\\rtf1\\ansi\\ansicpg1252\\uc1{\\fonttbl{\\f0 Arial;}}"
      "{\\*\\zndr 10,20,30,40}Hello {\\*\\zndr 50,20,90,40|1,2,3,4}wor\\-"
      "\\softline ld.\\par \\trowd A\\cell B\\cell\\row \\u8220?q\\'e9\\bin2 "
      "xy\\tab z}",
      "\x1BI1P\x1BI1S\x1BI1W\x1BP\x1BS\x1BW1,2,3,4WHi\x1Bw \x1BR\x1B" "C"
      "\x1BW5,6,7,8|9,10,11,12Wx\x1Bw\x1Bs\x1B" "c\x1Br\x1Bp\r\n\r\n"};
  const char alphabet[] = "{}\\*'-~_|,0123456789uclbinparzndr \r\n\x1B" "IWPSwRrCcps";
  std::mt19937 rng(20261215);
  for (const std::string& seed : seeds) {
    // The bound is inclusive, so both the empty prefix and the whole unedited seed are probed.
    for (std::size_t cut = 0; cut <= seed.size(); ++cut) {
      ProbeTextLayer(std::string_view(seed).substr(0, cut));
    }
    for (int round = 0; round < 3000; ++round) {
      std::string s = seed;
      const int edits = 1 + static_cast<int>(rng() % 8);
      // Erasing can empty the string, and rng() % s.size() would then divide by zero.
      for (int e = 0; e < edits && !s.empty(); ++e) {
        const std::size_t at = rng() % s.size();
        switch (rng() % 4) {
          case 0: s[at] = static_cast<char>(rng()); break;
          // sizeof counts the literal's closing NUL; the - 1 keeps it out of the choice.
          case 1: s[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
          case 2: s.erase(at, 1 + rng() % 4); break;
          default: s.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]);
        }
      }
      ProbeTextLayer(s);
    }
  }
  // Deep nesting uses no recursion.
  ProbeTextLayer(std::string(200000, '{') + "\\rtf1 a" +
                 std::string(200001, '}'));
  SUCCEED();
}

}  // namespace
}  // namespace Docuvant
