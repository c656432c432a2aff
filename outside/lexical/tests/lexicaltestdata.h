// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_LEXICAL_TESTS_LEXICALTESTDATA_H
#define OUTSIDE_LEXICAL_TESTS_LEXICALTESTDATA_H

// What the lexical tests share: whether the system's word data is there,
// phonemes as espeak-ng gives them for the words the tests use, and
// dictzip and dictd files made in memory.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "outside/lexical/phonetics.h"

namespace zt::lexical::testing {

bool HaveWordNet();
bool HaveGcide();

// espeak-ng's separated IPA of a fixed word list ("" for other words);
// counts the calls.
class TablePhonemes : public PhonemeSource {
 public:
  std::string SeparatedIpa(std::string_view text) override;
  int calls = 0;
};

// A dictzip file of the data, cut into chunks of chunkLength bytes.
std::string MakeDictzip(std::string_view data, uint32_t chunkLength);
// A number in dictd's base64.
std::string DictdNumber(uint64_t value);

}  // namespace zt::lexical::testing

#endif  // OUTSIDE_LEXICAL_TESTS_LEXICALTESTDATA_H
