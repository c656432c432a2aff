// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_CONVERSION_H
#define CONTROLS_SPEECH_CONVERSION_H

// A voice's text conversion rules, applied in order to every text before
// its engine speaks it: each rule may first name or eliminate classes of
// punctuation, then replace a match (case-sensitively or not, anywhere or
// as a whole word).  Speech tags ("\mrk=", "\Emp=", "\Eng:") pass through
// the punctuation conversion untouched.
//
// CConversionCollection is a live view of the voice's rule array: every
// collection handed out for a voice shows and changes the same rules.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vocalon {

class LetterTable;

enum PunctuationTypes : int32_t {
  pnDigits = 1,
  pnSentence = 2,
  pnQuotes = 4,
  pnBrackets = 8,
  pnSpecial = 16,
  pnHighBitChars = 32,
};

// The punctuation classes of c (a character may be in several).
int32_t PunctuationClasses(char32_t c);

// Names the expanded classes through table (which may be null: nothing is
// named) and removes the eliminated ones.
std::string ConvertPunctuation(std::string_view text, int32_t expandFlags,
                               int32_t eliminateFlags, const LetterTable* table);

class CConversion {
 public:
  std::string Match;
  std::string ReplaceWith;
  bool CaseSensitive = false;
  bool WholeWordOnly = false;
  int32_t ExpandPunctuation = 0;
  int32_t EliminatePunctuation = 0;

  // Applies the rule to text in place, with the voice's pronunciation
  // table for the punctuation names.
  void Apply(std::string& text, const LetterTable* pronunciation) const;
};

using ConversionArray = std::vector<std::shared_ptr<CConversion>>;

class CConversionCollection {
 public:
  explicit CConversionCollection(std::shared_ptr<ConversionArray> rules);

  int32_t Count() const;
  // The rule at the 1-based index; null outside 1..Count.
  std::shared_ptr<CConversion> Item(int32_t index) const;
  // A new rule with the defaults, appended.
  std::shared_ptr<CConversion> Add();
  // Removes the rule at the 1-based index; false (nothing changed) outside
  // 1..Count.
  bool Remove(int32_t index);
  // Appends a copy of each rule of other, in order; error 108 when other
  // is not a collection.
  void Append(const CConversionCollection* other);

  ConversionArray::const_iterator begin() const { return rules_->begin(); }
  ConversionArray::const_iterator end() const { return rules_->end(); }

 private:
  std::shared_ptr<ConversionArray> rules_;
};

// Applies every rule in order.
void ApplyConversions(const ConversionArray& rules, std::string& text,
                      const LetterTable* pronunciation);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_CONVERSION_H
