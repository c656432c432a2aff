// Zandrel Tessaly - GPL-3.0-or-later
// Learning: a finished word, and the pair it makes with the word before
// it, go into both engines once the word passed the checks; training may
// ask about unknown words and remembers the declined ones.

#include <algorithm>

#include "app/common/charcodes.h"
#include "app/frameface/messagebox.h"
#include "app/prediction/wpmodule.h"
#include "outside/prediction/foresel.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

namespace WPModule {

namespace {

// Letters with an apostrophe, a hyphen or a not sign inside: what the
// context cuts as a word.  Anything else (digits, control characters) is
// never learned.
bool IsLearnable(const std::string& word) {
  for (char32_t c : zt::text::Decode(word)) {
    if (!Reading::IsLetterChar(c) && c != U'\'' && c != U'-' && c != 0xAC) return false;
  }
  return !word.empty();
}

}  // namespace

bool WordPrediction::WPAddWords(int16_t mode, const std::string& previous,
                                const std::string& current) {
  return zt::GuardValue("WPAddWords", false, [&] {
    if (previous.empty() && current.empty()) return false;
    if (previous.empty() || current.empty()) {
      const std::string& only = current.empty() ? previous : current;
      if (!WPIsWordCorrect(only, mode)) return false;
      AddWord(only, true);
      return true;
    }
    // A rejected current word teaches nothing, neither word nor pair.
    if (!WPIsWordCorrect(current, mode)) return false;
    AddWord(current, false);
    if (!WPIsWordCorrect(previous, mode)) return false;
    AddWord(previous, false);
    AddWordPair(previous, current);
    return true;
  });
}

bool WordPrediction::WPIsWordCorrect(const std::string& word, int16_t mode) {
  return zt::GuardValue("WPIsWordCorrect", false, [&] {
    if (IsOnSkipList(word)) return false;
    if (life_->WordFrequency(word) > 0) return true;
    const bool oneCharacter = zt::text::Length(word) == 1;
    if (oneCharacter && (word == "a" || word == "A" || word == "I")) return true;
    if (!oneCharacter && Check().IsWordCorrect(word)) return true;
    if (mode != kTrainAsking) return false;
    const int answer = ports_.boxes->MessageBox(
        {.text = "The word \"" + word +
                 "\" is not in the spelling dictionary. Is it spelled correctly?",
         .style = zt::mb::kYesNoCancel | zt::mb::kQuestion,
         .prompt = "Press enter to..."});
    if (answer == zt::mb::kAnswerYes) {
      if (Setting("WPTrainAddToSpellingDictionary", true)) Check().AddWordToDictionaryOnly(word);
      return true;
    }
    AddToSkipList(word);
    if (answer == zt::mb::kAnswerCancel) interrupt_ = true;
    return false;
  });
}

void WordPrediction::AddWord(const std::string& word, bool always) {
  zt::Guard("AddWord", [&] {
    if (!IsLearnable(word)) return;
    for (FORESELLibCtl::Predictor* engine : {life_.get(), day_.get()}) {
      const bool known = engine->WordFrequency(word) > 0;
      if (!always && known) continue;
      // The day list keeps what it learned so far once it is full.
      if (engine == day_.get() && !known && day_->WordCount() >= kDayListMaxWords) continue;
      engine->LearnWord(word);
      if (engine == life_.get() && engine->WordFrequency(word) == 0) {
        zt::Report(false, std::string(always ? "AddWord 1: SingleWordCount = 0 "
                                             : "AddWord 2: SingleWordCount = 0 ") +
                              word);
      }
    }
    changed_ = true;
  });
}

void WordPrediction::AddWordPair(const std::string& first, const std::string& second) {
  zt::Guard("AddWordPair", [&] {
    if (!IsLearnable(first) || !IsLearnable(second)) return;
    life_->LearnPair(first, second);
    if (day_->PairFrequency(first, second) > 0 || day_->PairCount() < kDayListMaxPairs)
      day_->LearnPair(first, second);
    changed_ = true;
  });
}

bool WordPrediction::IsOnSkipList(const std::string& word) const {
  return std::find(skipList_.begin(), skipList_.end(), word) != skipList_.end();
}

void WordPrediction::AddToSkipList(const std::string& word) {
  const std::string trimmed = zt::text::Trim(word);
  if (trimmed.empty() || IsOnSkipList(trimmed)) return;
  skipList_.push_back(trimmed);
}

void WordPrediction::ClearSkipList() { skipList_.clear(); }

void WordPrediction::WPAddDictionaryWord(const std::string& word) {
  zt::Guard("WPAddDictionaryWord", [&] {
    if (!Setting("WPAutoDictionary", true)) return;
    InitWordPrediction();
    AddWord(word, false);
  });
}

bool WordPrediction::IsListLoaded(const std::string& list) { return life_->IsListLoaded(list) != 0; }
bool WordPrediction::LoadList(const std::string& list, const std::string& path, int flags) {
  return life_->LoadList(list, path, flags) != 0;
}
bool WordPrediction::IsWordInList(const std::string& list, const std::string& word) {
  return life_->IsInList(list, word) != 0;
}

}  // namespace WPModule
