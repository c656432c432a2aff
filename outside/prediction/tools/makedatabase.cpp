// Zandrel Tessaly - GPL-3.0-or-later
// Builds a prediction database from word and pair frequency lists:
//
//   zt_prediction_makedb OUT.zwp WORDS.tsv [PAIRS.tsv]
//
// WORDS.tsv holds "word<TAB>frequency" lines, PAIRS.tsv "first<TAB>second
// <TAB>frequency" lines; a pair is kept only when both of its words are
// words of the database.  scripts/make-prediction-database makes both
// lists from the packaged word lists.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "outside/prediction/foresel.h"
#include "platform/core/text.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT.zwp WORDS.tsv [PAIRS.tsv]\n", argv[0]);
    return 2;
  }
  FORESELLibCtl::Predictor p;
  std::ifstream words(argv[2]);
  std::string line;
  while (std::getline(words, line)) {
    const auto parts = zt::text::Split(line, "\t");
    if (parts.size() == 2) p.AddWord(parts[0], std::atoi(parts[1].c_str()));
  }
  if (argc > 3) {
    std::ifstream pairs(argv[3]);
    while (std::getline(pairs, line)) {
      const auto parts = zt::text::Split(line, "\t");
      if (parts.size() == 3 && p.WordFrequency(parts[0]) > 0 && p.WordFrequency(parts[1]) > 0)
        p.AddPair(parts[0], parts[1], std::atoi(parts[2].c_str()));
    }
  }
  if (p.SaveDatabase(argv[1]) != 1) {
    std::fprintf(stderr, "%s\n", p.LastProblem().c_str());
    return 1;
  }
  std::printf("%s: %d words, %d pairs\n", argv[1], p.WordCount(), p.PairCount());
  return 0;
}
