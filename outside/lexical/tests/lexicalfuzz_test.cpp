// Zandrel Tessaly - GPL-3.0-or-later
// Runs the fuzz entry over mutations of well-formed inputs of each reader.
#include <gtest/gtest.h>

#include <random>
#include <vector>
#include <string>

#include "outside/lexical/tests/lexicaltestdata.h"

// Feeds altered copies of four well-formed inputs to the fuzz entry and passes if every call
// returns. Each seed starts with its index as the byte that names the reader, and the edits leave
// that byte alone, so that an altered input still goes to the reader it was made for.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace zt::lexical {
namespace {

void Feed(char reader, const std::string& bytes) {
  const std::string input = std::string(1, reader) + bytes;
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

TEST(LexicalFuzz, MutatedInputsNeverBreakTheReaders) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += static_cast<char>('a' + i % 26);
  std::vector<std::string> seeds(4);
  // 3000 bytes in chunks of 500 make a file of six chunks.
  seeds[0] = testing::MakeDictzip(text, 500);
  seeds[1] = "cat\tA\tBk\ndog\tBk\tBk\n\x01";
  seeds[1] += text;
  seeds[2] = "Pony \\Po\"ny\\, n.; pl. {Ponies}. [Gael. p[=o]naidh.]\n   1. A horse.\n";
  seeds[3].assign(96, '\0');
  seeds[3][0] = 0x4c;
  seeds[3][20] = static_cast<char>(0x8f);
  // The length is given because the bytes hold NULs, at which a plain literal would end.
  seeds[3].append("\x05\0a\0b\0", 6);
  for (std::size_t i = 0; i < seeds.size(); ++i) seeds[i].insert(seeds[i].begin(), static_cast<char>(i));
  // A fixed seed brings a failing round back on the next run of the same build.
  std::mt19937 random(20240611);
  for (const std::string& seed : seeds) {
    for (int round = 0; round < 400; ++round) {
      std::string s = seed;
      const int edits = 1 + static_cast<int>(random() % 8);
      for (int e = 0; e < edits && s.size() > 1; ++e) {
        // Starts at 1 to spare the reader byte; the loop's size check keeps the modulus above
        // zero.
        const std::size_t at = 1 + random() % (s.size() - 1);
        switch (random() % 3) {
          case 0: s[at] = static_cast<char>(random()); break;
          case 1: s.erase(at, 1 + random() % 16); break;
          default: s.insert(at, std::string(1 + random() % 4, static_cast<char>(random())));
        }
      }
      Feed(s[0], s.substr(1));
    }
  }
}

}  // namespace
}  // namespace zt::lexical
